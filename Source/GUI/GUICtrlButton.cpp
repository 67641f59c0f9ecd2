#include "GUI/GUICtrlButton.h"

#include "Core/FrameSchedule.h"
#include "Core/ResourceIds.h"
#include "Core/Translate.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMessage.h"

namespace {
// The caption moves this far right and down while the button is shown pressed.
constexpr int32_t kPressedCaptionShift = 3;
// A caption keeps this far from each side of its button.
constexpr int32_t kCaptionMargin = 4;
} // namespace

Rect GUICtrlButton::GetRect() const {
    GUISize size = GetGUIGraphics().SpriteSize(shownPressed ? pressedSprite : normalSprite);
    return {x, y, size.width, size.height};
}

void GUICtrlButton::Click() {
    if (clickAction)
        clickAction(this);
}

bool GUICtrlButton::OnMouseDown(uint32_t button, int32_t, int32_t) {
    if (button != kGUIMouseLeft)
        return true;
    pressed = true;
    shownPressed = true;
    if (autoRepeat) {
        // A negative start makes the first repeat wait two intervals.
        repeatTimer = -kRepeatInterval;
        Click();
    }
    return true;
}

bool GUICtrlButton::OnMouseUp(uint32_t button, int32_t, int32_t) {
    if (button != kGUIMouseLeft)
        return true;
    if (pressed && !autoRepeat)
        Click();
    pressed = false;
    shownPressed = false;
    return true;
}

bool GUICtrlButton::OnMouseUpElsewhere(uint32_t, int32_t, int32_t) {
    pressed = false;
    return true;
}

bool GUICtrlButton::OnMouseEnter() {
    hover = true;
    if (pressed)
        shownPressed = true;
    return true;
}

bool GUICtrlButton::OnMouseLeave() {
    hover = false;
    shownPressed = false;
    return true;
}

void GUICtrlButton::Update(float elapsedSeconds) {
    if (!(autoRepeat && shownPressed && pressed))
        return;
    repeatTimer += elapsedSeconds;
    if (repeatTimer > kRepeatInterval) {
        repeatTimer = 0;
        Click();
    }
    // Held down, it clicks again when the interval has passed.
    FrameSchedule::Get().FrameIn(kRepeatInterval - repeatTimer);
}

void GUICtrlButton::Draw() {
    GUIGraphics& gfx = GetGUIGraphics();
    uint32_t sprite = normalSprite;
    if (shownPressed && pressedSprite)
        sprite = pressedSprite;
    else if (hover && hoverSprite)
        sprite = hoverSprite;
    gfx.DrawSprite({x, y}, sprite);

    const uint32_t captionFont = GetCaptionFont();
    if (!captionFont)
        return;
    Rect area = GetHitRect();
    const std::u16string shown = GetShownCaption();
    int32_t textX = area.x + (area.width - gfx.MeasureWidth(captionFont, shown)) / 2;
    int32_t textY = area.y + (area.height - gfx.FontHeight(captionFont)) / 2;
    if (shownPressed) {
        textX += kPressedCaptionShift;
        textY += kPressedCaptionShift;
    }
    gfx.DrawText(captionFont, shown, {textX, textY});
}

std::u16string GUICtrlButton::GetShownCaption() const {
    return Tr(caption);
}

uint32_t GUICtrlButton::GetCaptionFont() const {
    const std::u16string shown = GetShownCaption();
    // English keeps the button's font; a translation is fitted.
    if (!font || CurrentLanguage() == "en")
        return font;
    GUIGraphics& gfx = GetGUIGraphics();
    const int32_t room = gfx.SpriteSize(normalSprite).width - 2 * kCaptionMargin;
    const uint32_t smaller = FontOrNone(ResourceIds::SmallerFontOf(font));
    return smaller && gfx.MeasureWidth(font, shown) > room ? smaller : font;
}

ControlData GUICtrlButton::SaveData() const {
    return ButtonData{normalSprite, hoverSprite, pressedSprite, font, caption};
}

void GUICtrlButton::LoadData(const ControlData& data) {
    const auto& d = std::get<ButtonData>(data);
    pressed = false;
    shownPressed = false;
    clickAction = nullptr;
    normalSprite = SpriteOrNone(d.normalSprite);
    hoverSprite = SpriteOrNone(d.hoverSprite);
    pressedSprite = SpriteOrNone(d.pressedSprite);
    font = FontOrNone(d.font);
    caption = d.caption;
}
