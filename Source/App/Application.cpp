#include "App/Application.h"

#include "Audio/AudioMgr.h"
#include "Core/Format.h"
#include "Core/FrameSchedule.h"
#include "Core/Logger.h"
#include "Core/Translate.h"
#include "GUI/AppHooks.h"
#include "GUI/GUIGraphicsMgr.h"
#include "GUI/GUILayout.h"
#include "GUI/GUIMgr.h"
#include "Graphics/GraphicsMgr.h"
#include "Graphics/JpegRowDecoder.h"
#include "Graphics/ResourceFactories.h"
#include "Learning/GUILayoutPracticeSetup.h"
#include "Learning/LearningScreens.h"
#include "Net/NetworkMgr.h"
#include "NetScreens/NetScreens.h"
#include "Platform/JpegDecoder.h"
#include "Platform/OpenAlDevice.h"
#include "Platform/SdlDisplay.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Resources/ResourceMgr.h"
#include "Rules/FieldHold.h"
#include "Rules/GameDefines.h"
#include "Rules/GameMgr.h"
#include "Screens/BaseResources.h"
#include "Screens/CurrentPlayer.h"
#include "Screens/GUILayoutTitleScreen.h"
#include "Screens/GameGUILayout.h"
#include "Screens/PlayerNotices.h"
#include "Screens/ScreenFactory.h"
#include "Screens/ScreenGameServices.h"
#include "Screens/Volumes.h"
#include "shared/CommandLine.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {
constexpr const char16_t* kLogSource = u"Source/Application";

constexpr char16_t kWindowTitle[] = u"Kelvado";
constexpr char16_t kGuiDataFile[] = u"gui.rdb";

void ShowStartupFailure(const std::u16string& text) {
    PlatformWindow::ShowMessageBox(text, false);
}

// The language the environment asks for, before anything is shown; a player's own choice replaces
// it at log-in.
void UseLanguageOfEnvironment() {
    // A catalogue whose plural rule cannot be used still loads; the log says why.
    SetTranslationNoteSink([](std::string_view note) { LOG_WARNING(u"%s", note); });
    std::string error;
    const std::string code = UseEnvironmentLanguage(&error);
    if (!error.empty())
        LOG_WARNING(u"The texts of the language asked for cannot be read (%s); the game speaks English.",
                    error);
    LOG_NOTE(u"The game speaks language %s.", code);
}

void QuitFromExitScreen() {
    Application::Get().RequestQuit();
}

// The display went away (the system logging the player out ends the X server first): the game
// running is recorded and the player saved before the game ends.
void KeepPlayerOnLostDisplay() {
    GameMgr::Get().FinishRunningGame();
    GameMgr::Get().SetProfile(nullptr);
}

// What the player was still to be told when the screens went away (a last save that failed)
// shows in the system's own box.
void ShowUnreadNotices() {
    for (const std::u16string& text : PlayerNotices::Get().CloseAndTakeUnshown())
        PlatformWindow::ShowMessageBox(text, false);
}

// The GUI's drawing port and the rules' screens and sound, both on the game's managers.
GUIGraphicsMgr& GuiGraphicsPort() {
    static GUIGraphicsMgr port;
    return port;
}
ScreenGameServices& ScreenServices() {
    static ScreenGameServices services;
    return services;
}

// KELVADO_RANDOM_SEED makes a run repeatable (the end-to-end tests play a known field); otherwise
// the clock seeds the generator.
unsigned RandomSeed() {
    if (const char* fixed = std::getenv("KELVADO_RANDOM_SEED"); fixed && *fixed)
        return static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
    return static_cast<unsigned>(std::time(nullptr));
}

bool KeyIsDown(uint32_t key) {
    return key == VirtualKey::kControl ? PlatformWindow::IsControlDown() : false;
}
} // namespace

Application& Application::Get() {
    static Application application;
    return application;
}

float Application::ElapsedSeconds(uint64_t previous, uint64_t now, float secondsPerTick) {
    float elapsed = static_cast<float>(now - previous) * secondsPerTick;
    return elapsed > kMaxFrameSeconds ? kMaxFrameSeconds : elapsed;
}

std::u16string Application::DecodeCaption(const char16_t* stored) {
    if (!stored || stored[0] == 0)
        return {};
    const unsigned count = stored[0];
    if (count > 64)
        return {};
    std::u16string caption;
    for (unsigned i = 1; i <= count; ++i) {
        if (stored[i] == 0)
            return {}; // fewer units than the count promises
        caption.push_back(static_cast<char16_t>(stored[i] / 3));
    }
    return caption;
}

