#include "NetScreens/GUILayoutPreNetGame.h"

#include "Core/FrameSchedule.h"
#include "Core/Logger.h"
#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/GUICtrlTextBox.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMgr.h"
#include "Match/RoomPlayer.h"
#include "Net/NetworkMgr.h"
#include "Net/SocketMgr.h"
#include "NetScreens/GUILayoutLANLobby.h"
#include "NetScreens/GUILayoutMultiplayType.h"
#include "NetScreens/NetNameFit.h"
#include "NetScreens/NetworkStart.h"
#include "Rules/GameDefines.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr const char16_t* kLogSource = u"Source/GUILayout_Net";

GUILayoutPreNetGame* PreGameOf(GUICtrlButton* button) {
    return button ? dynamic_cast<GUILayoutPreNetGame*>(button->owner) : nullptr;
}

VersusGameStarter& Starter() {
    static VersusGameStarter starter;
    return starter;
}

// From the program's random numbers, as the same-computer match takes its seed: a run started
// with a fixed seed (as the end-to-end tests do) deals the same match.
uint32_t MatchSeed() {
    return static_cast<uint32_t>(std::rand());
}

std::u16string LevelName(int32_t level) {
    return std::u16string(DifficultyName(level < 0 ? kDifficultyCount : static_cast<unsigned>(level)));
}
} // namespace

GUILayoutPreNetGame::GUILayoutPreNetGame() : GameGUILayout(kLayoutId) {
    HookUp(backButton_, u"back_button");
    HookUp(chatBox_, u"chat_box");
    HookUp(chatEntry_, u"chat_entry_field");
    HookUp(playerNameLabel_, u"player_name_label");
    HookUp(opponentNameLabel_, u"opponent_name_label");
    HookUp(readyHelpLabel_, u"ready_help_label");
    HookUp(readyHelpLabel2_, u"ready_help_label2");
    HookUp(sendChatButton_, u"send_chat_button");
    HookUp(readyPlayButton_, u"ready_play_button");
    HookUp(versusLabel_, u"versus_label");
    HookUp(hostDiffLabel_, u"host_diff_label");
    HookUp(clientDiffLabel_, u"client_diff_label");
    HookUp(diffUpButton_, u"diff_up_btn");
    HookUp(diffDownButton_, u"diff_down_btn");
    HookUp(timeUpButton_, u"time_up_btn");
    HookUp(timeDownButton_, u"time_down_btn");
    HookUp(timeLimitLabel_, u"time_limit_label");
}

GUILayoutPreNetGame::~GUILayoutPreNetGame() = default;

GUILayoutPreNetGame* GUILayoutPreNetGame::Find() {
    auto* screen = dynamic_cast<GUILayoutPreNetGame*>(GUIMgr::Get().GetLayout(kLayoutId));
    if (!screen)
        LOG_ERROR(u"No PreNetGame layout found.");
    return screen;
}

void GUILayoutPreNetGame::HookUpControls() {
    GameGUILayout::HookUpControls();
    if (backButton_)
        backButton_->clickAction = &OnBack;
    if (diffUpButton_)
        diffUpButton_->clickAction = &OnDifficultyUp;
    if (diffDownButton_)
        diffDownButton_->clickAction = &OnDifficultyDown;
    if (timeUpButton_) {
        timeUpButton_->clickAction = &OnTimeLonger;
        timeUpLeft_ = timeUpButton_->x;
    }
    if (timeDownButton_)
        timeDownButton_->clickAction = &OnTimeShorter;
    if (readyPlayButton_)
        readyPlayButton_->clickAction = &OnReadyPlay;
    if (sendChatButton_)
        sendChatButton_->clickAction = &OnSendChat;
    if (chatEntry_) {
        chatEntry_->SetInputMode(GUICtrlTextBox::kChatText);
        chatEntry_->SetMaxLength(static_cast<int32_t>(kMaxChatUnits));
    }
    // The joined player's help texts come from the layout; the host's side shows its own.
    if (readyHelpLabel_)
        helpText_ = readyHelpLabel_->GetText();
    if (readyHelpLabel2_)
        helpText2_ = readyHelpLabel2_->GetText();
}

void GUILayoutPreNetGame::SetHosting(bool lan) {
    connection_.reset();
    lan_ = lan;
    host_ = true;
}

