#include "Platform/PlatformWindow.h"

#include "Core/Logger.h"
#include "Graphics/FramePlacement.h"
#include "shared/TextConv.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr const char16_t* kLogSource = u"Source/Application";

WindowMessage Message(WindowMessage::Kind kind) {
    WindowMessage m;
    m.kind = kind;
    return m;
}

int MouseButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// Keys that a desktop window system also reports as characters, which text boxes rely on.
char16_t ControlCharacterOf(int virtualKey) {
    switch (virtualKey) {
    case VirtualKey::kBack:
    case VirtualKey::kTab:
    case VirtualKey::kReturn:
    case VirtualKey::kEscape:
        return static_cast<char16_t>(virtualKey);
    default:
        return 0;
    }
}

// A pointer position on the window as a position on the frame the window shows (scaled to the
// window's size with black bars where its proportions differ).
void ToFrame(Uint32 windowId, int& x, int& y) {
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window)
        return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width == kScreenWidth && height == kScreenHeight)
        return;
    const Point at = WindowToFrame({x, y}, FramePlacement(width, height));
    x = at.x;
    y = at.y;
}

std::vector<WindowMessage> Translate(const SDL_Event& event) {
    std::vector<WindowMessage> out;
    switch (event.type) {
    case SDL_QUIT:
        out.push_back(Message(WindowMessage::Kind::Close));
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back(Message(WindowMessage::Kind::Close));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: {
            WindowMessage m = Message(WindowMessage::Kind::Size);
            m.minimised = event.window.event == SDL_WINDOWEVENT_MINIMIZED;
            out.push_back(m);
            break;
        }
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int vk = VirtualKeyFromSdl(event.key.keysym.sym);
        if (vk == 0)
            break;
        bool down = event.type == SDL_KEYDOWN;
        bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        if (down && (alt || vk == VirtualKey::kMenu)) {
            WindowMessage m = Message(WindowMessage::Kind::SysKeyDown);
            m.key = vk;
            out.push_back(m);
            break;
        }
        WindowMessage m = Message(down ? WindowMessage::Kind::KeyDown : WindowMessage::Kind::KeyUp);
        m.key = vk;
        m.repeat = 1;
        out.push_back(m);
        if (down) {
            if (char16_t c = ControlCharacterOf(vk)) {
                WindowMessage ch = Message(WindowMessage::Kind::Char);
                ch.unit = c;
                out.push_back(ch);
            }
        }
        break;
    }
    case SDL_TEXTINPUT: {
        for (char16_t unit : FromUtf8(event.text.text)) {
            WindowMessage m = Message(WindowMessage::Kind::Char);
            m.unit = unit;
            out.push_back(m);
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        WindowMessage m = Message(WindowMessage::Kind::MouseMove);
        m.x = event.motion.x;
        m.y = event.motion.y;
        ToFrame(event.motion.windowID, m.x, m.y);
        out.push_back(m);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int button = MouseButtonIndex(event.button.button);
        if (button < 0)
            break;
        // A click carries its own position: report it as a move first, so a click that comes
        // right after merged-away moves still lands where the pointer is.
        WindowMessage move = Message(WindowMessage::Kind::MouseMove);
        move.x = event.button.x;
        move.y = event.button.y;
        ToFrame(event.button.windowID, move.x, move.y);
        out.push_back(move);
        WindowMessage m = Message(event.type == SDL_MOUSEBUTTONDOWN ? WindowMessage::Kind::MouseDown
                                                                    : WindowMessage::Kind::MouseUp);
        m.button = button;
        m.x = move.x;
        m.y = move.y;
        out.push_back(m);
        break;
    }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        out.push_back(Message(WindowMessage::Kind::DisplayLost));
        break;
    default:
        break;
    }
    return out;
}

volatile std::sig_atomic_t gTerminationRequested = 0;

void OnTerminationSignal(int) {
    gTerminationRequested = 1;
}

// When the X server goes away, Xlib's default answer is exit(): the static destructors then
// close the window through the dead connection, and Xlib spins in that call for ever at full
// CPU. The game ends at once instead, with a line in the log.
void (*gDisplayLostHandler)() = nullptr;

[[noreturn]] int OnDisplayLost(void*) {
    LOG_CRITICAL(u"Lost the connection to the display; the game ends.");
    if (auto handler = std::exchange(gDisplayLostHandler, nullptr))
        handler();
    Logger::Get().Close();
    _exit(1);
}

void EndOnLostDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return;
    // SDL loads Xlib itself; its handler is set on that very library, without linking it here.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib)
        return;
    using Handler = int (*)(void*);
    if (auto set = reinterpret_cast<Handler (*)(Handler)>(dlsym(xlib, "XSetIOErrorHandler")))
        set(&OnDisplayLost);
    dlclose(xlib);
}

} // namespace

