#pragma once
// What the GUI needs from the application that hosts it. The application installs the handlers
// at start-up; the GUI library never depends on the application's classes.

using QuitRequestHandler = void (*)();

// The application sets its quit flag here (the main loop ends after the current frame).
void SetQuitRequestHandler(QuitRequestHandler handler);

// Asks the application to quit. Only the exit screen does this. Without a handler it is logged.
void RequestQuit();
