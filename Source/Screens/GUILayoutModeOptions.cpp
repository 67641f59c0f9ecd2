#include "Screens/GUILayoutModeOptions.h"

#include "Core/Format.h"
#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlCheckBox.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUIMgr.h"
#include "Profiles/PlayerProfile.h"
#include "Rules/GameMgr.h"
#include "Screens/GameModeScreens.h"

#include <algorithm>

GUILayoutModeOptions::GUILayoutModeOptions() : GameGUILayout(kLayoutId) {
    HookUp(backButton_, u"back_button");
    HookUp(playButton_, u"play_button");
    HookUp(diffUp_, u"diff_scroll_up");
    HookUp(diffDown_, u"diff_scroll_down");
    HookUp(diffLabel_, u"diff_label");
    HookUp(titleLabel_, u"title_label");
    HookUp(timeUp_, u"time_scroll_up");
    HookUp(timeDown_, u"time_scroll_down");
    HookUp(timeLabel_, u"time_label");
    HookUp(timeCheck_, u"time_limit_check");
}

GUILayoutModeOptions* GUILayoutModeOptions::ScreenOf(GUIControl* control) {
    return control ? dynamic_cast<GUILayoutModeOptions*>(control->owner) : nullptr;
}

void GUILayoutModeOptions::HookUpControls() {
    GameGUILayout::HookUpControls();
    // Each action reaches this screen through the control's owner.
    if (backButton_)
        backButton_->clickAction = [](GUICtrlButton*) { GUIMgr::Get().SwitchToLayout(kPlayModeLayoutId); };
    if (playButton_)
        playButton_->clickAction = [](GUICtrlButton* b) {
            if (auto* screen = ScreenOf(b))
                screen->Play();
        };
    if (diffUp_)
        diffUp_->clickAction = [](GUICtrlButton* b) {
            if (auto* screen = ScreenOf(b))
                screen->DifficultyUp();
        };
    if (diffDown_)
        diffDown_->clickAction = [](GUICtrlButton* b) {
            if (auto* screen = ScreenOf(b))
                screen->DifficultyDown();
        };
    if (timeUp_)
        timeUp_->clickAction = [](GUICtrlButton* b) {
            if (auto* screen = ScreenOf(b))
                screen->TimeUp();
        };
    if (timeDown_)
        timeDown_->clickAction = [](GUICtrlButton* b) {
            if (auto* screen = ScreenOf(b))
                screen->TimeDown();
        };
    if (timeCheck_)
        timeCheck_->toggleAction = [](GUICtrlCheckBox* box) {
            if (auto* screen = ScreenOf(box))
                screen->Refresh();
        };
    Refresh();
}

void GUILayoutModeOptions::Enter() {
    GameGUILayout::Enter();
    // TRANSLATORS: %s is the name of the game mode, such as "Kelvado".
    SetHeading(titleLabel_, FormatText(Tr(u"%s Game Mode Options"), Tr(GameTypeName(gameType_))));
    // A logged-in player finds the time limit and difficulty they chose last time for this mode.
    // Without a player, Zivizaze Daraze starts against a five-minute clock and the other modes
    // untimed; the difficulty stays as last chosen. An untimed mode keeps the last limit for when
    // the box is checked: a checked box must never mean a limit of 0:00.
    usesPlayerChoice_ = false;
    ProfileSubsetSettings::ModeChoice saved{0, 3};
    if (PlayerProfile* player = LoggedInProfile()) {
        usesPlayerChoice_ = true;
        if (const ProfileSubsetSettings::ModeChoice* choice = player->Settings()->Mode(GameMode(gameType_)))
            saved = *choice;
        difficulty_ = static_cast<int32_t>(std::min<uint32_t>(saved.difficulty, kDifficultyCount - 1));
    }
    const GameModeScreen* mode = FindModeScreen(gameType_);
    const bool timedByDefault = mode && mode->timedByDefault;
    const bool timed = usesPlayerChoice_ ? saved.timeLimit > 0 : timedByDefault;
    if (usesPlayerChoice_ && timed)
        timeLimit_ = std::clamp(saved.timeLimit, kMinTimeLimit, kMaxTimeLimit);
    else if (!usesPlayerChoice_ && timed)
        timeLimit_ = kAdditionTimeLimit;
    else if (timeLimit_ < kMinTimeLimit)
        timeLimit_ = kDefaultTimeLimit;
    if (timeCheck_) {
        timeCheck_->checked = timed;
        if (timeCheck_->toggleAction)
            timeCheck_->toggleAction(timeCheck_);
    }
    SetDifficulty(difficulty_);
    Refresh();
}

ProfileSubsetSettings::ModeChoice* GUILayoutModeOptions::PlayerChoice() const {
    PlayerProfile* player = usesPlayerChoice_ ? LoggedInProfile() : nullptr;
    return player ? player->Settings()->Mode(GameMode(gameType_)) : nullptr;
}

void GUILayoutModeOptions::RememberChoice() {
    if (ProfileSubsetSettings::ModeChoice* choice = PlayerChoice())
        *choice = {IsTimeLimited() ? timeLimit_ : 0, static_cast<uint32_t>(difficulty_)};
}

bool GUILayoutModeOptions::IsTimeLimited() const {
    return timeCheck_ && timeCheck_->checked;
}

void GUILayoutModeOptions::SetDifficulty(int32_t difficulty) {
    difficulty_ = difficulty;
    if (diffLabel_)
        diffLabel_->SetText(std::u16string(DifficultyName(static_cast<unsigned>(difficulty))));
    GameMgr::Get().SetDifficulty(difficulty);
    RememberChoice();
}

void GUILayoutModeOptions::Refresh() {
    const bool timed = IsTimeLimited();
    if (timeLabel_) {
        timeLabel_->SetText(FormatText(u"%u:00", timeLimit_ / 60));
        timeLabel_->visible = timed;
    }
    if (timeUp_)
        timeUp_->visible = timed;
    if (timeDown_)
        timeDown_->visible = timed;
    GameMgr::Get().SetTimeLimit(timed ? timeLimit_ : 0);
    RememberChoice();
}

uint32_t GUILayoutModeOptions::LongerTimeLimit(uint32_t seconds) {
    if (seconds >= kMaxTimeLimit)
        return seconds;
    return seconds + (seconds >= 600 ? 300 : 60);
}

uint32_t GUILayoutModeOptions::ShorterTimeLimit(uint32_t seconds) {
    if (seconds <= kMinTimeLimit)
        return seconds;
    return seconds - (seconds > 600 ? 300 : 60);
}

void GUILayoutModeOptions::DifficultyUp() {
    if (difficulty_ < static_cast<int32_t>(kMaxOfferedDifficulty))
        SetDifficulty(difficulty_ + 1);
}

void GUILayoutModeOptions::DifficultyDown() {
    if (difficulty_ > 0)
        SetDifficulty(difficulty_ - 1);
}

void GUILayoutModeOptions::TimeUp() {
    timeLimit_ = LongerTimeLimit(timeLimit_);
    Refresh();
}

void GUILayoutModeOptions::TimeDown() {
    timeLimit_ = ShorterTimeLimit(timeLimit_);
    Refresh();
}

void GUILayoutModeOptions::Play() {
    GUIMgr::Get().SwitchToLayout(kInGameLayoutId);
    GameMgr::Get().StartGame(gameType_);
}
