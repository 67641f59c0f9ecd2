#include "Screens/FieldPainter.h"

#include "Rules/GameFieldAdd.h"
#include "Rules/GameFieldCeiling.h"
#include "Rules/GameFieldKelvado.h"
#include "Rules/GameLogic.h"
#include "Rules/GameMgr.h"
#include "Rules/GameModes.h"
#include "Screens/FieldCanvas.h"

#include <algorithm>
#include <utility>

namespace {
// Everything below the field's bottom edge is cut off: rows still rising into view.
Rect BottomClip(const Rect& field) {
    return {0, 0, kScreenWidth, field.y + field.height};
}
// Everything above the field's top edge is cut off: addends sliding into the upper half.
Rect TopClip(const Rect& field) {
    return {0, field.y, kScreenWidth, kScreenHeight};
}

bool InUpperHalf(const GameFieldAdd& field, const GameFieldBlockAdd& block) {
    if (block.column < 0 || block.column >= GameFieldAdd::kColumns)
        return false;
    const auto& stack = field.upper[static_cast<size_t>(block.column)];
    return std::any_of(stack.begin(), stack.end(), [&](const auto& b) { return b.get() == &block; });
}

// The edge an addend reaching over its half's edge is clipped at; none for one in view.
const Rect* ClipOf(const GameFieldAdd& field, const GameFieldBlockAdd& block, bool upperHalf,
                   const Rect& topClip, const Rect& bottomClip) {
    if (upperHalf)
        return block.y + kBlockSize > static_cast<float>(field.rect.height) ? &topClip : nullptr;
    return block.y < 0 ? &bottomClip : nullptr;
}
} // namespace

void FieldPainter::PaintGame(const GameMgr& mgr) {
    GameLogic* logic = mgr.Logic();
    GameField* field = logic ? logic->GetField() : nullptr;
    if (!field)
        return;
    PaintField(*field);
    if (field->CursorShown())
        PaintCursor(*field);
}

void FieldPainter::PaintField(const GameField& field) {
    if (const auto* addition = dynamic_cast<const GameFieldAdd*>(&field)) {
        PaintAddition(*addition);
        return;
    }
    const auto* columns = dynamic_cast<const GameFieldMult*>(&field);
    if (!columns)
        return;
    PaintColumns(*columns);
    if (const auto* kelvado = dynamic_cast<const GameFieldKelvado*>(columns))
        PaintKelvadoExtras(*kelvado);
    if (const auto* ceiling = dynamic_cast<const GameFieldCeiling*>(columns))
        PaintCrates(*ceiling);
}

void FieldPainter::PaintCursor(const GameField& field) {
    const Rect r = field.CursorScreenRect();
    for (const auto& [inset, colour] : {std::pair{0, kCursorColour}, std::pair{3, kCursorInnerColour}}) {
        const Rect f{r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset};
        if (f.width < 6 || f.height < 6)
            continue;
        canvas_.FillRect({f.x, f.y, f.width, 3}, colour);
        canvas_.FillRect({f.x, f.y + f.height - 3, f.width, 3}, colour);
        canvas_.FillRect({f.x, f.y + 3, 3, f.height - 6}, colour);
        canvas_.FillRect({f.x + f.width - 3, f.y + 3, 3, f.height - 6}, colour);
    }
}

Point FieldPainter::LabelOffset(std::u16string_view label, int32_t cellWidth, int32_t cellHeight) {
    return {(cellWidth - canvas_.TextWidth(kFontBlockNumber, label)) / 2,
            (cellHeight - canvas_.FontHeight(kFontBlockNumber)) / 2};
}

void FieldPainter::PaintAnimated(int spriteId, float seconds, Point at, const Rect* clip) {
    if (!canvas_.HasSprite(spriteId))
        return;
    canvas_.DrawSprite(spriteId, canvas_.SpriteFrameAt(spriteId, seconds), at, clip);
}

void FieldPainter::PaintSelectionFrame(const GameField& field, Point at, int32_t width, const Rect* clip) {
    PaintAnimated(width >= 2 ? kSpriteFrameDouble : kSpriteFrameSingle, field.selectionTime, at, clip);
}

void FieldPainter::PaintProductBlock(const GameFieldMult& field, const GameFieldBlockProduct& block,
                                     Point mouse) {
    const Point at = field.ScreenPosition(block);
    int sprite = block.spriteId;
    // The pointer face shows while the mouse is over the block's first cell.
    const bool hover = mouse.x >= at.x && mouse.x <= at.x + kBlockPixels && mouse.y >= at.y &&
                       mouse.y <= at.y + kBlockPixels;
    if (hover) {
        if (block.isProduct)
            sprite = block.width >= 2 ? kSpriteProductPointerDouble : kSpriteProductPointerSingle;
        else if (int slot = PrimeSlot(block.value); slot >= 0)
            sprite = ResourceIds::kPrimeBlocksHover[slot];
    }
    const Rect clip = BottomClip(field.rect);
    const Rect* clipArg = block.y < 0 ? &clip : nullptr;
    if (sprite)
        canvas_.DrawSprite(sprite, 0, at, clipArg);
    if (auto text = block.LabelText()) {
        const Point offset = LabelOffset(*text, block.width * kBlockPixels, block.height * kBlockPixels);
        canvas_.DrawText(kFontBlockNumber, *text, {at.x + offset.x, at.y + offset.y}, clipArg);
    }
}

