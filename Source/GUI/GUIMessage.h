#pragma once
// Input messages: the window procedure posts them to the GUI manager, which hands them to the
// open message box or the current screen at the next frame. A handler must not keep a message.
#include "Core/ScreenCodes.h"

#include <cstdint>

enum GUIMessageType : uint32_t {
    kMsgKeyDown = 0,
    kMsgKeyUp = 1,
    kMsgKeyChar = 2,
    kMsgMouseDown = 3,
    kMsgMouseUp = 4,
};

// Virtual-key codes the GUI itself reacts to.
namespace vk {
constexpr uint32_t kBack = VirtualKey::kBack;
constexpr uint32_t kReturn = VirtualKey::kReturn;
constexpr uint32_t kControl = VirtualKey::kControl;
constexpr uint32_t kEscape = VirtualKey::kEscape;
constexpr uint32_t kEnd = VirtualKey::kEnd;
constexpr uint32_t kHome = VirtualKey::kHome;
constexpr uint32_t kLeft = VirtualKey::kLeft;
constexpr uint32_t kRight = VirtualKey::kRight;
constexpr uint32_t kUp = VirtualKey::kUp;
constexpr uint32_t kDown = VirtualKey::kDown;
constexpr uint32_t kSpace = VirtualKey::kSpace;
constexpr uint32_t kDelete = VirtualKey::kDelete;
} // namespace vk

constexpr uint32_t kGUIMouseLeft = 0;
constexpr uint32_t kGUIMouseRight = 1;
constexpr uint32_t kGUIMouseMiddle = 2;

class GUIMessage {
public:
    virtual ~GUIMessage() = default;
    virtual uint32_t GetType() const = 0;
};

// Key down and key up carry a virtual-key code.
template <uint32_t kType> class GUIMessageKey : public GUIMessage {
public:
    explicit GUIMessageKey(uint32_t keyCode) : key(keyCode) {}
    uint32_t GetType() const override { return kType; }
    uint32_t key;
};
using GUIMessageKeyDown = GUIMessageKey<kMsgKeyDown>;
using GUIMessageKeyUp = GUIMessageKey<kMsgKeyUp>;

class GUIMessageKeyChar : public GUIMessage {
public:
    explicit GUIMessageKeyChar(char16_t unit) : character(unit) {}
    uint32_t GetType() const override { return kMsgKeyChar; }
    uint32_t character; // one UTF-16 code unit
};

// Mouse down and up carry the button (0 left, 1 right, 2 middle) and the client position.
template <uint32_t kType> class GUIMessageMouse : public GUIMessage {
public:
    GUIMessageMouse(uint32_t mouseButton, int32_t px, int32_t py) : button(mouseButton), x(px), y(py) {}
    uint32_t GetType() const override { return kType; }
    uint32_t button;
    int32_t x;
    int32_t y;
};
using GUIMessageMouseDown = GUIMessageMouse<kMsgMouseDown>;
using GUIMessageMouseUp = GUIMessageMouse<kMsgMouseUp>;
