// The GUI manager: screen registry and switching, the input queue and who receives it.
#include "GUITestSupport.h"

#include "GUI/GUICtrlButton.h"
#include "GUI/GUILayout.h"
#include "GUI/MsgBox.h"

#include <future>
#include <thread>

namespace {

// A screen that records its visits and the messages it receives.
class RecordingLayout : public GUILayout {
public:
    explicit RecordingLayout(uint32_t id) : GUILayout(id) {}
    void Enter() override {
        GUILayout::Enter();
        ++entered;
    }
    void Leave() override { ++left; }
    bool HandleMessage(const GUIMessage* message) override {
        received.push_back(Describe(message));
        if (onMessage)
            onMessage(message);
        return GUILayout::HandleMessage(message);
    }
    static std::string Describe(const GUIMessage* message) {
        switch (message->GetType()) {
        case kMsgKeyDown:
            return "down " + std::to_string(static_cast<const GUIMessageKeyDown*>(message)->key);
        case kMsgKeyUp:
            return "up " + std::to_string(static_cast<const GUIMessageKeyUp*>(message)->key);
        case kMsgKeyChar:
            return "char " + std::to_string(static_cast<const GUIMessageKeyChar*>(message)->character);
        case kMsgMouseDown: {
            auto* m = static_cast<const GUIMessageMouseDown*>(message);
            return "mouse down " + std::to_string(m->button) + " " + std::to_string(m->x) + "," +
                   std::to_string(m->y);
        }
        default:
            return "other";
        }
    }
    int entered = 0;
    int left = 0;
    std::vector<std::string> received;
    std::function<void(const GUIMessage*)> onMessage;
};

class GUIMgrTest : public GUITest {
protected:
    RecordingLayout* Add(uint32_t id) {
        auto layout = std::make_unique<RecordingLayout>(id);
        RecordingLayout* raw = layout.get();
        gui.RegisterLayout(std::move(layout));
        return raw;
    }
    RecordingLayout* ShowScreen(uint32_t id) {
        RecordingLayout* screen = Add(id);
        gui.SwitchToLayout(id);
        gui.Update(0.01f);
        return screen;
    }
};

TEST_F(GUIMgrTest, SwitchTakesEffectAtTheNextUpdate) {
    RecordingLayout* a = Add(1);
    EXPECT_EQ(gui.SwitchToLayout(1), a);
    EXPECT_EQ(gui.GetCurrentLayout(), nullptr);
    gui.Update(0.01f);
    EXPECT_EQ(gui.GetCurrentLayout(), a);
    EXPECT_EQ(a->entered, 1);
}

TEST_F(GUIMgrTest, TwoSwitchesInOneFrameOnlyTheSecondCounts) {
    RecordingLayout* home = ShowScreen(0);
    RecordingLayout* first = Add(1);
    RecordingLayout* second = Add(2);
    gui.SwitchToLayout(1);
    gui.SwitchToLayout(2);
    gui.Update(0.01f);
    EXPECT_EQ(gui.GetCurrentLayout(), second);
    EXPECT_EQ(first->entered + first->left, 0);
    EXPECT_EQ(home->left, 1);
    EXPECT_EQ(second->entered, 1);
}

TEST_F(GUIMgrTest, SwitchToUnknownIdChangesNothing) {
    RecordingLayout* home = ShowScreen(0);
    EXPECT_EQ(gui.SwitchToLayout(12), nullptr);
    gui.Update(0.01f);
    EXPECT_EQ(gui.GetCurrentLayout(), home);
    EXPECT_EQ(home->left, 0);
}

TEST_F(GUIMgrTest, SwitchingToTheCurrentScreenLeavesAndReentersIt) {
    RecordingLayout* home = ShowScreen(0);
    gui.SwitchToLayout(0);
    gui.Update(0.01f);
    EXPECT_EQ(home->left, 1);
    EXPECT_EQ(home->entered, 2);
}

TEST_F(GUIMgrTest, LayoutWithDataIsParsedOnceOnFirstUse) {
    gfx.AddSprite(200, 10, 10);
    int made = 0;
    gui.SetLayoutFactory([&made](uint32_t id, bool) {
        ++made;
        return std::make_unique<GUILayout>(id);
    });
    gui.RegisterLayoutData(std::make_unique<GUILayout>(3),
                           EncodeLayoutBlock({3, {SpriteRecord(u"s", 0, 0, 200)}}));
    GUILayout* first = gui.GetLayout(3);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetControls().size(), 1u);
    GUIControl* control = first->GetControls()[0].get();
    EXPECT_EQ(gui.GetLayout(3), first);
    EXPECT_EQ(first->GetControls()[0].get(), control); // not parsed again
    // A second registration under a known id is refused.
    gui.RegisterLayout(std::make_unique<GUILayout>(3));
    EXPECT_EQ(gui.GetLayout(3), first);
}

