#pragma once
// The menu list: a column of entries centred on one another. The entry under the pointer is drawn
// with the highlight font between two facing selector sprites; clicking an entry runs the action.
#include "GUI/GUICtrlListBase.h"

class GUICtrlList : public GUICtrlListBase {
public:
    static constexpr uint32_t kType = kCtrlList;
    using SelectionAction = void (*)(int32_t index, GUICtrlList* list);

    Rect GetRect() const override;
    bool OnMouseDown(uint32_t button, int32_t x, int32_t y) override;
    void Draw() override;
    uint32_t GetType() const override { return kType; }
    void Update(float elapsedSeconds) override;
    void AfterLoad() override;
    ControlData SaveData() const override;
    void LoadData(const ControlData& data) override;

    // The entry under the point, or -1.
    int32_t RowAt(int32_t px, int32_t py) const;
    int32_t GetHoveredIndex() const { return hoveredIndex; }
    // Where the entry lies: the list's width, one row pitch high (less for the last entry).
    Rect RowRect(int32_t row) const;

    uint32_t selectorSprite = 0;
    SelectionAction selectionAction = nullptr;
    // The row the keyboard marks (-1: none): drawn as the row under the pointer is, while the
    // pointer is not on the list.
    int32_t keyRow = -1;

private:
    Rect ComputeRect() const;

    std::unique_ptr<GUIAnimation> selector;
    Rect cachedRect;
    int32_t hoveredIndex = -1;
};
