#include "Screens/GUILayoutVersus.h"

#include "Screens/GUILayoutInGame.h"

#include "Core/Format.h"
#include "Core/FrameSchedule.h"
#include "Core/Logger.h"
#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/GUICtrlTextBox.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMessage.h"
#include "GUI/GUIMgr.h"
#include "GUI/MsgBox.h"
#include "Net/NetMessages.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Rules/GameLogicProduct.h"
#include "Rules/GameMgr.h"
#include "Screens/CurrentPlayer.h"
#include "Screens/FieldCanvas.h"
#include "Screens/FieldPainter.h"

#include <algorithm>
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

// A name as much of it as fits `width` pixels in the label's font, cut with "..." when it is longer.
std::u16string FitToWidth(const std::u16string& text, const GUICtrlLabel* label,
                          int32_t width = GUILayoutVersus::kPanelTextWidth) {
    if (!label || !label->GetFont())
        return text;
    GUIGraphics& graphics = GetGUIGraphics();
    const uint32_t font = label->GetFont();
    if (graphics.MeasureWidth(font, text) <= width)
        return text;
    std::u16string cut = text;
    while (!cut.empty() && graphics.MeasureWidth(font, cut + u"...") > width) {
        cut.pop_back();
        if (!cut.empty() && cut.back() >= 0xD800 && cut.back() <= 0xDBFF)
            cut.pop_back(); // never half a surrogate pair
    }
    return cut + u"...";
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
    HookUp(clockLabel_, u"clock_label");
    HookUp(resultLabel_, u"result_label");
    HookUp(rematchButton_, u"rematch_button");
    HookUp(leaveButton_, u"leave_button");
    HookUp(watchButton_, u"watch_button");
    HookUp(netStatusLabel_, u"net_status_label");
    HookUp(chatBox_, u"chat_box");
    HookUp(chatEntry_, u"chat_entry_field");
    const char16_t* readOuts[2][3] = {{u"left_score_label", u"left_level_label", u"left_combo_label"},
                                      {u"right_score_label", u"right_level_label", u"right_combo_label"}};
    for (size_t side = 0; side < 2; ++side)
        for (size_t i = 0; i < 3; ++i)
            HookUp(readOutLabels_[side][i], readOuts[side][i]);
    HookUp(keysLabels_[0], u"left_keys_label");
    HookUp(keysLabels_[1], u"right_keys_label");
    HookUp(sideResultLabels_[0], u"left_result_label");
    HookUp(sideResultLabels_[1], u"right_result_label");
    HookUp(chooseLabel_, u"choose_label");
    HookUp(secondList_, u"second_list");
    const char16_t* buttons[] = {u"second_list_scroll_up", u"second_list_scroll_down",
                                 u"new_player_button",     u"guest_button",
                                 u"play_button",           u"back_button"};
    for (size_t i = 0; i < chooseButtons_.size(); ++i)
        HookUp(chooseButtons_[i], buttons[i]);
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
        rematchButton_->clickAction = &OnButton<&GUILayoutVersus::Rematch>;
    if (leaveButton_)
        leaveButton_->clickAction = &OnButton<&GUILayoutVersus::LeaveMatch>;
    if (watchButton_)
        watchButton_->clickAction = &OnButton<&GUILayoutVersus::Watch>;
    if (chatBox_)
        chatLeft_ = chatBox_->x;
    if (chatEntry_) {
        chatLeft_ = chatEntry_->x; // the box and its entry line stand one above the other
        chatEntry_->SetInputMode(GUICtrlTextBox::kChatText);
        chatEntry_->SetMaxLength(static_cast<int32_t>(kMaxChatUnits));
    }
    const std::array<void (*)(GUICtrlButton*), 4> actions = {
        &OnButton<&GUILayoutVersus::AskNewPlayer>, &OnButton<&GUILayoutVersus::PlayAsGuest>,
        &OnButton<&GUILayoutVersus::PlayChosen>, &OnButton<&GUILayoutVersus::LeaveMatch>};
    for (size_t i = 0; i < actions.size(); ++i)
        if (GUICtrlButton* button = chooseButtons_[i + 2])
            button->clickAction = actions[i];
    if (secondList_)
        GUICtrlScrollList::ConnectScrollButtons(secondList_, chooseButtons_[0], chooseButtons_[1]);
    chooserBackground_ = FindControl(u"chooser_background");
    ShowChooser(choosing_);
    RefreshLabels();
}

