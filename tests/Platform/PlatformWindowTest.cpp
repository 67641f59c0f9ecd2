// The window's event translation, driven through SDL's real queue under the dummy video driver.
#include "Platform/PlatformWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class PlatformWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatformWindow::InitVideo()) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { PlatformWindow::QuitVideo(); }

    static void PushKey(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    static void PushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    static std::vector<WindowMessage> DrainAll() {
        std::vector<WindowMessage> all;
        while (PlatformWindow::HasPendingEvent())
            for (const auto& m : PlatformWindow::TakeEvent())
                all.push_back(m);
        return all;
    }
};

TEST_F(PlatformWindowTest, KeysBecomeVirtualKeysWithTheirCharacters) {
    PushKey(SDL_KEYDOWN, SDLK_a);
    PushKey(SDL_KEYUP, SDLK_a);
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDLK_LCTRL);
    auto m = DrainAll();
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0].kind, WindowMessage::Kind::KeyDown);
    EXPECT_EQ(m[0].key, 'A');
    EXPECT_EQ(m[1].kind, WindowMessage::Kind::KeyUp);
    EXPECT_EQ(m[2].key, VirtualKey::kBack);
    // Backspace is also a character, as text boxes expect.
    EXPECT_EQ(m[3].kind, WindowMessage::Kind::Char);
    EXPECT_EQ(m[3].unit, u'\b');
    // Alt+Enter is a system key, not game input.
    EXPECT_EQ(m[4].kind, WindowMessage::Kind::SysKeyDown);
    EXPECT_EQ(m[4].key, VirtualKey::kReturn);
    EXPECT_EQ(m[5].key, VirtualKey::kControl);
}

TEST_F(PlatformWindowTest, TypedTextBecomesUtf16Characters) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "Zo\xC3\xAB\xF0\x9F\x98\x80");
    SDL_PushEvent(&e);
    auto m = DrainAll();
    std::u16string units;
    for (const auto& msg : m) {
        ASSERT_EQ(msg.kind, WindowMessage::Kind::Char);
        units.push_back(msg.unit);
    }
    EXPECT_EQ(units, u"Zo\u00EB\U0001F600");
}

TEST_F(PlatformWindowTest, QueuedMouseMovesMergeIntoTheNewest) {
    PushMotion(1, 1);
    PushMotion(2, 2);
    PushKey(SDL_KEYDOWN, SDLK_x);
    PushMotion(300, 200);
    auto m = DrainAll();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].kind, WindowMessage::Kind::KeyDown);
    EXPECT_EQ(m[1].kind, WindowMessage::Kind::MouseMove);
    EXPECT_EQ(m[1].x, 300);
    EXPECT_EQ(m[1].y, 200);
}

TEST_F(PlatformWindowTest, ClicksCarryTheirPositionAndButton) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 500;
    e.button.y = 400;
    SDL_PushEvent(&e);
    auto m = DrainAll();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].kind, WindowMessage::Kind::MouseMove);
    EXPECT_EQ(m[1].kind, WindowMessage::Kind::MouseDown);
    EXPECT_EQ(m[1].button, 1);
    EXPECT_EQ(m[1].x, 500);
}

TEST_F(PlatformWindowTest, PointerPositionsOnAScaledWindowAreMappedToTheFrame) {
    PlatformWindow window;
    ASSERT_TRUE(window.Create(u"Kelvado", false, 2));
    int w = 0, h = 0;
    SDL_GetWindowSize(window.Handle(), &w, &h);
    ASSERT_EQ(w, 2 * PlatformWindow::kClientWidth);
    ASSERT_EQ(h, 2 * PlatformWindow::kClientHeight);
    EXPECT_TRUE(SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_RESIZABLE);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window.Handle());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 1001;
    e.button.y = 801;
    SDL_PushEvent(&e);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = e.button.windowID;
    move.motion.x = 2047;
    move.motion.y = 3;
    SDL_PushEvent(&move);
    auto m = DrainAll();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1].kind, WindowMessage::Kind::MouseDown);
    EXPECT_EQ(m[1].x, 500);
    EXPECT_EQ(m[1].y, 400);
    EXPECT_EQ(m[0].x, 500) << "the move before the click lands there too";
    EXPECT_EQ(m[2].x, 1023);
    EXPECT_EQ(m[2].y, 1);
}

TEST_F(PlatformWindowTest, WindowCreatesTogglesAndCloses) {
    PlatformWindow window;
    ASSERT_TRUE(window.Create(u"Kelvado", false));
    int w = 0, h = 0;
    SDL_GetWindowSize(window.Handle(), &w, &h);
    EXPECT_EQ(w, PlatformWindow::kClientWidth);
    EXPECT_EQ(h, PlatformWindow::kClientHeight);
    window.SetFullScreen(true);
    EXPECT_TRUE(window.IsFullScreen());
    window.SetFullScreen(false);
    SDL_GetWindowSize(window.Handle(), &w, &h);
    EXPECT_EQ(w, PlatformWindow::kClientWidth);
    window.Show();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    auto m = DrainAll();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back().kind, WindowMessage::Kind::Close);
}

TEST(VirtualKeys, MapTheKeysTheGameUses) {
    struct Case {
        SDL_Keycode sym;
        int vk;
    };
    const Case cases[] = {{SDLK_ESCAPE, 27}, {SDLK_BACKSPACE, 8}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13},
                          {SDLK_RCTRL, 17},  {SDLK_LEFT, 37},     {SDLK_DOWN, 40},   {SDLK_s, 'S'},
                          {SDLK_7, '7'},     {SDLK_F1, 112},      {SDLK_CAPSLOCK, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.sym), c.vk) << SDL_GetKeyName(c.sym);
}

} // namespace
