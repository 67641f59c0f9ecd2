#include "Screens/ScreenTestSupport.h"

ControlRecord ListRecord(std::u16string name, int32_t x, int32_t y, std::vector<std::u16string> items,
                         uint32_t font) {
    return {{std::move(name), x, y, false}, ListData{std::move(items), font, font, 0}};
}

ControlRecord CheckBoxRecord(std::u16string name, int32_t x, int32_t y, uint32_t sprite) {
    return {{std::move(name), x, y, false}, CheckBoxData{sprite, sprite, sprite}};
}

void ScreenTest::SetUp() {
    GUITest::SetUp();
    gfx.AddFont(kFont, 20, 10);
    gfx.AddFont(kSmallFont, 12, 6);
    gfx.AddSprite(kSprite, 40, 40);
}

void ScreenTest::Click(int32_t x, int32_t y) {
    gui.SetMousePos(x, y);
    gui.PostMouseDown(0);
    gui.PostMouseUp(0);
    gui.Update(0.02f);
}
