#pragma once
// The base of every control: position, name, owner layout, visibility and the static flag, the
// input operations a layout routes to it and its record in the layout data.
#include "Core/BinaryStream.h"
#include "Core/Geometry.h"
#include "GUI/LayoutData.h"

#include <cstdint>
#include <string>

class GUILayout;

class GUIControl {
public:
    GUIControl() = default;
    GUIControl(const GUIControl&) = delete;
    GUIControl& operator=(const GUIControl&) = delete;

    virtual Rect GetRect() const = 0;
    // The kind's own part of the layout record (the common part is the layout's business).
    void Serialize(BinaryStream& stream);
    virtual ~GUIControl() = default;
    virtual bool OnKeyDown(uint32_t /*key*/) { return false; }
    virtual bool OnKeyUp(uint32_t /*key*/) { return false; }
    virtual bool OnChar(char16_t /*character*/) { return false; }
    virtual bool OnMouseDown(uint32_t /*button*/, int32_t /*x*/, int32_t /*y*/) { return false; }
    virtual bool OnMouseUp(uint32_t /*button*/, int32_t /*x*/, int32_t /*y*/) { return false; }
    // The button went down on this control and came up elsewhere.
    virtual bool OnMouseUpElsewhere(uint32_t /*button*/, int32_t /*x*/, int32_t /*y*/) { return false; }
    virtual bool OnMouseEnter() { return false; }
    virtual bool OnMouseLeave() { return false; }
    virtual void Draw() = 0;
    virtual bool IsInteractive() const = 0;
    virtual uint32_t GetType() const = 0;
    virtual void Update(float /*elapsedSeconds*/) {}
    // Runs once after the layout's data was read, and whenever a screen changed the content.
    virtual void AfterLoad() {}
    // The language changed: a control showing looked-up text lays it out again.
    virtual void OnLanguageChanged() {}
    virtual bool AcceptsFocus() const { return false; }
    virtual void SetPosition(int32_t px, int32_t py) {
        x = px;
        y = py;
    }

    // The own part of the record as it stands now, and taking one over (resource ids that name no
    // resource of the right kind become 0). Controls made by code only have no own part.
    virtual ControlData SaveData() const { return CodeOnlyData{}; }
    virtual void LoadData(const ControlData& /*data*/) {}

    ControlCommon SaveCommon() const { return {name, x, y, isStatic}; }
    void LoadCommon(const ControlCommon& common);

    // GetRect with width and height raised to at least 20 pixels: the area that takes clicks.
    Rect GetHitRect() const;

    int32_t x = 0;
    int32_t y = 0;
    std::u16string name;
    GUILayout* owner = nullptr;
    bool visible = true;
    bool isStatic = false;
};

constexpr int32_t kMinHitSize = 20;

// Width and height raised to at least the minimum hit size.
inline Rect AtLeastHitSize(Rect rect) {
    if (rect.width < kMinHitSize)
        rect.width = kMinHitSize;
    if (rect.height < kMinHitSize)
        rect.height = kMinHitSize;
    return rect;
}