int Application::DisplayDepth(const CommandLine* commandLine) {
    if (commandLine) {
        for (const CommandLineOption& option : commandLine->Options()) {
            if (option.name != u"depth")
                continue;
            if (option.values.size() == 1 && (option.values[0] == u"16" || option.values[0] == u"32"))
                return option.values[0] == u"16" ? 16 : 32;
            LOG_WARNING(u"The option depth takes 16 or 32; drawing in 32 bits.");
        }
    }
    return 32;
}

int Application::WindowScale(const CommandLine* commandLine) {
    if (commandLine) {
        for (const CommandLineOption& option : commandLine->Options()) {
            if (option.name != u"scale")
                continue;
            if (option.values.size() == 1 && option.values[0].size() == 1 && option.values[0][0] >= u'1' &&
                option.values[0][0] <= u'0' + PlatformWindow::kMaxScale)
                return option.values[0][0] - u'0';
            LOG_WARNING(u"The option scale takes a whole number from 1 to %d; the window keeps its size.",
                        PlatformWindow::kMaxScale);
        }
    }
    return 1;
}

void Application::InstallRealDevices() {
    GraphicsMgr::Get().SetDefaultBackEnd([](int bitsPerPixel) -> std::unique_ptr<DisplayBackEnd> {
        return std::make_unique<SdlDisplay>(bitsPerPixel);
    });
    SetJpegDecoderFactory(&JpegDecoder::Create);
    AudioMgr::Get().InstallDevice(std::make_unique<OpenAlDevice>());
}

bool Application::Startup(void* instance, CommandLine* commandLine, const char16_t* scrambledCaption) {
    quit_ = minimised_ = toggleRequested_ = false;
    loop_.reset();
    instance_ = instance;
    GraphicsMgr::Get();
    RegisterResourceFactories(&CreateSampleResource, &CreateMusicResource);
    const bool fullScreen = !(commandLine && commandLine->HasOption(u"windowed"));
    UseLanguageOfEnvironment();

    const bool started = started_.StartAll({
        {StartVideo, PlatformWindow::QuitVideo},
        {[&] { return CreateGameWindow(fullScreen, WindowScale(commandLine)); },
         [this] { window_.Destroy(); }},
        {[&] { return StartGraphics(commandLine, fullScreen); }, [] { GraphicsMgr::Get().Terminate(); }},
        // Resources are terminated while the sound device is still open, so samples and streams
        // are freed on a live device.
        {StartResourcesAndAudio,
         [] {
             ResourceMgr::Get().Terminate();
             AudioMgr::Get().Terminate();
         }},
        {[this] { return StartGui(); },
         [] {
             GUIMgr::Get().Terminate();
             // The network screens gave their connections back as they went; now the threads stop.
             NetworkMgr::Instance().Shutdown();
             SetGUIGraphics(nullptr);
         }},
        {StartBaseResources, ReleaseBaseResources},
        // The rules lose their screens before the screens go away.
        {ConnectGameToScreens,
         [] {
             ScreenServices().CloseAllBoxes();
             ShowUnreadNotices();
             TellPlayerOfFailedSaves(false);
             PlatformWindow::SetDisplayLostHandler(nullptr);
             GameMgr::Get().SetPorts({});
         }},
        {[&] { return ShowTitle(scrambledCaption); },
         [] {
             AudioMgr::Get().ClearFades();
             AudioMgr::Get().ClearMusic();
             // A game still running when the program closes (the window closed, a termination
             // signal, the system logging out) is recorded first; then the player is saved.
             GameMgr::Get().FinishRunningGame();
             GameMgr::Get().SetProfile(nullptr);
         }},
    });
    if (!started)
        return false;
    LogInFromCommandLine(commandLine);
    OpenPracticeSetFromCommandLine(commandLine);
    return true;
}

std::u16string Application::GraphicsFailureText(std::u16string_view failed, std::u16string_view reason) {
    std::u16string text = Tr(failed);
    if (!reason.empty())
        // TRANSLATORS: %s is the system's own reason, left in the system's words (often English).
        text += u"\n\n" + FormatText(Tr(u"The system says: %s"), reason);
    return text + u"\n\n" +
           Tr(u"What to try: start the game with --windowed, or with --depth 16 (fewer colours); make sure "
              u"the driver for your graphics card is installed and that the display can show 1024 x 768; "
              u"then start Kelvado again.");
}

