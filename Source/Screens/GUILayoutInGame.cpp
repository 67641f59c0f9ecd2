#include "Screens/GUILayoutInGame.h"

#include "Core/Format.h"
#include "Core/FrameSchedule.h"
#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlSprite.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMgr.h"
#include "Graphics/GraphicsMgr.h"
#include "Graphics/RefSprite.h"
#include "Resources/ResourceMgr.h"
#include "Rules/GameField.h"
#include "Rules/GameLogic.h"
#include "Rules/GameMgr.h"
#include "Rules/ReplayPlayback.h"
#include "Screens/CurrentGame.h"
#include "Screens/FieldCanvas.h"
#include "Screens/GameFieldControl.h"
#include "Screens/GameModeScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

GUILayoutInGame::GUILayoutInGame() : GameGUILayout(kLayoutId) {
    HookUp(scoreLabel_, u"score_label");
    HookUp(scoreNameLabel_, u"score_name_label");
    HookUp(levelLabel_, u"level_label");
    HookUp(levelNameLabel_, u"level_name_label");
    HookUp(countLabel_, u"count_label");
    HookUp(countNameLabel_, u"count_name_label");
    HookUp(timeLabel_, u"time_elapsed_label");
    HookUp(comboBlockLabel_, u"combo_block_label");
    HookUp(comboSprite_, u"combo_text");
    HookUp(comboCountLabel_, u"combo_count_label");
    HookUp(sumLabel_, u"sum_label");
    HookUp(currentProductNameLabel_, u"currentprod_name_label");
    HookUp(currentProductLabel_, u"currentprod_label");
    HookUp(tutorialNoteLabel_, u"tutorial_note_label");
    HookUp(fieldPosLabel_, u"field_pos_label");
    HookUp(replayLabel_, u"replay_label");
    HookUp(replayMatchLabel_, u"replay_match_label");
    HookUp(replayPauseButton_, u"replay_pause_button");
    HookUp(replaySpeedButtons_[0], u"replay_1x_button");
    HookUp(replaySpeedButtons_[1], u"replay_2x_button");
    HookUp(replaySpeedButtons_[2], u"replay_4x_button");
}

GUILayoutInGame::~GUILayoutInGame() = default;

GUICtrlSprite* GUILayoutInGame::BackgroundControl() const {
    GUIControl* control = FindControl(u"background");
    return control && control->GetType() == kCtrlSprite ? static_cast<GUICtrlSprite*>(control) : nullptr;
}

void GUILayoutInGame::Enter() {
    GameGUILayout::Enter();
    if (GUICtrlSprite* background = BackgroundControl()) {
        backgroundSprite_ = (std::rand() & 1) ? kBackgroundWarm : kBackgroundCool;
        background->SetSprite(backgroundSprite_);
        const uint32_t font = backgroundSprite_ == kBackgroundWarm ? kFontWarm : kFontCool;
        for (GUIControl* control : GetDrawList()) {
            if (control->GetType() == kCtrlLabel && control->name != u"combo_count_label")
                static_cast<GUICtrlLabel*>(control)->SetFont(font);
        }
    }
    darkenRow_ = kDarkenTop;
    darkenStep_ = 1;
    darkenSeconds_ = -1.0;
    // Every key reaches the game through its control.
    GUIControl* field = AddControl(std::make_unique<GameFieldControl>(GameMgr::Get()));
    SetFocus(field);
    ArrangeReplayControls();
}

void GUILayoutInGame::HookUpControls() {
    GameGUILayout::HookUpControls();
    // The label follows at the next frame.
    if (replayPauseButton_)
        replayPauseButton_->clickAction = [](GUICtrlButton*) {
            if (ReplayPlayback* playback = GameMgr::Get().Playback())
                playback->SetPaused(!playback->Paused());
        };
    const GUICtrlButton::ClickAction speeds[] = {
        [](GUICtrlButton*) { SetReplaySpeed(1); },
        [](GUICtrlButton*) { SetReplaySpeed(2); },
        [](GUICtrlButton*) { SetReplaySpeed(4); },
    };
    for (size_t i = 0; i < std::size(replaySpeedButtons_); ++i)
        if (replaySpeedButtons_[i])
            replaySpeedButtons_[i]->clickAction = speeds[i];
}

void GUILayoutInGame::SetReplaySpeed(int speed) {
    if (ReplayPlayback* playback = GameMgr::Get().Playback())
        playback->SetSpeed(speed);
}

