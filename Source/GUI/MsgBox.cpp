#include "GUI/MsgBox.h"

#include "Core/Logger.h"
#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUICtrlTextBox.h"
#include "GUI/GUIGraphics.h"

#include <algorithm>
#include <array>

namespace {
constexpr const char16_t* kLogSource = u"Source/MsgBox";
constexpr int32_t kInnerMarginX = 30;
constexpr int32_t kInnerMarginY = 28;
constexpr int32_t kButtonBottomGap = 3;
constexpr int32_t kTextEntryLabelDrop = 10;
constexpr uint32_t kPanelColour = 0x000000;
constexpr uint32_t kPanelFrameColour = 0xFF0000;
constexpr uint32_t kKeyY = 89;
constexpr uint32_t kKeyN = 78;

constexpr std::array<const char16_t*, 3> kOptionNames = {u"msgbox_option1", u"msgbox_option2",
                                                         u"msgbox_option3"};

constexpr int32_t kTextButtonGap = 16;

int32_t AtLeast20(int32_t value) {
    return std::max(value, kMinHitSize);
}

// The panel's size for a message: the background's, or taller when the wrapped message and the
// buttons below it need more room, so that no line is ever dropped.
GUISize PanelSizeFor(const std::u16string& text, GUISize size) {
    GUIGraphics& gfx = GetGUIGraphics();
    const uint32_t font = FontOrNone(kMsgBoxFont);
    if (!font)
        return size;
    const int32_t innerWidth = size.width - 2 * kInnerMarginX;
    const std::u16string wrapped = gfx.WrapText(font, text, {0, 0, innerWidth, kScreenHeight});
    const int32_t h = gfx.FontHeight(font);
    int32_t textHeight = wrapped.empty() ? 0 : h;
    for (size_t i = 0; i + 1 < wrapped.size(); ++i)
        if (wrapped[i] == u'\n')
            textHeight += h + h / 2;
    const int32_t buttonHeight = AtLeast20(gfx.SpriteSize(kMsgBoxButtonSprite).height);
    const int32_t needed = textHeight + kTextButtonGap + buttonHeight + kButtonBottomGap + 2 * kInnerMarginY;
    size.height = std::clamp(needed, size.height, std::max(size.height, kScreenHeight));
    return size;
}
} // namespace

MsgBox::MsgBox(int32_t layout, GUISize size) : GUILayout(0), buttonLayout(layout) {
    box = {(kScreenWidth - size.width) / 2, (kScreenHeight - size.height) / 2, size.width, size.height};
    inner = {box.x + kInnerMarginX, box.y + kInnerMarginY, box.width - 2 * kInnerMarginX,
             box.height - 2 * kInnerMarginY};
}

std::unique_ptr<MsgBox> MsgBox::CreateMsgBox(const std::u16string& text, int32_t buttonLayout) {
    GUIGraphics& gfx = GetGUIGraphics();
    GUISize size{kDefaultWidth, kDefaultHeight};
    if (gfx.HasSprite(kMsgBoxBackgroundSprite))
        size = gfx.SpriteSize(kMsgBoxBackgroundSprite);
    if (buttonLayout != kMsgBoxTextEntry)
        size = PanelSizeFor(Tr(text), size);
    std::unique_ptr<MsgBox> msgBox(new MsgBox(buttonLayout, size));
    msgBox->AddLabel(text);

    GUICtrlButton* first = nullptr;
    switch (buttonLayout) {
    case kMsgBoxOk:
    case kMsgBoxOkEscapeCancels:
        first = msgBox->AddButton(TrMark(u"OK"), u"msgbox_ok", 1, 1);
        break;
    case kMsgBoxOkCancel:
        first = msgBox->AddButton(TrMark(u"OK"), u"msgbox_ok", 1, 2);
        msgBox->AddButton(TrMark(u"Cancel"), u"msgbox_cancel", 2, 2);
        break;
    case kMsgBoxYesNo:
        first = msgBox->AddButton(TrMark(u"Yes"), u"msgbox_yes", 1, 2);
        msgBox->AddButton(TrMark(u"No"), u"msgbox_no", 2, 2);
        break;
    case kMsgBoxTextEntry:
        msgBox->AddTextBox();
        msgBox->AddButton(TrMark(u"OK"), u"msgbox_ok", 1, 2);
        msgBox->AddButton(TrMark(u"Cancel"), u"msgbox_cancel", 2, 2);
        break;
    default:
        LOG_ERROR(u"Unknown button layout specified (id: %d) when creating message box.", buttonLayout);
        break;
    }
    if (first)
        msgBox->CentreLabelAboveButtons(first);
    return msgBox;
}

