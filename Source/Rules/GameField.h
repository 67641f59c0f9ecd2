#pragma once
// The rectangle in which numbered blocks live, the blocks themselves, and how a click becomes a
// selection that the game logic judges. A field is state only: the screens paint it.
#include "Core/Geometry.h"
#include "Rules/GameDefines.h"

#include <optional>
#include <string>
#include <vector>

class GameLogic;
class GameMgr;

// Size of one block cell in pixels; also the unit of the rise speeds.
constexpr float kBlockSize = 55.0f;
constexpr int32_t kBlockPixels = 55;

// Action codes a logic returns for a newly selected block.
namespace SelectAction {
constexpr int kNothing = 0;
constexpr int kRemoveBlock = 1;
constexpr int kRemoveSelection = 2;
constexpr int kClearSelection = 3;
constexpr int kRefuse = 4; // also: "the block may leave the selection" for a deselection
} // namespace SelectAction

// Mouse buttons as the GUI numbers them.
constexpr int kMouseLeft = 0;
constexpr int kMouseRight = 1;
constexpr int kMouseMiddle = 2;

class GameFieldBlock {
public:
    virtual ~GameFieldBlock() = default;
    virtual std::optional<std::u16string_view> LabelText() const { return std::nullopt; }
    // Product blocks (black faces) are what factors are multiplied into; everything else counts
    // as a factor in the statistics.
    virtual bool IsProductBlock() const { return false; }

    int32_t value = 0;
    float y = 0;
    float fallSpeed = 0;
    int32_t column = 0; // -10: stands outside the grid
    bool falling = false;
};

constexpr int32_t kColumnOutsideGrid = -10;

// Every block of the multiplication modes, prime or product.
class GameFieldBlockProduct : public GameFieldBlock {
public:
    GameFieldBlockProduct(int32_t value, bool isProduct);

    std::optional<std::u16string_view> LabelText() const override;
    bool IsProductBlock() const override { return isProduct; }

    float Top() const { return y + static_cast<float>(height * kBlockPixels); }

    int32_t width = 1;
    int32_t height = 1;
    bool isProduct = false;
    int spriteId = 0;
    std::u16string label; // at most five units
};

class GameField {
public:
    GameField(GameMgr& mgr, GameLogic* logic);
    virtual ~GameField() = default;
    GameField(const GameField&) = delete;
    GameField& operator=(const GameField&) = delete;

    virtual bool IsToppedOut() = 0;
    virtual bool Init();
    virtual void Update(float seconds) = 0;
    // How many seconds of play the field's picture surely stays as it is while nobody touches
    // it (updates in between change nothing that shows); 0 when it may change in any frame.
    virtual float SecondsUnchanged() const { return 0.0f; }
    virtual void Clear() = 0;
    virtual void RemoveBlock(GameFieldBlock* block) = 0;
    virtual GameFieldBlock* BlockAt(Point fieldPoint) = 0;

    // A mouse-down on the field's screen: the right button empties the selection (not in the
    // tutorials that script every click), any other button is kept for the next Update.
    void OnMouseDown(int button, Point screenPoint);
    // A press of Space or Enter that a replay brings back: the cursor shows, and the click lands
    // where it landed when the game was played.
    void PressFromCursor(Point screenPoint);

    // The keyboard's cursor: a cell of the block grid (column from the left, row from the bottom)
    // that the arrow keys move, riding up with the rows as they rise. Selecting at the cursor is a
    // left click at the middle of the cell's visible part, and emptying the selection is a right
    // click, so the keyboard plays by exactly the mouse's rules.
    void MoveCursor(int32_t columns, int32_t rows);
    void SelectAtCursor();
    void ClearSelectionFromKeyboard();
    // Keeps the cursor on its row when the rows rise by a whole cell; once per frame.
    void FollowRise();
    bool CursorShown() const { return cursorShown; }
    Point CursorCellIndex() const { return {cursorColumn, cursorRow}; }
    // The cursor's cell in field coordinates (y up from the bottom edge).
    Rect CursorCell() const;
    // Where a click at the cursor lands, in screen coordinates.
    Point CursorScreenPoint() const;
    // The cursor's cell on the screen, cut to the field's height.
    Rect CursorScreenRect() const;
    // How many seconds of play the cursor surely stays where it is drawn while the grid's rows
    // rise `pixelsPerSecond` (none: it stays); 0 while it is due to follow a row that has risen.
    float CursorSecondsUnchanged(float pixelsPerSecond) const;

    // The grid column under a point in field coordinates, or -1 for a point outside the field's
    // visible rectangle: the strip left of it (which division toward zero would give to column 0),
    // right of it, under its bottom edge or above its top, where blocks are still sliding in and
    // nothing shows.
    int32_t GridColumnAt(Point fieldPoint) const;

    void SetRect(const Rect& r) { rect = r; }
    Point ToFieldPoint(Point screenPoint) const {
        return {screenPoint.x - rect.x, rect.y + rect.height - screenPoint.y};
    }
    bool IsSelected(const GameFieldBlock* block) const;
    void Deselect(const GameFieldBlock* block);
    // The type of the game the field belongs to; none for a field without a logic.
    GameType CurrentType() const;

    Rect rect;
    std::vector<GameFieldBlock*> selection; // oldest first
    bool clicked = false;
    int32_t clickX = 0;
    int32_t clickY = 0;
    // How long the selection frames have been animating.
    float selectionTime = 0;
    int selectSound = 0;
    int deselectSound = 0;
    int landSound = 0;

protected:
    // The columns the cursor may stand in, and how far the grid's rows stand above the bottom
    // edge (between a cell below and 0; rising fields move it).
    virtual int32_t CursorFirstColumn() const { return 0; }
    virtual int32_t CursorLastColumn() const { return rect.width / kBlockPixels - 1; }
    virtual float RowPhase() const { return 0.0f; }
    // The cell of a column and row in field coordinates; fields with places beside the grid
    // give those for their own columns.
    virtual Rect CursorCellAt(int32_t column, int32_t row) const;

    // The press itself, once recorded.
    void Press(int button, Point screenPoint);
    // Handles the pending click (if any) and clears it.
    void ProcessClick();
    bool IsPaused() const;
    void PlaySound(int soundId, float volume = 1.0f) const;

    GameMgr& mgr_;
    GameLogic* logic_;

private:
    int32_t cursorColumn = 2;
    int32_t cursorRow = 0;
    bool cursorShown = false;
    float lastPhase = 0.0f;
};