void GUILayoutPreNetGame::SetJoined(NetConnHandle<NetConnTCP> connection, const std::u16string& hostName,
                                    bool lan) {
    connection_ = std::move(connection);
    lan_ = lan;
    host_ = false;
    joinedHostName_ = hostName;
}

void GUILayoutPreNetGame::Enter() {
    if (matchRunning_) {
        ResumeAfterMatch();
        return;
    }
    GameGUILayout::Enter();
    broadcaster_.reset();
    EnsureNetworkStarted();
    announced_ = leaving_ = false;
    lastLogged_.clear();
    returnNotice_.clear();
    seen_ = {};

    GUICtrlLabel* ownLevelLabel = host_ ? hostDiffLabel_ : clientDiffLabel_;
    if (ownLevelLabel) {
        for (GUICtrlButton* arrow : {diffUpButton_, diffDownButton_})
            if (arrow)
                arrow->SetPosition(ownLevelLabel->x + kArrowOffset, arrow->y);
    }
    if (readyPlayButton_)
        readyPlayButton_->caption = host_ ? TrMark(u"Play") : ReadyCaption(false);
    // Only the host chooses the time limit; the other player sees the choice.
    for (GUICtrlButton* arrow : {timeUpButton_, timeDownButton_})
        if (arrow)
            arrow->visible = host_;

    if (host_) {
        if (lan_)
            broadcaster_ = NetworkMgr::Instance().OpenLANBroadcaster();
        room_ = PreGameRoom::Host(lan_, LocalRoomPlayer());
        room_.SetMatchSeed(MatchSeed());
    } else {
        SetLabel(readyHelpLabel_, helpText_);
        SetLabel(readyHelpLabel2_, helpText2_);
        room_ = PreGameRoom::Joined(lan_, LocalRoomPlayer(), joinedHostName_);
    }
    if (chatEntry_)
        chatEntry_->ClearText(false);
    Perform();
    ShowPlayers();
    ShowChat();
}

void GUILayoutPreNetGame::ResumeAfterMatch() {
    GameGUILayout::Enter();
    matchRunning_ = false;
    leaving_ = false;
    seen_ = {};
    // The game is announced on the LAN again while nobody plays it (and so while it is joinable).
    if (host_ && lan_)
        broadcaster_ = NetworkMgr::Instance().OpenLANBroadcaster();
    if (readyPlayButton_)
        readyPlayButton_->caption = host_ ? TrMark(u"Play") : ReadyCaption(false);
    room_.ResumeAfterMatch();
    // Another match from this room is dealt afresh.
    if (host_)
        room_.SetMatchSeed(MatchSeed());
    Perform();
    ShowPlayers();
    ShowChat();
}

void GUILayoutPreNetGame::BackFromMatch(const MatchChat& chat, std::u16string notice) {
    room_.KeepMatchChat(chat);
    returnNotice_ = std::move(notice);
}

void GUILayoutPreNetGame::Leave() {
    GameGUILayout::Leave();
    if (matchRunning_) {
        // The versus game uses the connection; the room waits for the players to come back.
        // Meanwhile the game is not joinable: its announcement is withdrawn.
        if (host_ && lan_ && broadcaster_ && connection_ && connection_->BoundPort() != 0) {
            NetMsgGameClosed closed;
            closed.port = connection_->BoundPort();
            broadcaster_->Send(closed);
        }
        broadcaster_.reset();
        return;
    }
    room_.Leave();
    if (host_ && lan_ && broadcaster_ && connection_ && connection_->BoundPort() != 0) {
        NetMsgGameClosed closed;
        closed.port = connection_->BoundPort();
        broadcaster_->Send(closed);
    }
    connection_.reset();
    broadcaster_.reset();
}

bool GUILayoutPreNetGame::Connected() const {
    return connection_ && connection_->GetState() == NetConnTCP::kConnected;
}

RoomLink GUILayoutPreNetGame::Link() const {
    if (!connection_)
        return RoomLink::kNone;
    if (Connected())
        return RoomLink::kConnected;
    if (!host_)
        return RoomLink::kLost;
    if (!connection_->IsActive())
        return connection_->PeerAccepted() ? RoomLink::kCallerGone : RoomLink::kDeaf;
    return RoomLink::kListening;
}

void GUILayoutPreNetGame::SendMessage(const NetMsg& message) {
    if (Connected())
        connection_->Send(message);
}