std::unique_ptr<MsgBox> MsgBox::CreateOptionsMsgBox(const std::u16string& text,
                                                    const std::optional<std::u16string>& caption1,
                                                    const std::optional<std::u16string>& caption2,
                                                    const std::optional<std::u16string>& caption3) {
    if (!caption1)
        return nullptr;
    std::unique_ptr<MsgBox> msgBox(new MsgBox(kMsgBoxOptions, {kDefaultWidth, kDefaultHeight}));
    msgBox->AddLabel(text);
    int32_t count = !caption2 ? 1 : (!caption3 ? 2 : 3);
    msgBox->AddButton(*caption1, kOptionNames[0], 1, count);
    if (count >= 2)
        msgBox->AddButton(*caption2, kOptionNames[1], 2, count);
    if (count == 3)
        msgBox->AddButton(*caption3, kOptionNames[2], 3, count);
    return msgBox;
}

std::unique_ptr<MsgBox> MsgBox::CreateListMsgBox(const std::u16string& text,
                                                 const std::vector<std::u16string>& items,
                                                 const std::u16string& cancelCaption) {
    std::unique_ptr<MsgBox> msgBox(new MsgBox(kMsgBoxList, {kDefaultWidth, kDefaultHeight}));
    msgBox->AddLabel(text);
    auto list = std::make_unique<GUICtrlList>();
    list->name = u"msgbox_list";
    list->font = FontOrNone(kMsgBoxFont);
    list->highlightFont = list->font;
    list->selectionAction = &MsgBox::Choose;
    for (const std::u16string& item : items)
        list->AddItem(item);
    list->AfterLoad();
    GUICtrlLabel* label = msgBox->GetLabel();
    const int32_t top = label ? label->GetRect().y + label->GetRect().height : msgBox->inner.y;
    const Rect rect = list->GetRect();
    list->SetPosition(msgBox->inner.x + (msgBox->inner.width - rect.width) / 2, top + rect.height / 8 + 8);
    list->AfterLoad();
    msgBox->AddControl(std::move(list));
    msgBox->AddButton(cancelCaption, u"msgbox_cancel", 1, 1);
    return msgBox;
}

GUICtrlList* MsgBox::GetList() const {
    GUIControl* found = FindControl(u"msgbox_list");
    return found && found->GetType() == kCtrlList ? static_cast<GUICtrlList*>(found) : nullptr;
}

void MsgBox::Choose(int32_t index, GUICtrlList* list) {
    auto* msgBox = dynamic_cast<MsgBox*>(list ? list->owner : nullptr);
    if (!msgBox || index < 0)
        return;
    msgBox->chosenItem = index;
    msgBox->result = kMsgBoxResultOk;
}

void MsgBox::AddLabel(const std::u16string& text) {
    GUIGraphics& gfx = GetGUIGraphics();
    auto label = std::make_unique<GUICtrlLabel>();
    label->name = u"msgbox_label";
    uint32_t font = FontOrNone(kMsgBoxFont);
    label->SetPosition(inner.x, inner.y);
    // The text is looked up before it is wrapped: the translation is what must fit.
    const std::u16string shown = Tr(text);
    label->SetTextAndFont(font ? gfx.WrapText(font, shown, inner) : shown, font);
    int32_t width = AtLeast20(label->GetRect().width);
    label->SetPosition(inner.x + (inner.width - width) / 2, inner.y);
    AddControl(std::move(label));
}

