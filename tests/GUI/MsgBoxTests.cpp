// Message boxes: their panel and buttons, and the answers given by keys and clicks.
#include "GUITestSupport.h"

#include <algorithm>

#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlTextBox.h"
#include "GUI/MsgBox.h"

namespace {

class MsgBoxTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        gfx.AddFont(kMsgBoxFont, 20, 10);
        gfx.AddSprite(kMsgBoxButtonSprite, 100, 40);
        gfx.AddSprite(kMsgBoxButtonHoverSprite, 100, 40);
        gfx.AddSprite(kMsgBoxButtonPressedSprite, 100, 40);
    }
    static bool Key(MsgBox& box, uint32_t key) {
        GUIMessageKeyDown message(key);
        return box.HandleMessage(&message);
    }
    static void Click(MsgBox& box, const char16_t* name) {
        GUIControl* button = box.FindControl(name);
        ASSERT_NE(button, nullptr);
        Rect r = button->GetRect();
        GUIMessageMouseDown down(kGUIMouseLeft, r.x + 1, r.y + 1);
        GUIMessageMouseUp up(kGUIMouseLeft, r.x + 1, r.y + 1);
        box.HandleMessage(&down);
        box.HandleMessage(&up);
    }
};

TEST_F(MsgBoxTest, KeysAnswerByButtonLayout) {
    struct Case {
        int32_t layout;
        uint32_t key;
        int32_t result;
    } cases[] = {
        {kMsgBoxOk, vk::kReturn, kMsgBoxResultOk},
        {kMsgBoxOk, vk::kEscape, kMsgBoxResultOk},
        {kMsgBoxOk, 89, kMsgBoxNoAnswer},
        {kMsgBoxOkEscapeCancels, vk::kReturn, kMsgBoxResultOk},
        {kMsgBoxOkEscapeCancels, vk::kEscape, kMsgBoxResultCancel},
        {kMsgBoxOkEscapeCancels, 89, kMsgBoxNoAnswer},
        {kMsgBoxOkCancel, vk::kReturn, kMsgBoxResultOk},
        {kMsgBoxOkCancel, vk::kEscape, kMsgBoxResultCancel},
        {kMsgBoxYesNo, vk::kReturn, kMsgBoxResultYes},
        {kMsgBoxYesNo, 89, kMsgBoxResultYes},
        {kMsgBoxYesNo, vk::kEscape, kMsgBoxResultNo},
        {kMsgBoxYesNo, 78, kMsgBoxResultNo},
        {kMsgBoxYesNo, 65, kMsgBoxNoAnswer},
        {kMsgBoxTextEntry, vk::kReturn, kMsgBoxResultOk},
        {kMsgBoxTextEntry, vk::kEscape, kMsgBoxResultCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layout) + " key " + std::to_string(c.key));
        auto box = MsgBox::CreateMsgBox(u"Question?", c.layout);
        EXPECT_EQ(Key(*box, c.key), c.result != kMsgBoxNoAnswer);
        EXPECT_EQ(box->GetResult(), c.result);
    }
}

TEST_F(MsgBoxTest, ClickingAButtonAnswersByItsName) {
    struct Case {
        int32_t layout;
        const char16_t* button;
        int32_t result;
    } cases[] = {
        {kMsgBoxOk, u"msgbox_ok", kMsgBoxResultOk},
        {kMsgBoxOkCancel, u"msgbox_cancel", kMsgBoxResultCancel},
        {kMsgBoxYesNo, u"msgbox_yes", kMsgBoxResultYes},
        {kMsgBoxYesNo, u"msgbox_no", kMsgBoxResultNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow8(c.button));
        auto box = MsgBox::CreateMsgBox(u"Question?", c.layout);
        Click(*box, c.button);
        EXPECT_EQ(box->GetResult(), c.result);
    }
}

TEST_F(MsgBoxTest, NameBoxHandsOverTheTypedTextWithEitherAnswer) {
    for (uint32_t key : {vk::kReturn, vk::kEscape}) {
        auto box = MsgBox::CreateMsgBox(u"Your name?", kMsgBoxTextEntry);
        ASSERT_NE(box->GetTextBox(), nullptr);
        EXPECT_EQ(box->GetFocus(), box->GetTextBox());
        for (char16_t c : std::u16string(u"Ada L"))
            box->HandleMessage(std::make_unique<GUIMessageKeyChar>(c).get());
        Key(*box, vk::kBack); // reaches the text box: the box has no back button
        Key(*box, key);
        EXPECT_EQ(box->GetResult(), key == vk::kReturn ? kMsgBoxResultOk : kMsgBoxResultCancel);
        EXPECT_EQ(box->GetTextResult(), u"Ada ");
    }
    auto clicked = MsgBox::CreateMsgBox(u"Your name?", kMsgBoxTextEntry);
    clicked->GetTextBox()->SetText(u"Bob", false);
    Click(*clicked, u"msgbox_ok");
    EXPECT_EQ(clicked->GetTextResult(), u"Bob");
}

