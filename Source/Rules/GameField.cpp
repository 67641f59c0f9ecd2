#include "Rules/GameField.h"

#include "Core/Format.h"
#include "Rules/GameLogic.h"
#include "Rules/GameMgr.h"
#include "Rules/GameModes.h"
#include "Rules/GameServices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

GameFieldBlockProduct::GameFieldBlockProduct(int32_t v, bool product) {
    value = v;
    isProduct = product;
    if (isProduct) {
        label = FormatText(u"%d", value);
        if (label.size() > 5)
            label.resize(5);
    }
    if (value >= 100)
        width = 2;
}

std::optional<std::u16string_view> GameFieldBlockProduct::LabelText() const {
    if (!isProduct)
        return std::nullopt;
    return std::u16string_view(label);
}

GameField::GameField(GameMgr& mgr, GameLogic* logic) : mgr_(mgr), logic_(logic) {}

bool GameField::IsPaused() const {
    return mgr_.IsPaused();
}
GameType GameField::CurrentType() const {
    return logic_ ? logic_->type : kModeNone;
}

bool GameField::Init() {
    selectionTime = 0;
    selectSound = GameResources::kSoundSelect;
    deselectSound = GameResources::kSoundDeselect;
    landSound = GameResources::kSoundLand;
    return true;
}

namespace {
// A screen coordinate as a replay keeps it; the screen is far smaller than its range.
int16_t Coordinate(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}
} // namespace

void GameField::OnMouseDown(int button, Point screenPoint) {
    mgr_.RecordStep({ReplayStep::Kind::kPress, 0.0f,
                     static_cast<uint8_t>(std::clamp(button, 0, kMouseMiddle)), Coordinate(screenPoint.x),
                     Coordinate(screenPoint.y)});
    Press(button, screenPoint);
}

void GameField::PressFromCursor(Point screenPoint) {
    cursorShown = true;
    Press(kMouseLeft, screenPoint);
}

void GameField::Press(int button, Point screenPoint) {
    if (button == kMouseRight) {
        const GameModeVariant* variant = FindGameVariant(CurrentType());
        if (!variant || !variant->rightClickKeepsSelection) {
            selection.clear();
            if (logic_)
                logic_->OnSelectionCleared();
        }
        return;
    }
    Point p = ToFieldPoint(screenPoint);
    clicked = true;
    clickX = p.x;
    clickY = p.y;
}

int32_t GameField::GridColumnAt(Point p) const {
    if (p.x < 0 || p.y < 0 || p.x >= rect.width || p.y >= rect.height)
        return -1;
    return p.x / kBlockPixels;
}

void GameField::MoveCursor(int32_t columns, int32_t rows) {
    mgr_.RecordStep({ReplayStep::Kind::kCursorMove, 0.0f, 0,
                     static_cast<int16_t>(std::clamp(columns, -127, 127)),
                     static_cast<int16_t>(std::clamp(rows, -127, 127))});
    const int32_t lastRow = rect.height / kBlockPixels - 1;
    cursorColumn = std::clamp(cursorColumn + columns, CursorFirstColumn(),
                              std::max(CursorFirstColumn(), CursorLastColumn()));
    cursorRow = std::clamp(cursorRow + rows, 0, std::max(0, lastRow));
    if (!cursorShown)
        lastPhase = RowPhase();
    cursorShown = true;
}

void GameField::SelectAtCursor() {
    cursorShown = true;
    const Point at = CursorScreenPoint();
    mgr_.RecordStep({ReplayStep::Kind::kCursorPress, 0.0f, static_cast<uint8_t>(kMouseLeft), Coordinate(at.x),
                     Coordinate(at.y)});
    Press(kMouseLeft, at);
}

void GameField::ClearSelectionFromKeyboard() {
    OnMouseDown(kMouseRight, CursorScreenPoint());
}

void GameField::FollowRise() {
    const float phase = RowPhase();
    // The phase climbs toward 0 while a row rises and falls back a whole cell when the next row
    // starts below: the blocks the cursor was on are one row higher now.
    if (phase < lastPhase - kBlockSize / 2)
        cursorRow = std::min(cursorRow + 1, std::max(0, rect.height / kBlockPixels - 1));
    lastPhase = phase;
}

