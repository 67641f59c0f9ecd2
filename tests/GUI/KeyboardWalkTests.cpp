// Walking a screen with the keyboard: the stops in reading order, the ends that hold, Enter and
// Space as a left click, the mark that shows, and the keys a text box keeps.
#include "GUITestSupport.h"

#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/GUICtrlTextBox.h"
#include "GUI/GUILayout.h"

#include <string>

namespace {

std::vector<std::string> pressedNames;
void NoteButton(GUICtrlButton* button) {
    pressedNames.push_back(Narrow8(button->name));
}
void NoteRow(int32_t row, GUICtrlList*) {
    pressedNames.push_back("row " + std::to_string(row));
}

class KeyboardWalkTest : public GUITest {
protected:
    static constexpr uint32_t kHighlight = 301;
    void SetUp() override {
        GUITest::SetUp();
        gfx.AddSprite(200, 40, 30);
        gfx.AddFont(300, 20);
        gfx.AddFont(kHighlight, 20);
        pressedNames.clear();
    }
    void Build(std::vector<ControlRecord> records) {
        layout.BuildFromBlock({1, std::move(records)});
        layout.HookUpControls();
        layout.Enter();
        for (const auto& control : layout.GetControls()) {
            if (control->GetType() == kCtrlButton && control->name != u"inert")
                static_cast<GUICtrlButton*>(control.get())->clickAction = &NoteButton;
            if (control->GetType() == kCtrlList)
                static_cast<GUICtrlList*>(control.get())->selectionAction = &NoteRow;
        }
    }
    bool Key(uint32_t key) {
        const GUIMessageKeyDown message(key);
        return layout.HandleMessage(&message);
    }
    // The marked stop as "name" or "name row".
    std::string Marked() const {
        const auto stop = layout.MarkedKeyStop();
        if (!stop)
            return "none";
        return Narrow8(stop->control->name) + (stop->row >= 0 ? " " + std::to_string(stop->row) : "");
    }
    static ControlRecord Menu(int32_t x, int32_t y) {
        return {{u"menu", x, y, false}, ListData{{u"Play", u"Options", u"Exit"}, 300, kHighlight, 0}};
    }