TEST_F(GUIMgrTest, MessagesArriveInOrderAtTheNextUpdate) {
    RecordingLayout* screen = ShowScreen(0);
    gui.SetMousePos(12, 34);
    gui.PostKeyDown(65);
    gui.PostKeyChar(u'a');
    gui.PostKeyUp(65);
    gui.SetMousePos(40, 50);
    gui.PostMouseDown(kGUIMouseRight);
    EXPECT_TRUE(screen->received.empty());
    gui.Update(0.01f);
    EXPECT_EQ(screen->received,
              (std::vector<std::string>{"down 65", "char 97", "up 65", "mouse down 1 40,50"}));
    gui.Update(0.01f);
    EXPECT_EQ(screen->received.size(), 4u);
}

TEST_F(GUIMgrTest, PostingWithoutAScreenOrAfterShutdownDropsTheMessage) {
    RecordingLayout* screen = Add(0);
    gui.PostKeyDown(65); // no current screen yet
    gui.SwitchToLayout(0);
    gui.Update(0.01f);
    gui.Update(0.01f);
    EXPECT_TRUE(screen->received.empty());

    // After Shutdown nothing is queued, not even for a message box still open.
    std::unique_ptr<MsgBox> box = MsgBox::CreateMsgBox(u"Quit?", kMsgBoxYesNo);
    ASSERT_TRUE(gui.ShowMsgBox(box.get()));
    gui.Shutdown();
    gui.PostKeyDown(89); // Y would answer the box
    ASSERT_TRUE(gui.Initialize(nullptr));
    gui.Update(0.01f);
    EXPECT_EQ(box->GetResult(), kMsgBoxNoAnswer);
    gui.CloseMsgBox(box.get());
}

TEST_F(GUIMgrTest, ClickThatOpensAMessageBoxSendsTheRestOfTheBatchToTheBox) {
    RecordingLayout* screen = ShowScreen(0);
    std::unique_ptr<MsgBox> box = MsgBox::CreateMsgBox(u"Quit?", kMsgBoxYesNo);
    screen->onMessage = [&](const GUIMessage* message) {
        if (message->GetType() == kMsgMouseDown)
            gui.ShowMsgBox(box.get());
    };
    gui.PostMouseDown(kGUIMouseLeft);
    gui.PostKeyDown(89); // Y
    gui.Update(0.01f);
    EXPECT_EQ(screen->received, (std::vector<std::string>{"mouse down 0 -1000,-1000"}));
    EXPECT_EQ(box->GetResult(), kMsgBoxResultYes);
    gui.CloseMsgBox(box.get());
}

