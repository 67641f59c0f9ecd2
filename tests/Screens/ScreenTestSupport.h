#pragma once
// Screens built from small layout fixtures on the fake drawing port of the GUI tests, registered
// with a fresh GUI manager.
#include "GUI/GUITestSupport.h"
#include "GUI/LayoutData.h"

#include <memory>
#include <vector>

ControlRecord ListRecord(std::u16string name, int32_t x, int32_t y, std::vector<std::u16string> items,
                         uint32_t font);
ControlRecord CheckBoxRecord(std::u16string name, int32_t x, int32_t y, uint32_t sprite);

class ScreenTest : public GUITest {
protected:
    static constexpr uint32_t kFont = 900;      // 20 pixels high, glyphs 10 wide
    static constexpr uint32_t kSmallFont = 901; // 12 pixels high
    static constexpr uint32_t kSprite = 950;    // 40 x 40

    void SetUp() override;

    // Builds the screen's controls from the records, hooks it up and registers it; the manager
    // owns it from then on.
    template <typename T> T* Install(std::unique_ptr<T> screen, const std::vector<ControlRecord>& records) {
        T* raw = screen.get();
        LayoutBlock block;
        block.id = raw->GetId();
        block.controls = records;
        raw->BuildFromBlock(block);
        raw->HookUpControls();
        gui.RegisterLayout(std::move(screen));
        return raw;
    }
    // Makes the switch requested last take effect, as the next frame does.
    void NextFrame(float seconds = 0.02f) { gui.Update(seconds); }
    // A left click at the point, delivered at the next frame.
    void Click(int32_t x, int32_t y);
};
