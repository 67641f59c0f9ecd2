#include "Screens/GUILayoutVersus.h"

#include "Core/Format.h"
#include "Core/FrameSchedule.h"
#include "Core/Logger.h"
#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUIMessage.h"
#include "GUI/GUIMgr.h"
#include "GUI/MsgBox.h"
#include "Profiles/PlayerProfile.h"
#include "Rules/GameLogicProduct.h"
#include "Rules/GameMgr.h"
#include "Screens/FieldCanvas.h"
#include "Screens/FieldPainter.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr const char16_t* kLogSource = u"Source/GUILayoutVersus";

constexpr uint32_t kPrimeColour = 0x3868C8;
constexpr uint32_t kProductColour = 0x282828;
constexpr uint32_t kComboColour = 0xC89028;
constexpr uint32_t kPictureFrameColour = 0x808080;

bool IsFieldKey(uint32_t key) {
    switch (key) {
    case VirtualKey::kLeft:
    case VirtualKey::kRight:
    case VirtualKey::kUp:
    case VirtualKey::kDown:
    case VirtualKey::kSpace:
    case VirtualKey::kReturn:
    case VirtualKey::kBack:
        return true;
    default:
        return false;
    }
}

std::u16string Number(int64_t value) {
    return FormatText(u"%d", static_cast<int>(value));
}
} // namespace

GUILayoutVersus::GUILayoutVersus() : GameGUILayout(kLayoutId) {
    HookUp(sideLabels_[0], u"left_player_label");
    HookUp(sideLabels_[1], u"right_player_label");
    HookUp(attackLabels_[0], u"left_attacks_label");
    HookUp(attackLabels_[1], u"right_attacks_label");
    HookUp(warningLabels_[0], u"left_warning_label");
    HookUp(warningLabels_[1], u"right_warning_label");
    HookUp(countdownLabel_, u"countdown_label");
    HookUp(resultLabel_, u"result_label");
    HookUp(rematchButton_, u"rematch_button");
    HookUp(leaveButton_, u"leave_button");
}

GUILayoutVersus::~GUILayoutVersus() {
    DismissBox();
    EndMatch();
}

GUILayoutVersus* GUILayoutVersus::Find() {
    auto* screen = dynamic_cast<GUILayoutVersus*>(GUIMgr::Get().GetLayout(kLayoutId));
    if (!screen)
        LOG_ERROR(u"No versus layout found.");
    return screen;
}

void GUILayoutVersus::HookUpControls() {
    GameGUILayout::HookUpControls();
    if (rematchButton_)
        rematchButton_->clickAction = &OnRematch;
    if (leaveButton_)
        leaveButton_->clickAction = &OnLeave;
    RefreshLabels();
}

void GUILayoutVersus::EndMatch() {
    // The controls hold the managers, the match's managers hold the borrowed profiles.
    for (auto& ctrl : ctrls_)
        ctrl.reset();
    match_.reset();
    ownedProfile_.reset();
}

void GUILayoutVersus::StartMatch(const VersusStart& start, std::array<bool, 2> local,
                                 std::array<IGameProfile*, 2> profiles, std::unique_ptr<IGameProfile> owned) {
    DismissBox();
    EndMatch();
    ownedProfile_ = std::move(owned);
    match_ = std::make_unique<VersusGame>(start, GameMgr::Get().Ports(), local, profiles);
    match_->PlaceField(0, FieldAt(0));
    match_->PlaceField(1, FieldAt(1));
    MakeControls();
    RefreshLabels();
}

void GUILayoutVersus::MakeControls() {
    for (int side = 0; side < 2; ++side) {
        GameMgr* mgr = match_ ? match_->Manager(side) : nullptr;
        ctrls_[static_cast<size_t>(side)] = mgr ? std::make_unique<GameMgrCtrl>(*mgr) : nullptr;
    }
}

