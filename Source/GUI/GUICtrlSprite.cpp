#include "GUI/GUICtrlSprite.h"

#include "Core/FrameSchedule.h"

Rect GUICtrlSprite::GetRect() const {
    GUISize size = GetGUIGraphics().SpriteSize(sprite);
    return {x, y, size.width, size.height};
}

void GUICtrlSprite::Draw() {
    if (animation)
        animation->Draw({x, y});
}

void GUICtrlSprite::Update(float elapsedSeconds) {
    if (!animation)
        return;
    animation->Update(elapsedSeconds);
    if (visible)
        FrameSchedule::Get().FrameIn(animation->SecondsToNextFrame());
}

void GUICtrlSprite::LoadData(const ControlData& data) {
    SetSprite(std::get<SpriteData>(data).sprite);
}

void GUICtrlSprite::SetSprite(uint32_t spriteId) {
    sprite = SpriteOrNone(spriteId);
    animation = sprite ? GetGUIGraphics().CreateAnimation(sprite) : nullptr;
    RestartAnimation();
}

void GUICtrlSprite::RestartAnimation() {
    if (animation)
        animation->Restart();
}