void GUILayoutPreNetGame::Perform() {
    for (const RoomAction& action : room_.TakeActions()) {
        switch (action.kind) {
        case RoomAction::kSend:
            if (const NetMsg* message = AsNetMsg(action.message))
                SendMessage(*message);
            break;
        case RoomAction::kAnnounce:
            Announce();
            break;
        case RoomAction::kListen:
            MakeListener();
            break;
        case RoomAction::kNote:
            LOG_NOTE(u"%s", action.text);
            break;
        case RoomAction::kLeave:
            LeaveFor(action.text);
            break;
        case RoomAction::kChat:
            ShowChat();
            break;
        case RoomAction::kStartMatch:
            BeginMatch(action.start);
            break;
        }
    }
}

void GUILayoutPreNetGame::MakeListener() {
    connection_.reset(); // its port is free again before the new listener binds
    connection_ = NetworkMgr::Instance().OpenTCPListener();
    room_.Listening(connection_->BoundPort());
    if (!lan_ && connection_->GetState() == NetConnTCP::kListening) {
        std::u16string addresses;
        for (uint32_t address : SocketMgr::Instance().JoinAddresses())
            addresses += (addresses.empty() ? u"" : u", ") + SocketMgr::AddressText(address);
        LOG_NOTE(u"Another player can join at port %d of %s", connection_->BoundPort(), addresses);
    }
    ShowHostStatus();
}

void GUILayoutPreNetGame::Announce() {
    const NetMsgGameRunning* announcement = room_.JoinableAnnouncement();
    if (!broadcaster_ || !announcement)
        return; // no listener to join
    if (broadcaster_->Send(*announcement) && !announced_) {
        announced_ = true;
        LOG_NOTE(u"Announcing the game on the local network (TCP port %d)", announcement->port);
    }
}

void GUILayoutPreNetGame::SetVersusGameStarter(VersusGameStarter starter) {
    Starter() = std::move(starter);
}

void GUILayoutPreNetGame::BeginMatch(const VersusMatchStart& start) {
    if (!Starter()) {
        LOG_WARNING(u"No versus game screen to play the match on; the players stay in the room");
        return;
    }
    matchRunning_ = true;
    returnNotice_.clear();
    if (!Starter()(*this, start)) {
        matchRunning_ = false;
        LOG_WARNING(u"The versus game could not be started; the players stay in the room");
    }
}

bool GUILayoutPreNetGame::HandleMessage(const GUIMessage* message) {
    if (message && message->GetType() == kMsgKeyDown && chatEntry_ && GetFocus() == chatEntry_) {
        const uint32_t key = static_cast<const GUIMessageKeyDown*>(message)->key;
        if (key == vk::kReturn) {
            SendChat();
            return true;
        }
        // Backspace deletes what is typed; only Escape leaves the room from the chat line.
        if (key == vk::kBack) {
            chatEntry_->OnKeyDown(key);
            return true;
        }
    }
    return GameGUILayout::HandleMessage(message);
}

void GUILayoutPreNetGame::SendChat() {
    if (!chatEntry_ || chatEntry_->GetText().empty())
        return;
    if (room_.SendChat(chatEntry_->GetText(), Connected()))
        chatEntry_->ClearText(false);
    Perform();
}

void GUILayoutPreNetGame::ShowChat() {
    if (!chatBox_)
        return;
    chatBox_->ClearItems();
    for (const ChatLine& line : room_.Chat().Lines())
        chatBox_->AddItem((line.own ? room_.OwnName() : room_.OpponentName()) + u": " + line.text);
    if (!returnNotice_.empty())
        chatBox_->AddItem(returnNotice_);
    if (chatBox_->GetItemCount() > 0)
        chatBox_->ScrollIntoView(chatBox_->GetItemCount() - 1);
}

void GUILayoutPreNetGame::Update(float elapsedSeconds) {
    GameGUILayout::Update(elapsedSeconds);
    // What comes over the network shows without the player doing anything.
    FrameSchedule::Get().FrameIn(NetworkMgr::kPollSeconds);
    if (leaving_ || matchRunning_)
        return;
    const RoomLink link = Link();
    std::vector<RoomMessage> received;
    if (link == RoomLink::kConnected) {
        while (std::unique_ptr<NetMsg> message = connection_->TakeMessage())
            received.push_back(ToRoomMessage(*message));
    }
    room_.Update(elapsedSeconds, link, received);
    Perform();
    if (leaving_)
        return;
    // Shown again when something the screen shows has changed.
    Seen seen{room_.HostName(),         room_.ClientName(),     room_.HostDifficulty(),
              room_.ClientDifficulty(), room_.TimeLimit(),      room_.OpponentReady(),
              room_.Answer(),           room_.VersionProblem(), Link()};
    if (seen != seen_) {
        seen_ = std::move(seen);
        ShowPlayers();
    }
    LogShown();
}

