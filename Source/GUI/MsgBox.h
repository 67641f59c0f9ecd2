#pragma once
// The game's modal question: a panel centred on the screen with a wrapped message, one to three
// buttons and, in one variant, a one-line text box. A screen creates it, shows it through the GUI
// manager, polls GetResult in its own update, then closes and destroys it. Nothing blocks.
#include "Core/ResourceIds.h"
#include "Core/ScreenCodes.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUILayout.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class GUICtrlButton;
class GUICtrlLabel;
class GUICtrlList;
class GUICtrlTextBox;

// The box's own names for the shared button layouts and answers (Core/ScreenCodes.h).
constexpr int32_t kMsgBoxOk = MsgBoxButtons::kOk;
constexpr int32_t kMsgBoxOkCancel = MsgBoxButtons::kOkCancel;
constexpr int32_t kMsgBoxYesNo = MsgBoxButtons::kYesNo;
constexpr int32_t kMsgBoxTextEntry = MsgBoxButtons::kTextEntry;
constexpr int32_t kMsgBoxOptions = MsgBoxButtons::kOptions;
constexpr int32_t kMsgBoxOkEscapeCancels = MsgBoxButtons::kOkEscapeCancels;
// A column of the caller's entries to pick from, and one button that picks none.
constexpr int32_t kMsgBoxList = 6;

constexpr int32_t kMsgBoxNoAnswer = MsgBoxResult::kNone;
constexpr int32_t kMsgBoxResultOk = MsgBoxResult::kOk;
constexpr int32_t kMsgBoxResultYes = MsgBoxResult::kYes;
constexpr int32_t kMsgBoxResultNo = MsgBoxResult::kNo;
constexpr int32_t kMsgBoxResultCancel = MsgBoxResult::kCancel;
constexpr int32_t kMsgBoxResultOption1 = MsgBoxResult::kOption1;
constexpr int32_t kMsgBoxResultOption2 = MsgBoxResult::kOption2;
constexpr int32_t kMsgBoxResultOption3 = MsgBoxResult::kOption3;

// Base resources the box is drawn with.
constexpr uint32_t kMsgBoxFont = ResourceIds::kMessageFont;
constexpr uint32_t kMsgBoxButtonPressedSprite = ResourceIds::kMessageButtonPressed;
constexpr uint32_t kMsgBoxButtonSprite = ResourceIds::kMessageButton;
constexpr uint32_t kMsgBoxButtonHoverSprite = ResourceIds::kMessageButtonHover;
constexpr uint32_t kMsgBoxBackgroundSprite = ResourceIds::kMessageFrame;

class MsgBox : public GUILayout {
public:
    // Panel size when the background sprite is missing, and always for the options box.
    static constexpr int32_t kDefaultWidth = 511;
    static constexpr int32_t kDefaultHeight = 300;

    // A box with one of the button layouts 0 to 3 (another value is logged and gets no buttons).
    static std::unique_ptr<MsgBox> CreateMsgBox(const std::u16string& text, int32_t buttonLayout);
    // A box with one to three option buttons; null without a first caption. The third caption
    // counts only when the second is given.
    static std::unique_ptr<MsgBox>
    CreateOptionsMsgBox(const std::u16string& text, const std::optional<std::u16string>& caption1,
                        const std::optional<std::u16string>& caption2 = std::nullopt,
                        const std::optional<std::u16string>& caption3 = std::nullopt);

    // A heading over a column of entries (drawn as they are given) and one button below: picking
    // an entry answers Ok with GetChosenItem() its index; the button or Escape answers Cancel.
    static std::unique_ptr<MsgBox> CreateListMsgBox(const std::u16string& text,
                                                    const std::vector<std::u16string>& items,
                                                    const std::u16string& cancelCaption);

    void Draw() override;
    bool HandleMessage(const GUIMessage* message) override;
    int32_t GetChosenItem() const { return chosenItem; }

    int32_t GetResult() const { return result; }
    const std::u16string& GetTextResult() const { return textResult; }
    int32_t GetButtonLayout() const { return buttonLayout; }
    Rect GetBox() const { return box; }
    Rect GetInnerArea() const { return inner; }
    GUICtrlTextBox* GetTextBox() const;
    GUICtrlLabel* GetLabel() const;

private:
    MsgBox(int32_t layout, GUISize size);
    void AddLabel(const std::u16string& text);
    GUICtrlButton* AddButton(const std::u16string& caption, const std::u16string& name, int32_t index,
                             int32_t count);
    void AddTextBox();
    void CentreLabelAboveButtons(GUICtrlButton* firstButton);
    void CopyTextResult();
    bool HandleShortcut(uint32_t key);
    static void Answer(GUICtrlButton* button);
    static void Choose(int32_t index, GUICtrlList* list);
    GUICtrlList* GetList() const;

    int32_t result = kMsgBoxNoAnswer;
    Rect box;
    Rect inner;
    std::u16string textResult;
    int32_t buttonLayout = kMsgBoxOk;
    int32_t chosenItem = -1;
};
