#include "Learning/LearningAnalysis.h"

#include "Core/Format.h"
#include "Core/Translate.h"

#include <algorithm>

namespace {

uint32_t SaturatingSum(uint32_t total, uint64_t more) {
    return static_cast<uint32_t>(std::min<uint64_t>(total + more, UINT32_MAX));
}

struct Step {
    int32_t primeCount;
    int32_t maxProduct;
    int32_t maxFactors;
};

// The ladder a learning-assistance game climbs, by the player's usual difficulty. Steps 2 to 4 grow
// by three products and one factor; steps 5 and 6 by forty products.
constexpr std::array<Step, 8> kSteps = {{
    {2, 15, 2},
    {3, 19, 3},
    {3, 36, 3},
    {3, 39, 4},
    {3, 42, 5},
    {6, 95, 9},
    {6, 135, 9},
    {8, 140, 20},
}};
constexpr Step kSpecialStep{8, 575, 20};
constexpr Step kInsaneStep{8, 1300, 20};
constexpr int32_t kTopStep = static_cast<int32_t>(kSteps.size()) - 1;

constexpr int32_t SmallestPrimes(int32_t count) {
    return static_cast<int32_t>((1u << count) - 1);
}

PracticeParameters FromStep(const Step& step) {
    PracticeParameters p;
    p.allowedPrimes = SmallestPrimes(step.primeCount);
    p.requiredPrimes = 0;
    p.minProduct = 0;
    p.maxProduct = step.maxProduct;
    p.minFactors = 1;
    p.maxFactors = step.maxFactors;
    return p;
}

constexpr const char16_t* kFocusText = TrMark(
    u"After analyzing your most recent gameplay it appears that you make the most mistakes when trying to "
    u"use "
    u"%d as a factor. The following session will focus on using the number %d. Press 'Play' to continue.");
constexpr const char16_t* kSpecialFirstText = TrMark(
    u"After analyzing your recent gameplay, it looks like the normal difficulty levels don't provide enough "
    u"of "
    u"a challenge for you. You will now be presented with a super hard challenge that will push your math "
    u"skills to the limits.");
constexpr const char16_t* kHarderText = TrMark(
    u"You are a really great player and it appears that you need more of a challenge. You will be presented "
    u"with a difficulty level harder than what you usually play. Try it out and let's see how you do!");
constexpr const char16_t* kInsaneFirstText = TrMark(
    u"Most impressive, it appears that even the special difficulty level is not enough of a challenge for "
    u"you. "
    u"Well, we have one more secret challenge for you that is insanely hard. Good luck, you'll need it.");
constexpr const char16_t* kSpecialAgainText = TrMark(
    u"You're still doing very well so let's continue playing the special difficulty level. Good luck!");
constexpr const char16_t* kInsaneAgainText =
    TrMark(u"Back for more? Go ahead and give the insane difficulty another try.");
// Enough play, but neither a weak prime nor few enough mistakes for a harder game.
constexpr const char16_t* kNoAdviceText = TrMark(
    u"After analyzing your recent gameplay, no single number stands out as your weak point, but you still "
    u"make "
    u"too many mistakes for a harder challenge. Keep playing the multiplication modes and try again later.");

} // namespace

PracticeParameters LearningStepParameters(int32_t step) {
    return FromStep(kSteps[static_cast<size_t>(std::clamp(step, 0, kTopStep))]);
}

PracticeParameters FocusParameters(int32_t step, int slot) {
    const Step& s = kSteps[static_cast<size_t>(std::clamp(step, 0, kTopStep))];
    PracticeParameters p = FromStep(s);
    const int32_t prime = kPrimes[static_cast<size_t>(slot)];
    // The weak prime and the one after it join the step's primes (after 19 there is none), and the
    // weak prime is in every product: a focus the player can count on seeing.
    p.allowedPrimes |= 1 << slot;
    if (slot + 1 < kPrimeSlotCount)
        p.allowedPrimes |= 1 << (slot + 1);
    p.requiredPrimes = 1 << slot;
    p.maxProduct = std::max(s.maxProduct, prime * kPrimes[static_cast<size_t>(s.primeCount - 1)]);
    return p;
}

PracticeParameters ChallengeParameters(ChallengeLevel level) {
    return FromStep(level == ChallengeLevel::Insane ? kInsaneStep : kSpecialStep);
}

bool LearningAnalysis::Qualifies(const GameSessionStatsMult& record, const RecentGames& recent) {
    return GameVariant(record.gameType) == kVariantNormal && recent(record.startTime);
}

bool LearningAnalysis::MeetsChallengeBar(const GameSessionStatsMult& record) {
    const uint64_t selections = uint64_t{record.clears} + record.mistakes;
    return record.clears > 20 && record.playTime > 300.0f && uint64_t{record.mistakes} * 10 < selections;
}