TEST_F(MsgBoxTest, OptionShortcutsAreFirstLettersUnlessTwoAreTheSame) {
    auto distinct = MsgBox::CreateOptionsMsgBox(u"Which?", u"Easy", u"Hard", u"3 lives");
    EXPECT_FALSE(Key(*distinct, 'X'));
    EXPECT_TRUE(Key(*distinct, 'H'));
    EXPECT_EQ(distinct->GetResult(), kMsgBoxResultOption2);
    EXPECT_TRUE(Key(*distinct, '3'));
    EXPECT_EQ(distinct->GetResult(), kMsgBoxResultOption3);

    auto clash = MsgBox::CreateOptionsMsgBox(u"Which?", u"Play", u"Pause");
    EXPECT_FALSE(Key(*clash, 'P'));
    EXPECT_EQ(clash->GetResult(), kMsgBoxNoAnswer);
    Click(*clash, u"msgbox_option2");
    EXPECT_EQ(clash->GetResult(), kMsgBoxResultOption2);

    EXPECT_EQ(MsgBox::CreateOptionsMsgBox(u"Which?", std::nullopt), nullptr);
    // A third caption without a second does not count.
    auto one = MsgBox::CreateOptionsMsgBox(u"Which?", u"Only", std::nullopt, u"Ignored");
    EXPECT_EQ(one->FindControl(u"msgbox_option3"), nullptr);
}

TEST_F(MsgBoxTest, PanelIsCentredAndButtonsSitOnTheThirds) {
    auto box = MsgBox::CreateMsgBox(u"Hello", kMsgBoxYesNo);
    EXPECT_EQ(box->GetBox(), (Rect{256, 234, 511, 300}));
    EXPECT_EQ(box->GetInnerArea(), (Rect{286, 262, 451, 244}));
    // Inner width 451: thirds at 150 and 300; buttons 100 wide, 40 high.
    EXPECT_EQ(box->FindControl(u"msgbox_yes")->x, 286 + 150 - 50);
    EXPECT_EQ(box->FindControl(u"msgbox_no")->x, 286 + 300 - 50);
    EXPECT_EQ(box->FindControl(u"msgbox_no")->y, 262 + 244 - 40 - 3);
    // The message is centred in the space above the buttons.
    GUICtrlLabel* label = box->GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x, 286 + (451 - 50) / 2);
    EXPECT_EQ(label->y, 262 + (244 - 40 - 20) / 2);

    auto one = MsgBox::CreateOptionsMsgBox(u"Pick", u"Go");
    EXPECT_EQ(one->FindControl(u"msgbox_option1")->x, 286 + (451 - 100) / 2);
    auto three = MsgBox::CreateOptionsMsgBox(u"Pick", u"A", u"B", u"C");
    // Gap (451 - 300) / 3 = 50 around the centred middle button.
    EXPECT_EQ(three->FindControl(u"msgbox_option1")->x, 286 + 225 - 50 - 100 - 50);
    EXPECT_EQ(three->FindControl(u"msgbox_option2")->x, 286 + 225 - 50);
    EXPECT_EQ(three->FindControl(u"msgbox_option3")->x, 286 + 225 + 50 + 50);
}

// A message too long for the panel makes the panel taller, centred as ever: every line is shown,
// below the panel's top margin and above the buttons.
TEST_F(MsgBoxTest, ALongMessageGetsATallerPanelAndKeepsEveryLine) {
    std::u16string text;
    for (int i = 0; i < 80; ++i)
        text += u"word ";
    text += u"last";
    auto box = MsgBox::CreateMsgBox(text, kMsgBoxOk);
    const Rect panel = box->GetBox();
    EXPECT_EQ(panel.width, 511);
    EXPECT_GT(panel.height, 300);
    EXPECT_EQ(panel.y, (768 - panel.height) / 2);
    GUICtrlLabel* label = box->GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_GE(std::count(label->GetText().begin(), label->GetText().end(), u'\n'), 7);
    EXPECT_NE(label->GetText().find(u"last"), std::u16string::npos);
    EXPECT_GE(label->y, box->GetInnerArea().y);
    EXPECT_LE(label->y + label->GetRect().height, box->FindControl(u"msgbox_ok")->y);
    // A short one keeps the background's size.
    EXPECT_EQ(MsgBox::CreateMsgBox(u"Short", kMsgBoxOk)->GetBox().height, 300);
}

TEST_F(MsgBoxTest, BackgroundSpriteSetsThePanelSizeAndIsDrawnInsteadOfTheFill) {
    gfx.AddSprite(kMsgBoxBackgroundSprite, 600, 400);
    auto box = MsgBox::CreateMsgBox(u"Hi", kMsgBoxOk);
    EXPECT_EQ(box->GetBox(), (Rect{212, 184, 600, 400}));
    box->Draw();
    ASSERT_FALSE(gfx.drawn.empty());
    EXPECT_EQ(gfx.drawn.front(), "sprite 121 at 212,184");
    EXPECT_EQ(gfx.CountDrawn("fill"), 0);
    // The options box keeps its fixed size.
    EXPECT_EQ(MsgBox::CreateOptionsMsgBox(u"Pick", u"Go")->GetBox(), (Rect{256, 234, 511, 300}));
}

TEST_F(MsgBoxTest, UnknownButtonLayoutIsLoggedAndGetsNoButtons) {
    auto box = MsgBox::CreateMsgBox(u"Odd", kMsgBoxOptions);
    EXPECT_TRUE(
        LogCapture::Get().Contains(u"Unknown button layout specified (id: 4) when creating message box."));
    EXPECT_EQ(box->GetControls().size(), 1u); // the label only
    EXPECT_FALSE(Key(*box, vk::kReturn));
    EXPECT_EQ(box->GetResult(), kMsgBoxNoAnswer);
}

} // namespace