int VirtualKeyFromSdl(int32_t sym) {
    if (sym >= 'a' && sym <= 'z')
        return sym - 'a' + 'A';
    if (sym >= '0' && sym <= '9')
        return sym;
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return VirtualKey::kF1 + (sym - SDLK_F1);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return 0x61 + (sym - SDLK_KP_1);
    switch (sym) {
    case SDLK_BACKSPACE:
        return VirtualKey::kBack;
    case SDLK_TAB:
        return VirtualKey::kTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VirtualKey::kReturn;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VirtualKey::kShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VirtualKey::kControl;
    case SDLK_LALT:
    case SDLK_RALT:
        return VirtualKey::kMenu;
    case SDLK_PAUSE:
        return VirtualKey::kPause;
    case SDLK_ESCAPE:
        return VirtualKey::kEscape;
    case SDLK_SPACE:
        return VirtualKey::kSpace;
    case SDLK_PAGEUP:
        return VirtualKey::kPageUp;
    case SDLK_PAGEDOWN:
        return VirtualKey::kPageDown;
    case SDLK_END:
        return VirtualKey::kEnd;
    case SDLK_HOME:
        return VirtualKey::kHome;
    case SDLK_LEFT:
        return VirtualKey::kLeft;
    case SDLK_UP:
        return VirtualKey::kUp;
    case SDLK_RIGHT:
        return VirtualKey::kRight;
    case SDLK_DOWN:
        return VirtualKey::kDown;
    case SDLK_INSERT:
        return VirtualKey::kInsert;
    case SDLK_DELETE:
        return VirtualKey::kDelete;
    case SDLK_KP_0:
        return 0x60;
    default:
        return 0;
    }
}

PlatformWindow::~PlatformWindow() {
    Destroy();
}

std::string PlatformWindow::LastError() {
    return SDL_GetError();
}

bool PlatformWindow::InitVideo() {
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL would turn a termination signal into a window close, which only opens the exit screen
    // and leaves `kill` waiting; the game ends itself on those signals instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return false;
    EndOnLostDisplay();
    return true;
}

void PlatformWindow::QuitVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool PlatformWindow::Create(const std::u16string& title, bool fullScreen, int scale) {
    Destroy();
    scale_ = std::clamp(scale, 1, kMaxScale);
    // The player may resize or maximise the window; the frame is scaled to whatever size it has.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(ToUtf8(title).c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               kClientWidth * scale_, kClientHeight * scale_, flags);
    if (window_)
        SDL_SetWindowMinimumSize(window_, kClientWidth / 4, kClientHeight / 4);
    fullScreen_ = fullScreen;
    if (window_)
        SDL_StartTextInput();
    return window_ != nullptr;
}

void PlatformWindow::Destroy() {
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void PlatformWindow::Show() {
    if (window_)
        SDL_ShowWindow(window_);
}

void PlatformWindow::Hide() {
    if (window_)
        SDL_HideWindow(window_);
}

void PlatformWindow::SetFullScreen(bool fullScreen) {
    if (!window_)
        return;
    SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen)
        SDL_SetWindowSize(window_, kClientWidth * scale_, kClientHeight * scale_);
    fullScreen_ = fullScreen;
}

int PlatformWindow::TakePendingEvents(std::vector<WindowMessage>& out, int limit, bool askWindowSystem) {
    if (askWindowSystem)
        SDL_PumpEvents();
    int taken = 0;
    SDL_Event event;
    while (taken < limit && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        ++taken;
        for (const WindowMessage& message : Translate(event)) {
            if (message.kind == WindowMessage::Kind::MouseMove && !out.empty() &&
                out.back().kind == WindowMessage::Kind::MouseMove)
                out.back() = message;
            else
                out.push_back(message);
        }
    }
    return taken;
}

bool PlatformWindow::WaitForEvent(uint32_t timeoutMilliseconds) {
    const int timeout = static_cast<int>(std::min<uint32_t>(timeoutMilliseconds, 1u << 30));
    return SDL_WaitEventTimeout(nullptr, timeout) == 1;
}

void PlatformWindow::WakeUp() {
    // Any event ends the wait; this one means nothing to the game and is dropped when taken.
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

void PlatformWindow::SetDisplayLostHandler(void (*handler)()) {
    gDisplayLostHandler = handler;
}

bool PlatformWindow::TerminationRequested() {
    return gTerminationRequested != 0;
}

void PlatformWindow::ForgetTerminationRequest() {
    gTerminationRequested = 0;
}

bool PlatformWindow::IsControlDown() {
    return (SDL_GetModState() & KMOD_CTRL) != 0;
}

uint64_t PlatformWindow::PerformanceCounter() {
    return SDL_GetPerformanceCounter();
}

uint64_t PlatformWindow::PerformanceFrequency() {
    return SDL_GetPerformanceFrequency();
}

void PlatformWindow::Sleep(uint32_t milliseconds) {
    SDL_Delay(milliseconds);
}

void PlatformWindow::ShowMessageBox(const std::u16string& text, bool error) {
    std::string utf8 = ToUtf8(text);
    std::fprintf(stderr, "Kelvado: Numberland: %s\n", utf8.c_str());
    if (std::getenv("KELVADO_NO_MESSAGE_BOX") != nullptr)
        return;
    SDL_ShowSimpleMessageBox(error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING, "Kelvado: Numberland",
                             utf8.c_str(), nullptr);
}
