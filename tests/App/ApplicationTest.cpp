#include "App/Application.h"

#include "Core/FrameSchedule.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUILayout.h"
#include "GUI/GUIMessage.h"
#include "GUI/GUIMgr.h"
#include "Graphics/GraphicsMgr.h"
#include "Graphics/NullDisplay.h"
#include "Graphics/SoftwareDisplay.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetMultiplication.h"
#include "Resources/ResourceMgr.h"
#include "Rules/GameDefines.h"
#include "Rules/GameMgr.h"
#include "shared/CommandLine.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// A screen that only remembers what reached it.
class RecordingLayout : public GUILayout {
public:
    explicit RecordingLayout(uint32_t id, std::vector<std::pair<uint32_t, uint32_t>>* seen)
        : GUILayout(id), seen_(seen) {}
    bool HandleMessage(const GUIMessage* message) override {
        uint32_t value = 0;
        switch (message->GetType()) {
        case kMsgKeyDown:
            value = static_cast<const GUIMessageKeyDown*>(message)->key;
            break;
        case kMsgKeyUp:
            value = static_cast<const GUIMessageKeyUp*>(message)->key;
            break;
        case kMsgKeyChar:
            value = static_cast<const GUIMessageKeyChar*>(message)->character;
            break;
        case kMsgMouseDown:
            value = static_cast<const GUIMessageMouseDown*>(message)->button;
            break;
        default:
            value = static_cast<const GUIMessageMouseUp*>(message)->button;
            break;
        }
        seen_->push_back({message->GetType(), value});
        return true;
    }

private:
    std::vector<std::pair<uint32_t, uint32_t>>* seen_;
};

TEST(Application, ElapsedTimeIsClampedToOneSecond) {
    struct Case {
        uint64_t previous, now;
        float secondsPerTick, expected;
    };
    const Case cases[] = {
        {1000, 1010, 0.001f, 0.01f},
        {0, 999, 0.001f, 0.999f},
        {0, 1000, 0.001f, 1.0f},
        {0, 3600000, 0.001f, 1.0f}, // a long stall advances the game by exactly one second
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Application::ElapsedSeconds(c.previous, c.now, c.secondsPerTick), c.expected);
}