std::u16string GUILayoutInGame::ReplayText(bool paused, int speed, bool recordedPause) {
    if (paused)
        return Tr(u"Paused");
    // The player had paused the game here (a question open, say); the watcher sees it briefly.
    return recordedPause ? Tr(u"Game paused") : FormatText(Tr(u"Replay %dx"), speed);
}

std::u16string GUILayoutInGame::ReplayMatchText(int32_t sent, int32_t received, int32_t coming) {
    std::u16string text =
        FormatText(Tr(u"Sent %d\nReceived %d"), static_cast<int64_t>(sent), static_cast<int64_t>(received));
    if (coming > 0)
        text += u"\n" + RowsComingText(coming);
    return text;
}

std::u16string GUILayoutInGame::RowsComingText(int32_t coming) {
    if (coming <= 0)
        return u"";
    return coming == 1 ? Tr(u"A row is coming!")
                       : FormatText(TrPlural(u"%d row is coming!", u"%d rows are coming!", coming),
                                    static_cast<int64_t>(coming));
}

bool GUILayoutInGame::ReplayControlsShown() const {
    return replayPauseButton_ && replayPauseButton_->visible;
}

void GUILayoutInGame::ArrangeReplayControls() {
    const bool replaying = GameMgr::Get().IsReplaying();
    const ReplayPlayback* playback = GameMgr::Get().Playback();
    const bool match = playback && playback->Replay().versus;
    GUIControl* controls[] = {replayLabel_,           replayPauseButton_,     replaySpeedButtons_[0],
                              replaySpeedButtons_[1], replaySpeedButtons_[2], replayMatchLabel_};
    for (GUIControl* control : controls) {
        if (!control)
            continue;
        control->visible = replaying && (control != replayMatchLabel_ || match);
        // Drawn over the field control, which covers the screen, so that clicks reach them.
        std::erase(drawList, control);
        drawList.push_back(control);
    }
    RefreshReplayLabel();
}

void GUILayoutInGame::RefreshReplayLabel() {
    const ReplayPlayback* playback = GameMgr::Get().Playback();
    if (!playback)
        return;
    const std::u16string text =
        ReplayText(playback->Paused(), playback->Speed(), playback->InRecordedPause());
    if (replayLabel_ && replayLabel_->GetText() != text)
        SetLabel(replayLabel_, text);
    if (replayPauseButton_)
        replayPauseButton_->caption = playback->Paused() ? u"Play" : u"Pause";
    if (playback->Replay().versus) {
        const std::u16string match =
            ReplayMatchText(playback->AttacksSent(), playback->RowsLanded(), playback->RowsComing());
        if (replayMatchLabel_ && replayMatchLabel_->GetText() != match)
            SetLabel(replayMatchLabel_, match);
    }
}

void GUILayoutInGame::Leave() {
    GameGUILayout::Leave();
    if (GUIControl* field = FindControl(GameMgrCtrl::kName))
        RemoveControl(field); // destroyed here
    darkenRow_ = -1;
}

void GUILayoutInGame::RebuildBackground() {
    GameGUILayout::RebuildBackground();
    darkenRow_ = kDarkenTop;
    darkenSeconds_ = -1.0;
}

void GUILayoutInGame::Update(float elapsedSeconds) {
    GameGUILayout::Update(elapsedSeconds);
    // A running game tells the loop itself when it next changes (the field's next pixel of rise,
    // the clock's next second, every frame while something moves), and LookForChanges tells which
    // frames show something new; the note's flash and a replay's read-out are looked at in every
    // frame.
    const bool flashing = flashTime_ >= 0 && flashTime_ < kFlashSeconds;
    if (flashing || !GameMgr::Get().IsRunning() || GameMgr::Get().IsReplaying())
        FrameSchedule::Get().Ticking();
    if (darkenRow_ >= kDarkenTop && darkenRow_ <= kDarkenBottom)
        FrameSchedule::Get().Animating();
    DarkenDueRows(elapsedSeconds);
    UpdateNoteFlash(elapsedSeconds);
    if (GameMgr::Get().IsReplaying())
        RefreshReplayLabel(); // the keys change the playback too
}

void GUILayoutInGame::LookForChanges(bool drawnAnyway) {
    // While the background darkens every frame is drawn: painting the field once more just to
    // fingerprint it would be wasted.
    if (drawnAnyway) {
        pictureKnown_ = false;
        return;
    }
    const uint64_t picture = PictureFingerprint();
    if (!pictureKnown_ || picture != lastPicture_)
        FrameSchedule::Get().Changed();
    lastPicture_ = picture;
    pictureKnown_ = true;
}

