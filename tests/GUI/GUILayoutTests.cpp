// Layout routing: hit testing, hover, pressed buttons, focus, back keys, hook-ups and the painting
// of static controls into the background.
#include "GUITestSupport.h"

#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlSprite.h"
#include "GUI/GUICtrlTextBox.h"
#include "GUI/GUILayout.h"

namespace {

class GUILayoutTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        gfx.AddSprite(200, 40, 30); // a button-sized sprite
        gfx.AddSprite(201, 5, 5);   // smaller than the minimum hit size
        gfx.AddSprite(210, 1024, 768);
        gfx.AddFont(300, 20);
    }
    // A layout built from records, as the data would make it.
    void Build(std::vector<ControlRecord> records) {
        layout.BuildFromBlock({1, std::move(records)});
        layout.HookUpControls();
        layout.Enter();
    }
    template <typename T = GUIControl> T* Find(std::u16string_view name) {
        return static_cast<T*>(layout.FindControl(name));
    }
    bool Send(const GUIMessage& message) { return layout.HandleMessage(&message); }

    GUILayout layout{1};
};

TEST_F(GUILayoutTest, HitTestUsesInclusiveEdgesAndTheMinimumSize) {
    Build({ButtonRecord(u"big", 100, 100, 200), ButtonRecord(u"tiny", 300, 300, 201),
           ButtonRecord(u"none", 500, 500, 0)});
    struct Case {
        Point point;
        const char16_t* expected; // null: nothing hit
    } cases[] = {
        {{100, 100}, u"big"},  {{140, 130}, u"big"},  {{141, 130}, nullptr}, {{140, 131}, nullptr},
        {{99, 100}, nullptr},  {{320, 320}, u"tiny"}, {{321, 300}, nullptr}, {{299, 310}, nullptr},
        {{510, 520}, u"none"}, {{521, 500}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        GUIControl* hit = layout.HitTest(c.point);
        if (!c.expected)
            EXPECT_EQ(hit, nullptr);
        else
            EXPECT_EQ(hit, layout.FindControl(c.expected));
    }
}

TEST_F(GUILayoutTest, LaterControlIsOnTopAndInvisibleControlsAreNotHit) {
    Build({ButtonRecord(u"under", 100, 100, 200), ButtonRecord(u"over", 110, 110, 200)});
    EXPECT_EQ(layout.HitTest({120, 120}), Find(u"over"));
    EXPECT_EQ(layout.HitTest({105, 105}), Find(u"under"));
    Find(u"over")->visible = false;
    EXPECT_EQ(layout.HitTest({120, 120}), Find(u"under"));
}

TEST_F(GUILayoutTest, HoverTrackingEntersAndLeaves) {
    Build({ButtonRecord(u"a", 0, 0, 200), ButtonRecord(u"b", 100, 0, 200)});
    auto* a = Find<GUICtrlButton>(u"a");
    auto* b = Find<GUICtrlButton>(u"b");
    gui.SetMousePos(10, 10);
    layout.TrackHover();
    EXPECT_TRUE(a->hover);
    gui.SetMousePos(110, 10);
    layout.TrackHover();
    EXPECT_FALSE(a->hover);
    EXPECT_TRUE(b->hover);
    EXPECT_EQ(layout.GetHover(), b);
    gui.SetMousePos(500, 500);
    layout.TrackHover();
    EXPECT_FALSE(b->hover);
    EXPECT_EQ(layout.GetHover(), nullptr);
}

int clicks = 0;
void CountClick(GUICtrlButton*) {
    ++clicks;
}

TEST_F(GUILayoutTest, ReleaseOnAnotherButtonClicksNeither) {
    Build({ButtonRecord(u"a", 0, 0, 200), ButtonRecord(u"b", 100, 0, 200)});
    auto* a = Find<GUICtrlButton>(u"a");
    auto* b = Find<GUICtrlButton>(u"b");
    a->clickAction = b->clickAction = &CountClick;
    clicks = 0;
    EXPECT_TRUE(Send(GUIMessageMouseDown(kGUIMouseLeft, 10, 10)));
    EXPECT_EQ(layout.GetPressed(kGUIMouseLeft), a);
    EXPECT_TRUE(a->pressed);
    EXPECT_TRUE(Send(GUIMessageMouseUp(kGUIMouseLeft, 110, 10)));
    EXPECT_FALSE(a->pressed); // released elsewhere
    EXPECT_EQ(layout.GetPressed(kGUIMouseLeft), nullptr);
    EXPECT_EQ(clicks, 0);
    // Press and release on the same button clicks it.
    Send(GUIMessageMouseDown(kGUIMouseLeft, 110, 10));
    Send(GUIMessageMouseUp(kGUIMouseLeft, 110, 10));
    EXPECT_EQ(clicks, 1);
    // Clicks on empty space are not handled.
    EXPECT_FALSE(Send(GUIMessageMouseDown(kGUIMouseLeft, 600, 600)));
    EXPECT_FALSE(Send(GUIMessageMouseUp(kGUIMouseLeft, 600, 600)));
}

TEST_F(GUILayoutTest, FocusComesFromALeftClickAndStays) {
    Build({TextBoxRecord(u"name", 100, 100, 300, 200), ButtonRecord(u"ok", 400, 400, 200)});
    auto* box = Find<GUICtrlTextBox>(u"name");
    Send(GUIMessageMouseDown(kGUIMouseRight, 110, 110));
    EXPECT_EQ(layout.GetFocus(), nullptr);
    EXPECT_FALSE(Send(GUIMessageKeyChar(u'a'))); // no focus: keyboard is not handled
    Send(GUIMessageMouseDown(kGUIMouseLeft, 110, 110));
    EXPECT_EQ(layout.GetFocus(), box);
    Send(GUIMessageMouseDown(kGUIMouseLeft, 700, 700)); // empty space
    Send(GUIMessageMouseDown(kGUIMouseLeft, 410, 410)); // a button does not take the focus
    EXPECT_EQ(layout.GetFocus(), box);
    EXPECT_TRUE(Send(GUIMessageKeyChar(u'a')));
    EXPECT_EQ(box->GetText(), u"a");
}

TEST_F(GUILayoutTest, BackKeysClickTheBackButtonBeforeTheFocusSeesThem) {
    struct Case {
        bool hasBackButton;
        uint32_t key;
        bool handled;
        int clicks;
        const char16_t* textAfter;
    } cases[] = {
        {true, vk::kEscape, true, 1, u"ab"},   {true, vk::kBack, true, 1, u"ab"},
        {false, vk::kBack, false, 0, u"a"}, // reaches the text box, which reports it unhandled
        {false, vk::kEscape, false, 0, u"ab"}, {true, 65, false, 0, u"ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + (c.hasBackButton ? " with back button" : ""));
        std::vector<ControlRecord> records = {TextBoxRecord(u"name", 100, 100, 300, 200)};
        if (c.hasBackButton)
            records.push_back(ButtonRecord(u"back_button", 0, 700, 200));
        Build(records);
        if (auto* back = Find<GUICtrlButton>(u"back_button"))
            back->clickAction = &CountClick;
        clicks = 0;
        Send(GUIMessageMouseDown(kGUIMouseLeft, 110, 110));
        Send(GUIMessageKeyChar(u'a'));
        Send(GUIMessageKeyChar(u'b'));
        EXPECT_EQ(Send(GUIMessageKeyDown(c.key)), c.handled);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(Find<GUICtrlTextBox>(u"name")->GetText(), c.textAfter);
    }
}

TEST_F(GUILayoutTest, BackKeyWithoutAnActionStillCountsAsHandled) {
    Build({ButtonRecord(u"back_button", 0, 0, 200)});
    EXPECT_TRUE(Send(GUIMessageKeyDown(vk::kEscape)));
}

TEST_F(GUILayoutTest, HookUpResolvesNamesAndRefusesTheWrongKind) {
    struct Screen : GUILayout {
        Screen() : GUILayout(1) {
            HookUp(button, u"ok");
            HookUp(label, u"ok_label");
            HookUp(wrong, u"title"); // a label in the data
            HookUp(missing, u"nowhere");
        }
        GUICtrlButton* button = nullptr;
        GUICtrlLabel* label = nullptr;
        GUICtrlButton* wrong = reinterpret_cast<GUICtrlButton*>(1);
        GUICtrlButton* missing = reinterpret_cast<GUICtrlButton*>(1);
    } screen;
    screen.BuildFromBlock({1,
                           {ButtonRecord(u"ok", 0, 0, 200), LabelRecord(u"ok_label", 0, 0, u"x", 300),
                            LabelRecord(u"title", 0, 0, u"Title", 300)}});
    screen.HookUpControls();
    EXPECT_EQ(screen.button, screen.FindControl(u"ok"));
    EXPECT_EQ(screen.label, screen.FindControl(u"ok_label"));
    EXPECT_EQ(screen.wrong, nullptr);
    EXPECT_EQ(screen.missing, nullptr);
    EXPECT_TRUE(LogCapture::Get().Contains(u"Hooking up control title as wrong type."));
    EXPECT_FALSE(LogCapture::Get().Contains(u"nowhere"));
}

TEST_F(GUILayoutTest, StaticControlsArePaintedIntoTheBackgroundAndDropOut) {
    Build({SpriteRecord(u"background", 0, 0, 210, true), ButtonRecord(u"static_button", 10, 10, 200, true),
           ButtonRecord(u"live_button", 100, 10, 200), ButtonRecord(u"hidden_static", 200, 10, 200, true)});
    Find(u"hidden_static")->visible = false;
    GUIControl* staticButton = Find(u"static_button");

    layout.CacheStaticControls();
    EXPECT_EQ(layout.GetBackground(), Find(u"background"));
    EXPECT_EQ(gfx.drawn, (std::vector<std::string>{"target 210: sprite 200 at 10,10"}));
    EXPECT_EQ(gfx.target, 0u);
    EXPECT_EQ(layout.FindControl(u"static_button"), nullptr);
    EXPECT_EQ(layout.HitTest({20, 20}), layout.GetBackground()); // the picture, not the button
    EXPECT_EQ(layout.HitTest({110, 20}), Find(u"live_button"));

    gfx.drawn.clear();
    layout.Draw();
    EXPECT_EQ(gfx.drawn, (std::vector<std::string>{"frame 210 at 0,0", "sprite 200 at 100,10"}));

    layout.ReleaseBackground();
    EXPECT_EQ(gfx.reloaded, std::vector<uint32_t>{210});
    EXPECT_EQ(layout.GetBackground(), nullptr);
    EXPECT_EQ(layout.FindControl(u"static_button"), staticButton);
}

TEST_F(GUILayoutTest, NoBackgroundMeansNoCaching) {
    struct Case {
        const char* what;
        std::vector<ControlRecord> records;
    } cases[] = {
        {"background not static",
         {SpriteRecord(u"background", 0, 0, 210, false), ButtonRecord(u"b", 0, 0, 200, true)}},
        {"background not first",
         {ButtonRecord(u"b", 0, 0, 200, true), SpriteRecord(u"background", 0, 0, 210, true)}},
        {"background without image",
         {SpriteRecord(u"background", 0, 0, 999, true), ButtonRecord(u"b", 0, 0, 200, true)}},
        {"background not a sprite",
         {ButtonRecord(u"background", 0, 0, 210, true), ButtonRecord(u"b", 0, 0, 200, true)}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.records);
        gfx.drawn.clear();
        layout.CacheStaticControls();
        EXPECT_EQ(layout.GetBackground(), nullptr);
        EXPECT_TRUE(gfx.drawn.empty());
        EXPECT_NE(layout.FindControl(u"b"), nullptr);
    }
}

TEST_F(GUILayoutTest, SwitchingAwayReleasesTheBackgroundAndReturningPaintsAgain) {
    auto owned = std::make_unique<GUILayout>(4);
    GUILayout* screen = owned.get();
    screen->BuildFromBlock(
        {4, {SpriteRecord(u"background", 0, 0, 210, true), ButtonRecord(u"s", 5, 5, 200, true)}});
    gui.RegisterLayout(std::move(owned));
    gui.RegisterLayout(std::make_unique<GUILayout>(5));
    gui.SwitchToLayout(4);
    gui.Update(0.01f);
    screen->CacheStaticControls();
    EXPECT_EQ(screen->FindControl(u"s"), nullptr);
    gui.SwitchToLayout(5);
    gui.Update(0.01f);
    EXPECT_EQ(gfx.reloaded, std::vector<uint32_t>{210});
    gui.SwitchToLayout(4);
    gui.Update(0.01f);
    EXPECT_NE(screen->FindControl(u"s"), nullptr);
}

TEST_F(GUILayoutTest, RemoveControlClearsEveryReferenceToIt) {
    Build({TextBoxRecord(u"name", 0, 0, 300, 200)});
    GUIControl* box = Find(u"name");
    gui.SetMousePos(5, 5);
    layout.TrackHover();
    Send(GUIMessageMouseDown(kGUIMouseLeft, 5, 5));
    std::unique_ptr<GUIControl> removed = layout.RemoveControl(box);
    ASSERT_EQ(removed.get(), box);
    EXPECT_EQ(layout.GetFocus(), nullptr);
    EXPECT_EQ(layout.GetHover(), nullptr);
    EXPECT_EQ(layout.GetPressed(kGUIMouseLeft), nullptr);
    EXPECT_EQ(layout.FindControl(u"name"), nullptr);
    EXPECT_EQ(layout.RemoveControl(box), nullptr);
}

TEST_F(GUILayoutTest, CenterHorizontallyUsesTheHitRectangle) {
    Build({ButtonRecord(u"wide", 3, 77, 200), ButtonRecord(u"tiny", 3, 88, 201)});
    GUILayout::CenterHorizontally(Find(u"wide"));
    GUILayout::CenterHorizontally(Find(u"tiny"));
    EXPECT_EQ(Find(u"wide")->x, (1024 - 40) / 2);
    EXPECT_EQ(Find(u"wide")->y, 77);
    EXPECT_EQ(Find(u"tiny")->x, (1024 - 20) / 2);
}

} // namespace
