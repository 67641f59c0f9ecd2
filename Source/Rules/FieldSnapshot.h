#pragma once
// What an opponent sees of a multiplication field: the blocks on view, the score, the level and
// the combo chain, small enough to send several times a second.
#include <cstdint>
#include <vector>

class GameLogicProduct;

enum class SnapshotKind : uint8_t { kPrime = 0, kProduct = 1, kCombo = 2 };

struct SnapshotBlock {
    int32_t value = 0;
    int8_t column = 0; // -1: the combo block beside the grid
    int16_t y = 0;     // pixels above the field's bottom edge; below 0 while still rising into view
    uint8_t width = 1; // cells
    uint8_t height = 1;
    SnapshotKind kind = SnapshotKind::kPrime;

    bool operator==(const SnapshotBlock&) const = default;
};

struct FieldSnapshot {
    std::vector<SnapshotBlock> blocks;
    uint32_t score = 0;
    int32_t level = 1;
    uint32_t chain = 0;
    bool toppedOut = false;

    bool operator==(const FieldSnapshot&) const = default;
};

// The cells a snapshot's field has: five columns of twelve rows, 55 pixels each.
constexpr int32_t kSnapshotColumns = 5;
constexpr int32_t kSnapshotRows = 12;
constexpr int32_t kSnapshotCellPixels = 55;

// The field of a running multiplication game as its opponent sees it: every block at least
// partly on view, in the order the field keeps them, then the combo block.
FieldSnapshot TakeFieldSnapshot(const GameLogicProduct& logic);
