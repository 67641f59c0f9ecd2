#pragma once
// The application: owns the game's window, brings every manager up, runs the main loop and
// takes everything down again. One instance per process, reached through Get().
#include "App/FramePacer.h"
#include "App/SubsystemStack.h"
#include "Core/ResourceIds.h"
#include "Platform/DisplayUpkeep.h"
#include "Platform/PlatformWindow.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>

class CommandLine;
class GUILayout;

class Application {
public:
    static constexpr int kTitleLayout = 0;
    static constexpr int kExitLayout = 15;
    static constexpr int kMenuMusic = ResourceIds::kMusicMenu;
    static constexpr int kVersion = 11; // shown as 1.1
    static constexpr float kMaxFrameSeconds = 1.0f;
    // Window events taken in one go; the rest wait for the next frame, so a flood cannot starve it.
    static constexpr int kEventsPerFrame = 1024;

    static Application& Get();

    // The back buffer depth the command line asks for with "/depth 16" or "/depth 32" (32 when
    // it asks for nothing or for something else).
    static int DisplayDepth(const CommandLine* commandLine);
    // How many times 1024 x 768 the window opens at, from "/scale N" (1 to 4; 1 without it or
    // for anything else).
    static int WindowScale(const CommandLine* commandLine);
    // What the player is told when the display cannot be used: `failed`, the whole sentence that
    // says what failed ("Kelvado could not start its graphics."), the system's `reason` when it
    // gave one, and what to try.
    static std::u16string GraphicsFailureText(std::u16string_view failed, std::u16string_view reason);
    // Makes the SDL display, the libjpeg decoder and the OpenAL device the ones the managers use
    // (they start on their null devices).
    static void InstallRealDevices();
    // Start-up, each manager in its turn; false when the game cannot run (the player was told why).
    bool Startup(void* instance, CommandLine* commandLine, const char16_t* scrambledCaption);
    // Runs until the game is left or the process is asked to end: sleeps until input comes or
    // something on screen or in the speakers needs the game, then runs a frame or feeds the sound.
    void MainLoop() { RunLoop(std::numeric_limits<double>::infinity()); }
    // The same for at most `seconds` of the clock (tests watch a span of the real loop).
    void MainLoopFor(double seconds) { RunLoop(seconds); }
    void Shutdown();

    // One frame of the main loop, with the elapsed time already measured (tests drive this); it
    // is drawn when `drawDue` or when its update changed what the screen shows.
    void RunFrame(float elapsedSeconds, bool drawDue = true) {
        Frame(elapsedSeconds, elapsedSeconds, drawDue);
    }
    // Frames the main loop has run (updated, and drawn or not) since start.
    uint64_t FramesRun() const { return framesRun_; }
    // Of those, the frames drawn.
    uint64_t FramesDrawn() const { return framesDrawn_; }
    // The window message handler: turns a window message into input, a toggle request or a close.
    void HandleWindowMessage(const WindowMessage& message);
    // Handles every waiting window event in order; the number of events taken. `askWindowSystem`
    // as for PlatformWindow::TakePendingEvents.
    int PumpEvents(bool askWindowSystem = true);

    void RequestQuit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }
    bool IsMinimised() const { return minimised_; }
    bool ToggleRequested() const { return toggleRequested_; }
    void HideWindow() { window_.Hide(); }
    PlatformWindow& Window() { return window_; }

    // Draws and presents (the display repairs itself when presenting fails).
    void Redisplay();

    // Seconds between two counter readings, clamped to one second.
    static float ElapsedSeconds(uint64_t previous, uint64_t now, float secondsPerTick);
    // The caption as the launcher stores it: a count unit, then each unit times three.
    static std::u16string DecodeCaption(const char16_t* stored);

private:
    Application() = default;
    // The steps of start-up, in order; each undoes its own half-done work when it fails.
    static bool StartVideo();
    bool CreateGameWindow(bool fullScreen, int scale);
    bool StartGraphics(const CommandLine* commandLine, bool fullScreen);
    static bool StartResourcesAndAudio();
    bool StartGui();
    static bool StartBaseResources();
    static bool ConnectGameToScreens();
    bool ShowTitle(const char16_t* scrambledCaption);
    void LogInFromCommandLine(CommandLine* commandLine);
    static void OpenPracticeSetFromCommandLine(const CommandLine* commandLine);
    static void RebuildScreenBackground();
    void RunLoop(double maxSeconds);
    // Updates everything (the sound with its own elapsed time, as it is also fed between frames)
    // and draws.
    void Frame(float frameSeconds, float audioSeconds, bool drawDue);
    // Runs the game through `seconds` of play in steps of about one display frame.
    static void UpdateGame(float seconds);

    PlatformWindow window_;
    DisplayUpkeep display_{window_, &RebuildScreenBackground};
    SubsystemStack started_;
    void* instance_ = nullptr;
    bool quit_ = false;
    bool minimised_ = false;
    bool toggleRequested_ = false;
    uint64_t framesRun_ = 0;
    uint64_t framesDrawn_ = 0;
    struct LoopState {
        uint64_t start = 0; // the loop's clock counts seconds from here
        uint64_t previousFrame = 0;
        uint64_t previousAudio = 0;
        FramePacer pacer;
    };
    std::optional<LoopState> loop_;
};
