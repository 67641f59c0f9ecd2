#pragma once
// The referee of one versus match between side 0 (the host, shown on the left) and side 1 (the
// player who joined, on the right). It takes what happened on each field and the time that passed,
// and keeps the countdown, the attack rows on their way, the counts of both sides and the outcome.
// It knows nothing of fields, screens or sockets: a same-computer match feeds it both sides'
// events; a networked match feeds it its own side's events and what the other computer told.
//
// Attacks: a clear that continues a combo chain (chain length 2 or more), or that clears a product
// of 4 or more factors, sends one attack row to the other side. The row is announced there at once
// and lands kWarningSeconds later (TakeLandingRows), so the player sees it coming.
//
// The end: the first side whose stack reaches the top loses; with a time limit the higher score
// wins when the clock ends, equal scores draw; a side that leaves, closes its window or loses the
// connection forfeits.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class VersusEnd : uint8_t {
    kNone = 0,
    kToppedOut = 1,      // `who`'s stack reached the top
    kTime = 2,           // the time limit ended the match
    kLeft = 3,           // `who` left the match (Escape, then Yes)
    kWindowClosed = 4,   // `who` closed the game's window
    kConnectionLost = 5, // the connection to `who` was lost
};
constexpr uint8_t kVersusEndHighest = 5;

// What one side did in the match.
struct VersusCounts {
    int32_t score = 0;
    int32_t productsCleared = 0;
    int32_t mistakes = 0;
    int32_t attacksSent = 0;
    int32_t attacksReceived = 0; // rows that landed on this side
    friend bool operator==(const VersusCounts&, const VersusCounts&) = default;
};

struct VersusOutcome {
    static constexpr int kDraw = -1;
    static constexpr int kNobody = -1;
    bool over = false;
    int winner = kDraw; // 0 or 1, or kDraw
    VersusEnd reason = VersusEnd::kNone;
    int who = kNobody; // the side the reason is about (kNobody for the time limit)
    friend bool operator==(const VersusOutcome&, const VersusOutcome&) = default;
};

struct VersusSettings {
    float countdownSeconds = 3.0f;
    float timeLimitSeconds = 0; // 0: no time limit
    // Whether this referee ends the match when the time limit is reached. In a networked match
    // only the host's does, and tells the other side, so that both agree on the scores it used.
    bool endsOnTime = true;
};

class VersusReferee {
public:
    static constexpr float kWarningSeconds = 1.0f;
    static constexpr int32_t kAttackChain = 2;
    static constexpr int32_t kAttackFactors = 4;

    enum class Phase { kCountdown, kPlaying, kOver };

    VersusReferee() : VersusReferee(VersusSettings{}) {}
    explicit VersusReferee(VersusSettings settings);

    // Whether a clear of `chainLength` (1: not continuing a chain) and `factorCount` sends a row.
    static bool IsAttack(int32_t chainLength, int32_t factorCount) {
        return chainLength >= kAttackChain || factorCount >= kAttackFactors;
    }

    // The clock: counts the countdown down, then the match time; lands the rows whose warning
    // ran out; ends the match when the time limit is reached. Time left over from the countdown
    // in the same step counts as playing time.
    void Update(float elapsedSeconds);

    // Side events; ignored unless the match is being played (a forfeit also counts during the
    // countdown). `score` is the side's score after the clear.
    void Cleared(int side, int32_t chainLength, int32_t factorCount, int32_t score);
    void Mistake(int side);
    void ToppedOut(int side);
    void Forfeit(int side, VersusEnd reason);

    // A networked match: the other computer told that `side` sent an attack (its clears are
    // refereed there); it is counted as sent and announced to the other side like a local one.
    void AttackFrom(int side);
    // A networked match: what the other computer tells of its own side.
    void SetScore(int side, int32_t score);
    void SetCounts(int side, const VersusCounts& counts);
    // A networked match: the other computer ended the match (its referee decided it).
    void End(const VersusOutcome& outcome);
    // A networked match: both computers ended the match at once and differently (both stacks
    // reached the top in the same moment); the host's outcome stands on both.
    void Overrule(const VersusOutcome& outcome);

    // The rows that landed on `side` since the last call: push the field up this many rows.
    int32_t TakeLandingRows(int side);
    // The attacks `side` sent since the last call (a networked match sends these over).
    int32_t TakeSentAttacks(int side);
    // The rows announced to `side` and not landed yet: the seconds left for each, soonest first.
    std::vector<float> Warnings(int side) const;

    Phase GetPhase() const { return phase_; }
    bool IsPlaying() const { return phase_ == Phase::kPlaying; }
    bool IsOver() const { return phase_ == Phase::kOver; }
    // Seconds until the match starts (0 once it has).
    float CountdownLeft() const { return countdown_; }
    // Seconds played so far, and left until the time limit (0 without one).
    float PlayedSeconds() const { return played_; }
    float TimeLeft() const;
    const VersusSettings& Settings() const { return settings_; }
    const VersusCounts& Counts(int side) const { return sides_[Index(side)].counts; }
    const VersusOutcome& Outcome() const { return outcome_; }

private:
    struct Side {
        VersusCounts counts;
        std::vector<float> incoming; // seconds left for each announced row, soonest first
        int32_t landed = 0;
        int32_t sent = 0;
    };
    static size_t Index(int side) { return side == 1 ? 1 : 0; }
    static bool Valid(int side) { return side == 0 || side == 1; }
    void Attack(int from);
    void Finish(int winner, VersusEnd reason, int who);

    VersusSettings settings_;
    Phase phase_ = Phase::kCountdown;
    float countdown_ = 0;
    float played_ = 0;
    std::array<Side, 2> sides_;
    VersusOutcome outcome_;
};

// How the end is told to the players: "Hanna wins: Carl's stack reached the top." and the like.
std::u16string VersusOutcomeText(const VersusOutcome& outcome, const std::u16string& leftName,
                                 const std::u16string& rightName);
// The reason alone, about the side it concerns: "topped out", "time is up", "left the game" ...
const char16_t* VersusEndText(VersusEnd reason);