GUICtrlLabel* MsgBox::GetLabel() const {
    GUIControl* found = FindControl(u"msgbox_label");
    return found && found->GetType() == kCtrlLabel ? static_cast<GUICtrlLabel*>(found) : nullptr;
}

GUICtrlTextBox* MsgBox::GetTextBox() const {
    GUIControl* found = FindControl(u"msgbox_textbox");
    return found && found->GetType() == kCtrlTextBox ? static_cast<GUICtrlTextBox*>(found) : nullptr;
}

GUICtrlButton* MsgBox::AddButton(const std::u16string& caption, const std::u16string& name, int32_t index,
                                 int32_t count) {
    auto button = std::make_unique<GUICtrlButton>();
    button->name = name;
    button->normalSprite = SpriteOrNone(kMsgBoxButtonSprite);
    button->hoverSprite = SpriteOrNone(kMsgBoxButtonHoverSprite);
    button->pressedSprite = SpriteOrNone(kMsgBoxButtonPressedSprite);
    button->font = FontOrNone(kMsgBoxFont);
    button->caption = caption;
    button->clickAction = &MsgBox::Answer;

    Rect hit = button->GetHitRect();
    int32_t w = hit.width;
    int32_t h = hit.height;
    int32_t offset = 0;
    if (count == 1) {
        offset = (inner.width - w) / 2;
    } else if (count == 2) {
        // Two buttons sit centred on the thirds of the inner width.
        offset = (index == 1 ? inner.width / 3 : 2 * (inner.width / 3)) - w / 2;
    } else {
        // Three buttons are spaced by equal gaps around the centre.
        int32_t gap = (inner.width - 3 * w) / 3;
        int32_t centred = inner.width / 2 - w / 2;
        offset = index == 1 ? centred - w - gap : (index == 2 ? centred : inner.width / 2 + w / 2 + gap);
    }
    button->SetPosition(inner.x + offset, inner.y + inner.height - h - kButtonBottomGap);
    return static_cast<GUICtrlButton*>(AddControl(std::move(button)));
}

void MsgBox::AddTextBox() {
    GUICtrlLabel* label = GetLabel();
    int32_t labelY = inner.y + kTextEntryLabelDrop;
    int32_t labelHeight = kMinHitSize;
    if (label) {
        label->SetPosition(label->x, labelY);
        labelHeight = AtLeast20(label->GetRect().height);
    }
    auto textBox = std::make_unique<GUICtrlTextBox>();
    textBox->name = u"msgbox_textbox";
    textBox->font = FontOrNone(kMsgBoxFont);
    textBox->width = inner.width * 3 / 4;
    textBox->SetPosition(inner.x + (inner.width - textBox->width) / 2,
                         labelY + labelHeight + labelHeight / 2);
    textBox->AfterLoad();
    focus = AddControl(std::move(textBox)); // typing goes to it at once
}

void MsgBox::CentreLabelAboveButtons(GUICtrlButton* firstButton) {
    GUICtrlLabel* label = GetLabel();
    if (!label)
        return;
    int32_t buttonHeight = firstButton->GetHitRect().height;
    int32_t labelHeight = AtLeast20(label->GetRect().height);
    label->SetPosition(label->x, inner.y + (inner.height - buttonHeight - labelHeight) / 2);
}

void MsgBox::CopyTextResult() {
    if (GUICtrlTextBox* textBox = GetTextBox())
        textResult = textBox->GetText();
}

void MsgBox::Answer(GUICtrlButton* button) {
    auto* msgBox = dynamic_cast<MsgBox*>(button ? button->owner : nullptr);
    if (!msgBox)
        return;
    static const std::pair<const char16_t*, int32_t> kAnswers[] = {
        {u"msgbox_ok", kMsgBoxResultOk},           {u"msgbox_cancel", kMsgBoxResultCancel},
        {u"msgbox_yes", kMsgBoxResultYes},         {u"msgbox_no", kMsgBoxResultNo},
        {u"msgbox_option1", kMsgBoxResultOption1}, {u"msgbox_option2", kMsgBoxResultOption2},
        {u"msgbox_option3", kMsgBoxResultOption3},
    };
    msgBox->result = kMsgBoxResultOk;
    for (const auto& [name, answer] : kAnswers)
        if (button->name == name)
            msgBox->result = answer;
    msgBox->CopyTextResult();
}

