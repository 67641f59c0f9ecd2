#pragma once
// What the menu list and the scroll list share: the entries with their laid-out texts and the
// fonts. The row pitch of both lists is one and a half font heights.
#include "GUI/GUIControl.h"
#include "GUI/GUIGraphics.h"

#include <memory>
#include <vector>

struct GUIListItem {
    std::u16string text;
    std::unique_ptr<GUITextLayout> laidOut;
    Point at;     // where the laid-out text starts
    GUISize size; // extent of the laid-out text
};

class GUICtrlListBase : public GUIControl {
public:
    bool OnMouseEnter() override;
    bool OnMouseLeave() override;
    // Lays out every entry's text at the screen's corner; the kinds place the entries afterwards.
    void AfterLoad() override;
    void OnLanguageChanged() override { AfterLoad(); }
    // Menu entries are designed texts, looked up in the player's language; a scroll list holds the
    // players' own (names, chat), shown as they are.
    virtual bool LooksUpItems() const { return true; }
    bool IsInteractive() const override { return false; }
    // Removes the entry and shifts the later ones down; an index past the end does nothing.
    virtual void RemoveItem(int32_t index);

    // Appends an entry and lays out its text; screens run AfterLoad afterwards to place it.
    int32_t AddItem(const std::u16string& text);
    // The entry's text, or the empty string for an index out of range.
    std::u16string GetItemText(int32_t index) const;
    int32_t GetItemCount() const { return static_cast<int32_t>(items.size()); }
    bool IsMouseInside() const { return mouseInside; }

    uint32_t font = 0;
    uint32_t highlightFont = 0;

protected:
    int32_t FontHeight() const;
    int32_t RowPitch() const;
    // Lays the item's text out in the area and records where it went.
    void LayOutItem(GUIListItem& item, Rect area) const;
    std::vector<std::u16string> ItemTexts() const;
    void SetItemTexts(const std::vector<std::u16string>& texts);

    std::vector<GUIListItem> items;
    bool mouseInside = false;
};
