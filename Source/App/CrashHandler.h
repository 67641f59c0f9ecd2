#pragma once

// Installs the last-resort handler for fatal signals and uncaught exceptions. On a crash it
// shuts resources and graphics down, hides the window, logs, closes the log and exits with 0.
void InstallCrashHandler();

// The clean-up the handler runs; exposed so a test can run it in a child process. Never returns.
[[noreturn]] void RunCrashCleanup();
