#pragma once
// The base of every screen: an old television. Entering a screen shows a quarter second of
// static inside the TV frame with a switching sound, then the screen with its channel number.
#include "Core/ResourceIds.h"
#include "Core/ScreenCodes.h"
#include "GUI/GUILayout.h"
#include "Resources/ResourceHandle.h"

class GUICtrlLabel;

class GameGUILayout : public GUILayout {
public:
    static constexpr float kStaticSeconds = 0.25f;
    static constexpr float kChannelSeconds = 1.75f;
    static constexpr uint32_t kChannelFontId = ResourceIds::kChannelFont;
    static constexpr uint32_t kSwitchSoundId = ResourceIds::kSoundChannelSwitch;
    static constexpr uint32_t kInGameLayoutId = LayoutIds::kInGame;
    // The set's channel display, in the cabinet between the speaker grille and the power light:
    // the number shows there, clear of everything on the screen.
    static constexpr Rect kChannelDisplay{718, 714, 68, 44};
    // The picture of the set: what a screen shows lies inside it.
    static constexpr Rect kPicture{30, 26, 964, 680};
    static constexpr int32_t kHeadingMargin = 16;

    explicit GameGUILayout(uint32_t layoutId) : GUILayout(layoutId) {}

    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool HandleMessage(const GUIMessage* message) override;
    void Enter() override;
    // Paints the current screen's static controls into its background again, after a reload of
    // the images wiped them.
    virtual void RebuildBackground();
    // Called once a frame after every update, before the frame is drawn or skipped. A screen
    // that asks only to be ticked says here (FrameSchedule::Changed) whether its picture
    // differs from the one drawn last. When the frame is `drawnAnyway` (something animates) the
    // screen need not look, as long as it does not take its next picture for this one.
    virtual void LookForChanges(bool drawnAnyway) { (void)drawnAnyway; }

    // The picture of the set; the in-game and versus screens use the whole screen.
    Rect TextArea() const override;
    float TimeOnScreen() const { return timeOnScreen_; }
    // Where the channel number is drawn (centred on the channel display); empty on the in-game
    // screen, which shows none, and before the screen was entered.
    Rect ChannelNumberRect() const;
    // Gives a heading its text in the title font, or in the smaller title font when the text would
    // not fit across the picture (on two lines or more when it is longer still), and centres it.
    static void SetHeading(GUICtrlLabel* heading, const std::u16string& text);
    // The next effects volume after a press of S: full -> half -> off -> full.
    static float NextEffectsVolume(float volume);

private:
    FontHandle channelFont_;
    float timeOnScreen_ = 0;
};
