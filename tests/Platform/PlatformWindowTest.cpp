// The window's event translation, driven through SDL's real queue under the dummy video driver.
#include "Platform/PlatformWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <tuple>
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
        while (PlatformWindow::TakePendingEvents(all, 100) > 0) {
        }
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

// A frame takes every waiting event at once, in the order they came: a click between two runs of
// moves sees the pointer where it was then, and only moves next to each other are merged.
TEST_F(PlatformWindowTest, AllPendingEventsAreTakenInTheirOrder) {
    PushMotion(1, 1);
    PushMotion(2, 2);
    PushKey(SDL_KEYDOWN, SDLK_x);
    PushMotion(30, 20);
    PushMotion(40, 25);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 40;
    click.button.y = 25;
    SDL_PushEvent(&click);
    PushMotion(300, 200);
    PushKey(SDL_KEYUP, SDLK_x);
    std::vector<WindowMessage> m;
    EXPECT_EQ(PlatformWindow::TakePendingEvents(m, 100), 8);
    using K = WindowMessage::Kind;
    const std::vector<std::tuple<K, int, int>> expected = {
        {K::MouseMove, 2, 2},   {K::KeyDown, 0, 0},       {K::MouseMove, 40, 25},
        {K::MouseDown, 40, 25}, {K::MouseMove, 300, 200}, {K::KeyUp, 0, 0},
    };
    ASSERT_EQ(m.size(), expected.size());
    for (size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m[i].kind, std::get<0>(expected[i]));
        if (m[i].kind == K::MouseMove || m[i].kind == K::MouseDown) {
            EXPECT_EQ(m[i].x, std::get<1>(expected[i]));
            EXPECT_EQ(m[i].y, std::get<2>(expected[i]));
        }
    }
    // Nothing is left, and a flood is taken only up to the limit.
    EXPECT_EQ(PlatformWindow::TakePendingEvents(m, 100), 0);
    for (int i = 0; i < 10; ++i)
        PushKey(SDL_KEYDOWN, SDLK_x);
    m.clear();
    EXPECT_EQ(PlatformWindow::TakePendingEvents(m, 4), 4);
    EXPECT_EQ(PlatformWindow::TakePendingEvents(m, 100), 6);
}

TEST_F(PlatformWindowTest, WaitingEndsAtTheTimeOrWhenWokenUp) {
    EXPECT_FALSE(PlatformWindow::WaitForEvent(5));
    std::thread waker([] { PlatformWindow::WakeUp(); });
    EXPECT_TRUE(PlatformWindow::WaitForEvent(10000));
    waker.join();
    std::vector<WindowMessage> m;
    EXPECT_EQ(PlatformWindow::TakePendingEvents(m, 10), 1);
    EXPECT_TRUE(m.empty()) << "the wake-up means nothing to the game";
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
