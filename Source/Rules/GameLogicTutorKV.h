#pragma once
// The Kelvado-mode tutorial: a field built from a fixed table of rows and a script that has the
// player clear a 6 and an 18 one click at a time. The combo and Ceiling tutorials are made the
// same way with tables and scripts of their own.
#include "Rules/GameLogicTutorBase.h"

#include <array>
#include <span>

class GameLogicTutorKV : public GameLogicTutorBase<GameLogicProduct> {
public:
    // Block values of one row, columns 0 to 4: a prime becomes a prime block, anything else a
    // product block.
    using TableRow = std::array<int32_t, kFieldColumns>;

    explicit GameLogicTutorKV(GameMgr& mgr) : GameLogicTutorBase<GameLogicProduct>(mgr) {}

    bool Start() override;
    // Refuses a product click during a "clear" step unless it is the product asked for and the
    // selected factors make it.
    int OnBlockSelected(GameFieldBlock* block) override;
    GameFieldMult::Row GenerateRow() override;

    // Rows asked for so far (the table's rows, then empty ones).
    uint32_t rowsMade = 0;

protected:
    // Puts the script and the table in place from their beginnings (also on a restart).
    void BeginTutorial(std::vector<TutorialStep> script, std::span<const TableRow> rows);
    // Stands the opening rows in place, since the first message holds the game before they could
    // fall, and shows the first step.
    void FinishStart();
    // The table's next row, or an empty row once it is used up; completes a wait for rows.
    GameFieldMult::Row NextTableRow();

    std::span<const TableRow> rows_;
};