Point GUILayoutVersus::FieldAt(int side) const {
    // A networked match shows the one field played here on the left, the other as a picture.
    const bool bothHere = match_ && match_->IsLocal(0) && match_->IsLocal(1);
    return bothHere && side == 1 ? kRightField : kLeftField;
}

int GUILayoutVersus::KeyboardSide() const {
    if (!match_)
        return -1;
    if (match_->IsLocal(1))
        return 1;
    return match_->IsLocal(0) ? 0 : -1;
}

int GUILayoutVersus::MouseSide() const {
    if (!match_)
        return -1;
    if (match_->IsLocal(0))
        return 0;
    return match_->IsLocal(1) ? 1 : -1;
}

void GUILayoutVersus::Update(float elapsedSeconds) {
    GameGUILayout::Update(elapsedSeconds);
    if (box_) {
        const int32_t result = box_->GetResult();
        if (result != kMsgBoxNoAnswer) {
            DismissBox();
            AnswerWhoLeaves(result == kMsgBoxResultOption1 ? 0 : result == kMsgBoxResultOption2 ? 1 : -1);
        }
    } else if (match_) {
        // The match waits while the players are asked who leaves.
        match_->Update(elapsedSeconds);
    }
    // The countdown ticks, the fields rise and blocks fall until the match ends; the results stand
    // still.
    if (match_ && !match_->IsFinished())
        FrameSchedule::Get().Animating();
    for (auto& ctrl : ctrls_)
        if (ctrl)
            ctrl->Update(elapsedSeconds);
    RefreshLabels();
}

void GUILayoutVersus::Draw() {
    GameGUILayout::Draw();
    if (!match_ || match_->IsFinished())
        return;
    for (int side = 0; side < 2; ++side) {
        if (ctrls_[static_cast<size_t>(side)])
            FieldPainter(ScreenFieldCanvas::Get()).PaintGame(*match_->Manager(side));
        else
            DrawPicture(match_->Snapshot(side), kRemoteView);
    }
}

void GUILayoutVersus::DrawPicture(const FieldSnapshot& snapshot, const Rect& area) {
    FieldCanvas& canvas = ScreenFieldCanvas::Get();
    canvas.FillRect({area.x - 2, area.y - 2, area.width + 4, 2}, kPictureFrameColour);
    canvas.FillRect({area.x - 2, area.y + area.height, area.width + 4, 2}, kPictureFrameColour);
    canvas.FillRect({area.x - 2, area.y, 2, area.height}, kPictureFrameColour);
    canvas.FillRect({area.x + area.width, area.y, 2, area.height}, kPictureFrameColour);
    const int32_t cell = area.width / kSnapshotColumns;
    for (const SnapshotBlock& block : snapshot.blocks) {
        // Only what lies inside the picture is drawn, whatever a picture from the network says.
        if (block.column < -1 || block.column >= kSnapshotColumns)
            continue;
        const int32_t width = cell * std::clamp<int32_t>(block.width, 1, 2) - 1;
        const int32_t height = cell - 1;
        const int32_t x = block.column < 0 ? area.x - cell - 6 : area.x + block.column * cell;
        const int32_t bottom = area.y + area.height - block.y * cell / kSnapshotCellPixels;
        Rect r{x, bottom - height, width, height};
        if (block.column >= 0) {
            if (r.x + r.width > area.x + area.width)
                r.width = area.x + area.width - r.x;
            const int32_t top = std::max(r.y, area.y);
            const int32_t end = std::min(r.y + r.height, area.y + area.height);
            if (end <= top || r.width <= 0)
                continue;
            r.y = top;
            r.height = end - top;
        } else {
            r.y = area.y;
        }
        const uint32_t colour = block.kind == SnapshotKind::kCombo     ? kComboColour
                                : block.kind == SnapshotKind::kProduct ? kProductColour
                                                                       : kPrimeColour;
        canvas.FillRect(r, colour);
    }
}

