// The behaviour of each control kind.
#include "GUITestSupport.h"

#include "CatalogueFixture.h"
#include "Core/FrameSchedule.h"
#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlCheckBox.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/GUICtrlTextBox.h"
#include "GUI/GUILayout.h"

#include <cmath>

namespace {

class ControlTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        gfx.AddSprite(200, 40, 30);
        gfx.AddSprite(201, 30, 20);
        gfx.AddSprite(202, 12, 16);
        gfx.AddFont(300, 20, 10);
        gfx.AddFont(301, 20, 10);
    }
    template <typename T> T* Add() { return static_cast<T*>(layout.AddControl(std::make_unique<T>())); }
    bool Send(const GUIMessage& message) { return layout.HandleMessage(&message); }
    void MoveMouse(int32_t x, int32_t y) {
        gui.SetMousePos(x, y);
        layout.TrackHover();
    }

    GUILayout layout{1};
};

int clicks = 0;
void CountClick(GUICtrlButton*) {
    ++clicks;
}

TEST_F(ControlTest, ButtonClicksOnlyWhenReleasedWhileStillOnIt) {
    auto* button = Add<GUICtrlButton>();
    button->normalSprite = 200;
    button->clickAction = &CountClick;
    clicks = 0;

    MoveMouse(10, 10);
    Send(GUIMessageMouseDown(kGUIMouseLeft, 10, 10));
    EXPECT_TRUE(button->shownPressed);
    MoveMouse(300, 300); // off: shown released, still pressed
    EXPECT_FALSE(button->shownPressed);
    EXPECT_TRUE(button->pressed);
    MoveMouse(10, 10); // back on: shown pressed again
    EXPECT_TRUE(button->shownPressed);
    Send(GUIMessageMouseUp(kGUIMouseLeft, 10, 10));
    EXPECT_EQ(clicks, 1);

    Send(GUIMessageMouseDown(kGUIMouseLeft, 10, 10));
    MoveMouse(300, 300);
    Send(GUIMessageMouseUp(kGUIMouseLeft, 300, 300));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pressed);
}

TEST_F(ControlTest, RightClicksOnButtonsAndCheckBoxesAreHandledButDoNothing) {
    auto* button = Add<GUICtrlButton>();
    button->normalSprite = 200;
    button->clickAction = &CountClick;
    auto* box = Add<GUICtrlCheckBox>();
    box->SetPosition(100, 0);
    box->normalSprite = 200;
    clicks = 0;
    EXPECT_TRUE(Send(GUIMessageMouseDown(kGUIMouseRight, 5, 5)));
    EXPECT_TRUE(Send(GUIMessageMouseUp(kGUIMouseRight, 5, 5)));
    EXPECT_TRUE(Send(GUIMessageMouseDown(kGUIMouseRight, 105, 5)));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->pressed);
    EXPECT_FALSE(box->checked);
    EXPECT_TRUE(Send(GUIMessageMouseDown(kGUIMouseLeft, 105, 5)));
    EXPECT_TRUE(box->checked);
}

std::vector<float> clickTimes;
float now = 0;
void NoteClickTime(GUICtrlButton*) {
    clickTimes.push_back(now);
}

TEST_F(ControlTest, AutoRepeatButtonFiresAtPressThenAfterTwoIntervalsThenEveryInterval) {
    auto* button = Add<GUICtrlButton>();
    button->normalSprite = 200;
    button->autoRepeat = true;
    button->clickAction = &NoteClickTime;
    clickTimes.clear();
    now = 0;
    MoveMouse(5, 5);
    Send(GUIMessageMouseDown(kGUIMouseLeft, 5, 5));
    const float frame = 0.01f;
    for (int i = 0; i < 100; ++i) { // one second of frames
        now += frame;
        layout.Update(frame);
    }
    Send(GUIMessageMouseUp(kGUIMouseLeft, 5, 5));
    for (int i = 0; i < 50; ++i)
        layout.Update(frame);

    ASSERT_EQ(clickTimes.size(), 5u);
    const float expected[] = {0.0f, 0.38f, 0.57f, 0.76f, 0.95f};
    for (size_t i = 0; i < clickTimes.size(); ++i)
        EXPECT_NEAR(clickTimes[i], expected[i], 0.015f) << i;
}

