#pragma once
// A versus match as it is played: the referee, and for each side played on this computer a game
// manager of its own running a Kelvado-mode game dealt from the match's seed, its clears and
// mistakes going to the referee and the rows the referee lands pushed under its field. A side
// played on another computer is fed in instead (its pictures, attacks and the end), and what the
// sides played here do is taken out to be sent. No screen and no socket: the versus screen shows
// it and forwards the keys and clicks, a networked match carries its messages. Each local side's
// game is recorded like a single player's, with the rows announced and landed, the attacks sent
// and the end, and kept with its player's replays.
#include "Match/VersusReferee.h"
#include "Rules/FieldSnapshot.h"
#include "Rules/GameEvents.h"
#include "Rules/GameServices.h"
#include "Rules/GameSessionStatsMult.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class GameMgr;
class GameLogicProduct;

// How a match begins: the seed both fields are dealt from, each side's difficulty (a handicap),
// the time limit (0: none), the players' names and the countdown before play.
struct VersusStart {
    uint32_t seed = 0;
    std::array<int32_t, 2> difficulties{2, 2};
    uint32_t timeLimitSeconds = 0;
    std::array<std::u16string, 2> names;
    float countdownSeconds = 3.0f;
};

// What a side shows beside its field while it plays (the logic writes it, the screen reads it).
class VersusDisplay : public GameDisplay {
public:
    void ShowScore(uint32_t v) override { score = v; }
    void ShowLevel(int32_t v) override { level = v; }
    void ShowCount(int32_t v) override { count = v; }
    void ShowClock(uint32_t) override {}
    void ShowCombo(uint32_t v) override { combo = v; }
    void ShowCurrentProduct(int32_t) override {}
    void ArrangeForGame(GameType) override {}
    void ShowTutorialNote(std::u16string_view) override {}
    void FlashTutorialNote() override {}
    Point GetSumBlockPosition() const override { return {0, 0}; }

    uint32_t score = 0;
    int32_t level = 1;
    int32_t count = 0;
    uint32_t combo = 0;
};

// The seam of a networked match: what the other computer tells goes in through these calls, and
// what this computer's side did comes out of the Take calls of VersusGame.
class VersusRemoteFeed {
public:
    virtual ~VersusRemoteFeed() = default;
    virtual void RemoteSnapshot(const FieldSnapshot& snapshot) = 0;
    // The remote side cleared a product that attacks: a row is on its way to the local side.
    virtual void RemoteAttack() = 0;
    virtual void RemoteCounts(const VersusCounts& counts) = 0;
    // The other computer's referee ended the match, or its player left.
    virtual void RemoteEnd(const VersusOutcome& outcome) = 0;
};

class VersusGame : public VersusRemoteFeed {
public:
    // `local[s]`: side s is played on this computer; `profiles[s]` keeps its games (none: a guest,
    // whose games are not saved). `ports` are the screen's (a game manager's, all set); they and
    // the profiles must outlive the match.
    VersusGame(const VersusStart& start, const GamePorts& ports, std::array<bool, 2> local,
               std::array<IGameProfile*, 2> profiles);
    ~VersusGame() override;
    VersusGame(const VersusGame&) = delete;
    VersusGame& operator=(const VersusGame&) = delete;

    // Where each local side's field stands on the screen (its rectangle of 5 x 12 cells).
    void PlaceField(int side, Point topLeft);
    // The key state a local side's fast rise follows (none: the screen's Ctrl); kept for rematches.
    void SetInput(int side, GameInput* input);
    // The fast rise of a local side whose key is not the game's Ctrl starts (it stops when the
    // side's key state says the key is up); the side's recording keeps it.
    void StartFastRise(int side);

    // The countdown, then both games; lands the rows due, and once the referee ends the match
    // ends the games, each record going to its player's history marked as a versus game.
    void Update(float seconds);
    // `side` leaves (Escape then Yes, the window closed, the connection lost): the other wins.
    void Forfeit(int side, VersusEnd reason);
    // A new match on the same fields' places, from a fresh seed.
    void Rematch(uint32_t seed);

    // The game manager of a local side (keys and clicks go to its control), none for a remote one.
    GameMgr* Manager(int side) const;
    GameLogicProduct* Logic(int side) const;
    bool IsLocal(int side) const { return sides_[Index(side)].local; }
    const VersusReferee& Referee() const { return referee_; }
    const VersusStart& Start() const { return start_; }
    const VersusDisplay& Display(int side) const { return sides_[Index(side)].display; }
    // What the other side sees of `side`: taken from its field when it is played here, else the
    // last picture fed in.
    FieldSnapshot Snapshot(int side) const;
    // The record a side's game left once the match is over (score, products cleared, mistakes).
    const std::optional<GameSessionStatsMult>& Record(int side) const { return sides_[Index(side)].record; }
    bool IsFinished() const { return finished_; }

    // For a networked match: the attacks the local side sent since the last call.
    int32_t TakeSentAttacks(int side) { return referee_.TakeSentAttacks(side); }

    // A networked match is refereed by the match that carries it, not here: from now on (rematches
    // too) the local side's clears, mistakes and top-out go to `events` instead of this game's
    // referee, Update() neither counts the clock nor lands rows, and each frame Follow() copies
    // the deciding referee (countdown, warnings, counts, outcome) and LandRows() pushes the rows
    // it landed. The games play while that referee says the match is being played.
    void ReportTo(GameEventSink* events) { reportTo_ = events; }
    void Follow(const VersusReferee& referee);
    void LandRows(int side, int32_t rows);

    // VersusRemoteFeed: about the remote side.
    void RemoteSnapshot(const FieldSnapshot& snapshot) override;
    void RemoteAttack() override;
    void RemoteCounts(const VersusCounts& counts) override;
    void RemoteEnd(const VersusOutcome& outcome) override;

private:
    class SideScreens;
    class SideEvents;
    struct Side {
        bool local = false;
        IGameProfile* profile = nullptr;
        std::unique_ptr<SideScreens> screens;
        std::unique_ptr<SideEvents> events;
        std::unique_ptr<GameMgr> mgr;
        VersusDisplay display;
        Point fieldAt{389, 61};
        GameInput* input = nullptr;
        FieldSnapshot remote;
        std::optional<GameSessionStatsMult> record;
        // The match's doings on this side already in its recording.
        int32_t announcedRecorded = 0;
        int32_t sentRecorded = 0;
    };
    static size_t Index(int side) { return side == 1 ? 1 : 0; }
    int RemoteSide() const;
    int FirstLocalSide() const;
    void StartGames();
    void FinishGames();
    // Puts the rows announced to the local sides and the attacks they sent since the last call
    // into their games' recordings.
    void RecordMatchEvents();
    void LandRow(int side);

    VersusStart start_;
    GamePorts ports_;
    VersusReferee referee_;
    std::array<Side, 2> sides_;
    bool finished_ = false;
    GameEventSink* reportTo_ = nullptr;
};