uint64_t GUILayoutInGame::PictureFingerprint() const {
    FingerprintCanvas print(ScreenFieldCanvas::Get());
    for (const GUIControl* control : GetDrawList()) {
        print.Add(control->GetType() | uint64_t{control->visible} << 32);
        if (!control->visible)
            continue;
        const Rect rect = control->GetRect();
        print.Add(&rect);
        if (control->GetType() == kCtrlLabel) {
            const auto* label = static_cast<const GUICtrlLabel*>(control);
            print.DrawText(static_cast<int>(label->GetFont()), label->GetText(), {}, nullptr);
        } else if (control->GetType() == kCtrlSprite) {
            print.Add(static_cast<const GUICtrlSprite*>(control)->GetSprite());
        } else if (control->GetType() == GameFieldControl::kType) {
            static_cast<const GameFieldControl*>(control)->Paint(print);
        }
    }
    return print.Value();
}

void GUILayoutInGame::DarkenDueRows(float elapsedSeconds) {
    if (darkenRow_ < kDarkenTop || darkenRow_ > kDarkenBottom)
        return;
    darkenSeconds_ = darkenSeconds_ < 0.0 ? 0.0 : darkenSeconds_ + static_cast<double>(elapsedSeconds);
    // A step at the start and one more every 10 ms: a slow frame catches up on several rows,
    // and the sweep ends about 6.6 s after it began at any frame rate. The small allowance keeps
    // sums of frame times such as 3 x 0.01 from falling a hair short of their step.
    const double steps = std::floor(darkenSeconds_ / kDarkenRowSeconds + 1e-3) + 1.0;
    const double due = std::min(static_cast<double>(kDarkenTop) + steps * darkenStep_, kDarkenBottom + 1.0);
    if (darkenRow_ >= due)
        return;
    GUICtrlSprite* background = BackgroundControl();
    if (!background)
        return;
    SpriteHandle sprite = ResourceMgr::Get().GetSprite(background->GetSprite());
    TCImage* image = sprite ? sprite->Image() : nullptr;
    for (; darkenRow_ < due && darkenRow_ <= kDarkenBottom; darkenRow_ += darkenStep_) {
        if (image)
            GraphicsMgr::Get().Recolour(image, {kDarkenLeft, darkenRow_, kDarkenWidth, 1},
                                        [](uint32_t colour) { return (colour >> 1) & 0x7F7F7Fu; });
    }
}

void GUILayoutInGame::UpdateNoteFlash(float elapsedSeconds) {
    if (flashTime_ < 0 || flashTime_ >= kFlashSeconds)
        return;
    uint32_t font = kFontCool;
    if (tutorialNoteLabel_ && tutorialNoteLabel_->GetFont())
        font = tutorialNoteLabel_->GetFont();
    if (std::floor((flashTime_ + elapsedSeconds) * 8.0f) != std::floor(flashTime_ * 8.0f))
        font = font == kFontCool ? kFontWarm : kFontCool;
    flashTime_ += elapsedSeconds;
    if (flashTime_ >= kFlashSeconds)
        font = backgroundSprite_ == kBackgroundWarm ? kFontWarm : kFontCool;
    if (tutorialNoteLabel_)
        tutorialNoteLabel_->SetFont(font);
}

void GUILayoutInGame::SetLabel(GUICtrlLabel* label, const std::u16string& text) {
    if (label)
        label->SetText(text);
}

void GUILayoutInGame::Show(GUIControl* control, bool shown) {
    if (control)
        control->visible = shown;
}

std::u16string GUILayoutInGame::ClockText(uint32_t seconds) {
    return FormatText(u"%u:%02u", seconds / 60, seconds % 60);
}

std::u16string GUILayoutInGame::ComboText(uint32_t chain) {
    return chain < 100 ? FormatText(u"%02d", static_cast<int>(chain)) : std::u16string(u"??");
}

void GUILayoutInGame::ShowScore(uint32_t score) {
    SetLabel(scoreLabel_, FormatText(u"%u", score));
}
void GUILayoutInGame::ShowLevel(int32_t level) {
    SetLabel(levelLabel_, FormatText(u"%d", level));
}
void GUILayoutInGame::ShowCount(int32_t count) {
    SetLabel(countLabel_, FormatText(u"%d", count));
}
void GUILayoutInGame::ShowClock(uint32_t seconds) {
    SetLabel(timeLabel_, ClockText(seconds));
}