TEST_F(ControlTest, ButtonCaptionIsCentredAndShiftedWhilePressed) {
    auto* button = Add<GUICtrlButton>();
    button->normalSprite = 200;
    button->pressedSprite = 201;
    button->font = 300;
    button->caption = u"OK";
    button->Draw();
    // 40 x 30 button, caption 20 wide and 20 high.
    EXPECT_EQ(gfx.drawn, (std::vector<std::string>{"sprite 200 at 0,0", "font 300 'OK' at 10,5"}));
    gfx.drawn.clear();
    Send(GUIMessageMouseDown(kGUIMouseLeft, 1, 1));
    button->Draw(); // the pressed sprite is 30 x 20
    EXPECT_EQ(gfx.drawn, (std::vector<std::string>{"sprite 201 at 0,0", "font 300 'OK' at 8,3"}));
    gfx.drawn.clear();
    button->font = 0;
    button->Draw();
    EXPECT_EQ(gfx.drawn.size(), 1u);
}

TEST_F(ControlTest, CheckBoxCentresItsMark) {
    auto* box = Add<GUICtrlCheckBox>();
    box->SetPosition(100, 50);
    box->normalSprite = 201; // 30 x 20
    box->markSprite = 202;   // 12 x 16: 18 and 4 smaller
    box->AfterLoad();
    EXPECT_EQ(box->markOffsetX, 9);
    EXPECT_EQ(box->markOffsetY, 2);
    box->checked = true;
    box->Draw();
    EXPECT_EQ(gfx.drawn, (std::vector<std::string>{"sprite 201 at 100,50", "sprite 202 at 109,52"}));
    box->markSprite = 0;
    box->AfterLoad();
    EXPECT_EQ(box->markOffsetX, 0);
}

TEST_F(ControlTest, LabelWithoutFontHasAnEmptyRectangleAndDrawsNothing) {
    auto* label = Add<GUICtrlLabel>();
    label->SetPosition(200, 100);
    label->SetText(u"Hello");
    EXPECT_EQ(label->GetRect(), (Rect{200, 100, 0, 0}));
    EXPECT_EQ(layout.HitTest({219, 119}), label);
    EXPECT_EQ(layout.HitTest({221, 100}), nullptr);
    label->Draw();
    EXPECT_TRUE(gfx.drawn.empty());
    label->SetFont(300);
    EXPECT_EQ(label->GetRect(), (Rect{200, 100, 50, 20}));
    label->SetPosition(10, 20);
    label->Draw();
    EXPECT_EQ(gfx.drawn, (std::vector<std::string>{"text 'Hello' at 10,20"}));
}

class MenuListTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        list = Add<GUICtrlList>();
        list->SetPosition(100, 200);
        list->font = 300; // 20 high: pitch 30
        list->highlightFont = 301;
        list->selectorSprite = 202;
        for (const char16_t* entry : {u"Play", u"Statistics", u"Exit"})
            list->AddItem(entry);
        list->AfterLoad();
    }
    GUICtrlList* list = nullptr;
};

int selected = -1;
void NoteSelection(int32_t index, GUICtrlList*) {
    selected = index;
}