bool Application::StartVideo() {
    if (PlatformWindow::InitVideo())
        return true;
    const std::u16string reason = FromUtf8(PlatformWindow::LastError());
    Logger::Get().WriteLine(u"Failed to start the window system: " + reason);
    ShowStartupFailure(GraphicsFailureText(TrMark(u"Kelvado could not reach the display."), reason));
    return false;
}

bool Application::CreateGameWindow(bool fullScreen, int scale) {
    if (!window_.Create(kWindowTitle, fullScreen, scale)) {
        LOG_CRITICAL(u"Failed to create window");
        ShowStartupFailure(GraphicsFailureText(TrMark(u"Kelvado could not open a window for the game."),
                                               FromUtf8(PlatformWindow::LastError())));
        return false;
    }
    std::srand(RandomSeed());
    return true;
}

bool Application::StartGraphics(const CommandLine* commandLine, bool fullScreen) {
    LOG_NOTE(u"Window created, now initializing graphics...");
    GraphicsMgr::Get().SetDisplayDepth(DisplayDepth(commandLine));
    if (GraphicsMgr::Get().Init(&window_, fullScreen))
        return true;
    LOG_CRITICAL(u"Failed to intialize graphics manager.");
    ShowStartupFailure(GraphicsFailureText(TrMark(u"Kelvado could not start its graphics."),
                                           GraphicsMgr::Get().InitFailure()));
    GraphicsMgr::Get().Terminate();
    return false;
}

bool Application::StartResourcesAndAudio() {
    Logger::Get().WriteLine(u"Initializing the resource manager");
    ResourceMgr::Get().Init();
    LOG_NOTE(u"Initializing audio...");
    if (!AudioMgr::Get().Init())
        LOG_ERROR(u"Failed to initialize audio...");
    return true;
}

bool Application::StartGui() {
    LOG_NOTE(u"Initializing GUI...");
    if (!GUIMgr::Get().Init(&window_)) {
        LOG_CRITICAL(u"Failed to intialize GUI manager.");
        ShowStartupFailure(
            Tr(u"Kelvado failed to initialize the user interface system. Make sure no other copies of "
               u"Kelvado are running and/or reboot your system then try again."));
        GUIMgr::Get().Terminate();
        return false;
    }
    GUIMgr::Get().SetKeyStateSource(&KeyIsDown);
    RegisterLearningScreens();
    RegisterNetScreens();
    GUIMgr::Get().SetLayoutFactory(&CreateScreen);
    SetGUIGraphics(&GuiGraphicsPort());
    return true;
}

bool Application::StartBaseResources() {
    LOG_NOTE(u"Loading base resource objects...");
    if (LoadBaseResources())
        return true;
    LOG_ERROR(u"Failed to load required resources");
    ShowStartupFailure(
        Tr(u"Kelvado failed to load/find all of the resources required to play. Try restarting "
           u"your computer to ensure no other files are using the required resources. If this "
           u"doesn't help please download Kelvado again."));
    ReleaseBaseResources();
    return false;
}

bool Application::ConnectGameToScreens() {
    GameMgr::Get().SetPorts(ScreenServices().Ports());
    // KELVADO_STILL_FIELD holds the field where it stands, for the input latency benchmark.
    if (const char* still = std::getenv("KELVADO_STILL_FIELD"); still && *still && *still != '0')
        HoldFieldRise(true);
    SetQuitRequestHandler(&QuitFromExitScreen);
    TellPlayerOfFailedSaves(true);
    PlatformWindow::SetDisplayLostHandler(&KeepPlayerOnLostDisplay);
    return true;
}

bool Application::ShowTitle(const char16_t* scrambledCaption) {
    window_.Show();

    LOG_NOTE(u"Loading GUI data...");
    if (!GUIMgr::Get().LoadLayoutFile(ProgramFilePath(kGuiDataFile)))
        LOG_ERROR(u"Failed to load GUI data");

    if (auto* title = dynamic_cast<GUILayoutTitleScreen*>(GUIMgr::Get().GetLayout(kTitleLayout))) {
        if (scrambledCaption) {
            const std::u16string caption = DecodeCaption(scrambledCaption);
            title->SetCustomText(&caption);
        }
        title->SetVersion(kVersion);
    }
    GUIMgr::Get().SwitchToLayout(kTitleLayout);

    MusicHandle menuMusic = ResourceMgr::Get().GetMusic(kMenuMusic);
    AudioMgr::Get().PlayMusic(menuMusic);

    ProfilesFolder(); // chosen and logged now, so the log tells where profiles live
    return true;
}

