#pragma once
// The game rules' view of the screens, message boxes, sound and pictures, on top of the GUI,
// audio, resource and graphics managers. The application installs one at start-up.
#include "Rules/GameServices.h"
#include "Screens/ScreenMsgBoxes.h"

class ScreenGameServices : public GameScreens,
                           public GameBoxes,
                           public GameSounds,
                           public GameMusicPlayer,
                           public GameInput,
                           public GamePainter {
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

    bool HasSprite(int spriteId) override;
    int SpriteFrameAt(int spriteId, float seconds) override;
    void DrawSprite(int spriteId, int frame, Point at, const Rect* clip) override;
    void DrawText(int fontId, std::u16string_view text, Point at, const Rect* clip) override;
    void FillRect(const Rect& rect, uint32_t colour) override;
    int TextWidth(int fontId, std::u16string_view text) override;
    int FontHeight(int fontId) override;

    bool IsControlKeyDown() override;
    Point MousePosition() override;
    Rect ScreenRect() override;

    GamePorts Ports() { return GamePorts::Of(*this); }

    // Closes and destroys the boxes still open (before the GUI goes away).
    void CloseAllBoxes() { boxes_.CloseAll(); }

    // The part of a frame of the given size at `at` that lies inside `clip`, as the source
    // rectangle within the frame and the point it is drawn at; false when nothing is inside.
    static bool ClipFrame(Rect frame, Point at, const Rect& clip, Rect& source, Point& to);

private:
    ScreenMsgBoxes boxes_;
};