void GUILayoutInGame::ShowCombo(uint32_t chain) {
    if (chain == 0) {
        Show(comboSprite_, false);
        Show(comboCountLabel_, false);
        return;
    }
    Show(comboSprite_, true);
    SetLabel(comboCountLabel_, ComboText(chain));
    Show(comboCountLabel_, true);
}

void GUILayoutInGame::ShowCurrentProduct(int32_t product) {
    if (product == 0) {
        Show(currentProductLabel_, false);
        Show(currentProductNameLabel_, false);
        return;
    }
    SetLabel(currentProductLabel_, FormatText(u"%d", product));
    Show(currentProductLabel_, true);
    Show(currentProductNameLabel_, true);
}

int32_t GUILayoutInGame::RoomRightOf(const GUIControl* self, Point at, int32_t height) const {
    int32_t room = GameGUILayout::RoomRightOf(self, at, height);
    if (GameLogic* logic = GameMgr::Get().Logic(); logic && logic->GetField()) {
        const Rect field = logic->GetField()->rect;
        if (field.x > at.x && field.y < at.y + height && field.y + field.height > at.y)
            room = std::min(room, field.x - kFieldGap - at.x);
    }
    return room;
}

void GUILayoutInGame::ArrangeForGame(GameType type) {
    for (GUIControl* control : std::initializer_list<GUIControl*>{
             scoreLabel_, scoreNameLabel_, levelLabel_, levelNameLabel_, countLabel_, countNameLabel_,
             timeLabel_, comboBlockLabel_, comboSprite_, comboCountLabel_, sumLabel_,
             currentProductNameLabel_, currentProductLabel_, tutorialNoteLabel_, fieldPosLabel_})
        Show(control, false);

    const GameModeScreen* mode = FindModeScreen(type);
    const InGameArrangement arrangement = mode ? mode->inGame : InGameArrangement{};
    const GameType variant = GameVariant(type);
    // The combo label is laid out again beside this game's field.
    if (comboBlockLabel_)
        comboBlockLabel_->OnLanguageChanged();
    if (variant == kVariantTutorial || variant == kVariantComboTutorial) {
        if (variant == kVariantComboTutorial && arrangement.comboBlock)
            Show(comboBlockLabel_, true);
        if (arrangement.sum)
            Show(sumLabel_, true);
        return;
    }

    SetLabel(countLabel_, u"0");
    SetLabel(scoreLabel_, u"0");
    SetLabel(timeLabel_, u"0:00");
    Show(countLabel_, true);
    Show(scoreLabel_, true);
    Show(timeLabel_, true);
    Show(scoreNameLabel_, true);
    if (!mode)
        return;
    Show(comboBlockLabel_, arrangement.comboBlock);
    SetLabel(countNameLabel_, std::u16string(arrangement.countName));
    Show(countNameLabel_, true);
    // Practice and learning-assistance games keep their products and speed: they have no levels.
    if (arrangement.levels && variant != kVariantPractice && variant != kVariantLearning) {
        SetLabel(levelLabel_, u"1");
        Show(levelLabel_, true);
        Show(levelNameLabel_, true);
    }
    if (arrangement.sum)
        Show(sumLabel_, true);
}

void GUILayoutInGame::ShowTutorialNote(std::u16string_view text) {
    if (!tutorialNoteLabel_ || !tutorialNoteLabel_->GetFont())
        return;
    const int32_t right = CurrentFieldLeft().value_or(kDarkenLeft);
    Rect area{tutorialNoteLabel_->x, tutorialNoteLabel_->y, right - tutorialNoteLabel_->x - 10,
              kScreenHeight - tutorialNoteLabel_->y};
    if (fieldPosLabel_)
        area.width = fieldPosLabel_->x - tutorialNoteLabel_->x;
    tutorialNoteLabel_->SetText(GetGUIGraphics().WrapText(tutorialNoteLabel_->GetFont(), Tr(text), area));
    tutorialNoteLabel_->visible = !text.empty();
}

Point GUILayoutInGame::GetSumBlockPosition() const {
    if (!sumLabel_)
        return {0, 0};
    const Rect rect = sumLabel_->GetRect();
    return {sumLabel_->x, sumLabel_->y + (rect.height < 20 ? 20 : rect.height)};
}