void Application::LogInFromCommandLine(CommandLine* commandLine) {
    if (!commandLine)
        return;
    for (const CommandLineOption* option = commandLine->FirstOption(); option;
         option = commandLine->NextOption()) {
        if (option->name != u"login" || option->values.empty())
            continue;
        const std::u16string& name = option->values.front();
        if (!IsValidProfileName(name)) {
            LOG_WARNING(u"Auto-log in specified, but the name was invalid");
            continue;
        }
        LOG_NOTE(u"Auto-logging in %s", name);
        LogInPlayer(name);
    }
}

void Application::OpenPracticeSetFromCommandLine(const CommandLine* commandLine) {
    if (!commandLine)
        return;
    for (const CommandLineOption& option : commandLine->Options()) {
        if (option.name != u"practice")
            continue;
        if (option.values.size() != 1) {
            LOG_WARNING(u"The option practice takes one file, a practice set; ignored.");
            continue;
        }
        std::u16string message;
        if (GUILayoutPracticeSetup::OpenWithSet(std::filesystem::path(ToUtf8(option.values[0])), message)) {
            LOG_NOTE(u"Opening the practice set-up with %s", option.values[0]);
        } else {
            LOG_WARNING(u"%s", message);
            PlayerNotices::Get().Post(message);
        }
    }
}

int Application::PumpEvents(bool askWindowSystem) {
    std::vector<WindowMessage> messages;
    const int taken = PlatformWindow::TakePendingEvents(messages, kEventsPerFrame, askWindowSystem);
    for (const WindowMessage& message : messages)
        HandleWindowMessage(message);
    return taken;
}

void Application::RunLoop(double maxSeconds) {
    const uint64_t frequency = PlatformWindow::PerformanceFrequency();
    const float secondsPerTick = 1.0f / static_cast<float>(frequency);
    // The loop's clock and plans go on from one run to the next (tests run it in spans).
    if (!loop_) {
        const uint64_t start = PlatformWindow::PerformanceCounter();
        loop_ = LoopState{start, start, start, FramePacer(0.0)};
    }
    LoopState& loop = *loop_;
    const auto secondsAt = [&](uint64_t counter) {
        return static_cast<double>(counter - loop.start) / static_cast<double>(frequency);
    };
    uint64_t& previousFrame = loop.previousFrame;
    uint64_t& previousAudio = loop.previousAudio;
    FramePacer& pacer = loop.pacer;
    maxSeconds += secondsAt(PlatformWindow::PerformanceCounter());
    while (!quit_) {
        if (PlatformWindow::TerminationRequested()) {
            LOG_NOTE(u"Asked to terminate, leaving the game");
            break;
        }
        double now = secondsAt(PlatformWindow::PerformanceCounter());
        if (now >= maxSeconds)
            break;
        const double wait = std::min(pacer.WaitSeconds(now), maxSeconds - now);
        const bool waited = wait > 0.0;
        if (waited)
            PlatformWindow::WaitForEvent(static_cast<uint32_t>(std::ceil(wait * 1000.0)));
        // The wait has brought in what the window system had; a loop that did not wait asks.
        if (PumpEvents(!waited) > 0)
            pacer.InputArrived();

        const uint64_t counter = PlatformWindow::PerformanceCounter();
        now = secondsAt(counter);
        const bool frameDue = pacer.FrameDue(now);
        if (!frameDue && !pacer.AudioDue(now))
            continue;
        const float audioElapsed = ElapsedSeconds(previousAudio, counter, secondsPerTick);
        previousAudio = counter;
        if (frameDue) {
            FrameSchedule::Get().BeginFrame();
            Frame(ElapsedSeconds(previousFrame, counter, secondsPerTick), audioElapsed, pacer.DrawDue(now));
            previousFrame = counter;
            pacer.FrameDone(now, FrameSchedule::Get().NextFrameIn(), FrameSchedule::Get().NextUpdateIn());
        } else {
            AudioMgr::Get().Update(audioElapsed);
        }
        pacer.AudioDone(now, AudioMgr::Get().SecondsUntilUpdate());
    }
}

