#pragma once
// Plays games without screen or speakers: starts a game of a type, difficulty and seed, advances
// time in fixed frames, clicks blocks by cell, answers message boxes, and builds scripted fields.
#include "Rules/GameFieldCeiling.h"
#include "Rules/GameFieldKelvado.h"
#include "Rules/GameLogicProduct.h"
#include "Rules/GameMgr.h"
#include "Rules/GameMgrCtrl.h"
#include "Rules/GameReplay.h"
#include "Rules/HeadlessGameServices.h"

#include <memory>
#include <string>
#include <vector>

// Every composite number up to `maxProduct` whose prime factors are at most 255, ascending, with
// its factors; numbers with a factor above 19 carry the foreign-factor bit.
std::vector<ProductEntry> CompositesUpTo(int32_t maxProduct);
// The bytes of a product table file.
std::vector<uint8_t> ProductTableBytes(const std::vector<ProductEntry>& entries);

// A program directory in a fresh temporary folder holding a "numbers.rdb"; restores an empty
// table on destruction.
class ProductTableFolder {
public:
    explicit ProductTableFolder(const std::vector<ProductEntry>& entries);
    ~ProductTableFolder();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A profile that keeps what the game hands it.
class RecordingProfile : public IGameProfile {
public:
    bool InsertMultiplicationRecord(const GameSessionStatsMult& stats) override {
        multiplication.insert(multiplication.begin(), stats);
        return true;
    }
    bool AddAdditionRecord(const GameSessionStatsAdd& stats) override {
        addition.insert(addition.begin(), stats);
        return true;
    }
    void Save() override { ++saves; }
    void KeepReplay(const GameReplay& replay) override { replays.push_back(replay); }
    std::vector<GameSessionStatsMult> multiplication;
    std::vector<GameReplay> replays;
    std::vector<GameSessionStatsAdd> addition;
    int saves = 0;
};

// What a scripted cell holds: a prime (isProduct false) or a product.
struct CellSpec {
    int32_t value;
    bool isProduct;
};
inline CellSpec P(int32_t v) {
    return {v, false};
} // prime block
inline CellSpec X(int32_t v) {
    return {v, true};
} // product block

class GameDriver {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    GameDriver();
    ~GameDriver();

    bool Start(GameType type, int32_t difficulty, unsigned seed, const PracticeParameters& params = {},
               uint32_t timeLimit = 0);
    // Advances whole frames: the control, then the manager, as the main loop does.
    void Step(int frames = 1, float seconds = kFrame);
    void RunSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    // Steps until nothing falls (at most `maxFrames`).
    void Settle(int maxFrames = 600);

    GameLogicProduct& Logic() const;
    GameFieldMult& Field() const;
    GameFieldKelvado* Kelvado() const;
    GameFieldCeiling* Ceiling() const;

    // Replaces the field's contents by resting stacks, column by column from the bottom, and
    // stops new rows so the scene stays as built. A product of 100 or more takes two columns
    // and is given once, in its left column.
    void ScriptField(const std::vector<std::vector<CellSpec>>& columns);

    // The block whose bottom-left cell is at (column, row), rows counted from the bottom edge.
    GameFieldBlockProduct* BlockAtCell(int column, int row) const;
    // Presses the mouse on the middle of a block's visible part and runs one frame.
    void Click(const GameFieldBlock* block, int button = kMouseLeft);
    void ClickCell(int column, int row) { Click(BlockAtCell(column, row)); }
    void ClickCombo();

    // One legal clear of a product on view (its factors among the visible primes); false when
    // none can be made now.
    bool ClearSomeProduct();
    // Any block on view that can be clicked now, chosen with rand(); none when the field is empty.
    GameFieldBlockProduct* RandomVisibleBlock() const;

    // Answers the open message box (0: there is none).
    MsgBoxHandle OpenBox() const { return services.OpenBox(); }
    void Answer(int result);
    void PressKey(int key);
    void ReleaseKey(int key);

    // Whether `block` is still a block of `field`, and `field` the running game's, with nothing
    // pending that would replace it.
    bool Stands(const GameFieldMult& field, const GameFieldBlockProduct* block) const;

    HeadlessGameServices services;
    GameMgr mgr;
    std::unique_ptr<GameMgrCtrl> ctrl;
    RecordingProfile* profile = nullptr;
};