bool MsgBox::HandleShortcut(uint32_t key) {
    std::array<char16_t, 3> shortcuts{};
    std::array<bool, 3> present{};
    for (size_t i = 0; i < kOptionNames.size(); ++i) {
        GUIControl* found = FindControl(kOptionNames[i]);
        if (!found || found->GetType() != kCtrlButton)
            continue;
        const std::u16string caption = static_cast<GUICtrlButton*>(found)->GetShownCaption();
        if (caption.empty())
            continue;
        shortcuts[i] = caption[0];
        present[i] = true;
    }
    // Captions that share a first letter give no shortcuts at all.
    for (size_t i = 0; i < shortcuts.size(); ++i)
        for (size_t j = i + 1; j < shortcuts.size(); ++j)
            if (present[i] && present[j] && shortcuts[i] == shortcuts[j])
                return false;
    for (size_t i = 0; i < shortcuts.size(); ++i) {
        if (present[i] && key == shortcuts[i]) {
            result = kMsgBoxResultOption1 + static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

bool MsgBox::HandleMessage(const GUIMessage* message) {
    if (message && message->GetType() == kMsgKeyDown) {
        uint32_t key = static_cast<const GUIMessageKeyDown*>(message)->key;
        switch (buttonLayout) {
        case kMsgBoxOk:
            if (key == vk::kReturn || key == vk::kEscape) {
                result = kMsgBoxResultOk;
                return true;
            }
            break;
        case kMsgBoxOkEscapeCancels:
            if (key == vk::kReturn || key == vk::kEscape) {
                result = key == vk::kReturn ? kMsgBoxResultOk : kMsgBoxResultCancel;
                return true;
            }
            break;
        case kMsgBoxOkCancel:
        case kMsgBoxTextEntry:
            if (key == vk::kReturn || key == vk::kEscape) {
                CopyTextResult();
                result = key == vk::kReturn ? kMsgBoxResultOk : kMsgBoxResultCancel;
                return true;
            }
            break;
        case kMsgBoxYesNo:
            if (key == vk::kReturn || key == kKeyY) {
                result = kMsgBoxResultYes;
                return true;
            }
            if (key == vk::kEscape || key == kKeyN) {
                result = kMsgBoxResultNo;
                return true;
            }
            break;
        case kMsgBoxOptions:
            if (HandleShortcut(key))
                return true;
            break;
        case kMsgBoxList:
            if (GUICtrlList* list = GetList(); list && list->GetItemCount() > 0) {
                const int32_t count = list->GetItemCount();
                if (key == vk::kDown || key == vk::kUp) {
                    const int32_t step = key == vk::kDown ? 1 : count - 1;
                    list->keyRow = list->keyRow < 0 ? 0 : (list->keyRow + step) % count;
                    return true;
                }
                if (key == vk::kReturn && list->keyRow >= 0) {
                    Choose(list->keyRow, list);
                    return true;
                }
            }
            if (key == vk::kEscape) {
                result = kMsgBoxResultCancel;
                return true;
            }
            break;
        default:
            break;
        }
    }
    return GUILayout::HandleMessage(message);
}

void MsgBox::Draw() {
    GUIGraphics& gfx = GetGUIGraphics();
    if (gfx.HasSprite(kMsgBoxBackgroundSprite)) {
        if (gfx.SpriteSize(kMsgBoxBackgroundSprite) == GUISize{box.width, box.height})
            gfx.DrawSprite({box.x, box.y}, kMsgBoxBackgroundSprite);
        else
            gfx.DrawSpriteStretched(box, kMsgBoxBackgroundSprite); // a long message's taller panel
    } else {
        gfx.FillRect(box, kPanelColour);
        gfx.DrawRectOutline(box, kPanelFrameColour);
    }
    GUILayout::Draw();
}
