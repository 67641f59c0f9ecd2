#pragma once
// One line of editable text with a blinking caret. It takes the keyboard focus on a left click.
#include "GUI/GUIControl.h"

#include <string_view>

class GUICtrlTextBox : public GUIControl {
public:
    static constexpr uint32_t kType = kCtrlTextBox;
    using ChangeAction = void (*)(GUICtrlTextBox* box);

    enum InputMode : int32_t {
        kLettersDigitsSpaces = 0,
        kDigitsOnly = 1,
        kNetworkAddress = 2, // digits, "." and ":" (192.168.1.10:55231)
        kChatText = 3,       // every character but control characters
    };
    static constexpr int32_t kDefaultMaxLength = 64;

    Rect GetRect() const override { return {x, y, width, height}; }
    bool OnKeyDown(uint32_t key) override;
    bool OnChar(char16_t character) override;
    void Draw() override;
    bool IsInteractive() const override { return true; }
    uint32_t GetType() const override { return kType; }
    // Takes the height from the font.
    void AfterLoad() override;
    bool AcceptsFocus() const override { return true; }
    ControlData SaveData() const override { return TextBoxData{text, font, width}; }
    void LoadData(const ControlData& data) override;

    // Replaces the text unless the current mode refuses one of its characters.
    void SetText(std::u16string_view newText, bool notify);
    // Empties the box.
    void ClearText(bool notify);
    const std::u16string& GetText() const { return text; }
    // 1 to 63 is taken as it is; anything else means 64.
    void SetMaxLength(int32_t length);
    int32_t GetMaxLength() const { return maxLength; }
    // Removes the characters the new mode refuses.
    void SetInputMode(int32_t mode);
    int32_t GetInputMode() const { return inputMode; }
    int32_t GetCursor() const { return cursor; }
    int32_t GetFirstVisible() const { return firstVisible; }
    // Whether the mode takes the character at the position.
    bool Accepts(char16_t character, int32_t position) const;

    uint32_t font = 0;
    int32_t width = 200;
    int32_t height = 30;
    ChangeAction changeAction = nullptr;

private:
    // Width of the text from the first visible character to the cursor.
    int32_t VisibleWidth() const;
    void Changed();

    std::u16string text;
    int32_t cursor = 0;
    int32_t firstVisible = 0;
    int32_t maxLength = kDefaultMaxLength;
    float caretTimer = 0;
    int32_t inputMode = kLettersDigitsSpaces;
};