void GUILayoutPreNetGame::LeaveFor(const std::u16string& notice) {
    leaving_ = true;
    const uint32_t back = lan_ ? kLobbyLayout : kTwoPlayersLayout;
    GUILayout* screen = GUIMgr::Get().GetLayout(back);
    if (!notice.empty()) {
        if (auto* lobby = dynamic_cast<GUILayoutLANLobby*>(screen))
            lobby->SetEntryNotice(notice);
        else if (auto* type = dynamic_cast<GUILayoutMultiplayType*>(screen))
            type->SetEntryNotice(notice);
    }
    GUIMgr::Get().SwitchToLayout(back);
}

void GUILayoutPreNetGame::GoBack() {
    room_.Leave();
    LeaveFor({});
}

void GUILayoutPreNetGame::RaiseDifficulty() {
    room_.RaiseDifficulty();
    Perform();
    ShowPlayers();
}

void GUILayoutPreNetGame::LowerDifficulty() {
    room_.LowerDifficulty();
    Perform();
    ShowPlayers();
}

void GUILayoutPreNetGame::LongerTimeLimit() {
    room_.LongerTimeLimit();
    Perform();
    ShowPlayers();
}

void GUILayoutPreNetGame::ShorterTimeLimit() {
    room_.ShorterTimeLimit();
    Perform();
    ShowPlayers();
}

void GUILayoutPreNetGame::PressReadyPlay() {
    room_.PressReadyPlay(Connected());
    Perform();
    if (!host_ && readyPlayButton_)
        readyPlayButton_->caption = ReadyCaption(room_.OwnReady());
}

void GUILayoutPreNetGame::SetLabel(GUICtrlLabel* label, const std::u16string& text) {
    if (label && label->GetText() != text)
        label->SetText(text);
}

void GUILayoutPreNetGame::ShowPlayers() {
    // The host is always on the left, the player who joined on the right, on both computers.
    const std::u16string& hostName = room_.HostName();
    const std::u16string& clientName = room_.ClientName();
    SetLabel(hostDiffLabel_, LevelName(room_.HostDifficulty()));
    SetLabel(clientDiffLabel_, LevelName(room_.ClientDifficulty()));
    SetLabel(timeLimitLabel_, PreGameRoom::TimeLimitText(room_.TimeLimit()));
    if (timeLimitLabel_ && timeUpButton_ && timeUpLeft_ >= 0) {
        // The arrow after the time limit stands clear of a longer translation of it.
        const int32_t end =
            timeLimitLabel_->x +
            GetGUIGraphics().MeasureWidth(timeLimitLabel_->GetFont(), timeLimitLabel_->GetShownText()) +
            kNameGap;
        const int32_t left = std::max(timeUpLeft_, end);
        if (timeUpButton_->x != left) {
            timeUpButton_->x = left;
            timeLimitLabel_->OnLanguageChanged(); // laid out again beside the arrow's new place
        }
    }
    if (playerNameLabel_)
        SetLabel(playerNameLabel_, ElideToWidth(playerNameLabel_->GetFont(), hostName, NameRoom(true)));
    if (opponentNameLabel_)
        SetLabel(opponentNameLabel_,
                 ElideToWidth(opponentNameLabel_->GetFont(), clientName, NameRoom(false)));
    if (versusLabel_) {
        const Rect versus = versusLabel_->GetRect();
        GUIGraphics& gfx = GetGUIGraphics();
        if (playerNameLabel_)
            playerNameLabel_->SetPosition(
                versus.x - kNameGap -
                    gfx.MeasureWidth(playerNameLabel_->GetFont(), playerNameLabel_->GetShownText()),
                playerNameLabel_->y);
        if (opponentNameLabel_)
            opponentNameLabel_->SetPosition(versus.x + versus.width + kNameGap, opponentNameLabel_->y);
    }
    if (host_)
        ShowHostStatus();
    else
        SetLabel(readyHelpLabel2_, room_.VersionProblem().empty() ? helpText2_ : room_.VersionProblem());
}

