#pragma once
// The screen a game is played on: the game field control and the read-outs the game logic fills
// (score, level, count, clock, combo, running product, tutorial notes). The screen arranges and
// formats; the rules stay with the game.
#include "Core/ResourceIds.h"
#include "Rules/GameServices.h"
#include "Screens/GameGUILayout.h"

#include <string>
#include <string_view>

class GUICtrlButton;
class GUICtrlLabel;
class GUICtrlSprite;

class GUILayoutInGame : public GameGUILayout, public GameDisplay {
public:
    // The game field, drawn rather than a control, takes room as a control would, less a gap.
    static constexpr int32_t kFieldGap = 8;
    int32_t RoomRightOf(const GUIControl* self, Point at, int32_t height) const override;
    static constexpr uint32_t kLayoutId = LayoutIds::kInGame;
    static constexpr uint32_t kBackgroundCool = ResourceIds::kGameBackgroundCool;
    static constexpr uint32_t kBackgroundWarm = ResourceIds::kGameBackgroundWarm;
    static constexpr uint32_t kFontCool = ResourceIds::kHudCoolFont;
    static constexpr uint32_t kFontWarm = ResourceIds::kHudWarmFont;
    // The play area of the background that darkens from the top, one row every 10 ms of play
    // on the screen (the pace of a 100 Hz frame), whatever the display's rate.
    static constexpr int32_t kDarkenLeft = 389;
    static constexpr int32_t kDarkenWidth = 275;
    static constexpr int32_t kDarkenTop = 61;
    static constexpr int32_t kDarkenBottom = 720;
    static constexpr double kDarkenRowSeconds = 0.01;
    static constexpr float kFlashSeconds = 1.625f;

    GUILayoutInGame();
    ~GUILayoutInGame() override;

    void Update(float elapsedSeconds) override;
    void HookUpControls() override;
    void Enter() override;
    void Leave() override;
    void RebuildBackground() override;
    // The field, the read-outs and the darkening background are compared with what was drawn
    // last: only a frame that shows something new is drawn.
    void LookForChanges(bool drawnAnyway) override;

    // What the game logic shows.
    void ShowScore(uint32_t score) override;
    void ShowLevel(int32_t level) override;
    void ShowCount(int32_t count) override;
    void ShowClock(uint32_t seconds) override;
    void ShowCombo(uint32_t chain) override;
    void ShowCurrentProduct(int32_t product) override;
    void ArrangeForGame(GameType type) override;
    // The tutorial's instructions, wrapped beside the field; the empty text hides them.
    void ShowTutorialNote(std::u16string_view text) override;
    // The note flashes between the two fonts for a moment.
    void FlashTutorialNote() override { flashTime_ = 0; }
    // Where the addition field puts its sum block: under the sum label.
    Point GetSumBlockPosition() const override;

    // Texts as the read-outs write them.
    static std::u16string ClockText(uint32_t seconds);
    static std::u16string ComboText(uint32_t chain);

    // While a recorded game plays: what the watcher sees of the playback ("Replay 2x", "Paused",
    // "Game paused" while the recorded game stood paused).
    static std::u16string ReplayText(bool paused, int speed, bool recordedPause = false);
    // While a versus match's field plays: the attacks it sent, the rows that landed on it and
    // those on their way, as the player's panel showed them.
    static std::u16string ReplayMatchText(int32_t sent, int32_t received, int32_t coming);
    // The warning of rows on their way to a match field, empty when none is.
    static std::u16string RowsComingText(int32_t coming);
    static void SetReplaySpeed(int speed);
    bool ReplayControlsShown() const;

    int32_t DarkenRow() const { return darkenRow_; }
    float FlashTime() const { return flashTime_; }
    uint32_t BackgroundSprite() const { return backgroundSprite_; }

private:
    // Darkens every row that is due after `elapsedSeconds` more of the sweep.
    void DarkenDueRows(float elapsedSeconds);
    // Shows the replay's label and buttons over the field while a replay plays, hides them else.
    void ArrangeReplayControls();
    void RefreshReplayLabel();
    void UpdateNoteFlash(float elapsedSeconds);
    static void SetLabel(GUICtrlLabel* label, const std::u16string& text);
    static void Show(GUIControl* control, bool shown);
    GUICtrlSprite* BackgroundControl() const;
    uint64_t PictureFingerprint() const;

    uint64_t lastPicture_ = 0;
    bool pictureKnown_ = false; // lastPicture_ is the picture of the last frame
    GUICtrlLabel* scoreLabel_ = nullptr;
    GUICtrlLabel* scoreNameLabel_ = nullptr;
    GUICtrlLabel* levelLabel_ = nullptr;
    GUICtrlLabel* levelNameLabel_ = nullptr;
    GUICtrlLabel* countLabel_ = nullptr;
    GUICtrlLabel* countNameLabel_ = nullptr;
    GUICtrlLabel* timeLabel_ = nullptr;
    GUICtrlLabel* comboBlockLabel_ = nullptr;
    GUICtrlSprite* comboSprite_ = nullptr;
    GUICtrlLabel* comboCountLabel_ = nullptr;
    GUICtrlLabel* sumLabel_ = nullptr;
    GUICtrlLabel* currentProductNameLabel_ = nullptr;
    GUICtrlLabel* currentProductLabel_ = nullptr;
    GUICtrlLabel* tutorialNoteLabel_ = nullptr;
    GUICtrlLabel* fieldPosLabel_ = nullptr;
    GUICtrlLabel* replayLabel_ = nullptr;
    GUICtrlLabel* replayMatchLabel_ = nullptr;
    GUICtrlButton* replayPauseButton_ = nullptr;
    GUICtrlButton* replaySpeedButtons_[3] = {};

    int32_t darkenRow_ = -1;
    int32_t darkenStep_ = 1; // rows per 10 ms
    // Seconds the sweep has run; negative until the first update after it (re)starts, which
    // darkens the top row whatever time the frame before took.
    double darkenSeconds_ = -1.0;
    float flashTime_ = -1;
    uint32_t backgroundSprite_ = 0;
};