void GUILayoutVersus::ShowChooser(bool shown) {
    if (chooserBackground_)
        chooserBackground_->visible = shown;
    for (GUICtrlLabel* keys : keysLabels_)
        if (keys)
            keys->visible = !shown;
    if (chooseLabel_)
        chooseLabel_->visible = shown;
    if (secondList_)
        secondList_->visible = shown;
    for (GUICtrlButton* button : chooseButtons_)
        if (button)
            button->visible = shown;
}

void GUILayoutVersus::ChooseSecondPlayer() {
    DismissBox();
    EndMatch();
    choosing_ = true;
    if (secondList_) {
        const PlayerProfile* first = LoggedInProfile();
        secondList_->ClearItems();
        for (const std::u16string& name : ListProfiles())
            if (!first || name != first->Name())
                secondList_->AddItem(name);
        secondList_->AfterLoad();
        secondList_->selectedIndex = -1;
    }
    ShowChooser(true);
    RefreshLabels();
}

void GUILayoutVersus::PlayChosen() {
    if (!choosing_ || !secondList_ || secondList_->selectedIndex < 0)
        return;
    StartChosen(secondList_->GetItemText(secondList_->selectedIndex));
}

void GUILayoutVersus::PlayAsGuest() {
    if (choosing_)
        StartChosen(u"");
}

void GUILayoutVersus::AskNewPlayer() {
    if (!choosing_)
        return;
    std::unique_ptr<MsgBox> box = MsgBox::CreateMsgBox(std::u16string(kNewPlayerQuestion), kMsgBoxTextEntry);
    ShowBox(std::move(box), BoxKind::kNewPlayer);
}

void GUILayoutVersus::StartChosen(const std::u16string& name) {
    std::u16string why;
    if (!StartSameComputer(name, &why))
        ShowBox(MsgBox::CreateMsgBox(why, kMsgBoxOk), BoxKind::kNotice);
}

bool GUILayoutVersus::StartSameComputer(const std::u16string& secondName, std::u16string* why) {
    auto refuse = [why](std::u16string text) {
        if (why)
            *why = std::move(text);
        return false;
    };
    PlayerProfile* first = LoggedInProfile();
    std::unique_ptr<PlayerProfile> second;
    if (!secondName.empty()) {
        if (!IsValidProfileName(secondName))
            return refuse(TrMark(u"That is not a name a player can have."));
        if (first && first->Name() == secondName)
            return refuse(FormatText(Tr(u"%s is playing on the left already."), secondName));
        ProfileOpening opening = OpenProfile(secondName);
        if (!opening.profile)
            return refuse(
                opening.result == ProfileOpenResult::kInUse
                    ? FormatText(Tr(u"%s is playing in another window. Close it there first."), secondName)
                    : FormatText(Tr(u"%s's profile cannot be opened."), secondName));
        second = std::move(opening.profile);
    }
    VersusStart start;
    start.seed = static_cast<uint32_t>(std::rand());
    start.difficulties = {GameMgr::Get().Difficulty(), GameMgr::Get().Difficulty()};
    start.timeLimitSeconds = GameMgr::Get().TimeLimit();
    start.names = {first ? first->Name() : Tr(kGuestName), second ? second->Name() : Tr(kGuestName)};
    if (start.names[0] == start.names[1])
        start.names[1] += u" 2";
    IGameProfile* secondProfile = second.get();
    StartMatch(start, {true, true}, {first, secondProfile}, std::move(second));
    // From the choice on this screen the match starts in place: leaving the screen would end it.
    if (GUIMgr::Get().GetCurrentLayout() != this)
        GUIMgr::Get().SwitchToLayout(kLayoutId);
    return true;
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
    netLink_.reset();
    retiredLink_.reset();
    choosing_ = false;
    ShowChooser(false);
    ownedProfile_ = std::move(owned);
    match_ = std::make_unique<VersusGame>(start, GameMgr::Get().Ports(), local, profiles);
    LogStart();
    match_->PlaceField(0, FieldAt(0));
    match_->PlaceField(1, FieldAt(1));
    keyboardRise_.held = false;
    if (BothHere())
        match_->SetInput(KeyboardSide(), &keyboardRise_);
    MakeControls();
    RefreshLabels();
}

