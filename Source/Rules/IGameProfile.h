#pragma once
// The logged-in player as the game manager sees it: where finished games go, and saving. The
// profile store implements it; the rules know nothing more of profiles.
class GameSessionStatsMult;
struct GameReplay;
struct GameSessionStatsAdd;

class IGameProfile {
public:
    virtual ~IGameProfile() = default;
    // Puts a copy at the front of the multiplication history; false when the profile has none.
    virtual bool InsertMultiplicationRecord(const GameSessionStatsMult& stats) = 0;
    // Hands a finished addition game to the addition history; false when the profile has none.
    virtual bool AddAdditionRecord(const GameSessionStatsAdd& stats) = 0;
    virtual void Save() = 0;
    // Keeps the recording of a finished game beside the profile, for watching it again.
    virtual void KeepReplay(const GameReplay& /*replay*/) {}
};
