#pragma once
// The game rules' ports to the screens, message boxes, sound, music and keyboard, on top of the
// GUI, audio and resource managers. The application installs one at start-up.
#include "Rules/GameServices.h"
#include "Screens/ScreenMsgBoxes.h"

class ScreenGameServices : public GameScreens,
                           public GameBoxes,
                           public GameSounds,
                           public GameMusicPlayer,
                           public GameInput {
public:
    GameDisplay* InGameDisplay() override;
    int CurrentLayout() override;
    void SwitchToLayout(int layoutId) override;
    bool HasLayout(int layoutId) override;
    void ShowProductResults(const GameSessionStatsMult& stats) override;
    void ShowAdditionResults(const GameSessionStatsAdd& stats) override;

    MsgBoxHandle CreateMsgBox(std::u16string_view text, int buttonLayout) override;
    MsgBoxHandle CreateOptionsMsgBox(std::u16string_view text, std::u16string_view caption1,
                                     std::u16string_view caption2, std::u16string_view caption3) override;
    void ShowMsgBox(MsgBoxHandle box) override;
    int MsgBoxResultOf(MsgBoxHandle box) override;
    void CloseMsgBox(MsgBoxHandle box) override;

    void PreloadSound(int soundId) override;
    int PlaySound(int soundId, bool loop, float fadeInSeconds) override;
    void SetChannelVolume(int channel, float level) override;
    void FadeOutChannel(int channel, float seconds) override;
    void StopChannel(int channel) override;

    bool HasMusic(int musicId) override;
    void PlayStream(int musicId, bool loop, float fadeInSeconds) override;
    void SetStreamVolume(int musicId, float level) override;
    void SetStreamSpeed(int musicId, float factor) override;
    void FadeOutStream(int musicId, float seconds) override;
    void PlayMenuMusic(int musicId) override;

    bool IsControlKeyDown() override;

    GamePorts Ports() { return GamePorts::Of(*this); }

    // Closes and destroys the boxes still open (before the GUI goes away).
    void CloseAllBoxes() { boxes_.CloseAll(); }

private:
    ScreenMsgBoxes boxes_;
};