int32_t GUILayoutPreNetGame::NameRoom(bool hostSide) const {
    if (!versusLabel_)
        return kScreenWidth;
    const int32_t margin = hostDiffLabel_ ? hostDiffLabel_->x : 0;
    const Rect versus = versusLabel_->GetRect();
    return hostSide ? versus.x - kNameGap - margin
                    : kScreenWidth - margin - (versus.x + versus.width + kNameGap);
}

void GUILayoutPreNetGame::ShowHostStatus() {
    if (!host_)
        return;
    std::u16string status;
    std::u16string more = room_.Answer();
    if (!Connected()) {
        if (!connection_ || connection_->BoundPort() == 0) {
            status = TrMark(u"No free network port to wait for another player on.");
        } else if (lan_) {
            status = TrMark(u"Waiting for another player to join.");
        } else {
            // The listener hears on every address: name them all, the first one in the line
            // above, the others (127.0.0.1 last, for a second copy on this computer) below.
            const std::vector<uint32_t> addresses = SocketMgr::Instance().JoinAddresses();
            const int port = connection_->BoundPort();
            status = FormatText(Tr(u"Waiting for another player to join at %s:%d."),
                                SocketMgr::AddressText(addresses.front()), port);
            std::u16string others;
            for (size_t i = 1; i < addresses.size(); ++i)
                others +=
                    FormatText(i == 1 ? u"%s:%d" : u", %s:%d", SocketMgr::AddressText(addresses[i]), port);
            if (!others.empty()) {
                more = FormatText(Tr(u"Or at %s (this computer)."), others);
                if (readyHelpLabel2_)
                    more = ElideToWidth(readyHelpLabel2_->GetFont(), more,
                                        kScreenWidth - readyHelpLabel2_->x - kStatusRightMargin);
            }
        }
    } else if (room_.OpponentName().empty()) {
        status = TrMark(u"Another player has joined.");
    } else {
        status = FormatText(room_.OpponentReady() ? Tr(u"%s is ready.") : Tr(u"%s is not ready yet."),
                            room_.OpponentName());
    }
    if (Connected() && !room_.VersionProblem().empty() && room_.Answer().empty())
        more = room_.VersionProblem();
    SetLabel(readyHelpLabel_, status);
    SetLabel(readyHelpLabel2_, more);
}

void GUILayoutPreNetGame::LogShown() {
    auto text = [](const GUICtrlLabel* label) { return label ? label->GetText() : std::u16string(); };
    std::u16string shown = FormatText(u"%s (%s) vs. %s (%s)", text(playerNameLabel_), text(hostDiffLabel_),
                                      text(opponentNameLabel_), text(clientDiffLabel_));
    if (host_ && Connected())
        shown += room_.OpponentReady() ? u", the other player is ready" : u", the other player is not ready";
    if (shown == lastLogged_)
        return;
    lastLogged_ = shown;
    LOG_NOTE(u"Pre-game screen shows %s", shown);
}

void GUILayoutPreNetGame::OnBack(GUICtrlButton* button) {
    if (GUILayoutPreNetGame* screen = PreGameOf(button))
        screen->GoBack();
}

void GUILayoutPreNetGame::OnDifficultyUp(GUICtrlButton* button) {
    if (GUILayoutPreNetGame* screen = PreGameOf(button))
        screen->RaiseDifficulty();
}

void GUILayoutPreNetGame::OnDifficultyDown(GUICtrlButton* button) {
    if (GUILayoutPreNetGame* screen = PreGameOf(button))
        screen->LowerDifficulty();
}

void GUILayoutPreNetGame::OnTimeLonger(GUICtrlButton* button) {
    if (GUILayoutPreNetGame* screen = PreGameOf(button))
        screen->LongerTimeLimit();
}

void GUILayoutPreNetGame::OnTimeShorter(GUICtrlButton* button) {
    if (GUILayoutPreNetGame* screen = PreGameOf(button))
        screen->ShorterTimeLimit();
}

void GUILayoutPreNetGame::OnReadyPlay(GUICtrlButton* button) {
    if (GUILayoutPreNetGame* screen = PreGameOf(button))
        screen->PressReadyPlay();
}

void GUILayoutPreNetGame::OnSendChat(GUICtrlButton* button) {
    if (GUILayoutPreNetGame* screen = PreGameOf(button))
        screen->SendChat();
}