    GUILayout layout{1};
};

TEST_F(KeyboardWalkTest, ArrowsStepThroughButtonsAndRowsInReadingOrderAndStopAtTheEnds) {
    // Two buttons on one line (the right one a little lower), a menu list below, a button at the
    // bottom; a button without an action and a hidden one are no stops.
    Build({ButtonRecord(u"bottom", 500, 700, 200), Menu(400, 300), ButtonRecord(u"right", 600, 103, 200),
           ButtonRecord(u"left", 100, 100, 200), ButtonRecord(u"inert", 300, 500, 200),
           ButtonRecord(u"hidden", 300, 600, 200)});
    layout.FindControl(u"hidden")->visible = false;
    EXPECT_EQ(Marked(), "none");
    struct Step {
        uint32_t key;
        const char* marked;
    } steps[] = {
        {vk::kDown, "left"},   {vk::kRight, "right"}, {vk::kDown, "menu 0"}, {vk::kDown, "menu 1"},
        {vk::kDown, "menu 2"}, {vk::kDown, "bottom"}, {vk::kDown, "bottom"}, {vk::kUp, "menu 2"},
        {vk::kLeft, "menu 1"}, {vk::kUp, "menu 0"},   {vk::kUp, "right"},    {vk::kUp, "left"},
        {vk::kUp, "left"},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(Key(step.key));
        EXPECT_EQ(Marked(), step.marked) << "after key " << step.key;
    }
    EXPECT_TRUE(pressedNames.empty()) << "walking presses nothing";
}

TEST_F(KeyboardWalkTest, TheFirstStepFromNothingMarksTheFirstOrTheLastStop) {
    for (auto [key, marked] : {std::pair{vk::kDown, "a"}, std::pair{vk::kRight, "a"}, std::pair{vk::kUp, "b"},
                               std::pair{vk::kLeft, "b"}}) {
        Build({ButtonRecord(u"a", 0, 0, 200), ButtonRecord(u"b", 0, 100, 200)});
        Key(key);
        EXPECT_EQ(Marked(), marked) << key;
    }
}

TEST_F(KeyboardWalkTest, EnterAndSpaceClickTheMarkedStopAsTheMouseWould) {
    Build({ButtonRecord(u"a", 100, 100, 200), Menu(400, 300)});
    EXPECT_FALSE(Key(vk::kReturn)) << "nothing marked: Enter is left to the screen";
    Key(vk::kDown);
    EXPECT_TRUE(Key(vk::kReturn));
    Key(vk::kDown);
    Key(vk::kDown);
    EXPECT_TRUE(Key(vk::kSpace));
    EXPECT_EQ(pressedNames, (std::vector<std::string>{"a", "row 1"}));
    // The button went down and came up, as under a click.
    auto* a = static_cast<GUICtrlButton*>(layout.FindControl(u"a"));
    EXPECT_FALSE(a->pressed);
    EXPECT_EQ(layout.GetPressed(kGUIMouseLeft), nullptr);
}

TEST_F(KeyboardWalkTest, TheMarkIsFramedAndGoesWhenTheScreenIsEnteredAgain) {
    Build({ButtonRecord(u"a", 100, 100, 200)});
    gfx.drawn.clear();
    layout.Draw();
    EXPECT_EQ(gfx.CountDrawn("outline"), 0);
    Key(vk::kDown);
    gfx.drawn.clear();
    layout.Draw();
    EXPECT_GE(gfx.CountDrawn("outline 96,96,48,38"), 1) << "a frame around the 40 x 30 button";
    layout.Enter();
    EXPECT_EQ(Marked(), "none");
}

TEST_F(KeyboardWalkTest, AMarkedMenuRowIsDrawnAsTheRowUnderThePointerUntilTheMarkMovesOn) {
    Build({Menu(400, 300), ButtonRecord(u"a", 100, 600, 200)});
    auto highlighted = [&] {
        gfx.drawn.clear();
        layout.Draw();
        std::string rows;
        for (const std::string& line : gfx.drawn)
            if (line.rfind("font " + std::to_string(kHighlight), 0) == 0)
                rows += line.substr(line.find('\''), line.rfind('\'') - line.find('\'') + 1);
        return rows;
    };
    EXPECT_EQ(highlighted(), "");
    Key(vk::kDown);
    Key(vk::kDown);
    EXPECT_EQ(highlighted(), "'Options'");
    Key(vk::kDown);
    Key(vk::kDown);
    EXPECT_EQ(Marked(), "a");
    EXPECT_EQ(highlighted(), "") << "the list forgets the mark once it left";
}

TEST_F(KeyboardWalkTest, AScrollListItemScrolledAwayIsScrolledToAndSelectedByEnter) {
    std::vector<std::u16string> names;
    for (int i = 0; i < 8; ++i)
        names.push_back(u"player " + std::u16string(1, static_cast<char16_t>(u'0' + i)));
    // Rows 30 pixels apart: three rows show at a time.
    Build({{{u"players", 100, 100, false}, ScrollListData{names, 300, 0, 200, 90}}});
    auto* list = static_cast<GUICtrlScrollList*>(layout.FindControl(u"players"));
    ASSERT_EQ(list->GetVisibleRows(), 3);
    for (int i = 0; i < 5; ++i)
        Key(vk::kDown);
    EXPECT_EQ(Marked(), "players 4");
    EXPECT_EQ(list->GetFirstVisible(), 2);
    Key(vk::kReturn);
    EXPECT_EQ(list->selectedIndex, 4);
    for (int i = 0; i < 4; ++i)
        Key(vk::kUp);
    EXPECT_EQ(list->GetFirstVisible(), 0);
    Key(vk::kSpace);
    EXPECT_EQ(list->selectedIndex, 0);
}

TEST_F(KeyboardWalkTest, ATextBoxKeepsItsCaretKeysAndSpaceButUpAndDownStillWalk) {
    Build({TextBoxRecord(u"name", 100, 100, 300, 200), ButtonRecord(u"ok", 100, 300, 200)});
    const GUIMessageMouseDown click(kGUIMouseLeft, 110, 110);
    layout.HandleMessage(&click);
    ASSERT_EQ(layout.GetFocus(), layout.FindControl(u"name"));
    Key(vk::kRight);
    Key(vk::kLeft);
    EXPECT_EQ(Marked(), "none");
    Key(vk::kDown);
    EXPECT_EQ(Marked(), "ok");
    Key(vk::kSpace);
    EXPECT_TRUE(pressedNames.empty()) << "a space typed into the box presses nothing";
    Key(vk::kReturn);
    EXPECT_EQ(pressedNames, (std::vector<std::string>{"ok"}));
}

} // namespace