Rect GameField::CursorCellAt(int32_t column, int32_t row) const {
    return {column * kBlockPixels, static_cast<int32_t>(std::lround(RowPhase())) + row * kBlockPixels,
            kBlockPixels, kBlockPixels};
}

Rect GameField::CursorCell() const {
    const int32_t column =
        std::clamp(cursorColumn, CursorFirstColumn(), std::max(CursorFirstColumn(), CursorLastColumn()));
    return CursorCellAt(column, cursorRow);
}

Point GameField::CursorScreenPoint() const {
    const Rect cell = CursorCell();
    // The middle of the part inside the field: a cell half below the edge is clicked where it shows.
    const int32_t bottom = std::max(cell.y, 0);
    const int32_t top = std::min(cell.y + cell.height, rect.height);
    const int32_t y = top > bottom ? (bottom + top) / 2 : cell.y + cell.height / 2;
    return {rect.x + cell.x + cell.width / 2, rect.y + rect.height - y};
}

Rect GameField::CursorScreenRect() const {
    const Rect cell = CursorCell();
    const int32_t bottom = std::max(cell.y, 0);
    const int32_t top = std::min(cell.y + cell.height, rect.height);
    return {rect.x + cell.x, rect.y + rect.height - top, cell.width, std::max(0, top - bottom)};
}

float GameField::CursorSecondsUnchanged(float pixelsPerSecond) const {
    if (!cursorShown)
        return std::numeric_limits<float>::infinity();
    const float phase = RowPhase();
    // A row passed the edge since FollowRise last looked: the next update moves the cursor up.
    if (phase < lastPhase - kBlockSize / 2)
        return 0.0f;
    if (!(pixelsPerSecond > 0.0f))
        return std::numeric_limits<float>::infinity();
    // The cell stands at the phase rounded to the nearest pixel, halves away from zero (the phase
    // is never above 0): it moves once the phase climbs past the next half pixel. When the phase
    // passes 0 the next row starts below and the cursor is drawn a cell lower until FollowRise
    // steps it up a row (on the top row it stays there).
    const float pixels = std::min(std::ceil(phase - 0.5f) + 0.5f - phase, -phase);
    return pixels / pixelsPerSecond;
}

bool GameField::IsSelected(const GameFieldBlock* block) const {
    return std::find(selection.begin(), selection.end(), block) != selection.end();
}

void GameField::Deselect(const GameFieldBlock* block) {
    std::erase(selection, block);
}

void GameField::PlaySound(int soundId, float volume) const {
    if (!soundId)
        return;
    int channel = mgr_.Sounds().PlaySound(soundId, false, 0.0f);
    if (volume != 1.0f && channel >= 0)
        mgr_.Sounds().SetChannelVolume(channel, volume);
}

void GameField::ProcessClick() {
    if (!clicked)
        return;
    clicked = false;
    GameFieldBlock* block = BlockAt({clickX, clickY});
    if (!block)
        return;
    if (IsSelected(block)) {
        int code = logic_ ? logic_->OnBlockDeselected(block) : SelectAction::kRefuse;
        if (code == SelectAction::kRefuse)
            Deselect(block);
        PlaySound(deselectSound);
        return;
    }
    selection.push_back(block);
    int code = logic_ ? logic_->OnBlockSelected(block) : SelectAction::kNothing;
    switch (code) {
    case SelectAction::kRemoveBlock:
        RemoveBlock(block);
        break;
    case SelectAction::kRemoveSelection:
        while (!selection.empty()) {
            GameFieldBlock* oldest = selection.front();
            RemoveBlock(oldest);
            // A field always drops a removed block from the selection; make sure of it so a
            // block the field does not know cannot keep this loop alive.
            std::erase(selection, oldest);
        }
        break;
    case SelectAction::kClearSelection:
        selection.clear();
        break;
    case SelectAction::kRefuse:
        if (!selection.empty())
            selection.pop_back();
        break;
    default:
        PlaySound(selectSound);
        break;
    }
}