TEST_F(GUIMgrTest, SecondMessageBoxIsRefusedAndClosingAnotherIsLogged) {
    ShowScreen(0);
    auto first = MsgBox::CreateMsgBox(u"one", kMsgBoxOk);
    auto second = MsgBox::CreateMsgBox(u"two", kMsgBoxOk);
    EXPECT_TRUE(gui.ShowMsgBox(first.get()));
    EXPECT_FALSE(gui.ShowMsgBox(second.get()));
    EXPECT_FALSE(gui.ShowMsgBox(nullptr));
    gui.CloseMsgBox(second.get());
    EXPECT_TRUE(LogCapture::Get().Contains(u"Attempting to close message box that is not open."));
    EXPECT_EQ(gui.GetMsgBox(), first.get());
    gui.CloseMsgBox(first.get());
    EXPECT_EQ(gui.GetMsgBox(), nullptr);
}

TEST_F(GUIMgrTest, MessageBoxIsDrawnAboveTheScreenAndTheScreenShowsNoHover) {
    gfx.AddSprite(200, 100, 100);
    RecordingLayout* screen = ShowScreen(0);
    auto* button = static_cast<GUICtrlButton*>(screen->AddControl(std::make_unique<GUICtrlButton>()));
    button->normalSprite = 200;
    auto box = MsgBox::CreateMsgBox(u"Hi", kMsgBoxOk);
    gui.ShowMsgBox(box.get());
    gui.SetMousePos(50, 50);
    gui.Update(0.01f);
    EXPECT_FALSE(button->hover);
    gui.Draw();
    ASSERT_GE(gfx.drawn.size(), 2u);
    EXPECT_EQ(gfx.drawn.front(), "sprite 200 at 0,0");
    EXPECT_EQ(gfx.drawn[1], "fill 256,234,511,300 000000");
    gui.CloseMsgBox(box.get());
    gui.Update(0.01f);
    EXPECT_TRUE(button->hover);
}

// Holds the queue's mutex on another thread while the test waits on it.
class MutexHolder {
public:
    explicit MutexHolder(std::timed_mutex& mutex)
        : thread([&mutex, this] {
              std::lock_guard lock(mutex);
              held.set_value();
              release.get_future().wait();
          }) {
        held.get_future().wait();
    }
    ~MutexHolder() {
        release.set_value();
        thread.join();
    }

private:
    std::promise<void> held;
    std::promise<void> release;
    std::thread thread;
};

TEST_F(GUIMgrTest, TimedOutWaitsAreCountedPerSideAndLoggedFromTheThird) {
    RecordingLayout* screen = ShowScreen(0);
    gui.PostKeyDown(1); // queued before the mutex is taken: must survive the failed updates
    {
        MutexHolder holder(*gui.QueueMutexForTesting());
        gui.PostKeyDown(2);
        gui.PostKeyDown(3);
        EXPECT_EQ(gui.GetPostTimeouts(), 2u);
        EXPECT_FALSE(LogCapture::Get().Contains(u"timed out"));
        gui.PostKeyDown(4);
        EXPECT_TRUE(LogCapture::Get().Contains(u"Mutex wait has timed out 3 times in a row."));
        gui.Update(0.01f);
        gui.Update(0.01f);
        EXPECT_EQ(gui.GetUpdateTimeouts(), 2u);
        gui.PostKeyDown(5);
        EXPECT_TRUE(LogCapture::Get().Contains(u"Mutex wait has timed out 4 times in a row."));
    }
    gui.PostKeyDown(6);
    EXPECT_EQ(gui.GetPostTimeouts(), 0u);
    EXPECT_EQ(gui.GetUpdateTimeouts(), 2u);
    gui.Update(0.01f);
    EXPECT_EQ(gui.GetUpdateTimeouts(), 0u);
    EXPECT_EQ(screen->received, (std::vector<std::string>{"down 1", "down 6"}));
}

TEST_F(GUIMgrTest, KeyStateComesFromTheApplication) {
    EXPECT_FALSE(gui.IsKeyDown(vk::kControl));
    gui.SetKeyStateSource([](uint32_t key) { return key == vk::kControl; });
    EXPECT_TRUE(gui.IsKeyDown(vk::kControl));
    EXPECT_FALSE(gui.IsKeyDown(65));
    gui.SetKeyStateSource(nullptr);
}

} // namespace