void FieldPainter::PaintColumns(const GameFieldMult& field) {
    const Point mouse = canvas_.MousePosition();
    // Rows more than a cell below the bottom edge cannot be seen.
    for (const auto& owned : field.blocks)
        if (owned->y >= -kBlockSize)
            PaintProductBlock(field, *owned, mouse);
    const Rect clip = BottomClip(field.rect);
    for (const GameFieldBlock* selected : field.selection) {
        const auto* block = static_cast<const GameFieldBlockProduct*>(selected);
        if (block->column < 0)
            continue;
        PaintSelectionFrame(field, field.ScreenPosition(*block), block->width,
                            block->y < 0 ? &clip : nullptr);
    }
}

void FieldPainter::PaintKelvadoExtras(const GameFieldKelvado& field) {
    const GameModeVariant* variant = FindGameVariant(field.CurrentType());
    const GameFieldBlockProduct* combo = field.ComboBlock();
    if (combo && !(variant && variant->hidesComboBlock)) {
        const Point at{field.comboScreenRect.x, field.comboScreenRect.y};
        if (combo->spriteId)
            canvas_.DrawSprite(combo->spriteId, 0, at, nullptr);
        if (auto text = combo->LabelText()) {
            const Point offset =
                LabelOffset(*text, combo->width * kBlockPixels, combo->height * kBlockPixels);
            canvas_.DrawText(kFontBlockNumber, *text, {at.x + offset.x, at.y + offset.y}, nullptr);
        }
        if (field.IsSelected(combo))
            PaintSelectionFrame(field, at, combo->width, nullptr);
    }
    const Rect clip = BottomClip(field.rect);
    for (const GameFieldBlockProduct* block : field.staticBlocks)
        PaintAnimated(block->width >= 2 ? kSpriteStaticDouble : kSpriteStaticSingle, field.staticTime,
                      field.ScreenPosition(*block), block->y < 0 ? &clip : nullptr);
}

void FieldPainter::PaintCrates(const GameFieldCeiling& field) {
    const bool sprite = canvas_.HasSprite(kSpriteCrate);
    for (int c = 0; c < kFieldColumns; ++c) {
        for (int k = 0; k < field.crates[c]; ++k) {
            const Point at{field.rect.x + kBlockPixels * c, field.rect.y + kBlockPixels * k};
            if (sprite)
                canvas_.DrawSprite(kSpriteCrate, 0, at, nullptr);
            else
                canvas_.FillRect({at.x, at.y, kBlockPixels, kBlockPixels}, kCrateFallbackColour);
        }
    }
}

void FieldPainter::PaintAdditionBlock(const GameFieldBlockAdd& block, Point at, const Rect* clip) {
    const int sprite = block.Width() >= 2 ? ResourceIds::kProductBlock2 : ResourceIds::kProductBlock1;
    canvas_.DrawSprite(sprite, 0, at, clip);
    const Point offset = LabelOffset(block.label, block.Width() * kBlockPixels, kBlockPixels);
    canvas_.DrawText(kFontBlockNumber, block.label, {at.x + offset.x, at.y + offset.y}, clip);
}

void FieldPainter::PaintAddition(const GameFieldAdd& field) {
    const float height = static_cast<float>(field.rect.height);
    const Rect topClip = TopClip(field.rect);
    const Rect bottomClip = BottomClip(field.rect);
    // Blocks still wholly outside their half's edge are not drawn.
    for (const auto& stack : field.upper)
        for (const auto& block : stack)
            if (block->y <= height)
                PaintAdditionBlock(*block, field.ScreenPosition(*block),
                                   ClipOf(field, *block, true, topClip, bottomClip));
    for (const auto& stack : field.lower)
        for (const auto& block : stack)
            if (block->y >= -kBlockSize)
                PaintAdditionBlock(*block, field.ScreenPosition(*block),
                                   ClipOf(field, *block, false, topClip, bottomClip));
    for (const GameFieldBlock* selected : field.selection) {
        const auto& block = static_cast<const GameFieldBlockAdd&>(*selected);
        const Rect* clip =
            block.isSum ? nullptr : ClipOf(field, block, InUpperHalf(field, block), topClip, bottomClip);
        PaintSelectionFrame(field, field.ScreenPosition(block), block.Width(), clip);
    }
    if (const GameFieldBlockAdd* sum = field.SumBlock())
        PaintAdditionBlock(*sum, {field.sumX, field.sumY}, nullptr);
}