TEST(Application, DepthOptionChoosesTheBackBufferDepth) {
    const struct {
        const char* arguments;
        int expected;
    } cases[] = {
        {"", 32},          {"/windowed", 32}, {"/depth 16", 16},    {"/windowed /depth 32", 32},
        {"/depth 24", 32}, {"/depth", 32},    {"/depth 16 32", 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        CommandLine commandLine;
        commandLine.Parse(c.arguments);
        EXPECT_EQ(Application::DisplayDepth(&commandLine), c.expected);
    }
    EXPECT_EQ(Application::DisplayDepth(nullptr), 32);
}

TEST(Application, ScaleOptionChoosesTheWindowsSize) {
    const struct {
        const char* arguments;
        int expected;
    } cases[] = {
        {"", 1},         {"/windowed /scale 2", 2}, {"/scale 4", 4}, {"/scale 5", 1},
        {"/scale 0", 1}, {"/scale two", 1},         {"/scale", 1},   {"/scale 2 3", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        CommandLine commandLine;
        commandLine.Parse(c.arguments);
        EXPECT_EQ(Application::WindowScale(&commandLine), c.expected);
    }
    EXPECT_EQ(Application::WindowScale(nullptr), 1);
}

TEST(Application, CaptionDecoding) {
    const char16_t ok[] = {2, u'O' * 3, u'K' * 3, 0};
    const char16_t longer[] = {1, u'A' * 3, u'B' * 3, 0};
    const char16_t shortOfUnits[] = {3, u'A' * 3, 0};
    std::u16string tooMany(66, u'x' * 3);
    tooMany[0] = 65;
    EXPECT_EQ(Application::DecodeCaption(nullptr), u"");
    EXPECT_EQ(Application::DecodeCaption(u""), u"");
    EXPECT_EQ(Application::DecodeCaption(ok), u"OK");
    EXPECT_EQ(Application::DecodeCaption(longer), u"A");
    EXPECT_EQ(Application::DecodeCaption(shortOfUnits), u"");
    EXPECT_EQ(Application::DecodeCaption(tooMany.c_str()), u"");
}

class WindowMessageHandling : public testing::Test {
protected:
    void SetUp() override {
        GUIMgr::Get().Init(nullptr);
        GUIMgr::Get().RegisterLayout(std::make_unique<RecordingLayout>(3, &seen));
        GUIMgr::Get().RegisterLayout(std::make_unique<RecordingLayout>(Application::kExitLayout, &seen));
    }
    void TearDown() override {
        GUIMgr::Get().Terminate();
        GUIMgr::Get().ClearLayouts();
    }
    static WindowMessage Msg(WindowMessage::Kind kind, int key = 0, int repeat = 1) {
        WindowMessage m;
        m.kind = kind;
        m.key = key;
        m.repeat = repeat;
        return m;
    }
    std::vector<std::pair<uint32_t, uint32_t>> seen;
};

TEST_F(WindowMessageHandling, KeysCharactersAndClicksBecomeQueuedInput) {
    Application& app = Application::Get();
    GUIMgr::Get().SwitchToLayout(3);
    GUIMgr::Get().Update(0.01f);
    app.HandleWindowMessage(Msg(WindowMessage::Kind::KeyDown, 'A', 3));
    app.HandleWindowMessage(Msg(WindowMessage::Kind::KeyUp, 'A'));
    WindowMessage ch = Msg(WindowMessage::Kind::Char);
    ch.unit = u'\u00E9';
    app.HandleWindowMessage(ch);
    WindowMessage move = Msg(WindowMessage::Kind::MouseMove);
    move.x = 400;
    move.y = 300;
    app.HandleWindowMessage(move);
    WindowMessage click = Msg(WindowMessage::Kind::MouseDown);
    click.button = 1;
    app.HandleWindowMessage(click);
    EXPECT_TRUE(seen.empty()) << "input waits for the next frame";
    GUIMgr::Get().Update(0.01f);
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{kMsgKeyDown, 'A'},  {kMsgKeyDown, 'A'},
                                                                 {kMsgKeyDown, 'A'},  {kMsgKeyUp, 'A'},
                                                                 {kMsgKeyChar, 0xE9}, {kMsgMouseDown, 1}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(GUIMgr::Get().GetMousePos(), (Point{400, 300}));
}

TEST_F(WindowMessageHandling, CloseAsksForTheExitScreenOnce) {
    Application& app = Application::Get();
    GUIMgr::Get().SwitchToLayout(3);
    GUIMgr::Get().Update(0.01f);
    app.HandleWindowMessage(Msg(WindowMessage::Kind::Close));
    EXPECT_FALSE(app.QuitRequested());
    GUIMgr::Get().Update(0.01f);
    ASSERT_NE(GUIMgr::Get().GetCurrentLayout(), nullptr);
    EXPECT_EQ(GUIMgr::Get().GetCurrentLayout()->GetId(), uint32_t(Application::kExitLayout));
    // Closing again while the exit screen shows changes nothing.
    app.HandleWindowMessage(Msg(WindowMessage::Kind::Close));
    EXPECT_EQ(GUIMgr::Get().GetPendingLayout(), nullptr);
    EXPECT_FALSE(app.QuitRequested());
}

TEST_F(WindowMessageHandling, CloseWithoutAnyScreenQuits) {
    Application& app = Application::Get();
    GUIMgr::Get().Terminate();
    GUIMgr::Get().ClearLayouts();
    GUIMgr::Get().Init(nullptr);
    app.HandleWindowMessage(Msg(WindowMessage::Kind::Close));
    EXPECT_TRUE(app.QuitRequested());
}

TEST_F(WindowMessageHandling, MinimiseAndAltEnterSetTheirFlags) {
    Application& app = Application::Get();
    WindowMessage size = Msg(WindowMessage::Kind::Size);
    size.minimised = true;
    app.HandleWindowMessage(size);
    EXPECT_TRUE(app.IsMinimised());
    app.HandleWindowMessage(Msg(WindowMessage::Kind::SysKeyDown, 'X'));
    EXPECT_FALSE(app.ToggleRequested());
    app.HandleWindowMessage(Msg(WindowMessage::Kind::SysKeyDown, VirtualKey::kReturn));
    app.HandleWindowMessage(Msg(WindowMessage::Kind::SysKeyDown, VirtualKey::kReturn));
    EXPECT_TRUE(app.ToggleRequested());
    size.minimised = false;
    app.HandleWindowMessage(size);
    EXPECT_FALSE(app.IsMinimised());
}

TEST_F(WindowMessageHandling, NothingIsDrawnWhileMinimised) {
    Application& app = Application::Get();
    GraphicsMgr& graphics = GraphicsMgr::Get();
    graphics.SetBackEndFactory([] { return std::make_unique<NullDisplay>(); });
    ASSERT_TRUE(graphics.Init(nullptr, false));
    auto* display = static_cast<NullDisplay*>(graphics.BackEnd());
    WindowMessage size = Msg(WindowMessage::Kind::Size);
    size.minimised = true;
    app.HandleWindowMessage(size);
    app.Redisplay();
    app.Redisplay();
    EXPECT_EQ(display->PresentCount(), 0);
    size.minimised = false;
    app.HandleWindowMessage(size);
    app.Redisplay();
    EXPECT_EQ(display->PresentCount(), 1);
    graphics.Terminate();
    graphics.SetBackEndFactory(nullptr);
}

// The data files the build made; the tests that start the whole game skip without them.
bool BuiltDataPresent() {
    const char* bin = std::getenv("KELVADO_BIN_DIR");
    if (!bin)
        return false;
    for (const char* name : {"gui.rdb", "numbers.rdb", "base.rdb"})
        if (!std::filesystem::exists(std::filesystem::path(bin) / name))
            return false;
    return true;
}

#define SKIP_WITHOUT_BUILT_DATA()                                                                            \
    if (!BuiltDataPresent())                                                                                 \
    GTEST_SKIP() << "the game's data files have not been built"

// The whole start-up and shutdown on the real window, under SDL's dummy video driver, with the
// data files the build made.
TEST(ApplicationRun, StartsShowsTheTitleAndShutsDown) {
    SKIP_WITHOUT_BUILT_DATA();
    SetProgramDirectoryForTesting(FromUtf8(std::getenv("KELVADO_BIN_DIR")));
    CommandLine commandLine;
    commandLine.Parse("/windowed /noupdate");
    Application::InstallRealDevices();
    Application& app = Application::Get();
    ASSERT_TRUE(app.Startup(nullptr, &commandLine, nullptr));
    EXPECT_FALSE(app.Window().IsFullScreen());
    for (int i = 0; i < 5; ++i)
        app.RunFrame(0.01f);
    ASSERT_NE(GUIMgr::Get().GetCurrentLayout(), nullptr);
    EXPECT_EQ(GUIMgr::Get().GetCurrentLayout()->GetId(), uint32_t(Application::kTitleLayout));
    // Alt+Enter: full screen and back keeps the game running.
    WindowMessage altEnter;
    altEnter.kind = WindowMessage::Kind::SysKeyDown;
    altEnter.key = VirtualKey::kReturn;
    app.HandleWindowMessage(altEnter);
    app.RunFrame(0.01f);
    EXPECT_TRUE(app.Window().IsFullScreen());
    app.HandleWindowMessage(altEnter);
    app.RunFrame(0.01f);
    EXPECT_FALSE(app.Window().IsFullScreen());
    // A termination signal ends the main loop (here it would otherwise run for ever).
    std::raise(SIGTERM);
    app.MainLoop();
    app.Shutdown();
    SetProgramDirectoryForTesting(u"");
}

// A termination signal (kill, the system logging out) in the middle of a game ends the program in
// order: the game is ended and recorded before the player's last save.
TEST(ApplicationRun, ATerminationSignalMidGameRecordsTheGame) {
    SKIP_WITHOUT_BUILT_DATA();
    SetProgramDirectoryForTesting(FromUtf8(std::getenv("KELVADO_BIN_DIR")));
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-app-profiles-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    SetProfilesFolderForTesting(pattern);
    CommandLine commandLine;
    commandLine.Parse("/windowed /noupdate /login Eve");
    Application::InstallRealDevices();
    Application& app = Application::Get();
    ASSERT_TRUE(app.Startup(nullptr, &commandLine, nullptr));
    ASSERT_NE(LoggedInProfile(), nullptr);
    GUIMgr::Get().SwitchToLayout(8);
    ASSERT_EQ(GameMgr::Get().StartGame(kModeKelvado), 1);
    for (int i = 0; i < 40; ++i)
        app.RunFrame(0.1f);
    ASSERT_TRUE(GameMgr::Get().IsRunning());
    std::raise(SIGTERM);
    app.MainLoop();
    app.Shutdown();

    auto eve = LoadProfile(u"Eve");
    ASSERT_NE(eve, nullptr);
    ProfileSubsetMultiplication* games = eve->Multiplication();
    ASSERT_EQ(games->Count(), 1u);
    EXPECT_EQ(games->First()->gameType, kModeKelvado);
    EXPECT_GT(games->First()->playTime, 3.0f);
    eve.reset();
    SetProfilesFolderForTesting({});
    std::filesystem::remove_all(pattern);
    SetProgramDirectoryForTesting(u"");
}

// The real main loop on the title: once the screen has come up (static, channel number, music
// fading in) nothing changes by itself, so the loop sleeps and draws nothing until input comes.
TEST(ApplicationRun, AnIdleTitleDrawsNoFramesUntilInputComes) {
    SKIP_WITHOUT_BUILT_DATA();
    SetProgramDirectoryForTesting(FromUtf8(std::getenv("KELVADO_BIN_DIR")));
    CommandLine commandLine;
    commandLine.Parse("/windowed /noupdate");
    Application::InstallRealDevices();
    Application& app = Application::Get();
    PlatformWindow::ForgetTerminationRequest(); // raised by an earlier test of this process
    ASSERT_TRUE(app.Startup(nullptr, &commandLine, nullptr));
    // However slow this machine draws, the screen's coming up ends within a few seconds: then
    // the last frame asked for no other.
    app.MainLoopFor(0.25);
    for (int i = 0; i < 40 && FrameSchedule::Get().NextFrameIn() != FrameSchedule::kNever; ++i)
        app.MainLoopFor(0.25);
    const uint64_t settled = app.FramesRun();
    ASSERT_NE(GUIMgr::Get().GetCurrentLayout(), nullptr);
    EXPECT_EQ(GUIMgr::Get().GetCurrentLayout()->GetId(), uint32_t(Application::kTitleLayout));
    EXPECT_GT(settled, 2u);
    app.MainLoopFor(2.0);
    EXPECT_EQ(app.FramesRun(), settled) << "frames drawn on an idle title";

    // A key (one the title ignores, so nothing starts moving) is answered with a frame, and the
    // screen gets one more to see what its input did; then the loop sleeps again.
    WindowMessage key;
    key.kind = WindowMessage::Kind::KeyDown;
    key.key = 'Q';
    PlatformWindow::WakeUp();
    app.HandleWindowMessage(key);
    app.MainLoopFor(1.0);
    EXPECT_GE(app.FramesRun(), settled + 1);
    EXPECT_LE(app.FramesRun(), settled + 3);
    app.Shutdown();
    SetProgramDirectoryForTesting(u"");
}

// A running game is looked at again when it says its picture may next change (the next pixel of
// the rise, the clock's next second), and of the frames looked at only those that show something
// new are drawn. Run frame by frame, no frame inside such a promised quiet span may change the
// picture, and drawing any frame left out would have put exactly the pixels of the last drawn one
// on screen.
TEST(ApplicationRun, ARunningGameDrawsOnlyTheFramesThatChange) {
    SKIP_WITHOUT_BUILT_DATA();
    SetProgramDirectoryForTesting(FromUtf8(std::getenv("KELVADO_BIN_DIR")));
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-app-profiles-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    SetProfilesFolderForTesting(pattern);
    CommandLine commandLine;
    commandLine.Parse("/windowed /noupdate /login Ann");
    Application::InstallRealDevices();
    Application& app = Application::Get();
    ASSERT_TRUE(app.Startup(nullptr, &commandLine, nullptr));
    for (int i = 0; i < 200; ++i)
        app.RunFrame(0.02f);
    FrameSchedule::Get().BeginFrame();
    app.RunFrame(0.02f);
    EXPECT_FALSE(FrameSchedule::Get().IsAnimating()) << "the title after four seconds";
    GUIMgr::Get().SwitchToLayout(8);
    ASSERT_EQ(GameMgr::Get().StartGame(kModeKelvado), 1);
    auto* display = dynamic_cast<SoftwareDisplay*>(GraphicsMgr::Get().BackEnd());
    ASSERT_NE(display, nullptr);
    const auto picture = [display] {
        const MemorySurface* frame = display->BackBuffer();
        const uint8_t* pixels = frame->Row(0);
        return std::vector<uint8_t>(pixels, pixels + size_t(frame->Pitch()) * size_t(frame->Height()));
    };
    constexpr float kFrame = 1.0f / 60.0f;
    // The screen comes up and its background darkens row by row: every frame is drawn.
    int comingUp = 0;
    do {
        FrameSchedule::Get().BeginFrame();
        app.RunFrame(kFrame, false);
    } while (FrameSchedule::Get().IsAnimating() && ++comingUp < 2000);
    ASSERT_LT(comingUp, 2000);

    std::vector<uint8_t> shown = picture();
    constexpr int kFrames = 300;
    int drawn = 0;
    int promisedQuiet = 0; // frames run inside a span the game said would not change
    float quietLeft = 0.0f;
    for (int i = 0; i < kFrames; ++i) {
        FrameSchedule::Get().BeginFrame();
        const uint64_t drawnBefore = app.FramesDrawn();
        app.RunFrame(kFrame, false);
        ASSERT_TRUE(GameMgr::Get().IsRunning());
        const bool drawnNow = app.FramesDrawn() > drawnBefore;
        quietLeft -= kFrame;
        if (quietLeft > 1e-4f) {
            ++promisedQuiet;
            ASSERT_FALSE(drawnNow) << "frame " << i << " changed the picture inside its promised quiet span";
        } else {
            quietLeft = FrameSchedule::Get().NextUpdateIn();
            ASSERT_LE(quietLeft, 1.0f) << "frame " << i;
        }
        if (drawnNow) {
            ++drawn;
            shown = picture();
            continue;
        }
        GUIMgr::Get().Draw(); // what the frame would have shown
        ASSERT_EQ(picture(), shown) << "frame " << i << " changed the picture but was not drawn";
    }
    // The field rises a pixel about every eleventh frame and the clock counts five seconds: most
    // frames need not be looked at, and far fewer than every frame are drawn.
    EXPECT_GT(promisedQuiet, kFrames / 2);
    EXPECT_GE(drawn, 5);
    EXPECT_LT(drawn, kFrames / 3);
    GameMgr::Get().FinishRunningGame();
    app.Shutdown();
    SetProfilesFolderForTesting({});
    std::filesystem::remove_all(pattern);
    SetProgramDirectoryForTesting(u"");
}

// Every entry of every menu, as a player would try them on the built screens: a button or a row
// leads to a screen from which a way back exists, or starts a game that Escape and Yes end, or
// does nothing. No entry may leave the player on a screen with no way out.
TEST(ApplicationRun, EveryMenuEntryLeadsToAScreenWithAWayBack) {
    SKIP_WITHOUT_BUILT_DATA();
    SetProgramDirectoryForTesting(FromUtf8(std::getenv("KELVADO_BIN_DIR")));
    CommandLine commandLine;
    commandLine.Parse("/windowed /noupdate");
    Application& app = Application::Get();
    ASSERT_TRUE(app.Startup(nullptr, &commandLine, nullptr));
    GUIMgr& gui = GUIMgr::Get();
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i)
            app.RunFrame(0.02f);
    };
    const auto currentId = [&]() -> int64_t {
        GUILayout* current = gui.GetCurrentLayout();
        return current ? int64_t{current->GetId()} : -1;
    };
    const auto back = [&](GUILayout& screen) {
        for (const char16_t* name : {u"back_button", u"done_button"})
            if (auto* button = dynamic_cast<GUICtrlButton*>(screen.FindControl(name));
                button && button->clickAction)
                return button;
        return static_cast<GUICtrlButton*>(nullptr);
    };
    constexpr int64_t kInGame = 8;
    int entriesTried = 0;
    for (uint32_t from = 0; from < 15; ++from) {
        if (from == kInGame)
            continue;
        GUILayout* screen = gui.GetLayout(from);
        if (!screen)
            continue;
        // (control index, row): row -1 for a button.
        std::vector<std::pair<size_t, int32_t>> entries;
        gui.SwitchToLayout(from);
        frames(20);
        // A screen that sends the player elsewhere on entry (learning assistance without a
        // logged-in player) has no entries of its own to try.
        if (currentId() != from)
            continue;
        const auto& controls = screen->GetControls();
        for (size_t k = 0; k < controls.size(); ++k) {
            if (auto* button = dynamic_cast<GUICtrlButton*>(controls[k].get()); button && button->clickAction)
                entries.push_back({k, -1});
            if (auto* list = dynamic_cast<GUICtrlList*>(controls[k].get()); list && list->selectionAction)
                for (int32_t row = 0; row < list->GetItemCount(); ++row)
                    entries.push_back({k, row});
        }
        for (auto [k, row] : entries) {
            SCOPED_TRACE("screen " + std::to_string(from) + " control " + ToUtf8(controls[k]->name) +
                         " row " + std::to_string(row));
            gui.SwitchToLayout(from);
            frames(20);
            ASSERT_EQ(currentId(), from);
            if (row < 0) {
                auto* button = static_cast<GUICtrlButton*>(controls[k].get());
                button->clickAction(button);
            } else {
                auto* list = static_cast<GUICtrlList*>(controls[k].get());
                list->selectionAction(row, list);
            }
            frames(20);
            ++entriesTried;
            if (GameMgr::Get().IsRunning()) {
                // A lesson opens with a message to read first; then Escape and Yes leave.
                for (int attempt = 0; attempt < 4 && GameMgr::Get().IsRunning(); ++attempt) {
                    gui.PostKeyDown(VirtualKey::kReturn);
                    frames(5);
                    gui.PostKeyDown(VirtualKey::kEscape);
                    frames(3);
                    gui.PostKeyDown('Y');
                    frames(20);
                }
                EXPECT_FALSE(GameMgr::Get().IsRunning());
                EXPECT_NE(currentId(), kInGame);
                continue;
            }
            const int64_t reached = currentId();
            ASSERT_NE(reached, -1);
            EXPECT_NE(reached, kInGame) << "the in-game screen without a game";
            // The title screen is the hub every way back ends at; the exit screen ends the game.
            if (reached == from || reached == Application::kTitleLayout ||
                reached == Application::kExitLayout)
                continue;
            GUICtrlButton* way = back(*gui.GetCurrentLayout());
            ASSERT_NE(way, nullptr) << "no way back from screen " << reached;
            way->clickAction(way);
            frames(20);
            EXPECT_NE(currentId(), reached) << "the way back from screen " << reached << " leads nowhere";
        }
    }
    EXPECT_GT(entriesTried, 0); // the walk found the menus
    app.Shutdown();
    SetProgramDirectoryForTesting(u"");
}