void GUILayoutVersus::StartNetMatch(const VersusStart& start, int localSide, IGameProfile* profile,
                                    std::unique_ptr<VersusNetLink> link) {
    const bool leftHere = localSide == 0;
    StartMatch(start, {leftHere, !leftHere}, {leftHere ? profile : nullptr, leftHere ? nullptr : profile});
    netLink_ = std::move(link);
    chatShown_.clear();
    if (chatEntry_)
        chatEntry_->ClearText(false);
    RefreshLabels();
}

void GUILayoutVersus::NextRound(uint32_t seed) {
    if (!match_)
        return;
    DismissBox();
    for (auto& ctrl : ctrls_)
        ctrl.reset();
    match_->Rematch(seed);
    match_->PlaceField(0, FieldAt(0));
    match_->PlaceField(1, FieldAt(1));
    MakeControls();
    RefreshLabels();
}

void GUILayoutVersus::EndNetMatch() {
    DismissBox();
    EndMatch();
    // The link may be the one asking: it goes at the next frame or match.
    retiredLink_ = std::move(netLink_);
    chatShown_.clear();
    RefreshLabels();
}

void GUILayoutVersus::MakeControls() {
    for (int side = 0; side < 2; ++side) {
        GameMgr* mgr = match_ ? match_->Manager(side) : nullptr;
        ctrls_[static_cast<size_t>(side)] = mgr ? std::make_unique<GameMgrCtrl>(*mgr) : nullptr;
    }
}

