#include "Screens/GUILayoutPreNetGame.h"

#include "Core/Logger.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMgr.h"
#include "Net/NetworkMgr.h"
#include "Net/SocketMgr.h"
#include "Rules/GameDefines.h"
#include "Screens/GUILayoutLANLobby.h"
#include "Screens/GUILayoutMultiplayType.h"
#include "Screens/LocalPlayer.h"
#include "Screens/NetNameFit.h"
#include "Screens/NetworkStart.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/GUILayout_Net";

GUILayoutPreNetGame* PreGameOf(GUICtrlButton* button) {
    return button ? dynamic_cast<GUILayoutPreNetGame*>(button->owner) : nullptr;
}

std::u16string LevelName(int32_t level) {
    return std::u16string(DifficultyName(level < 0 ? kDifficultyCount : static_cast<unsigned>(level)));
}
} // namespace

GUILayoutPreNetGame::GUILayoutPreNetGame() : GameGUILayout(kLayoutId) {
    HookUp(backButton_, u"back_button");
    DeclareControl(u"chat_box", kCtrlScrollList);
    DeclareControl(u"chat_entry_field", kCtrlTextBox);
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
    announcement_.gameType = kHostedGameType;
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
    if (readyPlayButton_)
        readyPlayButton_->clickAction = &OnReadyPlay;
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
    opponentName_ = hostName;
}

void GUILayoutPreNetGame::Enter() {
    GameGUILayout::Enter();
    broadcaster_.reset();
    EnsureNetworkStarted();
    const LocalPlayerInfo player = GetLocalPlayer();
    ownName_ = player.name;
    ownDifficulty_ = player.difficulty >= 0 && player.difficulty < static_cast<int32_t>(kDifficultyCount)
                         ? player.difficulty
                         : 2;
    ownReady_ = false;
    ResetOpponent(host_ ? std::u16string() : opponentName_);
    timer_ = silence_ = retryTimer_ = 0;
    peerJoined_ = announced_ = leaving_ = false;
    lastLogged_.clear();

    GUICtrlLabel* ownLevelLabel = host_ ? hostDiffLabel_ : clientDiffLabel_;
    if (ownLevelLabel) {
        for (GUICtrlButton* arrow : {diffUpButton_, diffDownButton_})
            if (arrow)
                arrow->SetPosition(ownLevelLabel->x + kArrowOffset, arrow->y);
    }
    if (readyPlayButton_)
        readyPlayButton_->caption = host_ ? u"Play" : ReadyCaption(false);

    if (host_) {
        if (lan_)
            broadcaster_ = NetworkMgr::Instance().OpenLANBroadcaster();
        announcement_.gameType = kHostedGameType;
        announcement_.hostName = ownName_;
        announcement_.difficulty = ownDifficulty_;
        MakeListener();
    } else {
        SetLabel(readyHelpLabel_, helpText_);
        SetLabel(readyHelpLabel2_, helpText2_);
        // The host tells its details only when asked, or when it changes them.
        SendMessage(NetMsgSendMeYourInfo());
    }
    ShowPlayers();
}

void GUILayoutPreNetGame::Leave() {
    GameGUILayout::Leave();
    if (host_ && lan_ && broadcaster_ && connection_ && connection_->BoundPort() != 0) {
        NetMsgGameClosed closed;
        closed.port = connection_->BoundPort();
        broadcaster_->Send(closed);
    }
    connection_.reset();
    broadcaster_.reset();
}

void GUILayoutPreNetGame::ResetOpponent(const std::u16string& name) {
    opponentName_ = name;
    opponentDifficulty_ = 2;
    opponentReady_ = false;
    answer_.clear();
}

bool GUILayoutPreNetGame::Connected() const {
    return connection_ && connection_->GetState() == NetConnTCP::kConnected;
}

void GUILayoutPreNetGame::SendMessage(const NetMsg& message) {
    if (Connected())
        connection_->Send(message);
}

void GUILayoutPreNetGame::SendPlayerInfo(bool ready) {
    NetMsgPlayerInfo info;
    info.name = ownName_;
    info.difficulty = static_cast<uint8_t>(ownDifficulty_);
    info.ready = ready;
    SendMessage(info);
}

void GUILayoutPreNetGame::MakeListener() {
    connection_.reset(); // its port is free again before the new listener binds
    connection_ = NetworkMgr::Instance().OpenTCPListener();
    announcement_.port = connection_->BoundPort();
    if (!lan_ && connection_->GetState() == NetConnTCP::kListening) {
        std::u16string addresses;
        for (uint32_t address : SocketMgr::Instance().JoinAddresses())
            addresses += (addresses.empty() ? u"" : u", ") + SocketMgr::AddressText(address);
        LOG_NOTE(u"Another player can join at port %d of %s", connection_->BoundPort(), addresses);
    }
    retryTimer_ = 0;
    peerJoined_ = false;
    ShowHostStatus();
}