bool GUILayoutVersus::HandleMessage(const GUIMessage* message) {
    if (!message)
        return false;
    if (match_ && !match_->IsFinished() && !box_) {
        if (message->GetType() == kMsgKeyDown) {
            const uint32_t key = static_cast<const GUIMessageKeyDown*>(message)->key;
            if (key == VirtualKey::kEscape) {
                const std::u16string& left = match_->Start().names[0];
                const std::u16string& right = match_->Start().names[1];
                if (match_->IsLocal(0) && match_->IsLocal(1))
                    box_ = MsgBox::CreateOptionsMsgBox(std::u16string(kWhoLeaves), left, right,
                                                       TrMark(u"Cancel"));
                else
                    box_ = MsgBox::CreateOptionsMsgBox(TrMark(u"Leave the match? You lose it."),
                                                       TrMark(u"Yes"), TrMark(u"No"));
                if (box_ && !GUIMgr::Get().ShowMsgBox(box_.get()))
                    box_.reset();
                return true;
            }
            const int side = KeyboardSide();
            if (side >= 0 && IsFieldKey(key) && ctrls_[static_cast<size_t>(side)]) {
                ctrls_[static_cast<size_t>(side)]->OnKeyDown(static_cast<int>(key));
                return true;
            }
        } else if (message->GetType() == kMsgMouseDown) {
            const auto* mouse = static_cast<const GUIMessageMouseDown*>(message);
            const int side = MouseSide();
            const Point at = FieldAt(side);
            const Rect r{at.x, at.y, kFieldWidth, kFieldHeight};
            // The combo block stands left of the field.
            const bool inside = mouse->x >= r.x - 170 && mouse->x < r.x + r.width && mouse->y >= r.y &&
                                mouse->y < r.y + r.height;
            if (side >= 0 && inside && ctrls_[static_cast<size_t>(side)]) {
                ctrls_[static_cast<size_t>(side)]->OnMouseDown(static_cast<int>(mouse->button), mouse->x,
                                                               mouse->y);
                return true;
            }
        }
    }
    return GameGUILayout::HandleMessage(message);
}

void GUILayoutVersus::AnswerWhoLeaves(int side) {
    if (!match_ || match_->IsFinished())
        return;
    if (!(match_->IsLocal(0) && match_->IsLocal(1))) {
        // A networked match asks "Yes" or "No" of the one local player.
        if (side == 0)
            match_->Forfeit(MouseSide(), VersusEnd::kLeft);
        return;
    }
    if (side == 0 || side == 1)
        match_->Forfeit(side, VersusEnd::kLeft);
}

void GUILayoutVersus::DismissBox() {
    if (box_)
        GUIMgr::Get().CloseMsgBox(box_.get());
    box_.reset();
}

void GUILayoutVersus::Leave() {
    GameGUILayout::Leave();
    DismissBox();
    // A match left unfinished (the program closing under it) still goes to the histories.
    EndMatch();
}

void GUILayoutVersus::Rematch() {
    if (!match_ || !match_->IsFinished())
        return;
    for (auto& ctrl : ctrls_)
        ctrl.reset();
    match_->Rematch(static_cast<uint32_t>(std::rand()));
    MakeControls();
    RefreshLabels();
}

void GUILayoutVersus::LeaveMatch() {
    DismissBox();
    EndMatch();
    GUIMgr::Get().SwitchToLayout(kTwoPlayersLayout);
}

void GUILayoutVersus::OnRematch(GUICtrlButton* button) {
    if (auto* screen = button ? dynamic_cast<GUILayoutVersus*>(button->owner) : nullptr)
        screen->Rematch();
}

void GUILayoutVersus::OnLeave(GUICtrlButton* button) {
    if (auto* screen = button ? dynamic_cast<GUILayoutVersus*>(button->owner) : nullptr)
        screen->LeaveMatch();
}

