#include "Match/VersusWire.h"

#include <algorithm>
#include <cmath>
#include <limits>

VersusStart ToVersusStart(const VersusMatchStart& start) {
    VersusStart game;
    game.seed = start.seed;
    game.difficulties = {start.hostDifficulty, start.clientDifficulty};
    game.timeLimitSeconds = static_cast<uint32_t>(std::max(start.timeLimitSeconds, 0.0f));
    game.names = {start.hostName, start.clientName};
    game.countdownSeconds = start.countdownSeconds;
    return game;
}

OwnFieldView ToOwnFieldView(const FieldSnapshot& snapshot) {
    OwnFieldView view;
    for (const SnapshotBlock& block : snapshot.blocks) {
        if (block.column < 0 || block.column >= kSnapshotColumns)
            continue;
        FieldViewBlock shown;
        shown.value = static_cast<uint16_t>(std::clamp<int32_t>(block.value, 0, 0xFFFF));
        shown.column = static_cast<uint8_t>(block.column);
        shown.width = block.width;
        shown.height = block.height;
        shown.product = block.kind == SnapshotKind::kProduct;
        shown.row = static_cast<float>(block.y) / kSnapshotCellPixels;
        view.blocks.push_back(shown);
    }
    view.score =
        static_cast<int32_t>(std::min<uint32_t>(snapshot.score, std::numeric_limits<int32_t>::max()));
    view.level = snapshot.level;
    view.combo = static_cast<int32_t>(std::min<uint32_t>(snapshot.chain, 255));
    return view;
}

FieldSnapshot ToFieldSnapshot(const NetMsgFieldSnapshot& snapshot) {
    FieldSnapshot picture;
    for (const FieldViewBlock& block : snapshot.Blocks(kSnapshotColumns, kSnapshotRows)) {
        SnapshotBlock shown;
        shown.value = block.value;
        shown.column = static_cast<int8_t>(block.column);
        shown.y = static_cast<int16_t>(std::lround(block.row * kSnapshotCellPixels));
        shown.width = block.width;
        shown.height = block.height;
        shown.kind = block.product ? SnapshotKind::kProduct : SnapshotKind::kPrime;
        picture.blocks.push_back(shown);
    }
    picture.score = snapshot.score;
    picture.level = snapshot.level;
    picture.chain = snapshot.combo;
    return picture;
}
