#include "Match/VersusReferee.h"

#include "Core/Format.h"
#include "Core/Translate.h"

#include <algorithm>
#include <utility>

VersusReferee::VersusReferee(VersusSettings settings) : settings_(settings) {
    settings_.countdownSeconds = std::max(settings_.countdownSeconds, 0.0f);
    settings_.timeLimitSeconds = std::max(settings_.timeLimitSeconds, 0.0f);
    countdown_ = settings_.countdownSeconds;
    if (countdown_ <= 0)
        phase_ = Phase::kPlaying;
}

void VersusReferee::Update(float elapsedSeconds) {
    if (phase_ == Phase::kOver || !(elapsedSeconds > 0))
        return;
    if (phase_ == Phase::kCountdown) {
        if (elapsedSeconds < countdown_) {
            countdown_ -= elapsedSeconds;
            return;
        }
        elapsedSeconds -= countdown_;
        countdown_ = 0;
        phase_ = Phase::kPlaying;
    }
    played_ += elapsedSeconds;
    for (Side& side : sides_) {
        for (float& left : side.incoming)
            left -= elapsedSeconds;
        // The warnings are kept soonest first, so the landed ones are at the front.
        auto stillComing =
            std::find_if(side.incoming.begin(), side.incoming.end(), [](float left) { return left > 0; });
        const auto landed = static_cast<int32_t>(stillComing - side.incoming.begin());
        side.incoming.erase(side.incoming.begin(), stillComing);
        side.landed += landed;
        side.counts.attacksReceived += landed;
    }
    if (settings_.timeLimitSeconds > 0 && played_ >= settings_.timeLimitSeconds && settings_.endsOnTime) {
        played_ = settings_.timeLimitSeconds;
        const int32_t left = sides_[0].counts.score, right = sides_[1].counts.score;
        Finish(left == right ? VersusOutcome::kDraw : (left > right ? 0 : 1), VersusEnd::kTime,
               VersusOutcome::kNobody);
    }
}

void VersusReferee::Cleared(int side, int32_t chainLength, int32_t factorCount, int32_t score) {
    if (phase_ != Phase::kPlaying || !Valid(side))
        return;
    VersusCounts& counts = sides_[Index(side)].counts;
    ++counts.productsCleared;
    counts.score = score;
    if (IsAttack(chainLength, factorCount))
        Attack(side);
}

void VersusReferee::Mistake(int side) {
    if (phase_ == Phase::kPlaying && Valid(side))
        ++sides_[Index(side)].counts.mistakes;
}

void VersusReferee::ToppedOut(int side) {
    if (phase_ == Phase::kPlaying && Valid(side))
        Finish(1 - side, VersusEnd::kToppedOut, side);
}

void VersusReferee::Forfeit(int side, VersusEnd reason) {
    if (phase_ == Phase::kOver || !Valid(side))
        return;
    if (reason == VersusEnd::kNone || reason == VersusEnd::kTime || reason == VersusEnd::kToppedOut)
        reason = VersusEnd::kLeft;
    Finish(1 - side, reason, side);
}

void VersusReferee::AttackFrom(int side) {
    if (phase_ == Phase::kPlaying && Valid(side))
        Attack(side);
}

void VersusReferee::SetScore(int side, int32_t score) {
    if (phase_ != Phase::kOver && Valid(side))
        sides_[Index(side)].counts.score = score;
}

void VersusReferee::SetCounts(int side, const VersusCounts& counts) {
    if (Valid(side))
        sides_[Index(side)].counts = counts;
}

void VersusReferee::End(const VersusOutcome& outcome) {
    if (phase_ == Phase::kOver || !outcome.over)
        return;
    const int winner = Valid(outcome.winner) ? outcome.winner : VersusOutcome::kDraw;
    const int who = Valid(outcome.who) ? outcome.who : VersusOutcome::kNobody;
    Finish(winner, outcome.reason, who);
}

void VersusReferee::Overrule(const VersusOutcome& outcome) {
    if (phase_ != Phase::kOver || !outcome.over)
        return;
    outcome_ = {true, Valid(outcome.winner) ? outcome.winner : VersusOutcome::kDraw, outcome.reason,
                Valid(outcome.who) ? outcome.who : VersusOutcome::kNobody};
}

void VersusReferee::Attack(int from) {
    Side& sender = sides_[Index(from)];
    ++sender.counts.attacksSent;
    ++sender.sent;
    // Every row waits its full warning; rows sent later land later, so the list stays sorted.
    sides_[Index(1 - from)].incoming.push_back(kWarningSeconds);
}

void VersusReferee::Finish(int winner, VersusEnd reason, int who) {
    phase_ = Phase::kOver;
    countdown_ = 0;
    outcome_ = {true, winner, reason, who};
    // Rows still on their way do not land any more.
    for (Side& side : sides_)
        side.incoming.clear();
}

int32_t VersusReferee::TakeLandingRows(int side) {
    return Valid(side) ? std::exchange(sides_[Index(side)].landed, 0) : 0;
}

int32_t VersusReferee::TakeSentAttacks(int side) {
    return Valid(side) ? std::exchange(sides_[Index(side)].sent, 0) : 0;
}

std::vector<float> VersusReferee::Warnings(int side) const {
    return Valid(side) ? sides_[Index(side)].incoming : std::vector<float>{};
}

float VersusReferee::TimeLeft() const {
    if (settings_.timeLimitSeconds <= 0)
        return 0;
    return std::max(settings_.timeLimitSeconds - played_, 0.0f);
}

const char16_t* VersusEndText(VersusEnd reason) {
    switch (reason) {
    case VersusEnd::kNone:
        return u"";
    case VersusEnd::kToppedOut:
        return u"topped out";
    case VersusEnd::kTime:
        return u"time is up";
    case VersusEnd::kLeft:
        return u"left the game";
    case VersusEnd::kWindowClosed:
        return u"closed the game";
    case VersusEnd::kConnectionLost:
        return u"lost the connection";
    }
    return u"";
}

std::u16string VersusOutcomeText(const VersusOutcome& outcome, const std::u16string& leftName,
                                 const std::u16string& rightName) {
    if (!outcome.over)
        return {};
    auto name = [&](int side) -> const std::u16string& { return side == 1 ? rightName : leftName; };
    if (outcome.winner == VersusOutcome::kDraw)
        return outcome.reason == VersusEnd::kTime ? Tr(u"A draw: time is up with equal scores.")
                                                  : Tr(u"A draw.");
    const std::u16string& winner = name(outcome.winner);
    const std::u16string& who = name(outcome.who);
    switch (outcome.reason) {
    case VersusEnd::kToppedOut:
        return FormatText(Tr(u"%s wins: %s's stack reached the top."), winner, who);
    case VersusEnd::kTime:
        return FormatText(Tr(u"%s wins: time is up, and %s has the higher score."), winner, winner);
    case VersusEnd::kLeft:
        return FormatText(Tr(u"%s wins: %s left the game."), winner, who);
    case VersusEnd::kWindowClosed:
        return FormatText(Tr(u"%s wins: %s closed the game."), winner, who);
    case VersusEnd::kConnectionLost:
        return FormatText(Tr(u"%s wins: the connection to %s was lost."), winner, who);
    case VersusEnd::kNone:
        break;
    }
    return FormatText(Tr(u"%s wins."), winner);
}
