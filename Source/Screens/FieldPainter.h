#pragma once
// Paints a game field from its state: the blocks with their numbers, the selection frames, the
// Kelvado field's combo block and static borders, the Ceiling field's crates, and the keyboard's
// cursor. The fields only keep the state; everything seen of them is decided here.
#include "Core/Geometry.h"
#include "Core/ResourceIds.h"
#include "Rules/GameDefines.h"

#include <cstdint>
#include <string_view>

class FieldCanvas;
class GameField;
class GameFieldAdd;
class GameFieldBlockAdd;
class GameFieldBlockProduct;
class GameFieldCeiling;
class GameFieldKelvado;
class GameFieldMult;
class GameMgr;

class FieldPainter {
public:
    static constexpr int kSpriteProductPointerSingle = ResourceIds::kProductBlockHover1;
    static constexpr int kSpriteProductPointerDouble = ResourceIds::kProductBlockHover2;
    static constexpr int kSpriteFrameSingle = ResourceIds::kSelectFrame1;
    static constexpr int kSpriteFrameDouble = ResourceIds::kSelectFrame2;
    static constexpr int kSpriteStaticSingle = ResourceIds::kStaticBorder1;
    static constexpr int kSpriteStaticDouble = ResourceIds::kStaticBorder2;
    static constexpr int kSpriteCrate = ResourceIds::kCrate;
    static constexpr int kFontBlockNumber = ResourceIds::kBlockNumberFont;
    static constexpr uint32_t kCrateFallbackColour = 0xFFDDDDDD;
    static constexpr uint32_t kCursorColour = 0xFFD000;
    static constexpr uint32_t kCursorInnerColour = 0x000000;

    explicit FieldPainter(FieldCanvas& canvas) : canvas_(canvas) {}

    // The running game's field and, once the keyboard has been used, its cursor; nothing when no
    // game runs.
    void PaintGame(const GameMgr& mgr);
    // One field, of any kind.
    void PaintField(const GameField& field);
    // A bright frame with a dark one inside, three pixels each, round the cursor's cell.
    void PaintCursor(const GameField& field);

    // Where a label starts inside a cell of the given size to stand in its middle, in the
    // block-number font.
    Point LabelOffset(std::u16string_view label, int32_t cellWidth, int32_t cellHeight);

private:
    void PaintColumns(const GameFieldMult& field);
    void PaintProductBlock(const GameFieldMult& field, const GameFieldBlockProduct& block, Point mouse);
    void PaintKelvadoExtras(const GameFieldKelvado& field);
    void PaintCrates(const GameFieldCeiling& field);
    void PaintAddition(const GameFieldAdd& field);
    void PaintAdditionBlock(const GameFieldBlockAdd& block, Point at, const Rect* clip);
    // The selection frame of a block `width` cells wide, animated by the field's selection time.
    void PaintSelectionFrame(const GameField& field, Point at, int32_t width, const Rect* clip);
    void PaintAnimated(int spriteId, float seconds, Point at, const Rect* clip);

    FieldCanvas& canvas_;
};
