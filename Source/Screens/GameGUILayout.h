#pragma once
// The base of every screen: an old television. Entering a screen shows a quarter second of
// static inside the TV frame with a switching sound, then the screen with its channel number.
#include "Core/ResourceIds.h"
#include "Core/ScreenCodes.h"
#include "GUI/GUILayout.h"
#include "Resources/ResourceHandle.h"

class GameGUILayout : public GUILayout {
public:
    static constexpr float kStaticSeconds = 0.25f;
    static constexpr float kChannelSeconds = 1.75f;
    static constexpr uint32_t kChannelFontId = ResourceIds::kChannelFont;
    static constexpr uint32_t kSwitchSoundId = ResourceIds::kSoundChannelSwitch;
    static constexpr uint32_t kInGameLayoutId = LayoutIds::kInGame;

    explicit GameGUILayout(uint32_t layoutId) : GUILayout(layoutId) {}

    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool HandleMessage(const GUIMessage* message) override;
    void Enter() override;
    // Paints the current screen's static controls into its background again, after a reload of
    // the images wiped them.
    virtual void RebuildBackground();

    float TimeOnScreen() const { return timeOnScreen_; }
    // The next effects volume after a press of S: full -> half -> off -> full.
    static float NextEffectsVolume(float volume);

private:
    FontHandle channelFont_;
    float timeOnScreen_ = 0;
};
