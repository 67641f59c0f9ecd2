#pragma once
// The options of a game mode before playing: difficulty and time limit.
#include "Profiles/ProfileSubsetSettings.h"
#include "Rules/GameDefines.h"
#include "Screens/GameGUILayout.h"

class GUICtrlButton;
class GUICtrlCheckBox;
class GUICtrlLabel;

class GUILayoutModeOptions : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = 6;
    static constexpr uint32_t kPlayModeLayoutId = 4;
    static constexpr uint32_t kMaxTimeLimit = 3600;
    static constexpr uint32_t kAdditionTimeLimit = 300;
    static constexpr uint32_t kDefaultTimeLimit = 180;
    static constexpr uint32_t kMinTimeLimit = kShortestTimeLimit;

    GUILayoutModeOptions();

    void HookUpControls() override;
    void Enter() override;

    // Set by the play-mode screen before switching here.
    void SetGameType(GameType type) { gameType_ = type; }
    GameType GetGameType() const { return gameType_; }
    int32_t GetDifficulty() const { return difficulty_; }
    uint32_t GetTimeLimit() const { return timeLimit_; }
    bool IsTimeLimited() const;

    // The steps of the time buttons: a minute at a time up to ten minutes, then five minutes at a
    // time up to an hour.
    static uint32_t LongerTimeLimit(uint32_t seconds);
    static uint32_t ShorterTimeLimit(uint32_t seconds);

    void SetDifficulty(int32_t difficulty);
    void Refresh();
    void DifficultyUp();
    void DifficultyDown();
    void TimeUp();
    void TimeDown();
    void Play();

private:
    static GUILayoutModeOptions* ScreenOf(GUIControl* control);
    // The logged-in player's saved choice for this mode, when the screen was entered with a player.
    ProfileSubsetSettings::ModeChoice* PlayerChoice() const;
    // Stores the time limit (0 when unchecked) and difficulty in the player's settings.
    void RememberChoice();

    GameType gameType_ = kModeKelvado;
    bool usesPlayerChoice_ = false;
    int32_t difficulty_ = 2;
    uint32_t timeLimit_ = kDefaultTimeLimit;
    GUICtrlLabel* diffLabel_ = nullptr;
    GUICtrlLabel* timeLabel_ = nullptr;
    GUICtrlLabel* titleLabel_ = nullptr;
    GUICtrlCheckBox* timeCheck_ = nullptr;
    GUICtrlButton* timeUp_ = nullptr;
    GUICtrlButton* timeDown_ = nullptr;
    GUICtrlButton* diffUp_ = nullptr;
    GUICtrlButton* diffDown_ = nullptr;
    GUICtrlButton* playButton_ = nullptr;
    GUICtrlButton* backButton_ = nullptr;
};
