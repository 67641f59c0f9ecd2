#include "Match/VersusMatch.h"

#include "Core/Format.h"
#include "Match/PreGameRoom.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// clang 14 does not deduce an aggregate's arguments by itself.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// A countdown longer than this from the other side is not believed.
constexpr float kLongestCountdown = 10.0f;

template <class T> T Clamped(int64_t value) {
    return static_cast<T>(std::clamp<int64_t>(value, 0, std::numeric_limits<T>::max()));
}

bool Newer(uint16_t sequence, uint16_t than) {
    return static_cast<int16_t>(static_cast<uint16_t>(sequence - than)) > 0;
}
} // namespace

NetMsgMatchStart ToStartMessage(const VersusMatchStart& start) {
    NetMsgMatchStart message;
    message.round = start.round;
    message.seed = start.seed;
    message.hostDifficulty = Clamped<uint8_t>(start.hostDifficulty);
    message.clientDifficulty = Clamped<uint8_t>(start.clientDifficulty);
    message.timeLimitSeconds = Clamped<uint16_t>(static_cast<int64_t>(start.timeLimitSeconds));
    message.countdownMs = Clamped<uint16_t>(static_cast<int64_t>(start.countdownSeconds * 1000.0f));
    return message;
}

VersusMatchStart FromStartMessage(const NetMsgMatchStart& message) {
    VersusMatchStart start;
    start.round = message.round;
    start.seed = message.seed;
    start.hostDifficulty = std::min<int32_t>(message.hostDifficulty, PreGameRoom::kHighestDifficulty);
    start.clientDifficulty = std::min<int32_t>(message.clientDifficulty, PreGameRoom::kHighestDifficulty);
    start.timeLimitSeconds = message.timeLimitSeconds;
    start.countdownSeconds = std::min(static_cast<float>(message.countdownMs) / 1000.0f, kLongestCountdown);
    return start;
}