void Application::Frame(float frameSeconds, float audioSeconds, bool drawDue) {
    ++framesRun_;
    if (toggleRequested_) {
        display_.ToggleFullScreen();
        toggleRequested_ = false;
    }
    GUIMgr::Get().Update(frameSeconds);
    Volumes::Get().Update(frameSeconds);
    AudioMgr::Get().Update(audioSeconds);
    auto* screen = dynamic_cast<GameGUILayout*>(GUIMgr::Get().GetCurrentLayout());
    if (GameMgr::Get().IsRunning()) {
        UpdateGame(frameSeconds);
        // On the in-game screen the game is looked at again when it next changes by itself (the
        // next whole pixel of the rise, the clock's next second; every display frame while
        // something moves) and the screen tells which of its frames show something new; anywhere
        // else a running game is drawn in every frame.
        if (screen && screen->GetId() == GameGUILayout::kInGameLayoutId)
            FrameSchedule::Get().UpdateIn(GameMgr::Get().SecondsUnchanged());
        else
            FrameSchedule::Get().Animating();
    }
    if (screen)
        screen->LookForChanges(drawDue || FrameSchedule::Get().ChangedThisFrame());
    if (!drawDue && !FrameSchedule::Get().ChangedThisFrame())
        return;
    ++framesDrawn_;
    Redisplay();
}

void Application::UpdateGame(float seconds) {
    // However long the loop slept, the game advances in steps of about a display frame, as it
    // would have had every frame been looked at: the rise, the falls and the recorded frames of
    // a replay come out the same.
    const auto steps = std::max(1L, std::lround(static_cast<double>(seconds) / FramePacer::kFrameSeconds));
    const float step = seconds / static_cast<float>(steps);
    for (long i = 0; i < steps && GameMgr::Get().IsRunning(); ++i)
        GameMgr::Get().Update(step);
}

void Application::HandleWindowMessage(const WindowMessage& message) {
    GUIMgr& gui = GUIMgr::Get();
    switch (message.kind) {
    case WindowMessage::Kind::Size:
        if (message.minimised != minimised_)
            LOG_NOTE(message.minimised ? u"Window minimised: drawing stops"
                                       : u"Window restored: drawing again");
        minimised_ = message.minimised;
        break;
    case WindowMessage::Kind::Close: {
        GUILayout* active = gui.GetCurrentLayout();
        if (!active) {
            // Without any screen (no layout data) nothing could ever reach the exit screen: the
            // close button must still end the game.
            quit_ = true;
        } else if (active->GetId() != kExitLayout) {
            if (!gui.SwitchToLayout(kExitLayout))
                quit_ = true;
        }
        break;
    }
    case WindowMessage::Kind::KeyDown:
        for (int i = 0; i < (message.repeat & 0xFF); ++i)
            gui.PostKeyDown(static_cast<uint32_t>(message.key));
        break;
    case WindowMessage::Kind::KeyUp:
        for (int i = 0; i < (message.repeat & 0xFF); ++i)
            gui.PostKeyUp(static_cast<uint32_t>(message.key));
        break;
    case WindowMessage::Kind::Char:
        gui.PostKeyChar(message.unit);
        break;
    case WindowMessage::Kind::SysKeyDown:
        if (message.key == VirtualKey::kReturn)
            toggleRequested_ = true;
        break;
    case WindowMessage::Kind::MouseMove:
        gui.SetMousePos(message.x, message.y);
        break;
    case WindowMessage::Kind::MouseDown:
        gui.PostMouseDown(static_cast<uint32_t>(message.button));
        break;
    case WindowMessage::Kind::MouseUp:
        gui.PostMouseUp(static_cast<uint32_t>(message.button));
        break;
    case WindowMessage::Kind::DisplayLost:
        // The display back end watches for device resets itself and fails its next present.
        break;
    }
}

void Application::RebuildScreenBackground() {
    if (auto* screen = dynamic_cast<GameGUILayout*>(GUIMgr::Get().GetCurrentLayout()))
        screen->RebuildBackground();
}

void Application::Redisplay() {
    if (minimised_)
        return;
    GUIMgr::Get().Draw();
    Volumes::Get().Draw();
    display_.Present();
}

void Application::Shutdown() {
    started_.StopAll();
    Logger::Get().Close();
}