void GUILayoutPreNetGame::Update(float elapsedSeconds) {
    GameGUILayout::Update(elapsedSeconds);
    if (leaving_)
        return;
    if (!connection_) {
        if (!host_) {
            LoseHost(u"no connection", u"The connection to the host was lost.");
            return;
        }
        MakeListener();
    }
    if (host_)
        UpdateHost(elapsedSeconds);
    else
        UpdateClient(elapsedSeconds);
    if (!leaving_)
        LogShown();
}

void GUILayoutPreNetGame::UpdateHost(float elapsedSeconds) {
    if (!Connected()) {
        if (peerJoined_) {
            DropPeer(u"The other player left");
        } else if (!connection_->IsActive() && connection_->PeerAccepted()) {
            // A caller that came and went between two frames (a port scan, an impatient
            // player): listen again at once, as for one that stayed.
            DropPeer(u"A caller left at once");
        } else if (!connection_->IsActive()) {
            retryTimer_ += elapsedSeconds;
            if (retryTimer_ > kListenRetrySeconds)
                MakeListener();
        }
        Announce(elapsedSeconds);
        return;
    }
    if (!peerJoined_) {
        peerJoined_ = true;
        silence_ = 0;
        LOG_NOTE(u"Another player joined the game");
        ShowHostStatus();
        // Ask at once who joined; from then on every half second.
        SendMessage(NetMsgSendMeYourInfo());
        timer_ = -elapsedSeconds; // 0 once this frame is counted below
    }
    while (std::unique_ptr<NetMsg> message = connection_->TakeMessage()) {
        silence_ = 0;
        if (dynamic_cast<NetMsgSendMeYourInfo*>(message.get())) {
            SendPlayerInfo(true);
        } else if (auto* info = dynamic_cast<NetMsgPlayerInfo*>(message.get())) {
            TakePlayerInfo(*info);
        } else if (auto* answer = dynamic_cast<NetMsgStartGameResponse*>(message.get())) {
            LOG_NOTE(u"The other player answered the start request: %s",
                     answer->ready ? u"ready" : u"not ready");
            answer_ =
                opponentName_ + (answer->ready ? u" answered: ready to play." : u" answered: not ready.");
            ShowHostStatus();
        }
    }
    silence_ += elapsedSeconds;
    if (silence_ > kSilenceSeconds) {
        DropPeer(u"The other player stopped answering");
        return;
    }
    timer_ += elapsedSeconds;
    if (timer_ > kInfoSeconds) {
        SendMessage(NetMsgSendMeYourInfo());
        timer_ = 0;
    }
}

void GUILayoutPreNetGame::Announce(float elapsedSeconds) {
    timer_ += elapsedSeconds;
    if (timer_ <= kAnnounceSeconds || !broadcaster_)
        return;
    timer_ = 0;
    if (announcement_.port == 0)
        return; // no listener to join
    if (broadcaster_->Send(announcement_) && !announced_) {
        announced_ = true;
        LOG_NOTE(u"Announcing the game on the local network (TCP port %d)", announcement_.port);
    }
}

void GUILayoutPreNetGame::DropPeer(const char16_t* why) {
    LOG_NOTE(u"%s: waiting for another player", why);
    ResetOpponent({});
    timer_ = 0;
    MakeListener();
    ShowPlayers();
}

void GUILayoutPreNetGame::UpdateClient(float elapsedSeconds) {
    if (!Connected()) {
        LoseHost(u"The connection to the host was lost", u"The host has left the game.");
        return;
    }
    while (std::unique_ptr<NetMsg> message = connection_->TakeMessage()) {
        silence_ = 0;
        if (dynamic_cast<NetMsgSendMeYourInfo*>(message.get())) {
            SendPlayerInfo(ownReady_);
        } else if (auto* info = dynamic_cast<NetMsgPlayerInfo*>(message.get())) {
            TakePlayerInfo(*info);
        } else if (dynamic_cast<NetMsgStartGameQuery*>(message.get())) {
            LOG_NOTE(u"The host asked to start the game; answering %s", ownReady_ ? u"ready" : u"not ready");
            NetMsgStartGameResponse answer;
            answer.ready = ownReady_;
            SendMessage(answer);
        }
    }
    silence_ += elapsedSeconds;
    if (silence_ > kSilenceSeconds)
        LoseHost(u"The host stopped answering", u"The host stopped answering.");
}

void GUILayoutPreNetGame::TakePlayerInfo(const NetMsgPlayerInfo& info) {
    opponentName_ = SanitizeNetName(info.name);
    opponentDifficulty_ = info.difficulty;
    opponentReady_ = info.ready;
    ShowPlayers();
}

