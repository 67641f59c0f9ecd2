#pragma once
// The game's modal question: a panel centred on the screen with a wrapped message, one to three
// buttons and, in one variant, a one-line text box. A screen creates it, shows it through the GUI
// manager, polls GetResult in its own update, then closes and destroys it. Nothing blocks.
#include "GUI/GUIGraphics.h"
#include "GUI/GUILayout.h"

#include <memory>
#include <optional>
#include <string>

class GUICtrlButton;
class GUICtrlLabel;
class GUICtrlTextBox;

enum MsgBoxButtons : int32_t {
    kMsgBoxOk = 0,
    kMsgBoxOkCancel = 1,
    kMsgBoxYesNo = 2,
    kMsgBoxTextEntry = 3, // a text box above OK and Cancel
    kMsgBoxOptions = 4,   // up to three buttons with the caller's captions
};

enum MsgBoxResult : int32_t {
    kMsgBoxNoAnswer = -1,
    kMsgBoxResultOk = 0,
    kMsgBoxResultYes = 1,
    kMsgBoxResultNo = 2,
    kMsgBoxResultCancel = 3,
    kMsgBoxResultOption1 = 4,
    kMsgBoxResultOption2 = 5,
    kMsgBoxResultOption3 = 6,
};

// Base resources the box is drawn with.
constexpr uint32_t kMsgBoxFont = 105;
constexpr uint32_t kMsgBoxButtonPressedSprite = 110;
constexpr uint32_t kMsgBoxButtonSprite = 111;
constexpr uint32_t kMsgBoxButtonHoverSprite = 112;
constexpr uint32_t kMsgBoxBackgroundSprite = 121;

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

    void Draw() override;
    bool HandleMessage(const GUIMessage* message) override;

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

    int32_t result = kMsgBoxNoAnswer;
    Rect box;
    Rect inner;
    std::u16string textResult;
    int32_t buttonLayout = kMsgBoxOk;
};