uint32_t NextMatchSeed(uint32_t seed, uint16_t round) {
    uint32_t z = seed + 0x9E3779B9u * (uint32_t{round} + 1);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

MatchMessage ToMatchMessage(const NetMsg& message) {
    if (auto* start = dynamic_cast<const NetMsgMatchStart*>(&message))
        return *start;
    if (auto* snapshot = dynamic_cast<const NetMsgFieldSnapshot*>(&message))
        return *snapshot;
    if (auto* attack = dynamic_cast<const NetMsgAttack*>(&message))
        return *attack;
    if (auto* ack = dynamic_cast<const NetMsgAttackAck*>(&message))
        return *ack;
    if (auto* end = dynamic_cast<const NetMsgMatchEnd*>(&message))
        return *end;
    if (auto* rematch = dynamic_cast<const NetMsgRematch*>(&message))
        return *rematch;
    if (auto* chat = dynamic_cast<const NetMsgChat*>(&message))
        return *chat;
    return MatchOtherMessage{};
}

const NetMsg* AsNetMsg(const MatchMessage& message) {
    return std::visit(Overloaded{[](const MatchOtherMessage&) -> const NetMsg* { return nullptr; },
                                 [](const NetMsg& wire) -> const NetMsg* { return &wire; }},
                      message);
}

VersusMatch::VersusMatch(const VersusMatchStart& start) {
    Begin(start);
}

void VersusMatch::Begin(const VersusMatchStart& start) {
    start_ = start;
    start_.localSide = start.localSide == 1 ? 1 : 0;
    VersusSettings settings;
    settings.countdownSeconds = start_.countdownSeconds;
    settings.timeLimitSeconds = start_.timeLimitSeconds;
    settings.endsOnTime = IsHost();
    referee_ = VersusReferee(settings);
    ownView_ = {};
    opponentView_ = {};
    over_ = finalCountsKnown_ = endSent_ = false;
    ownRematch_ = opponentRematch_ = false;
    snapshotTimer_ = 0;
    clearToShow_ = false;
    snapshotSequence_ = 0;
    silence_ = 0;
    nextAttack_ = 1;
    unacknowledged_.clear();
    appliedThrough_ = 0;
    appliedAhead_.clear();
    heldAttacks_ = 0;
    if (IsHost())
        Send(ToStartMessage(start_));
    Note(FormatText(u"Versus match, round %d: seed %u, difficulties %d and %d", start_.round, start_.seed,
                    start_.hostDifficulty, start_.clientDifficulty));
    MatchAction action;
    action.kind = MatchAction::kStart;
    action.start = start_;
    actions_.push_back(std::move(action));
}

std::vector<MatchAction> VersusMatch::TakeActions() {
    return std::exchange(actions_, {});
}

void VersusMatch::Send(MatchMessage message) {
    MatchAction action;
    action.kind = MatchAction::kSend;
    action.message = std::move(message);
    actions_.push_back(std::move(action));
}

void VersusMatch::Note(std::u16string text) {
    Act(MatchAction::kNote, std::move(text));
}

void VersusMatch::Act(MatchAction::Kind kind, std::u16string text) {
    MatchAction action;
    action.kind = kind;
    action.text = std::move(text);
    actions_.push_back(std::move(action));
}

void VersusMatch::Update(float elapsedSeconds, MatchLink link, const std::vector<MatchMessage>& received) {
    if (left_)
        return;
    chat_.Update(elapsedSeconds);
    if (link == MatchLink::kLost) {
        LoseOpponent(u"The connection to the other player was lost");
        return;
    }
    for (const MatchMessage& message : received) {
        silence_ = 0;
        Take(message);
        if (left_)
            return;
    }
    referee_.Update(elapsedSeconds);
    if (heldAttacks_ > 0 && referee_.IsPlaying()) {
        for (; heldAttacks_ > 0; --heldAttacks_)
            referee_.AttackFrom(RemoteSide());
    }
    // Rows sent to the other side land on its own computer; here they are only counted.
    referee_.TakeLandingRows(RemoteSide());
    AfterSideEvent();
    if (opponentGone_)
        return;

    for (Unacknowledged& attack : unacknowledged_) {
        attack.sinceSent += elapsedSeconds;
        if (attack.sinceSent >= kResendSeconds) {
            attack.sinceSent = 0;
            NetMsgAttack again;
            again.round = start_.round;
            again.sequence = attack.sequence;
            Send(again);
        }
    }
    if (referee_.IsOver())
        return;
    silence_ += elapsedSeconds;
    if (silence_ > kSilenceSeconds) {
        LoseOpponent(u"The other player stopped answering");
        return;
    }
    snapshotTimer_ += elapsedSeconds;
    if (clearToShow_ && snapshotTimer_ >= kQuickSnapshotSeconds) {
        // The other player sees a clear at once, not up to a whole pace later.
        snapshotTimer_ = 0;
        clearToShow_ = false;
        SendSnapshot();
    } else if (snapshotTimer_ >= kSnapshotSeconds) {
        // Keep the pace on average, but never send a burst after a long frame.
        snapshotTimer_ = std::min(snapshotTimer_ - kSnapshotSeconds, kSnapshotSeconds);
        clearToShow_ = false;
        SendSnapshot();
    }
}

void VersusMatch::Take(const MatchMessage& message) {
    if (auto* start = std::get_if<NetMsgMatchStart>(&message)) {
        // The next round, once both asked for it; a start repeated or out of turn is ignored.
        if (!IsHost() && referee_.IsOver() && !opponentGone_ && start->round == start_.round + 1) {
            VersusMatchStart next = FromStartMessage(*start);
            next.hostName = start_.hostName;
            next.clientName = start_.clientName;
            next.localSide = start_.localSide;
            Begin(next);
        }
    } else if (auto* snapshot = std::get_if<NetMsgFieldSnapshot>(&message)) {
        if (snapshot->round != start_.round || referee_.IsOver())
            return;
        if (opponentView_.sequence != 0 && !Newer(snapshot->sequence, opponentView_.sequence))
            return; // an older view than the one shown
        if (snapshot->score != opponentView_.score)
            Note(FormatText(u"The other player's score: %u", snapshot->score));
        opponentView_ = *snapshot;
        referee_.SetScore(RemoteSide(), static_cast<int32_t>(std::min<uint32_t>(
                                            snapshot->score, std::numeric_limits<int32_t>::max())));
    } else if (auto* attack = std::get_if<NetMsgAttack>(&message)) {
        TakeAttack(*attack);
    } else if (auto* ack = std::get_if<NetMsgAttackAck>(&message)) {
        if (ack->round == start_.round)
            std::erase_if(unacknowledged_,
                          [&](const Unacknowledged& a) { return a.sequence <= ack->sequence; });
    } else if (auto* end = std::get_if<NetMsgMatchEnd>(&message)) {
        TakeEnd(*end);
    } else if (auto* rematch = std::get_if<NetMsgRematch>(&message)) {
        TakeRematch(*rematch);
    } else if (auto* chat = std::get_if<NetMsgChat>(&message)) {
        if (chat_.Receive(*chat))
            Act(MatchAction::kChat);
    }
}

void VersusMatch::TakeAttack(const NetMsgAttack& attack) {
    if (attack.round != start_.round || attack.sequence == 0)
        return;
    const uint16_t sequence = attack.sequence;
    const bool seen = sequence <= appliedThrough_ || appliedAhead_.count(sequence) != 0;
    if (!seen) {
        if (int32_t{sequence} > int32_t{appliedThrough_} + kAttackWindow)
            return;
        appliedAhead_.insert(sequence);
        while (!appliedAhead_.empty() && *appliedAhead_.begin() == appliedThrough_ + 1) {
            appliedAhead_.erase(appliedAhead_.begin());
            ++appliedThrough_;
        }
        Note(FormatText(u"Attack %d received", sequence));
        if (referee_.IsPlaying())
            referee_.AttackFrom(RemoteSide());
        else if (referee_.GetPhase() == VersusReferee::Phase::kCountdown)
            ++heldAttacks_; // the other side's play began a moment before this side's
    }
    // Acknowledged again when repeated: the first acknowledgement may be what got lost.
    NetMsgAttackAck ack;
    ack.round = start_.round;
    ack.sequence = appliedThrough_;
    Send(ack);
}

void VersusMatch::TakeEnd(const NetMsgMatchEnd& end) {
    if (end.round != start_.round)
        return;
    VersusCounts counts;
    counts.score = static_cast<int32_t>(std::min<uint32_t>(end.score, std::numeric_limits<int32_t>::max()));
    counts.productsCleared = end.productsCleared;
    counts.mistakes = end.mistakes;
    counts.attacksSent = end.attacksSent;
    counts.attacksReceived = end.attacksReceived;
    referee_.SetCounts(RemoteSide(), counts);
    finalCountsKnown_ = true;

    VersusOutcome outcome;
    outcome.over = true;
    outcome.reason = end.reason >= 1 && end.reason <= kVersusEndHighest ? static_cast<VersusEnd>(end.reason)
                                                                        : VersusEnd::kLeft;
    outcome.winner = end.winner <= 1 ? end.winner : VersusOutcome::kDraw;
    outcome.who = end.who <= 1 ? end.who : VersusOutcome::kNobody;
    if (!referee_.IsOver()) {
        referee_.End(outcome);
        AfterSideEvent(); // answers with this side's end
    } else if (!IsHost() && !(referee_.Outcome() == outcome)) {
        referee_.Overrule(outcome);
        Note(u"The host's end of the match stands");
        Act(MatchAction::kEnded);
    }
}

void VersusMatch::TakeRematch(const NetMsgRematch& rematch) {
    if (rematch.round != start_.round)
        return;
    if (!rematch.wants) {
        if (!opponentGone_)
            Note(u"The other player went back to the room");
        opponentGone_ = true;
        opponentRematch_ = false;
        finalCountsKnown_ = true;
        return;
    }
    if (!referee_.IsOver() || opponentGone_)
        return;
    opponentRematch_ = true;
    MaybeStartRematch();
}

int32_t VersusMatch::TakeLandingRows() {
    const int32_t rows = referee_.TakeLandingRows(LocalSide());
    if (rows > 0)
        Note(FormatText(u"Attack rows landed on this field: %d", rows));
    return rows;
}

void VersusMatch::Cleared(int32_t chainLength, int32_t factorCount, int32_t score) {
    // The log's lines of clears and of the other side's score are what the latency bench times.
    Note(FormatText(u"Cleared a product of %d factors, chain %d: score %d", factorCount, chainLength, score));
    referee_.Cleared(LocalSide(), chainLength, factorCount, score);
    clearToShow_ = referee_.IsPlaying();
    AfterSideEvent();
}

void VersusMatch::SetOwnView(OwnFieldView view) {
    referee_.SetScore(LocalSide(), view.score);
    ownView_ = std::move(view);
}

void VersusMatch::Mistake() {
    referee_.Mistake(LocalSide());
}

void VersusMatch::ToppedOut() {
    referee_.ToppedOut(LocalSide());
    AfterSideEvent();
}

void VersusMatch::Forfeit(VersusEnd reason) {
    referee_.Forfeit(LocalSide(), reason);
    AfterSideEvent();
}

void VersusMatch::AfterSideEvent() {
    SendAttacks();
    if (!referee_.IsOver() || over_)
        return;
    over_ = true;
    SendEnd();
    Note(VersusOutcomeText(referee_.Outcome(), start_.hostName, start_.clientName));
    // Both players may carry the same name: the log says which side this computer played.
    const int winner = referee_.Outcome().winner;
    Note(winner == VersusOutcome::kDraw ? u"Match result here: a draw"
         : winner == LocalSide()        ? u"Match result here: won"
                                        : u"Match result here: lost");
    Act(MatchAction::kEnded);
}

void VersusMatch::SendAttacks() {
    referee_.TakeSentAttacks(RemoteSide()); // told by the other side; nothing to send back
    for (int32_t n = referee_.TakeSentAttacks(LocalSide()); n > 0; --n) {
        NetMsgAttack attack;
        attack.round = start_.round;
        attack.sequence = nextAttack_++;
        unacknowledged_.push_back({attack.sequence, 0});
        Note(FormatText(u"Attack %d sent", attack.sequence));
        Send(attack);
    }
}

void VersusMatch::SendSnapshot() {
    NetMsgFieldSnapshot snapshot;
    snapshot.round = start_.round;
    snapshot.sequence = ++snapshotSequence_;
    if (snapshot.sequence == 0)
        snapshot.sequence = ++snapshotSequence_; // 0 means "none yet" to the receiver
    snapshot.score = Clamped<uint32_t>(referee_.Counts(LocalSide()).score);
    snapshot.level = Clamped<uint8_t>(ownView_.level);
    snapshot.combo = Clamped<uint8_t>(ownView_.combo);
    snapshot.pendingRows = Clamped<uint8_t>(static_cast<int64_t>(referee_.Warnings(LocalSide()).size()));
    snapshot.SetBlocks(ownView_.blocks);
    Send(std::move(snapshot));
}

void VersusMatch::SendEnd() {
    if (endSent_ || opponentGone_)
        return;
    endSent_ = true;
    const VersusOutcome& outcome = referee_.Outcome();
    const VersusCounts& counts = referee_.Counts(LocalSide());
    NetMsgMatchEnd end;
    end.round = start_.round;
    end.reason = static_cast<uint8_t>(outcome.reason);
    end.winner = outcome.winner == 0 || outcome.winner == 1 ? static_cast<uint8_t>(outcome.winner)
                                                            : NetMsgMatchEnd::kNoSide;
    end.who =
        outcome.who == 0 || outcome.who == 1 ? static_cast<uint8_t>(outcome.who) : NetMsgMatchEnd::kNoSide;
    end.score = Clamped<uint32_t>(counts.score);
    end.productsCleared = Clamped<uint16_t>(counts.productsCleared);
    end.mistakes = Clamped<uint16_t>(counts.mistakes);
    end.attacksSent = Clamped<uint16_t>(counts.attacksSent);
    end.attacksReceived = Clamped<uint16_t>(counts.attacksReceived);
    Send(end);
}

void VersusMatch::LoseOpponent(const char16_t* why) {
    if (opponentGone_)
        return;
    opponentGone_ = true;
    opponentRematch_ = false;
    finalCountsKnown_ = true; // they will not come any more
    Note(why);
    if (!referee_.IsOver()) {
        referee_.Forfeit(RemoteSide(), VersusEnd::kConnectionLost);
        AfterSideEvent();
    }
}

void VersusMatch::PressRematch() {
    if (!referee_.IsOver() || opponentGone_ || ownRematch_ || left_)
        return;
    ownRematch_ = true;
    NetMsgRematch rematch;
    rematch.round = start_.round;
    Send(rematch);
    MaybeStartRematch();
}

void VersusMatch::MaybeStartRematch() {
    if (!IsHost() || !ownRematch_ || !opponentRematch_)
        return;
    VersusMatchStart next = start_;
    next.seed = NextMatchSeed(start_.seed, start_.round);
    ++next.round;
    Begin(next);
}

void VersusMatch::LeaveResults() {
    if (left_)
        return;
    if (!referee_.IsOver())
        Forfeit(VersusEnd::kLeft);
    left_ = true;
    if (!opponentGone_) {
        NetMsgRematch leaving;
        leaving.round = start_.round;
        leaving.wants = false;
        Send(leaving);
    }
    Act(MatchAction::kLeave);
}

bool VersusMatch::SendChat(std::u16string_view text) {
    if (left_)
        return false;
    std::optional<NetMsgChat> message = chat_.Send(text);
    if (!message)
        return false;
    Send(std::move(*message));
    Act(MatchAction::kChat);
    return true;
}
