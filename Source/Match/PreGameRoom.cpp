#include "Match/PreGameRoom.h"

#include "Core/Format.h"

#include <utility>

namespace {
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// clang 14 does not deduce an aggregate's arguments by itself.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;
} // namespace

RoomMessage ToRoomMessage(const NetMsg& message) {
    if (auto* ask = dynamic_cast<const NetMsgSendMeYourInfo*>(&message))
        return *ask;
    if (auto* info = dynamic_cast<const NetMsgPlayerInfo*>(&message))
        return *info;
    if (auto* query = dynamic_cast<const NetMsgStartGameQuery*>(&message))
        return *query;
    if (auto* answer = dynamic_cast<const NetMsgStartGameResponse*>(&message))
        return *answer;
    return RoomOtherMessage{};
}

const NetMsg* AsNetMsg(const RoomMessage& message) {
    return std::visit(Overloaded{[](const RoomOtherMessage&) -> const NetMsg* { return nullptr; },
                                 [](const NetMsg& wire) -> const NetMsg* { return &wire; }},
                      message);
}

PreGameRoom PreGameRoom::Host(bool lan, RoomPlayer self) {
    PreGameRoom room;
    room.lan_ = lan;
    room.host_ = true;
    room.ownName_ = std::move(self.name);
    room.ownDifficulty_ = self.difficulty;
    room.announcement_.gameType = kHostedGameType;
    room.announcement_.hostName = room.ownName_;
    room.announcement_.difficulty = room.ownDifficulty_;
    room.Listen();
    return room;
}

PreGameRoom PreGameRoom::Joined(bool lan, RoomPlayer self, std::u16string hostName) {
    PreGameRoom room;
    room.lan_ = lan;
    room.host_ = false;
    room.ownName_ = std::move(self.name);
    room.ownDifficulty_ = self.difficulty;
    room.announcement_.gameType = kHostedGameType;
    room.opponentName_ = std::move(hostName);
    // The host tells its details only when asked, or when it changes them.
    room.Send(NetMsgSendMeYourInfo());
    return room;
}

std::vector<RoomAction> PreGameRoom::TakeActions() {
    return std::exchange(actions_, {});
}

void PreGameRoom::Send(RoomMessage message) {
    actions_.push_back({RoomAction::kSend, std::move(message), {}});
}

void PreGameRoom::Note(std::u16string text) {
    actions_.push_back({RoomAction::kNote, RoomOtherMessage{}, std::move(text)});
}

void PreGameRoom::ResetOpponent(std::u16string name) {
    opponentName_ = std::move(name);
    opponentDifficulty_ = kStartDifficulty;
    opponentReady_ = false;
    answer_.clear();
}

void PreGameRoom::Listen() {
    actions_.push_back({RoomAction::kListen, RoomOtherMessage{}, {}});
    announcement_.port = 0; // until the new listener is bound
    retryTimer_ = 0;
    peerJoined_ = false;
}

void PreGameRoom::Listening(uint16_t port) {
    announcement_.port = port;
}

void PreGameRoom::Update(float elapsedSeconds, RoomLink link, const std::vector<RoomMessage>& received) {
    if (left_)
        return;
    if (host_)
        UpdateHost(elapsedSeconds, link, received);
    else
        UpdateClient(elapsedSeconds, link, received);
}

