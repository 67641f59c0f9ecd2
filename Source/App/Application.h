#pragma once
// The application: owns the game's window, brings every manager up, runs the main loop and
// takes everything down again. One instance per process, reached through Get().
#include "App/SubsystemStack.h"
#include "Core/ResourceIds.h"
#include "Platform/DisplayUpkeep.h"
#include "Platform/PlatformWindow.h"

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
    static constexpr uint32_t kFrameSleepMilliseconds = 10;

    static Application& Get();

    // The back buffer depth the command line asks for with "/depth 16" or "/depth 32" (32 when
    // it asks for nothing or for something else).
    static int DisplayDepth(const CommandLine* commandLine);
    // How many times 1024 x 768 the window opens at, from "/scale N" (1 to 4; 1 without it or
    // for anything else).
    static int WindowScale(const CommandLine* commandLine);
    // What the player is told when the display cannot be used: what `failed` ("start its
    // graphics"), the system's `reason` when it gave one, and what to try.
    static std::u16string GraphicsFailureText(std::u16string_view failed, std::u16string_view reason);
    // Makes the SDL display, the libjpeg decoder and the OpenAL device the ones the managers use
    // (they start on their null devices).
    static void InstallRealDevices();
    // Start-up, each manager in its turn; false when the game cannot run (the player was told why).
    bool Startup(void* instance, CommandLine* commandLine, const char16_t* scrambledCaption);
    void MainLoop();
    void Shutdown();

    // One pass of the main loop, with the elapsed time already measured (tests drive this).
    void RunFrame(float elapsedSeconds);
    // The window message handler: turns a window message into input, a toggle request or a close.
    void HandleWindowMessage(const WindowMessage& message);
    // Handles at most one waiting window event.
    void PumpOneEvent();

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

    PlatformWindow window_;
    DisplayUpkeep display_{window_, &RebuildScreenBackground};
    SubsystemStack started_;
    void* instance_ = nullptr;
    bool quit_ = false;
    bool minimised_ = false;
    bool toggleRequested_ = false;
};