Point GUILayoutVersus::FieldAt(int side) const {
    // Each side keeps its own well, beside its read-outs, wherever it is played.
    return side == 1 ? kRightField : kLeftField;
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

void GUILayoutVersus::LogStart() const {
    if (match_)
        LOG_NOTE(u"A match begins: %s against %s, both fields dealt from seed %u.", match_->Start().names[0],
                 match_->Start().names[1], static_cast<unsigned>(match_->Start().seed));
}

void GUILayoutVersus::Update(float elapsedSeconds) {
    GameGUILayout::Update(elapsedSeconds);
    retiredLink_.reset();
    if (box_) {
        const int32_t result = box_->GetResult();
        if (result != kMsgBoxNoAnswer) {
            const BoxKind kind = boxKind_;
            const std::u16string text = box_->GetTextResult();
            DismissBox();
            Answered(kind, result, text);
        }
    } else if (match_ && !netLink_) {
        // The match waits while the players are asked who leaves.
        match_->Update(elapsedSeconds);
    }
    // A networked match runs through its link, under the box too: the other computer plays on.
    if (netLink_)
        netLink_->Update(elapsedSeconds);
    if (match_ && match_->IsFinished()) {
        if (resultsSeconds_ == 0)
            LOG_NOTE(u"The match is over: %s", ResultText());
        resultsSeconds_ += elapsedSeconds;
    } else {
        resultsSeconds_ = 0;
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
            DrawPicture(match_->Snapshot(side), RemoteViewAt(side));
    }
}

Rect GUILayoutVersus::RemoteViewAt(int side) {
    // The picture stands in its side's well as kRemoteView stands in the right one.
    Rect view = kRemoteView;
    if (side != 1)
        view.x += kLeftField.x - kRightField.x;
    return view;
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
    if (netLink_ && message->GetType() == kMsgKeyDown && chatEntry_ && chatEntry_->visible &&
        GetFocus() == chatEntry_) {
        const uint32_t key = static_cast<const GUIMessageKeyDown*>(message)->key;
        if (key == VirtualKey::kReturn) {
            SendChat();
            return true;
        }
        if (key == VirtualKey::kBack) {
            chatEntry_->OnKeyDown(key);
            return true;
        }
    }
    const uint32_t type = message->GetType();
    if (type == kMsgKeyDown && HandleMatchKey(type, static_cast<const GUIMessageKeyDown*>(message)->key))
        return true;
    if (type == kMsgKeyUp && HandleMatchKey(type, static_cast<const GUIMessageKeyUp*>(message)->key))
        return true;
    if (match_ && !match_->IsFinished() && !box_ && type == kMsgMouseDown) {
        const auto* mouse = static_cast<const GUIMessageMouseDown*>(message);
        const int side = MouseSide();
        const Point at = FieldAt(side);
        const Rect r{at.x, at.y, kFieldWidth, kFieldHeight};
        // The combo block stands left of the field.
        const bool inside =
            mouse->x >= r.x - 170 && mouse->x < r.x + r.width && mouse->y >= r.y && mouse->y < r.y + r.height;
        if (side >= 0 && inside && ctrls_[static_cast<size_t>(side)]) {
            ctrls_[static_cast<size_t>(side)]->OnMouseDown(static_cast<int>(mouse->button), mouse->x,
                                                           mouse->y);
            return true;
        }
    }
    return GameGUILayout::HandleMessage(message);
}

bool GUILayoutVersus::HandleMatchKey(uint32_t type, uint32_t key) {
    if (choosing_ && !box_ && type == kMsgKeyDown && key == VirtualKey::kEscape) {
        LeaveMatch();
        return true;
    }
    if (!match_ || box_)
        return false;
    const bool down = type == kMsgKeyDown;
    if (match_->IsFinished()) {
        // Backspace, the menus' way back, leaves as Escape does.
        const bool leave = key == VirtualKey::kEscape || key == VirtualKey::kBack;
        if (!down || (!leave && key != VirtualKey::kReturn))
            return false;
        if (resultsSeconds_ >= kResultKeysDelay) {
            if (leave)
                LeaveMatch();
            else
                Rematch();
        }
        return true;
    }
    if (down && key == VirtualKey::kEscape) {
        const std::u16string& left = match_->Start().names[0];
        const std::u16string& right = match_->Start().names[1];
        if (BothHere())
            ShowBox(MsgBox::CreateOptionsMsgBox(std::u16string(kWhoLeaves), left, right, TrMark(u"Cancel")),
                    BoxKind::kWhoLeaves);
        else
            ShowBox(MsgBox::CreateOptionsMsgBox(TrMark(u"Leave the match? You lose it."), TrMark(u"Yes"),
                                                TrMark(u"No")),
                    BoxKind::kWhoLeaves);
        return true;
    }
    // Ctrl raises the mouse player's field fast while it is held.
    const int mouseSide = MouseSide();
    if (key == VirtualKey::kControl && mouseSide >= 0 && ctrls_[static_cast<size_t>(mouseSide)]) {
        GameMgrCtrl& ctrl = *ctrls_[static_cast<size_t>(mouseSide)];
        if (down)
            ctrl.OnKeyDown(static_cast<int>(key));
        else
            ctrl.OnKeyUp(static_cast<int>(key));
        return true;
    }
    const int side = KeyboardSide();
    if (side < 0 || !ctrls_[static_cast<size_t>(side)])
        return false;
    if (key == kKeyboardFastRiseKey && BothHere()) {
        keyboardRise_.held = down;
        if (down)
            match_->StartFastRise(side);
        return true;
    }
    if (down && IsFieldKey(key)) {
        ctrls_[static_cast<size_t>(side)]->OnKeyDown(static_cast<int>(key));
        return true;
    }
    return false;
}

void GUILayoutVersus::AnswerWhoLeaves(int side) {
    if (!match_ || match_->IsFinished())
        return;
    if (!(match_->IsLocal(0) && match_->IsLocal(1))) {
        // A networked match asks "Yes" or "No" of the one local player.
        if (side == 0) {
            if (netLink_)
                netLink_->Forfeit(VersusEnd::kLeft);
            else
                match_->Forfeit(MouseSide(), VersusEnd::kLeft);
        }
        return;
    }
    if (side == 0 || side == 1)
        match_->Forfeit(side, VersusEnd::kLeft);
}

void GUILayoutVersus::ShowBox(std::unique_ptr<MsgBox> box, BoxKind kind) {
    DismissBox();
    if (!box || !GUIMgr::Get().ShowMsgBox(box.get()))
        return;
    box_ = std::move(box);
    boxKind_ = kind;
}

void GUILayoutVersus::Answered(BoxKind kind, int32_t result, const std::u16string& text) {
    if (kind == BoxKind::kWhoLeaves)
        AnswerWhoLeaves(result == kMsgBoxResultOption1 ? 0 : result == kMsgBoxResultOption2 ? 1 : -1);
    else if (kind == BoxKind::kNewPlayer && result == kMsgBoxResultOk)
        StartChosen(text);
}

void GUILayoutVersus::DismissBox() {
    if (box_)
        GUIMgr::Get().CloseMsgBox(box_.get());
    box_.reset();
}

void GUILayoutVersus::Enter() {
    GameGUILayout::Enter();
    watching_ = false;
}

void GUILayoutVersus::Watch() {
    const GameMgr* left = match_ && match_->IsFinished() && !netLink_ ? match_->Manager(0) : nullptr;
    const GameReplay* recording = left ? left->LastRecording() : nullptr;
    if (!recording)
        return;
    DismissBox();
    watching_ = true;
    if (!WatchReplay(GameReplay(*recording)))
        watching_ = false;
}

void GUILayoutVersus::Leave() {
    GameGUILayout::Leave();
    DismissBox();
    // The finished match stays for the results to come back to.
    if (watching_)
        return;
    if (netLink_) {
        // Only closing the window leaves a networked match's screen while it is played: the
        // other player is told at once, before the connection goes with the program. Otherwise
        // the players went back to their room, which carries on with the connection.
        if (match_ && !match_->IsFinished())
            netLink_->Forfeit(VersusEnd::kWindowClosed);
        return;
    }
    // A match left unfinished (the program closing under it) still goes to the histories.
    EndMatch();
}

void GUILayoutVersus::Rematch() {
    if (!match_ || !match_->IsFinished())
        return;
    if (netLink_) {
        // Both players must ask; the host then deals the next round (NextRound).
        netLink_->PressRematch();
        RefreshLabels();
        return;
    }
    for (auto& ctrl : ctrls_)
        ctrl.reset();
    keyboardRise_.held = false;
    match_->Rematch(static_cast<uint32_t>(std::rand()));
    LogStart();
    MakeControls();
    RefreshLabels();
}

void GUILayoutVersus::LeaveMatch() {
    if (netLink_) {
        // Back to the room, which the link shows (EndNetMatch).
        netLink_->LeaveResults();
        return;
    }
    DismissBox();
    EndMatch();
    choosing_ = false;
    ShowChooser(false);
    GUIMgr::Get().SwitchToLayout(kTwoPlayersLayout);
}

template <void (GUILayoutVersus::*Act)()> void GUILayoutVersus::OnButton(GUICtrlButton* button) {
    if (auto* screen = button ? dynamic_cast<GUILayoutVersus*>(button->owner) : nullptr)
        (screen->*Act)();
}

std::u16string GUILayoutVersus::SideText(int side) const {
    if (!match_)
        return u"";
    return FitToWidth(match_->Start().names[side == 1 ? 1 : 0], sideLabels_[side == 1 ? 1 : 0]);
}

std::u16string GUILayoutVersus::ReadOut(int side, int which) const {
    if (!match_)
        return u"";
    const FieldSnapshot picture = match_->Snapshot(side);
    switch (which) {
    case 0:
        return FormatText(Tr(u"Score %d"), static_cast<int64_t>(picture.score));
    case 1:
        return FormatText(Tr(u"Level %d"), static_cast<int64_t>(picture.level));
    default:
        return FormatText(Tr(u"Combo %d"), static_cast<int64_t>(picture.chain));
    }
}

std::u16string GUILayoutVersus::SideResultText(int side) const {
    if (!match_ || !match_->IsFinished())
        return u"";
    const VersusCounts& counts = match_->Referee().Counts(side);
    const auto& record = match_->Record(side);
    const int32_t cleared = record ? static_cast<int32_t>(record->clears) : counts.productsCleared;
    const int32_t mistakes = record ? static_cast<int32_t>(record->mistakes) : counts.mistakes;
    return FormatText(Tr(u"Score %d\nProducts cleared %d\nMistakes %d\nAttacks sent %d\nAttacks received %d"),
                      static_cast<int64_t>(counts.score), static_cast<int64_t>(cleared),
                      static_cast<int64_t>(mistakes), static_cast<int64_t>(counts.attacksSent),
                      static_cast<int64_t>(counts.attacksReceived));
}

std::u16string GUILayoutVersus::KeysText(int side) const {
    // Short lines: the panel under the read-outs is narrow. On the results the buttons (and their
    // keys) take over, and the field's keys would stand where Watch is.
    if (!match_ || !match_->IsLocal(side) || match_->IsFinished())
        return u"";
    if (!BothHere())
        return Tr(u"Mouse, arrows\nSpace: take\nBksp: empty\nCtrl: faster\nEsc: leave");
    if (side == MouseSide())
        return Tr(u"Mouse: take\nRight: empty\nCtrl: faster\nEsc: leave");
    return Tr(u"Arrows: move\nSpace: take\nBksp: empty\nPgUp: faster\nEsc: leave");
}

std::u16string GUILayoutVersus::AttackText(int side) const {
    if (!match_)
        return u"";
    const VersusCounts& counts = match_->Referee().Counts(side);
    return FormatText(Tr(u"Sent %d\nReceived %d"), static_cast<int64_t>(counts.attacksSent),
                      static_cast<int64_t>(counts.attacksReceived));
}

std::u16string GUILayoutVersus::CountdownText() const {
    if (!match_ || match_->Referee().GetPhase() != VersusReferee::Phase::kCountdown)
        return u"";
    return Number(static_cast<int64_t>(std::ceil(match_->Referee().CountdownLeft())));
}

std::u16string GUILayoutVersus::ClockText() const {
    if (!match_ || match_->IsFinished() || match_->Referee().Settings().timeLimitSeconds <= 0)
        return u"";
    const auto left = static_cast<int64_t>(std::ceil(match_->Referee().TimeLeft()));
    return FormatText(u"%d:%02d", left / 60, left % 60);
}

std::u16string GUILayoutVersus::WarningText(int side) const {
    if (!match_ || match_->IsFinished())
        return u"";
    const std::vector<float> coming = match_->Referee().Warnings(side);
    return GUILayoutInGame::RowsComingText(static_cast<int32_t>(coming.size()));
}

std::u16string GUILayoutVersus::ResultText() const {
    if (!match_ || !match_->IsFinished())
        return u"";
    // The line above the wells names both players: each name keeps at most a third of the screen,
    // and less when a long translation leaves less room.
    int32_t nameWidth = 300;
    if (resultLabel_ && resultLabel_->GetFont()) {
        const int32_t rest = GetGUIGraphics().MeasureWidth(
            resultLabel_->GetFont(), VersusOutcomeText(match_->Referee().Outcome(), u"", u""));
        nameWidth = std::clamp((kScreenWidth - 2 * kHeadingMargin - rest) / 2, 40, nameWidth);
    }
    return VersusOutcomeText(match_->Referee().Outcome(),
                             FitToWidth(match_->Start().names[0], resultLabel_, nameWidth),
                             FitToWidth(match_->Start().names[1], resultLabel_, nameWidth));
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
        for (int which = 0; which < 3; ++which)
            set(readOutLabels_[static_cast<size_t>(side)][static_cast<size_t>(which)], ReadOut(side, which));
        // A translation's longer lines wrap before the well.
        GUICtrlLabel* keys = keysLabels_[static_cast<size_t>(side)];
        std::u16string keysText = KeysText(side);
        if (keys && keys->GetFont() && CurrentLanguage() != "en") {
            int32_t& top = keysTops_[static_cast<size_t>(side)];
            if (top < 0)
                top = keys->y;
            GUIGraphics& gfx = GetGUIGraphics();
            keysText = gfx.WrapText(keys->GetFont(), keysText,
                                    {keys->x, top, FieldAt(side).x - kPanelGap - keys->x, kScreenHeight});
            // More lines start higher, so that the last stays on the screen.
            const int32_t h = gfx.FontHeight(keys->GetFont());
            const auto lines = static_cast<int32_t>(std::count(keysText.begin(), keysText.end(), u'\n')) + 1;
            const int32_t y = std::min(top, kScreenHeight - kPanelGap - (h + (lines - 1) * (h + h / 2)));
            if (keys->y != y)
                keys->SetPosition(keys->x, y);
        }
        set(keys, keysText);
        set(sideResultLabels_[static_cast<size_t>(side)], SideResultText(side));
    }
    set(countdownLabel_, CountdownText());
    set(resultLabel_, ResultText());
    set(clockLabel_, ClockText());
    // The winner's line, the countdown and the clock stand in the middle whatever their length.
    for (GUICtrlLabel* label : {countdownLabel_, resultLabel_, clockLabel_})
        if (label)
            CenterHorizontally(label);
    auto centred = [&](GUICtrlLabel* label, const std::u16string& text) {
        if (label && label->GetText() != text) {
            label->SetText(text);
            CenterHorizontally(label);
        }
    };
    const bool over = match_ && match_->IsFinished();
    if (rematchButton_)
        rematchButton_->visible = over && (!netLink_ || netLink_->CanRematch());
    if (leaveButton_)
        leaveButton_->visible = over;
    if (watchButton_)
        watchButton_->visible =
            over && !netLink_ && match_->Manager(0) && match_->Manager(0)->LastRecording();
    const bool netResults = over && netLink_;
    centred(netStatusLabel_, netResults ? netLink_->StatusText() : std::u16string());
    // The chat stands in the own well, under the own results.
    const int32_t chatShift = netResults && match_->IsLocal(1) ? kRightField.x - kLeftField.x : 0;
    for (GUIControl* chat : {static_cast<GUIControl*>(chatBox_), static_cast<GUIControl*>(chatEntry_)})
        if (chat) {
            chat->visible = netResults;
            if (chat->x - chatShift != chatLeft_)
                chat->SetPosition(chatLeft_ + chatShift, chat->y);
        }
    if (netResults)
        RefreshChat();
}

void GUILayoutVersus::RefreshChat() {
    std::vector<std::u16string> lines;
    if (netLink_)
        lines = netLink_->ChatLines();
    if (lines == chatShown_)
        return;
    chatShown_ = std::move(lines);
    if (!chatBox_)
        return;
    chatBox_->ClearItems();
    for (const std::u16string& line : chatShown_)
        chatBox_->AddItem(line);
    if (chatBox_->GetItemCount() > 0)
        chatBox_->ScrollIntoView(chatBox_->GetItemCount() - 1);
}

void GUILayoutVersus::SendChat() {
    if (!netLink_ || !chatEntry_ || chatEntry_->GetText().empty())
        return;
    if (netLink_->SendChat(chatEntry_->GetText()))
        chatEntry_->ClearText(false);
    RefreshChat();
}