TEST_F(MenuListTest, ClicksSelectTheRowUnderThePointer) {
    list->selectionAction = &NoteSelection;
    // Entries are centred on the widest (Statistics, 100 wide): the list spans x 100..200.
    EXPECT_EQ(list->GetRect(), (Rect{100, 200, 100, 80}));
    struct Case {
        Point at;
        int expected;
    } cases[] = {{{150, 200}, 0},  {{150, 245}, 1}, {{100, 279}, 2}, {{200, 280}, 2},
                 {{150, 281}, -1}, {{99, 210}, -1}, {{201, 210}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        selected = -1;
        EXPECT_EQ(list->OnMouseDown(kGUIMouseLeft, c.at.x, c.at.y), c.expected >= 0);
        EXPECT_EQ(selected, c.expected);
    }
}

TEST_F(MenuListTest, HoveredEntryIsHighlightedBetweenSelectorsOnlyWhileTheMouseIsInside) {
    gui.SetMousePos(150, 245); // entry 1
    list->Update(0.01f);
    EXPECT_EQ(list->GetHoveredIndex(), 1);
    list->Draw();
    // The mouse is over the row but the list was not told it is inside: no selector.
    EXPECT_EQ(gfx.CountDrawn("font 301 'Statistics'"), 1);
    EXPECT_EQ(gfx.CountDrawn("frame 202"), 0);

    gfx.drawn.clear();
    MoveMouse(150, 245);
    list->Draw();
    EXPECT_EQ(gfx.CountDrawn("font 301 'Statistics' at 100,230"), 1);
    EXPECT_EQ(gfx.CountDrawn("text 'Play' at 130,200"), 1);
    // Selector top: 200 + 30 + 15 - 5 - 8 = 232; left of the entry and mirrored on its right.
    EXPECT_EQ(gfx.CountDrawn("frame 202 at 88,232"), 1);
    EXPECT_EQ(gfx.CountDrawn("mirrored 202 at 200,232"), 1);

    gfx.drawn.clear();
    MoveMouse(600, 600);
    list->Update(0.01f);
    list->Draw();
    EXPECT_EQ(gfx.CountDrawn("font 301"), 0);
    EXPECT_EQ(gfx.CountDrawn("202"), 0);
}

// In another language the row under the pointer reads as the others do, in the highlight font.
TEST_F(MenuListTest, TheHighlightedEntryIsShownInThePlayersLanguage) {
    std::vector<uint8_t> bytes = CompiledCatalogue({{"", kCatalogueHeader}, {"Play", "Spielen"}});
    SetLanguage("de", std::make_shared<const Catalogue>(*Catalogue::Parse(bytes)));
    list->AfterLoad();
    for (Point at : {Point{150, 215}, Point{150, 245}}) {
        gfx.drawn.clear();
        MoveMouse(at.x, at.y);
        list->Update(0.01f);
        list->Draw();
        EXPECT_EQ(gfx.CountDrawn("'Spielen'"), 1);
        EXPECT_EQ(gfx.CountDrawn("'Play'"), 0);
    }
    EXPECT_EQ(gfx.CountDrawn("font 301 'Statistics'"), 1);
    SetLanguage("en", nullptr);
}

// The selector bounces only where it shows: a menu with nothing marked asks for no frames.
TEST_F(MenuListTest, TheSelectorAsksForFramesOnlyWhileItShows) {
    FrameSchedule& schedule = FrameSchedule::Get();
    const auto frameWantedIn = [&] {
        schedule.BeginFrame();
        list->Update(0.01f);
        list->Draw();
        return schedule.NextFrameIn();
    };
    MoveMouse(600, 600);
    EXPECT_EQ(frameWantedIn(), FrameSchedule::kNever);
    MoveMouse(150, 245);
    EXPECT_FLOAT_EQ(frameWantedIn(), 0.1f);
    MoveMouse(600, 600);
    EXPECT_EQ(frameWantedIn(), FrameSchedule::kNever);
}

class ScrollListTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        list = Add<GUICtrlScrollList>();
        list->LoadData(ScrollListData{{}, 300, 0, 200, 310});
        list->SetPosition(50, 100);
        for (int i = 0; i < 12; ++i)
            list->AddItem(u"item" + std::u16string(1, static_cast<char16_t>(u'a' + i)));
        list->AfterLoad();
    }
    GUICtrlScrollList* list = nullptr;
};

TEST_F(ScrollListTest, TenRowsShowAndTheEleventhRowBoxIsCut) {
    EXPECT_EQ(list->GetVisibleRows(), 10);
    EXPECT_EQ(list->selectedIndex, 0); // read from data: the first row starts selected
    list->Draw();
    EXPECT_EQ(gfx.CountDrawn("outline 50,100,200,310 AAAAAA"), 1);
    EXPECT_EQ(gfx.CountDrawn("outline 51,101,198,28 00FF00"), 1); // selected row
    EXPECT_EQ(gfx.CountDrawn("outline 52,102,196,26 000000"), 1);
    EXPECT_EQ(gfx.CountDrawn("outline 51,401,198,9 CCCCCC"), 1); // 11th row: 9 pixels
    EXPECT_EQ(gfx.CountDrawn("text 'itemk'"), 1);
    EXPECT_EQ(gfx.CountDrawn("text 'iteml'"), 0);
}

