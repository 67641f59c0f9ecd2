#pragma once
// One screen's worth of controls: it owns them, updates and draws them, routes input messages to
// them (hit testing, pressed-button tracking, keyboard focus, hover) and knows them by name.
#include "Core/BinaryStream.h"
#include "Core/IUpdatable.h"
#include "GUI/GUIControl.h"
#include "GUI/GUIMessage.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GUICtrlSprite;

// A control a screen wants to reach by name, with the kind it must be.
struct HookUpEntry {
    std::function<void(GUIControl*)> assign; // empty when the entry only declares the name
    std::u16string name;
    uint32_t type = 0;
};

class GUILayout : public IUpdatable {
public:
    explicit GUILayout(uint32_t layoutId = 0) : id(layoutId) {}
    GUILayout(const GUILayout&) = delete;
    GUILayout& operator=(const GUILayout&) = delete;

    // Every control of the draw list updates, visible or not.
    void Update(float elapsedSeconds) override;
    // Every visible control of the draw list draws, later ones on top.
    void Draw() override;
    virtual ~GUILayout();
    // Resolves the hook-up entries.
    virtual void HookUpControls();
    // Routes one input message; true when it was handled.
    virtual bool HandleMessage(const GUIMessage* message);
    virtual uint32_t GetId() const { return id; }
    // The layout becomes current: every control is drawn again and sprites restart.
    virtual void Enter();
    virtual void Leave() {}
    // The language changed: every control lays its text out again, and a background holding
    // static texts is painted again. Screens that compose texts in code add theirs.
    virtual void OnLanguageChanged();
    // Where the screen's texts must stay: the whole screen unless a screen says otherwise.
    virtual Rect TextArea() const { return {0, 0, kScreenWidth, kScreenHeight}; }
    // The room a text starting at `at` and one line of `height` tall has to its right: up to the
    // first visible control other than `self` starting right of `at` on that line, less a gap, or
    // else to the edge of the text area.
    virtual int32_t RoomRightOf(const GUIControl* self, Point at, int32_t height) const;

    // Reads (or writes) the layout's data block. A malformed block is logged; the controls read
    // before the fault are kept and false is returned. It never throws.
    bool LoadFromData(BinaryStream& stream);
    // Makes the controls of a block (what LoadFromData does after reading).
    void BuildFromBlock(const LayoutBlock& block);
    // The block describing the current controls (what LoadFromData writes).
    LayoutBlock SaveBlock() const;

    // The first control of the draw list with exactly this name.
    GUIControl* FindControl(std::u16string_view name) const;
    // The topmost visible control whose hit rectangle holds the point.
    GUIControl* HitTest(Point point) const;
    // Gives mouse-leave and mouse-enter to the controls the pointer left and entered.
    void TrackHover();
    // The layout owns the control from now on.
    GUIControl* AddControl(std::unique_ptr<GUIControl> control);
    // Hands the control back to the caller; null when it is not one of this layout's controls.
    std::unique_ptr<GUIControl> RemoveControl(GUIControl* control);

    // Paints the static controls into the background sprite's image and stops drawing them.
    void CacheStaticControls();
    // Re-reads the background image (wiping the painted controls) and draws every control again.
    void ReleaseBackground();
    // The first control of the draw list when it is a static sprite control named "background"
    // with an image; otherwise null.
    GUICtrlSprite* FindBackground() const;
    // Centres the control's hit rectangle across the screen; y is unchanged. A label stays centred
    // when its text changes length with the language.
    static void CenterHorizontally(GUIControl* control);

    // Registers a control name the screen needs, with the member that receives the control.
    template <typename T> void HookUp(T*& member, std::u16string name) {
        T** slot = &member;
        hookUps.push_back(
            {[slot](GUIControl* control) { *slot = static_cast<T*>(control); }, std::move(name), T::kType});
    }
    // Declares a control name of a kind without a member.
    void DeclareControl(std::u16string name, uint32_t type) {
        hookUps.push_back({{}, std::move(name), type});
    }

    // Walking the screen with the keyboard: the arrow keys step through the places a click can
    // act on (buttons with an action, menu and scroll list rows, check boxes) in reading order,
    // and Enter or Space clicks the marked one as the left mouse button would.
    struct KeyStop {
        GUIControl* control = nullptr;
        int32_t row = -1; // the list row, -1 for a whole control
        Rect rect;
    };
    std::vector<KeyStop> KeyStops() const;
    // The marked stop, or none (nothing marked yet, or it went away).
    std::optional<KeyStop> MarkedKeyStop() const;
    // Marks the next (direction > 0) or previous stop; the first step marks the first or last.
    bool StepKeyStop(int direction);
    // A left click at the middle of the marked stop, through this screen's message handling.
    bool ClickKeyStop();
    void ClearKeyStop();

    GUIControl* GetFocus() const { return focus; }
    void SetFocus(GUIControl* control) { focus = control; }
    GUIControl* GetHover() const { return hover; }
    GUIControl* GetPressed(uint32_t button) const {
        return button < pressed.size() ? pressed[button] : nullptr;
    }
    GUICtrlSprite* GetBackground() const { return background; }
    const std::vector<std::unique_ptr<GUIControl>>& GetControls() const { return controls; }
    const std::vector<GUIControl*>& GetDrawList() const { return drawList; }

protected:
    // Makes an empty control of a kind read from data; null for other codes.
    static std::unique_ptr<GUIControl> CreateControl(uint32_t type);
    void DestroyControls();
    // Arrows step, Enter and Space click; false for other keys and where there is nothing to walk.
    bool HandleWalkKey(uint32_t key);
    // A frame around the marked stop.
    void DrawKeyMark() const;
    void MarkKeyStop(GUIControl* control, int32_t row);

    std::vector<HookUpEntry> hookUps;
    GUIControl* hover = nullptr;
    std::array<GUIControl*, 3> pressed{};
    GUIControl* focus = nullptr;
    GUIControl* keyControl = nullptr;
    int32_t keyRow = -1;
    std::vector<std::unique_ptr<GUIControl>> controls;
    std::vector<GUIControl*> drawList;
    uint32_t id = 0;
    GUICtrlSprite* background = nullptr;
};
