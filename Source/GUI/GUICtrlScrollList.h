#pragma once
// A framed box of rows with one selected row, scrolled by code or by two connected buttons.
#include "GUI/GUICtrlListBase.h"

class GUICtrlButton;

class GUICtrlScrollList : public GUICtrlListBase {
public:
    static constexpr uint32_t kType = kCtrlScrollList;

    Rect GetRect() const override { return {x, y, width, height}; }
    bool OnMouseDown(uint32_t button, int32_t x, int32_t y) override;
    void Draw() override;
    uint32_t GetType() const override { return kType; }
    void AfterLoad() override;
    bool LooksUpItems() const override { return false; }
    void RemoveItem(int32_t index) override;
    ControlData SaveData() const override;
    void LoadData(const ControlData& data) override;

    void ClearItems();
    void Scroll(int32_t deltaRows);
    // The buttons scroll the list by one row per click and keep scrolling while held.
    static void ConnectScrollButtons(GUICtrlScrollList* list, GUICtrlButton* up, GUICtrlButton* down);

    // The item under the point, or -1.
    int32_t ItemAt(int32_t px, int32_t py) const;
    int32_t GetFirstVisible() const { return firstVisible; }
    int32_t GetVisibleRows() const { return visibleRows; }
    // Where the item lies while shown (the hit area ItemAt gives it); empty while scrolled away.
    Rect RowRect(int32_t index) const;
    // Scrolls just far enough for the item to be shown.
    void ScrollIntoView(int32_t index);

    int32_t width = 200;
    int32_t height = 600;
    int32_t selectedIndex = -1;

private:
    void PlaceShownRows();

    int32_t firstVisible = 0;
    int32_t visibleRows = 0;
};
