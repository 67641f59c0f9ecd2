#pragma once
// A picture, animated when its sprite has several frames. A static sprite control named
// "background" that comes first in its layout is the layout's background.
#include "GUI/GUIControl.h"
#include "GUI/GUIGraphics.h"

#include <memory>

class GUICtrlSprite : public GUIControl {
public:
    static constexpr uint32_t kType = kCtrlSprite;

    Rect GetRect() const override;
    void Draw() override;
    bool IsInteractive() const override { return false; }
    uint32_t GetType() const override { return kCtrlSprite; }
    void Update(float elapsedSeconds) override;
    ControlData SaveData() const override { return SpriteData{sprite}; }
    void LoadData(const ControlData& data) override;

    void SetSprite(uint32_t spriteId);
    uint32_t GetSprite() const { return sprite; }
    void RestartAnimation();
    bool HasImage() const { return animation && animation->HasImage(); }

private:
    uint32_t sprite = 0;
    std::unique_ptr<GUIAnimation> animation;
};