TEST_F(ScrollListTest, ScrollingStopsAtTheLastPageAndClicksFollowTheScroll) {
    for (int i = 0; i < 5; ++i)
        list->Scroll(1);
    EXPECT_EQ(list->GetFirstVisible(), 2);
    list->Scroll(-1);
    list->Scroll(-5);
    EXPECT_EQ(list->GetFirstVisible(), 0);
    list->Scroll(3); // clamped to the last page again
    EXPECT_EQ(list->GetFirstVisible(), 2);
    EXPECT_TRUE(list->OnMouseDown(kGUIMouseLeft, 60, 101 + 30));
    EXPECT_EQ(list->selectedIndex, 3);
}

TEST_F(ScrollListTest, ClickOnTheTopRowAfterScrollingThreeSelectsTheFourthItem) {
    ScrollListData data{{}, 300, 0, 200, 310};
    list->LoadData(data);
    for (int i = 0; i < 20; ++i)
        list->AddItem(u"x");
    list->AfterLoad();
    list->Scroll(3);
    EXPECT_TRUE(list->OnMouseDown(kGUIMouseLeft, 60, 101));
    EXPECT_EQ(list->selectedIndex, 3);
    EXPECT_TRUE(list->OnMouseDown(kGUIMouseLeft, 60, 600)); // below the list: selection cleared
    EXPECT_EQ(list->selectedIndex, -1);
}

TEST_F(ScrollListTest, RemovingTheSelectedItemClearsTheSelection) {
    list->selectedIndex = 4;
    list->RemoveItem(1);
    EXPECT_EQ(list->selectedIndex, 4);
    list->RemoveItem(4);
    EXPECT_EQ(list->selectedIndex, -1);
    list->RemoveItem(99);
    EXPECT_EQ(list->GetItemCount(), 10);
    EXPECT_EQ(list->GetItemText(99), u"");
}

class TextBoxTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        box = Add<GUICtrlTextBox>();
        box->LoadData(TextBoxData{u"", 300, 100}); // 10 characters fit
        box->AfterLoad();
    }
    void Type(std::u16string_view text) {
        for (char16_t c : text)
            box->OnChar(c);
    }
    GUICtrlTextBox* box = nullptr;
};

// The caret blinks once a second, shown for the first half: a focused box asks for a frame when it
// next shows or hides, one without focus for none.
TEST_F(TextBoxTest, TheCaretAsksForAFrameWhenItNextBlinks) {
    FrameSchedule& schedule = FrameSchedule::Get();
    const auto drawAfter = [&](float seconds) {
        GUITest::gui.Update(seconds);
        schedule.BeginFrame();
        box->Draw();
        return schedule.NextFrameIn();
    };
    EXPECT_EQ(drawAfter(0.0f), FrameSchedule::kNever);
    layout.SetFocus(box);
    const struct {
        float elapsed;
        float wantedIn;
    } steps[] = {{0.0f, 0.5f}, {0.125f, 0.375f}, {0.375f, 0.5f}, {0.25f, 0.25f}, {0.25f, 0.5f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.elapsed);
        EXPECT_NEAR(drawAfter(s.elapsed), s.wantedIn, 1e-5f);
    }
    layout.SetFocus(nullptr);
    EXPECT_EQ(drawAfter(0.1f), FrameSchedule::kNever);
}

TEST_F(TextBoxTest, TakesItsHeightFromTheFont) {
    EXPECT_EQ(box->GetRect(), (Rect{0, 0, 100, 26}));
}

TEST_F(TextBoxTest, SpaceIsRefusedAtTheStartAndAcceptedAfterALetter) {
    EXPECT_TRUE(box->OnChar(u' '));
    EXPECT_EQ(box->GetText(), u"");
    Type(u"a b");
    EXPECT_EQ(box->GetText(), u"a b");
    Type(u"-!\r\b");
    EXPECT_EQ(box->GetText(), u"a b");
}

TEST_F(TextBoxTest, NamesTakeTheAccentedLettersOfEuropeanAlphabetsWhateverTheLocale) {
    Type(u"Zo\u00eb \u0141ukasz \u015eule \u00c5sa");
    EXPECT_EQ(box->GetText(), u"Zo\u00eb \u0141ukasz \u015eule \u00c5sa");
    box->SetText(u"", false);
    // Signs, invisible letters, control characters and letters beyond Latin Extended-A stay out.
    Type(u"\u00d7\u00f7\u00a0\u00ad\u3164\u0085\u0180\u2215/.");
    EXPECT_EQ(box->GetText(), u"");
}