std::u16string GUILayoutVersus::SideText(int side) const {
    if (!match_)
        return u"";
    const std::u16string& name = match_->Start().names[side == 1 ? 1 : 0];
    const VersusCounts& counts = match_->Referee().Counts(side);
    if (match_->IsFinished()) {
        const auto& record = match_->Record(side);
        const int32_t cleared = record ? static_cast<int32_t>(record->clears) : counts.productsCleared;
        const int32_t mistakes = record ? static_cast<int32_t>(record->mistakes) : counts.mistakes;
        return FormatText(Tr(u"%s: score %d, products cleared %d, mistakes %d"), name,
                          static_cast<int64_t>(counts.score), static_cast<int64_t>(cleared),
                          static_cast<int64_t>(mistakes));
    }
    const FieldSnapshot picture = match_->Snapshot(side);
    return FormatText(Tr(u"%s  Score %d  Level %d  Combo %d"), name, static_cast<int64_t>(picture.score),
                      static_cast<int64_t>(picture.level), static_cast<int64_t>(picture.chain));
}

std::u16string GUILayoutVersus::AttackText(int side) const {
    if (!match_)
        return u"";
    const VersusCounts& counts = match_->Referee().Counts(side);
    return FormatText(Tr(u"Attacks sent %d  received %d"), static_cast<int64_t>(counts.attacksSent),
                      static_cast<int64_t>(counts.attacksReceived));
}

std::u16string GUILayoutVersus::CountdownText() const {
    if (!match_ || match_->Referee().GetPhase() != VersusReferee::Phase::kCountdown)
        return u"";
    return Number(static_cast<int64_t>(std::ceil(match_->Referee().CountdownLeft())));
}

std::u16string GUILayoutVersus::WarningText(int side) const {
    if (!match_ || match_->IsFinished())
        return u"";
    const std::vector<float> coming = match_->Referee().Warnings(side);
    if (coming.empty())
        return u"";
    return coming.size() == 1 ? Tr(u"A row is coming!")
                              : FormatText(Tr(u"%d rows are coming!"), static_cast<int64_t>(coming.size()));
}

std::u16string GUILayoutVersus::ResultText() const {
    if (!match_ || !match_->IsFinished())
        return u"";
    return VersusOutcomeText(match_->Referee().Outcome(), match_->Start().names[0], match_->Start().names[1]);
}

void GUILayoutVersus::RefreshLabels() {
    auto set = [](GUICtrlLabel* label, const std::u16string& text) {
        if (label && label->GetText() != text)
            label->SetText(text);
    };
    for (int side = 0; side < 2; ++side) {
        set(sideLabels_[static_cast<size_t>(side)], SideText(side));
        set(attackLabels_[static_cast<size_t>(side)], AttackText(side));
        set(warningLabels_[static_cast<size_t>(side)], WarningText(side));
    }
    set(countdownLabel_, CountdownText());
    set(resultLabel_, ResultText());
    const bool over = match_ && match_->IsFinished();
    if (rematchButton_)
        rematchButton_->visible = over;
    if (leaveButton_)
        leaveButton_->visible = over;
}

VersusRemoteFeed* StartVersusGame(const VersusStart& start, int localSide) {
    GUILayoutVersus* screen = GUILayoutVersus::Find();
    if (!screen)
        return nullptr;
    const bool leftHere = localSide == 0;
    screen->StartMatch(
        start, {leftHere, !leftHere},
        {leftHere ? GameMgr::Get().Profile() : nullptr, leftHere ? nullptr : GameMgr::Get().Profile()});
    GUIMgr::Get().SwitchToLayout(GUILayoutVersus::kLayoutId);
    return screen->Match();
}

VersusGame* RunningVersusGame() {
    GUILayoutVersus* screen =
        dynamic_cast<GUILayoutVersus*>(GUIMgr::Get().GetLayout(GUILayoutVersus::kLayoutId));
    return screen ? screen->Match() : nullptr;
}
