#include "Match/PreGameRoom.h"

#include "Core/Format.h"
#include "Core/Translate.h"
#include "Match/VersusMatch.h"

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
    if (auto* hello = dynamic_cast<const NetMsgMatchHello*>(&message))
        return *hello;
    if (auto* start = dynamic_cast<const NetMsgMatchStart*>(&message))
        return *start;
    if (auto* chat = dynamic_cast<const NetMsgChat*>(&message))
        return *chat;
    if (auto* limit = dynamic_cast<const NetMsgTimeLimit*>(&message))
        return *limit;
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
    room.Send(NetMsgMatchHello());
    return room;
}

std::vector<RoomAction> PreGameRoom::TakeActions() {
    return std::exchange(actions_, {});
}

void PreGameRoom::Send(RoomMessage message) {
    actions_.push_back({RoomAction::kSend, std::move(message), {}, {}});
}

void PreGameRoom::Note(std::u16string text) {
    actions_.push_back({RoomAction::kNote, RoomOtherMessage{}, std::move(text), {}});
}

void PreGameRoom::ResetOpponent(std::u16string name) {
    opponentName_ = std::move(name);
    opponentDifficulty_ = kStartDifficulty;
    opponentReady_ = false;
    answer_.clear();
    opponentVersion_ = 0;
    versionProblem_.clear();
}

void PreGameRoom::Listen() {
    actions_.push_back({RoomAction::kListen, RoomOtherMessage{}, {}, {}});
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
    chat_.Update(elapsedSeconds);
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
        Send(NetMsgMatchHello());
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
            answer_ = FormatText(answer->ready ? Tr(u"%s answered: ready to play.")
                                               : Tr(u"%s answered: not ready."),
                                 opponentName_);
            if (answer->ready && !versionProblem_.empty()) {
                answer_ = versionProblem_;
            } else if (answer->ready && opponentVersion_ != kMatchProtocolVersion) {
                answer_ =
                    FormatText(Tr(u"%s's game is too old to play a match with this one."), opponentName_);
            } else if (answer->ready) {
                VersusMatchStart start;
                start.seed = seed_;
                start.hostDifficulty = ownDifficulty_;
                start.clientDifficulty = opponentDifficulty_;
                start.timeLimitSeconds = timeLimit_;
                start.localSide = 0;
                StartMatch(start);
            }
        } else {
            TakeCommon(message);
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
    actions_.push_back({RoomAction::kAnnounce, RoomOtherMessage{}, {}, {}});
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
        LoseHost(u"no connection", TrMark(u"The connection to the host was lost."));
        return;
    }
    if (link != RoomLink::kConnected) {
        LoseHost(u"The connection to the host was lost", TrMark(u"The host has left the game."));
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
        } else if (auto* start = std::get_if<NetMsgMatchStart>(&message)) {
            if (opponentVersion_ == kMatchProtocolVersion && start->round == 1) {
                VersusMatchStart fromHost = FromStartMessage(*start);
                fromHost.localSide = 1;
                StartMatch(fromHost);
            }
        } else {
            TakeCommon(message);
        }
    }
    silence_ += elapsedSeconds;
    if (silence_ > kSilenceSeconds)
        LoseHost(u"The host stopped answering", TrMark(u"The host stopped answering."));
}

void PreGameRoom::TakeCommon(const RoomMessage& message) {
    if (auto* hello = std::get_if<NetMsgMatchHello>(&message)) {
        opponentVersion_ = hello->version;
        if (hello->version == kMatchProtocolVersion) {
            versionProblem_.clear();
            TellTimeLimit();
            return;
        }
        versionProblem_ = FormatText(Tr(u"The other player's game speaks match version %d, this one %d: both "
                                        u"players need the same version to play."),
                                     hello->version, kMatchProtocolVersion);
        Note(versionProblem_);
    } else if (auto* chat = std::get_if<NetMsgChat>(&message)) {
        if (chat_.Receive(*chat))
            actions_.push_back({RoomAction::kChat, RoomOtherMessage{}, {}, {}});
    } else if (auto* limit = std::get_if<NetMsgTimeLimit>(&message)) {
        // Only the host chooses; a host told a time limit keeps its own.
        if (!host_)
            timeLimit_ = limit->seconds;
    }
}

void PreGameRoom::SetTimeLimit(uint16_t seconds) {
    if (!host_ || left_ || seconds == timeLimit_)
        return;
    timeLimit_ = seconds;
    Note(FormatText(u"Time limit chosen: %s", TimeLimitText(timeLimit_)));
    TellTimeLimit();
}

void PreGameRoom::LongerTimeLimit() {
    for (uint16_t choice : kTimeLimits) {
        if (choice > timeLimit_) {
            SetTimeLimit(choice);
            return;
        }
    }
}

void PreGameRoom::ShorterTimeLimit() {
    for (auto choice = kTimeLimits.rbegin(); choice != kTimeLimits.rend(); ++choice) {
        if (*choice < timeLimit_) {
            SetTimeLimit(*choice);
            return;
        }
    }
}

void PreGameRoom::TellTimeLimit() {
    // A game of an older match version would close the connection on a kind it does not know.
    if (!host_ || !peerJoined_ || opponentVersion_ != kMatchProtocolVersion)
        return;
    NetMsgTimeLimit limit;
    limit.seconds = timeLimit_;
    Send(limit);
}

std::u16string PreGameRoom::TimeLimitText(uint16_t seconds) {
    if (seconds == 0)
        return Tr(u"No time limit");
    if (seconds % 60 == 0)
        return FormatText(TrPlural(u"Time limit: %d minute", u"Time limit: %d minutes", seconds / 60u),
                          seconds / 60);
    return FormatText(Tr(u"Time limit: %d:%02d"), seconds / 60, seconds % 60);
}

void PreGameRoom::StartMatch(VersusMatchStart start) {
    start.round = 1;
    start.hostName = HostName();
    start.clientName = ClientName();
    Note(FormatText(u"Starting the match: %s against %s", start.hostName, start.clientName));
    RoomAction action{RoomAction::kStartMatch, RoomOtherMessage{}, {}, {}};
    action.start = std::move(start);
    actions_.push_back(std::move(action));
}

bool PreGameRoom::SendChat(std::u16string_view text, bool connected) {
    if (left_ || !connected)
        return false;
    std::optional<NetMsgChat> message = chat_.Send(text);
    if (!message)
        return false;
    Send(std::move(*message));
    actions_.push_back({RoomAction::kChat, RoomOtherMessage{}, {}, {}});
    return true;
}

void PreGameRoom::ResumeAfterMatch() {
    silence_ = 0;
    timer_ = 0;
    answer_.clear();
    if (!host_ && ownReady_) {
        // Ready again only when the player says so.
        ownReady_ = false;
        SendPlayerInfo(false);
    }
}

void PreGameRoom::TakePlayerInfo(const NetMsgPlayerInfo& info) {
    opponentName_ = SanitizeNetName(info.name);
    opponentDifficulty_ = info.difficulty;
    opponentReady_ = info.ready;
}

void PreGameRoom::LoseHost(const char16_t* why, const char16_t* notice) {
    Note(why);
    left_ = true;
    actions_.push_back({RoomAction::kLeave, RoomOtherMessage{}, notice, {}});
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
