#pragma once
// The rules object of one game: created by the game manager for the chosen game type, started,
// updated every frame and ended; the field asks it what each selection means.
#include "Core/Geometry.h"
#include "Rules/GameDefines.h"
#include "Rules/GameRandom.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

class GameDisplay;
class GameField;
class GameFieldBlock;
class GameMgr;
class GameSessionStatsMult;
struct GameSessionStatsAdd;

class GameLogic {
public:
    explicit GameLogic(GameMgr& mgr) : mgr_(mgr) {}
    GameLogic(const GameLogic&) = delete;
    GameLogic& operator=(const GameLogic&) = delete;

    virtual bool Start() { return true; }
    virtual void UpdatePlay(float /*seconds*/) {}
    virtual bool IsLost() { return false; }
    virtual ~GameLogic() = default;
    virtual void End() {}
    // Clock, game-over test and the mode's own work.
    virtual void Update(float seconds);
    // How many seconds of play the game's screen surely stays as it is (the field's picture and
    // the clock) while nobody touches it; 0 when it may change in any frame.
    virtual float SecondsUnchanged();
    virtual int OnBlockSelected(GameFieldBlock* block) = 0;
    virtual int OnBlockDeselected(GameFieldBlock* block);
    virtual GameField* GetField() = 0;
    virtual bool IgnoresFastRise() const = 0;
    // The field emptied the selection by itself (a right click).
    virtual void OnSelectionCleared() {}
    // Ctrl held / released; only modes that rise know what to do with it.
    virtual void StartFastRise() {}
    virtual void StopFastRise() {}

    // Where the screen put a block the field keeps beside its grid (Zivizaze Daraze's sum block),
    // kept in a replay so that a replay without that screen puts it where the clicks find it.
    virtual std::optional<Point> BesideBlockPlace() const { return std::nullopt; }
    virtual void SetBesideBlockPlace(Point) {}

    // The record the results screen shows, by kind of game.
    virtual const GameSessionStatsMult* ProductStats() const { return nullptr; }
    virtual const GameSessionStatsAdd* AdditionStats() const { return nullptr; }

    GameMgr& Manager() const { return mgr_; }

    GameType type = kModeNone;
    GameDisplay* screen = nullptr;
    // The whole second of play time the clock shows; the manager sets it back to 0 with the clock.
    uint32_t shownSecond = 0;
    int32_t level = 1;
    uint32_t timeLimit = 0;
    // The game's own draws; the manager seeds them at every start. A logic outside any game
    // draws from a seed taken from the program's random numbers.
    GameRandom random{static_cast<uint32_t>(std::rand())};
    // The stack reached the top and the manager's listener was told so (once per attempt).
    bool toppedOutReported = false;

protected:
    // Asks "Game Over" in a box that pauses the game: Retry restarts, Quit ends. Without a box the
    // game ends.
    void GameOver();
    void RefreshClock(bool timeUp);
    // What the clock shows after a whole number of seconds of play: those seconds in an untimed
    // game; in a timed one the seconds left, rounded up, so the first second shows the whole limit
    // and 0:00 comes only when the time is up.
    uint32_t ClockReading(uint32_t wholeSeconds, bool timeUp) const;
    // The clock at the start of an attempt.
    void ShowStartClock();

    GameMgr& mgr_;
};
