#include "GUI/GUICtrlTextBox.h"

#include "Core/FrameSchedule.h"
#include "Core/NameLetters.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUILayout.h"
#include "GUI/GUIMessage.h"
#include "GUI/GUIMgr.h"

#include <cmath>

namespace {
constexpr uint32_t kFrameColour = 0xFF0000;
constexpr uint32_t kCaretColour = 0xFFFFFF;
constexpr int32_t kTextInset = 3;
constexpr int32_t kHeightAboveFont = 6;
} // namespace

bool GUICtrlTextBox::Accepts(char16_t character, int32_t position) const {
    switch (inputMode) {
    case kLettersDigitsSpaces:
        if (character == u' ')
            return position != 0; // a name never starts with a space
        return IsNameLetterOrDigit(character);
    case kDigitsOnly:
        return character >= u'0' && character <= u'9';
    case kNetworkAddress:
        return (character >= u'0' && character <= u'9') || character == u'.' || character == u':';
    case kChatText:
        return character >= 0x20 && !(character >= 0x7F && character <= 0x9F);
    default:
        return false;
    }
}

int32_t GUICtrlTextBox::VisibleWidth() const {
    if (!font || cursor <= firstVisible)
        return 0;
    std::u16string_view view(text);
    return GetGUIGraphics().MeasureWidth(font, view.substr(firstVisible, cursor - firstVisible));
}

void GUICtrlTextBox::Changed() {
    if (changeAction)
        changeAction(this);
}

bool GUICtrlTextBox::OnKeyDown(uint32_t key) {
    int32_t length = static_cast<int32_t>(text.size());
    switch (key) {
    case vk::kBack:
        if (cursor > 0) {
            --cursor;
            text.erase(cursor, 1);
            if (firstVisible > 0)
                --firstVisible;
        }
        break;
    case vk::kEnd:
        cursor = length;
        break;
    case vk::kHome:
        cursor = 0;
        break;
    case vk::kLeft:
        if (cursor > 0)
            --cursor;
        break;
    case vk::kRight:
        if (cursor < length)
            ++cursor;
        break;
    case vk::kDelete:
        if (cursor < length)
            text.erase(cursor, 1);
        break;
    default:
        break;
    }
    caretTimer = 0; // the caret shows at once after any key
    if (firstVisible >= cursor)
        firstVisible = cursor > 0 ? cursor - 1 : 0;
    while (VisibleWidth() > width && firstVisible < static_cast<int32_t>(text.size()))
        ++firstVisible;
    Changed();
    return false;
}

bool GUICtrlTextBox::OnChar(char16_t character) {
    if (!Accepts(character, cursor) || static_cast<int32_t>(text.size()) >= maxLength)
        return true;
    text.insert(text.begin() + cursor, character);
    ++cursor;
    while (VisibleWidth() >= width && firstVisible < cursor)
        ++firstVisible;
    Changed();
    return true;
}

void GUICtrlTextBox::Draw() {
    if (!font)
        return;
    GUIGraphics& gfx = GetGUIGraphics();
    gfx.DrawRectOutline({x, y, width, height}, kFrameColour);

    // The caret blinks with a period of one second, shown for the first half.
    caretTimer += GUIMgr::Get().GetFrameTime();
    caretTimer -= std::floor(caretTimer);
    if (owner && owner->GetFocus() == this) {
        if (caretTimer < 0.5f)
            gfx.DrawRectOutline({x + VisibleWidth(), y, 1, height}, kCaretColour);
        // The next frame is due when the caret shows or hides.
        FrameSchedule::Get().FrameIn(caretTimer < 0.5f ? 0.5f - caretTimer : 1.0f - caretTimer);
    }

    if (!text.empty())
        gfx.DrawTextInRect(font, std::u16string_view(text).substr(firstVisible),
                           {x, y + kTextInset, width, height - kTextInset});
}

void GUICtrlTextBox::AfterLoad() {
    if (font)
        height = GetGUIGraphics().FontHeight(font) + kHeightAboveFont;
}

void GUICtrlTextBox::LoadData(const ControlData& data) {
    const auto& d = std::get<TextBoxData>(data);
    text = d.text;
    font = FontOrNone(d.font);
    width = d.width;
    cursor = 0;
    firstVisible = 0;
}

void GUICtrlTextBox::SetText(std::u16string_view newText, bool notify) {
    for (size_t i = 0; i < newText.size(); ++i)
        if (!Accepts(newText[i], static_cast<int32_t>(i)))
            return;
    text = newText;
    cursor = static_cast<int32_t>(text.size());
    // A shorter text must not leave the scroll position beyond its end.
    if (firstVisible > cursor)
        firstVisible = 0;
    if (notify)
        Changed();
}

void GUICtrlTextBox::ClearText(bool notify) {
    text.clear();
    cursor = 0;
    firstVisible = 0;
    if (notify)
        Changed();
}

void GUICtrlTextBox::SetMaxLength(int32_t length) {
    maxLength = length >= 1 && length <= 63 ? length : kDefaultMaxLength;
}

void GUICtrlTextBox::SetInputMode(int32_t mode) {
    inputMode = mode;
    std::u16string kept;
    for (char16_t c : text)
        if (Accepts(c, static_cast<int32_t>(kept.size())))
            kept.push_back(c);
    text = std::move(kept);
    // The cursor stays where it was unless the text became shorter than that.
    int32_t length = static_cast<int32_t>(text.size());
    if (cursor > length)
        cursor = length;
    if (firstVisible > cursor)
        firstVisible = 0;
}