// A display that cannot be used, saying why in the system's words.
class RefusingDisplay : public SoftwareDisplay {
public:
    RefusingDisplay() : SoftwareDisplay(32) {}
    bool Init(PlatformWindow*, bool) override {
        SetInitFailure(u"Couldn't find matching GLX visual");
        return false;
    }
    void Shutdown() override {}
    bool Present() override { return false; }
};

// When the graphics cannot start, the player reads what failed, in the system's words, and what
// to try; nothing about another operating system's libraries.
TEST(ApplicationRun, AGraphicsFailureSaysWhatFailedAndWhatToTry) {
    ASSERT_EQ(setenv("KELVADO_NO_MESSAGE_BOX", "1", 1), 0);
    GraphicsMgr::Get().SetBackEndFactory([] { return std::make_unique<RefusingDisplay>(); });
    CommandLine commandLine;
    commandLine.Parse("/windowed /noupdate");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Application::Get().Startup(nullptr, &commandLine, nullptr));
    const std::string told = testing::internal::GetCapturedStderr();
    GraphicsMgr::Get().SetBackEndFactory(nullptr);
    // Each part is a whole sentence, so that a translation never has to fit words into another's.
    for (const char* advice : {"Kelvado could not start its graphics.\n", "Couldn't find matching GLX visual",
                               "--depth 16", "--windowed", "driver"})
        EXPECT_NE(told.find(advice), std::string::npos) << advice;
    EXPECT_EQ(told.find("DirectX"), std::string::npos) << told;
}

