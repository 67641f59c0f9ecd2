#include "Rules/FieldSnapshot.h"

#include "Rules/GameFieldKelvado.h"
#include "Rules/GameLogicProduct.h"

#include <algorithm>

FieldSnapshot TakeFieldSnapshot(const GameLogicProduct& logic) {
    FieldSnapshot snapshot;
    snapshot.score = logic.stats.score;
    snapshot.level = logic.level;
    snapshot.chain = logic.chain;
    const GameFieldMult* field = logic.Field();
    if (!field)
        return snapshot;
    snapshot.toppedOut = field->toppedOut;
    const float height = static_cast<float>(field->rect.height);
    for (const auto& owned : field->Blocks()) {
        const GameFieldBlockProduct& block = *owned;
        if (block.column < 0 || block.column >= kFieldColumns || block.Top() <= 0 || block.y >= height)
            continue;
        SnapshotBlock shown;
        shown.value = block.value;
        shown.column = static_cast<int8_t>(block.column);
        shown.y = static_cast<int16_t>(block.y);
        shown.width = static_cast<uint8_t>(std::clamp(block.width, 1, 2));
        shown.height = static_cast<uint8_t>(std::clamp(block.height, 1, 2));
        shown.kind = block.isProduct ? SnapshotKind::kProduct : SnapshotKind::kPrime;
        snapshot.blocks.push_back(shown);
    }
    if (const GameFieldKelvado* kelvado = logic.KelvadoField(); kelvado && kelvado->ComboBlock()) {
        SnapshotBlock combo;
        combo.value = kelvado->ComboBlock()->value;
        combo.column = -1;
        combo.y = static_cast<int16_t>(field->rect.height - kBlockPixels);
        combo.width = static_cast<uint8_t>(std::clamp(kelvado->ComboBlock()->width, 1, 2));
        combo.kind = SnapshotKind::kCombo;
        snapshot.blocks.push_back(combo);
    }
    return snapshot;
}