void LearningAnalysis::Gather(const std::vector<GameSessionStatsMult>& newestFirst, std::time_t now) {
    *this = LearningAnalysis{};
    int64_t difficultySum = 0;
    uint64_t kelvadoClearsSum = 0;
    uint64_t longestChainSum = 0;
    const RecentGames recent(now);
    for (const GameSessionStatsMult& record : newestFirst) {
        oldest = &record;
        if (record.gameType & (kVariantPractice | kVariantTutorial)) {
            tagged = &record;
            if (IsChallengeMark(record.focusMark)) {
                highestChallengeLevel = std::max(highestChallengeLevel, ChallengeLevelOf(record.focusMark));
                // The walk runs from the newest game, so the first challenge met is the latest.
                if (!latestChallenge)
                    latestChallenge = &record;
            }
        }
        if (!Qualifies(record, recent))
            continue;
        ++sessionCount;
        playTime += record.playTime;
        for (size_t slot = 0; slot < attempts.size(); ++slot) {
            // A history of many long games must not wrap the counts round to small ones.
            attempts[slot] =
                SaturatingSum(attempts[slot], uint64_t{record.primeUsed[slot]} + record.primeMissed[slot]);
            mistakes[slot] = SaturatingSum(mistakes[slot], record.primeMissed[slot]);
        }
        kelvadoClearsSum += record.kelvadoClears;
        longestChainSum += record.longestChain;
        difficultySum += record.difficulty;
    }
    if (sessionCount == 0)
        return;
    averageKelvadoClears = static_cast<uint32_t>(kelvadoClearsSum / sessionCount);
    averageLongestChain = static_cast<uint32_t>(longestChainSum / sessionCount);
    const int64_t average = difficultySum / static_cast<int64_t>(sessionCount);
    difficulty = static_cast<int32_t>(std::clamp<int64_t>(average, 0, kTopStep));
}

std::u16string NotEnoughPlayText(float playSeconds) {
    if (playSeconds <= 0)
        return Tr(
            u"You have not played within the last 2 weeks, but you need to have played at least 10 "
            u"minutes for learning assistance to be accurate. Please play the multiplication modes more "
            u"then try again.");
    const int minutes = std::min(static_cast<int>(playSeconds / 60.0f) + 1, 9);
    return FormatText(TrPlural(u"You have played about %d minute within the last 2 weeks, but you need to "
                               u"have played at least 10 minutes for learning assistance to be accurate. "
                               u"Please play the multiplication modes more then try again.",
                               u"You have played about %d minutes within the last 2 weeks, but you need to "
                               u"have played at least 10 minutes for learning assistance to be accurate. "
                               u"Please play the multiplication modes more then try again.",
                               static_cast<unsigned long>(minutes)),
                      minutes);
}

int WeakestPrimeSlot(const std::array<uint32_t, kPrimeSlotCount>& attempts,
                     const std::array<uint32_t, kPrimeSlotCount>& mistakes) {
    int weakest = -1;
    for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
        const uint64_t tries = attempts[slot];
        const uint64_t missed = mistakes[slot];
        // Shares are compared as fractions, so equal shares are equal however they were reached.
        if (tries < LearningAnalysis::kMinAttempts || missed * 10 <= tries * 3)
            continue;
        if (weakest < 0 || missed * attempts[weakest] > uint64_t{mistakes[weakest]} * tries)
            weakest = slot;
    }
    return weakest;
}

int WeakestPrimeSlot(const LearningAnalysis& a) {
    return WeakestPrimeSlot(a.attempts, a.mistakes);
}

namespace {

LearningDecision Focused(const LearningAnalysis& a, int slot) {
    LearningDecision d;
    d.kind = LearningDecision::Kind::FocusedFactor;
    d.focusPrime = kPrimes[static_cast<size_t>(slot)];
    d.text = FormatText(Tr(kFocusText), d.focusPrime, d.focusPrime);
    d.params = FocusParameters(a.difficulty, slot);
    d.note = FormatText(Tr(u"Focus on %d"), d.focusPrime);
    return d;
}

LearningDecision Challenge(const LearningAnalysis& a) {
    LearningDecision d;
    d.kind = LearningDecision::Kind::Challenge;
    ChallengeLevel level = ChallengeLevel::Special;
    const bool barMet = a.latestChallenge && LearningAnalysis::MeetsChallengeBar(*a.latestChallenge);
    if (a.highestChallengeLevel == 0) {
        if (a.difficulty < kTopStep) {
            d.text = Tr(kHarderText);
            d.params = LearningStepParameters(a.difficulty + 1);
            d.note = TrMark(u"One step harder");
            return d;
        }
        d.text = Tr(kSpecialFirstText);
    } else if (barMet) {
        level = ChallengeLevel::Insane;
        d.text = Tr(a.highestChallengeLevel == 1 ? kInsaneFirstText : kInsaneAgainText);
    } else {
        d.text = Tr(kSpecialAgainText);
    }
    d.params = ChallengeParameters(level);
    d.focusMark = ChallengeFocusMark(level);
    d.note = level == ChallengeLevel::Insane ? TrMark(u"Insane challenge") : TrMark(u"Special challenge");
    return d;
}

} // namespace

LearningDecision DecideLearning(const LearningAnalysis& a) {
    if (a.playTime < LearningAnalysis::kEnoughPlaySeconds) {
        LearningDecision d;
        d.text = NotEnoughPlayText(a.playTime);
        return d;
    }
    if (const int slot = WeakestPrimeSlot(a); slot >= 0)
        return Focused(a, slot);
    uint64_t tries = 0;
    uint64_t missed = 0;
    for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
        tries += a.attempts[slot];
        missed += a.mistakes[slot];
    }
    // At most one mistake in eight attempts earns a harder game.
    if (tries > 0 && missed * 8 <= tries)
        return Challenge(a);
    LearningDecision d;
    d.kind = LearningDecision::Kind::NoAdvice;
    d.text = Tr(kNoAdviceText);
    return d;
}
