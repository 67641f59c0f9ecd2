#pragma once
// The last-resort hooks of the process: fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT)
// and uncaught exceptions call one handler, and a clean-up can run in stages that a second
// fault cannot escape. What the clean-up does is the application's policy (App/CrashHandler).

// Calls onFatal for every fatal signal and for std::terminate. The handler must not return.
void InstallFatalHandlers(void (*onFatal)());

// Runs one stage of a crash clean-up. A fault inside it abandons the stage and returns false;
// the caller goes on with the next one.
bool RunGuardedStage(void (*stage)());

// From here on a further fault ends the process at once with status 0.
void EnterFinalExit();
