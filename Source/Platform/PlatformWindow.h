#pragma once
// The game's one window on SDL2, and the window messages it produces. Nothing outside
// Source/Platform sees an SDL type: the rest of the game works with WindowMessage.
#include "Core/ScreenCodes.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

// The messages of the window procedure, in the form the game's input layer expects.
struct WindowMessage {
    enum class Kind {
        Size,       // minimised: the window was minimised (else restored / shown)
        Close,      // the player asked to close the window
        KeyDown,    // key: virtual-key code, repeat: auto-repeat count
        KeyUp,      // key: virtual-key code
        Char,       // unit: one UTF-16 unit of typed text
        SysKeyDown, // key: a key pressed together with Alt (Return = Alt+Enter)
        MouseMove,  // x, y
        MouseDown,  // button 0 left, 1 right, 2 middle; x, y
        MouseUp,
        DisplayLost, // the display's surfaces went away (device reset)
    };
    Kind kind = Kind::Size;
    int key = 0;
    int repeat = 1;
    char16_t unit = 0;
    int x = 0;
    int y = 0;
    int button = 0;
    bool minimised = false;
};

// Virtual-key codes: VirtualKey of Core/ScreenCodes.h.

class PlatformWindow {
public:
    static constexpr int kClientWidth = 1024;
    static constexpr int kClientHeight = 768;
    static constexpr int kMaxScale = 4;

    PlatformWindow() = default;
    ~PlatformWindow();
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;

    // Brings up SDL's video and event subsystems, before the first window is opened.
    static bool InitVideo();
    // What the window system said about its last failure.
    static std::string LastError();
    static void QuitVideo();

    // Creates the (hidden) window, full screen or windowed with a drawing area of `scale` times
    // 1024 x 768 (1 to kMaxScale). The window can be resized; the frame is scaled to fit it.
    bool Create(const std::u16string& title, bool fullScreen, int scale = 1);
    void Destroy();
    void Show();
    void Hide();
    // Switches between full screen and a window whose drawing area is the size it was created with.
    void SetFullScreen(bool fullScreen);
    bool IsFullScreen() const { return fullScreen_; }
    int Scale() const { return scale_; }

    SDL_Window* Handle() const { return window_; }

    // Takes every event waiting, at most `limit`, in the order they came, into window messages
    // appended to `out` (a run of mouse moves with nothing between them is one move, the newest).
    // Returns the number of events taken, those that mean nothing to the game included. Without
    // `askWindowSystem` only the events already brought in are taken: right after a
    // WaitForEvent, which brings in everything the window system has before it returns, asking
    // again would only cost a round of system calls.
    static int TakePendingEvents(std::vector<WindowMessage>& out, int limit, bool askWindowSystem = true);
    // Sleeps until an event waits or the time is up; true when an event waits. Other threads
    // end the wait early with WakeUp.
    static bool WaitForEvent(uint32_t timeoutMilliseconds);
    // Ends a WaitForEvent under way on the main thread (safe from any thread).
    static void WakeUp();

    // True once the process was asked to end (SIGTERM, SIGINT or SIGHUP): the game then quits
    // as through the exit screen, saving what it has to save.
    static bool TerminationRequested();
    // Forgets a termination request already seen (tests that raised one run the loop again).
    static void ForgetTerminationRequest();
    // Called when the display goes away under the game (the X server ended, as when the system
    // logs the player out), just before the game ends itself: the last chance to keep what must
    // not be lost. It must not touch the display.
    static void SetDisplayLostHandler(void (*handler)());

    // Ctrl held right now, as the keyboard state sees it.
    static bool IsControlDown();

    // High-resolution clock.
    static uint64_t PerformanceCounter();
    static uint64_t PerformanceFrequency();
    static void Sleep(uint32_t milliseconds);

    // A box without owner, titled "Kelvado: Numberland", also printed to stderr. Never hangs
    // without a display.
    static void ShowMessageBox(const std::u16string& text, bool error);

private:
    SDL_Window* window_ = nullptr;
    bool fullScreen_ = false;
    int scale_ = 1;
};

// Translates one SDL key symbol (SDL_Keycode) into the virtual-key code, 0 when unmapped.
int VirtualKeyFromSdl(int32_t sdlKeycode);