void PreGameRoom::UpdateHost(float elapsedSeconds, RoomLink link, const std::vector<RoomMessage>& received) {
    if (link == RoomLink::kNone) {
        Listen();
        return;
    }
    if (link != RoomLink::kConnected) {
        if (peerJoined_) {
            DropPeer(u"The other player left");
        } else if (link == RoomLink::kCallerGone) {
            // A caller that came and went between two frames (a port scan, an impatient
            // player): listen again at once, as for one that stayed.
            DropPeer(u"A caller left at once");
        } else if (link == RoomLink::kDeaf) {
            retryTimer_ += elapsedSeconds;
            if (retryTimer_ > kListenRetrySeconds)
                Listen();
        }
        Announce(elapsedSeconds);
        return;
    }
    if (!peerJoined_) {
        peerJoined_ = true;
        silence_ = 0;
        Note(u"Another player joined the game");
        // Ask at once who joined; from then on every half second.
        Send(NetMsgSendMeYourInfo());
        timer_ = -elapsedSeconds; // 0 once this frame is counted below
    }
    for (const RoomMessage& message : received) {
        silence_ = 0;
        if (std::holds_alternative<NetMsgSendMeYourInfo>(message)) {
            SendPlayerInfo(true);
        } else if (auto* info = std::get_if<NetMsgPlayerInfo>(&message)) {
            TakePlayerInfo(*info);
        } else if (auto* answer = std::get_if<NetMsgStartGameResponse>(&message)) {
            Note(FormatText(u"The other player answered the start request: %s",
                            answer->ready ? u"ready" : u"not ready"));
            answer_ =
                opponentName_ + (answer->ready ? u" answered: ready to play." : u" answered: not ready.");
        }
    }
    silence_ += elapsedSeconds;
    if (silence_ > kSilenceSeconds) {
        DropPeer(u"The other player stopped answering");
        return;
    }
    timer_ += elapsedSeconds;
    if (timer_ > kInfoSeconds) {
        Send(NetMsgSendMeYourInfo());
        timer_ = 0;
    }
}

void PreGameRoom::Announce(float elapsedSeconds) {
    timer_ += elapsedSeconds;
    if (timer_ <= kAnnounceSeconds || !lan_)
        return;
    timer_ = 0;
    actions_.push_back({RoomAction::kAnnounce, RoomOtherMessage{}, {}});
}

void PreGameRoom::DropPeer(const char16_t* why) {
    Note(FormatText(u"%s: waiting for another player", why));
    ResetOpponent({});
    timer_ = 0;
    Listen();
}

void PreGameRoom::UpdateClient(float elapsedSeconds, RoomLink link,
                               const std::vector<RoomMessage>& received) {
    if (link == RoomLink::kNone) {
        LoseHost(u"no connection", u"The connection to the host was lost.");
        return;
    }
    if (link != RoomLink::kConnected) {
        LoseHost(u"The connection to the host was lost", u"The host has left the game.");
        return;
    }
    for (const RoomMessage& message : received) {
        silence_ = 0;
        if (std::holds_alternative<NetMsgSendMeYourInfo>(message)) {
            SendPlayerInfo(ownReady_);
        } else if (auto* info = std::get_if<NetMsgPlayerInfo>(&message)) {
            TakePlayerInfo(*info);
        } else if (std::holds_alternative<NetMsgStartGameQuery>(message)) {
            Note(FormatText(u"The host asked to start the game; answering %s",
                            ownReady_ ? u"ready" : u"not ready"));
            NetMsgStartGameResponse answer;
            answer.ready = ownReady_;
            Send(answer);
        }
    }
    silence_ += elapsedSeconds;
    if (silence_ > kSilenceSeconds)
        LoseHost(u"The host stopped answering", u"The host stopped answering.");
}

void PreGameRoom::TakePlayerInfo(const NetMsgPlayerInfo& info) {
    opponentName_ = SanitizeNetName(info.name);
    opponentDifficulty_ = info.difficulty;
    opponentReady_ = info.ready;
}

void PreGameRoom::LoseHost(const char16_t* why, const char16_t* notice) {
    Note(why);
    left_ = true;
    actions_.push_back({RoomAction::kLeave, RoomOtherMessage{}, notice});
}

void PreGameRoom::ChangeDifficulty(int32_t step) {
    if (step > 0 && ownDifficulty_ < kHighestDifficulty)
        ++ownDifficulty_;
    else if (step < 0 && ownDifficulty_ > 0)
        --ownDifficulty_;
    announcement_.difficulty = ownDifficulty_;
    SendPlayerInfo(host_ ? true : ownReady_);
}

void PreGameRoom::PressReadyPlay(bool connected) {
    if (host_) {
        if (connected) {
            Note(u"Asking the other player to start the game");
            Send(NetMsgStartGameQuery());
        }
        return;
    }
    ownReady_ = !ownReady_;
    Note(FormatText(u"Ready: %s", ownReady_ ? u"yes" : u"no"));
    SendPlayerInfo(ownReady_);
}

void PreGameRoom::SendPlayerInfo(bool ready) {
    NetMsgPlayerInfo info;
    info.name = ownName_;
    info.difficulty = static_cast<uint8_t>(ownDifficulty_);
    info.ready = ready;
    Send(info);
}