void GUILayoutPreNetGame::LoseHost(const char16_t* why, const char16_t* notice) {
    LOG_NOTE(u"%s", why);
    leaving_ = true;
    const uint32_t back = lan_ ? kLobbyLayout : kTwoPlayersLayout;
    GUILayout* screen = GUIMgr::Get().GetLayout(back);
    if (auto* lobby = dynamic_cast<GUILayoutLANLobby*>(screen))
        lobby->SetEntryNotice(notice);
    else if (auto* type = dynamic_cast<GUILayoutMultiplayType*>(screen))
        type->SetEntryNotice(notice);
    GUIMgr::Get().SwitchToLayout(back);
}

void GUILayoutPreNetGame::GoBack() {
    leaving_ = true;
    GUIMgr::Get().SwitchToLayout(lan_ ? kLobbyLayout : kTwoPlayersLayout);
}

void GUILayoutPreNetGame::ChangeDifficulty(int32_t step) {
    if (step > 0 && ownDifficulty_ < kHighestDifficulty)
        ++ownDifficulty_;
    else if (step < 0 && ownDifficulty_ > 0)
        --ownDifficulty_;
    announcement_.difficulty = ownDifficulty_;
    ShowPlayers();
    SendPlayerInfo(host_ ? true : ownReady_);
}

void GUILayoutPreNetGame::PressReadyPlay() {
    if (host_) {
        if (Connected()) {
            LOG_NOTE(u"Asking the other player to start the game");
            SendMessage(NetMsgStartGameQuery());
        }
        return;
    }
    ownReady_ = !ownReady_;
    if (readyPlayButton_)
        readyPlayButton_->caption = ReadyCaption(ownReady_);
    LOG_NOTE(u"Ready: %s", ownReady_ ? u"yes" : u"no");
    SendPlayerInfo(ownReady_);
}

void GUILayoutPreNetGame::SetLabel(GUICtrlLabel* label, const std::u16string& text) {
    if (label && label->GetText() != text)
        label->SetText(text);
}

void GUILayoutPreNetGame::ShowPlayers() {
    // The host is always on the left, the player who joined on the right, on both computers.
    const std::u16string& hostName = host_ ? ownName_ : opponentName_;
    const std::u16string& clientName = host_ ? opponentName_ : ownName_;
    SetLabel(hostDiffLabel_, LevelName(host_ ? ownDifficulty_ : opponentDifficulty_));
    SetLabel(clientDiffLabel_, LevelName(host_ ? opponentDifficulty_ : ownDifficulty_));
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
                    gfx.MeasureWidth(playerNameLabel_->GetFont(), playerNameLabel_->GetText()),
                playerNameLabel_->y);
        if (opponentNameLabel_)
            opponentNameLabel_->SetPosition(versus.x + versus.width + kNameGap, opponentNameLabel_->y);
    }
    if (host_)
        ShowHostStatus();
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
    std::u16string more = answer_;
    if (!Connected()) {
        if (!connection_ || connection_->BoundPort() == 0) {
            status = u"No free network port to wait for another player on.";
        } else if (lan_) {
            status = u"Waiting for another player to join.";
        } else {
            // The listener hears on every address: name them all, the first one in the line
            // above, the others (127.0.0.1 last, for a second copy on this computer) below.
            const std::vector<uint32_t> addresses = SocketMgr::Instance().JoinAddresses();
            const int port = connection_->BoundPort();
            status = FormatText(u"Waiting for another player to join at %s:%d.",
                                SocketMgr::AddressText(addresses.front()), port);
            std::u16string others;
            for (size_t i = 1; i < addresses.size(); ++i)
                others +=
                    FormatText(i == 1 ? u"%s:%d" : u", %s:%d", SocketMgr::AddressText(addresses[i]), port);
            if (!others.empty()) {
                more = u"Or at " + others + u" (this computer).";
                if (readyHelpLabel2_)
                    more = ElideToWidth(readyHelpLabel2_->GetFont(), more,
                                        kScreenWidth - readyHelpLabel2_->x - kStatusRightMargin);
            }
        }
    } else if (opponentName_.empty()) {
        status = u"Another player has joined.";
    } else {
        status = opponentName_ + (opponentReady_ ? u" is ready." : u" is not ready yet.");
    }
    SetLabel(readyHelpLabel_, status);
    SetLabel(readyHelpLabel2_, more);
}

void GUILayoutPreNetGame::LogShown() {
    auto text = [](const GUICtrlLabel* label) { return label ? label->GetText() : std::u16string(); };
    std::u16string shown = FormatText(u"%s (%s) vs. %s (%s)", text(playerNameLabel_), text(hostDiffLabel_),
                                      text(opponentNameLabel_), text(clientDiffLabel_));
    if (host_ && Connected())
        shown += opponentReady_ ? u", the other player is ready" : u", the other player is not ready";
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

void GUILayoutPreNetGame::OnReadyPlay(GUICtrlButton* button) {
    if (GUILayoutPreNetGame* screen = PreGameOf(button))
        screen->PressReadyPlay();
}