TEST_F(TextBoxTest, MaximumLengthCountsCharacters) {
    box->SetMaxLength(14);
    Type(u"abcdefghijklmnop");
    EXPECT_EQ(box->GetText(), u"abcdefghijklmn");
    struct Case {
        int32_t given, taken;
    } cases[] = {{1, 1}, {63, 63}, {0, 64}, {64, 64}, {-3, 64}};
    for (const Case& c : cases) {
        box->SetMaxLength(c.given);
        EXPECT_EQ(box->GetMaxLength(), c.taken) << c.given;
    }
}

TEST_F(TextBoxTest, DigitModeRefusesLettersEverywhere) {
    box->SetText(u"ab12", false);
    box->SetInputMode(GUICtrlTextBox::kDigitsOnly);
    EXPECT_EQ(box->GetText(), u"12");
    EXPECT_EQ(box->GetCursor(), 2); // never past the end of the shorter text
    box->SetText(u"3x4", false);
    EXPECT_EQ(box->GetText(), u"12");
    box->SetText(u"345", false);
    EXPECT_EQ(box->GetText(), u"345");
    Type(u"a6");
    EXPECT_EQ(box->GetText(), u"3456");
}

TEST_F(TextBoxTest, AddressModeTakesDigitsDotsAndColonsOnly) {
    box->SetInputMode(GUICtrlTextBox::kNetworkAddress);
    Type(u"10.0.a0.1: 55231/x");
    EXPECT_EQ(box->GetText(), u"10.0.0.1:55231");
}

TEST_F(TextBoxTest, EditingKeysMoveTheCursorAndRemoveCharacters) {
    struct Case {
        const char* what;
        std::vector<uint32_t> keys;
        const char16_t* text;
        int32_t cursor;
    } cases[] = {
        {"home then delete", {vk::kHome, vk::kDelete}, u"bcd", 0},
        {"backspace at the end", {vk::kBack}, u"abc", 3},
        {"backspace at the start", {vk::kHome, vk::kBack}, u"abcd", 0},
        {"left twice then backspace", {vk::kLeft, vk::kLeft, vk::kBack}, u"acd", 1},
        {"delete at the end", {vk::kDelete}, u"abcd", 4},
        {"right at the end", {vk::kRight}, u"abcd", 4},
        {"home right end", {vk::kHome, vk::kRight, vk::kEnd}, u"abcd", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box->SetText(u"abcd", false);
        for (uint32_t key : c.keys)
            EXPECT_FALSE(box->OnKeyDown(key)); // key-downs are reported unhandled
        EXPECT_EQ(box->GetText(), c.text);
        EXPECT_EQ(box->GetCursor(), c.cursor);
    }
}

TEST_F(TextBoxTest, LongTextScrollsSoTheCursorStaysInside) {
    Type(u"abcdefghijkl"); // 12 characters, 10 fit
    EXPECT_EQ(box->GetFirstVisible(), 3);
    box->OnKeyDown(vk::kHome);
    EXPECT_EQ(box->GetFirstVisible(), 0);
    box->SetText(u"ab", false); // shorter than the scroll position was
    EXPECT_LE(box->GetFirstVisible(), 2);
}

int changes = 0;
void CountChange(GUICtrlTextBox*) {
    ++changes;
}

TEST_F(TextBoxTest, ChangeActionRunsForEditsAndForNotifiedSetText) {
    box->changeAction = &CountChange;
    changes = 0;
    Type(u"ab");
    box->OnKeyDown(vk::kLeft);
    box->SetText(u"cd", false);
    box->SetText(u"ef", true);
    box->OnChar(u'#');
    EXPECT_EQ(changes, 4);
}

TEST_F(TextBoxTest, CaretBlinksOnlyInTheFocusedBox) {
    box->SetText(u"abc", false);
    gui.Update(0.0f);
    box->Draw();
    EXPECT_EQ(gfx.CountDrawn("FFFFFF"), 0);
    layout.SetFocus(box);
    gfx.drawn.clear();
    box->Draw();
    EXPECT_EQ(gfx.drawn, (std::vector<std::string>{"outline 0,0,100,26 FF0000", "outline 30,0,1,26 FFFFFF",
                                                   "font 300 'abc' in 0,3,100,23"}));
    gui.Update(0.6f); // into the dark half of the second
    gfx.drawn.clear();
    box->Draw();
    EXPECT_EQ(gfx.CountDrawn("FFFFFF"), 0);
}

} // namespace