TEST(ApplicationRun, MissingDataStopsStartUpCleanly) {
    auto empty = std::filesystem::path(testing::TempDir()) / "kelvado-empty-program-dir";
    std::filesystem::create_directories(empty);
    SetProgramDirectoryForTesting(FromUtf8(empty.string()));
    ResourceMgr::Get().ResetForTesting(); // forget the files an earlier start-up found
    Application& app = Application::Get();
    EXPECT_FALSE(app.Startup(nullptr, nullptr, nullptr));
    SetProgramDirectoryForTesting(u"");
}

} // namespace

#include "App/CrashHandler.h"
#include "Core/Logger.h"
#include "GUI/GUIMgr.h"

#include <csignal>
#include <stdexcept>
#include <thread>

namespace {

// The crash handler in a child process: it must log its last words and leave with code 0.
TEST(CrashHandler, FatalSignalEndsCleanlyWithExitCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Logger::Get().AddSink(std::make_unique<StderrLogSink>());
            InstallCrashHandler();
            std::raise(SIGSEGV);
        },
        testing::ExitedWithCode(0),
        "terminating resource and graphics managers then hiding window.*\n.*successfully terminated.*\n"
        ".*closing logger then writing minidump. \\(CRITICAL ERROR: Source/Main");
}

// A crash in the middle of the game: the title music plays, screens hold fonts and pictures. The
// clean-up and the exit that follows must touch nothing already freed (the sanitizer build would
// end with its own report and exit code instead of 0).
TEST(CrashHandler, CrashWithMusicPlayingAndScreensBuiltExitsCleanly) {
    SKIP_WITHOUT_BUILT_DATA();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Logger::Get().AddSink(std::make_unique<StderrLogSink>());
            InstallCrashHandler();
            SetProgramDirectoryForTesting(FromUtf8(std::getenv("KELVADO_BIN_DIR")));
            CommandLine commandLine;
            commandLine.Parse("/windowed /noupdate");
            if (!Application::Get().Startup(nullptr, &commandLine, nullptr))
                std::_Exit(3);
            for (int i = 0; i < 40; ++i)
                Application::Get().RunFrame(0.02f);
            GUIMgr::Get().GetLayout(4); // another screen built
            std::raise(SIGSEGV);
        },
        testing::ExitedWithCode(0), "closing logger then writing minidump");
}

TEST(CrashHandler, UncaughtExceptionTakesTheSameRoad) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Logger::Get().AddSink(std::make_unique<StderrLogSink>());
            InstallCrashHandler();
            // An exception escaping a thread goes straight to std::terminate.
            std::thread([] { throw std::runtime_error("boom"); }).join();
        },
        testing::ExitedWithCode(0), "closing logger then writing minidump");
}

} // namespace
