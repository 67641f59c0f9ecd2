#pragma once
// The Kelvado-mode field: the column field plus the combo block beside it and the static borders
// of the products that touched the last cleared product.
#include "Rules/GameFieldMult.h"

class GameFieldKelvado : public GameFieldMult {
public:
    GameFieldKelvado(GameMgr& mgr, GameLogic* logic);
    ~GameFieldKelvado() override;

    bool Init() override;
    void Update(float seconds) override;
    void Clear() override;
    void RemoveBlock(GameFieldBlock* block) override;
    GameFieldBlock* BlockAt(Point fieldPoint) override;

    // Replaces the combo block (none removes it).
    void SetComboBlock(std::unique_ptr<GameFieldBlockProduct> block);
    GameFieldBlockProduct* ComboBlock() const { return comboBlock.get(); }
    bool IsStatic(const GameFieldBlock* block) const;
    // Gives the unselected product neighbours of the newest selected block a static border.
    void MarkNeighboursStatic();
    void ClearStatic() { staticBlocks.clear(); }

    std::unique_ptr<GameFieldBlockProduct> comboBlock;
    Rect comboScreenRect;
    Rect comboFieldRect;
    std::vector<GameFieldBlockProduct*> staticBlocks;
    // The static borders animate in every frame.
    float SecondsUnchanged() const override {
        return staticBlocks.empty() ? GameFieldMult::SecondsUnchanged() : 0.0f;
    }
    // How long the static borders have been animating.
    float staticTime = 0;

protected:
    // The combo block is a column of its own left of the grid while there is one.
    int32_t CursorFirstColumn() const override { return comboBlock ? -1 : 0; }
    Rect CursorCellAt(int32_t column, int32_t row) const override;

private:
    void PlaceComboRects();
    // In column c, the lowest block whose y is within 2 pixels of `y`, looking no higher than it.
    GameFieldBlockProduct* NeighbourAtHeight(int c, float y) const;
};
