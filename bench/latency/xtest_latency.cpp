// How long a game window takes to show the answer to real input. Sends X input through the XTest
// extension (as a mouse or keyboard would) and polls the window's pixels with XGetImage until the
// watched rectangle differs from how it looked before the input; prints the median and the 99th
// percentile.
//
// The rectangle must hold still on its own: the "off" input brings it back to its resting picture,
// which is read first, and every sample starts from that picture (a sample that finds the
// rectangle changed before its input is not timed: "off" is sent again, the rest waited for, and
// the sample counts as "disturbed"). For a game field that means a field held still
// (KELVADO_STILL_FIELD=1). A screen may also change by itself for a while after it opens: the
// in-game screen darkens its play area one pixel row per frame, top to bottom, for its first
// eleven seconds or so, and a probe that takes its resting picture before the darkening has
// passed its rectangle finds that picture gone a few samples later, whatever the input does.
// --settle names a larger rectangle (the whole play area) that must first hold still.
//
//   xtest_latency --window ID --region X,Y,W,H --on ACTION --off ACTION [--samples N] [--name TEXT]
//                 [--min-pixels N] [--settle X,Y,W,H]
//   ACTION: move:X,Y | click:BUTTON:X,Y | key:KEYSYM        (X, Y on the window)
//   An answer is at least --min-pixels (default 20) pixels changed against the resting picture.
//   --settle: after the first "off", waits (up to 30 s) until that rectangle has not changed for
//   a second before reading the resting picture.
//
//   xtest_latency --first-content NAME_PREFIX [--timeout SECONDS]
//   prints the milliseconds from its own start until a shown top-level window whose name starts
//   with the prefix holds more than one colour (a game's first drawn frame).
//
// Build: c++ -O2 -std=c++20 xtest_latency.cpp -o xtest_latency -lXtst -lX11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Rectangle {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Action {
    enum class Kind { Move, Click, Key } kind = Kind::Move;
    int x = 0, y = 0, button = 1;
    std::string key;
};

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "xtest_latency: %s\n", why.c_str());
    std::exit(2);
}

Rectangle ParseRectangle(const char* text, const char* what) {
    Rectangle r;
    if (std::sscanf(text, "%d,%d,%d,%d", &r.x, &r.y, &r.width, &r.height) != 4 || r.width <= 0 ||
        r.height <= 0)
        Fail(std::string("bad ") + what + ": " + text);
    return r;
}

Action ParseAction(const std::string& text) {
    Action a;
    if (text.rfind("move:", 0) == 0) {
        a.kind = Action::Kind::Move;
        if (std::sscanf(text.c_str() + 5, "%d,%d", &a.x, &a.y) != 2)
            Fail("bad move: " + text);
    } else if (text.rfind("click:", 0) == 0) {
        a.kind = Action::Kind::Click;
        if (std::sscanf(text.c_str() + 6, "%d:%d,%d", &a.button, &a.x, &a.y) != 3)
            Fail("bad click: " + text);
    } else if (text.rfind("key:", 0) == 0) {
        a.kind = Action::Kind::Key;
        a.key = text.substr(4);
    } else {
        Fail("unknown action: " + text);
    }
    return a;
}

class Target {
public:
    Target(Display* display, ::Window id) : display_(display), id_(id) {}

    void Send(const Action& a) {
        switch (a.kind) {
        case Action::Kind::Move:
            MoveTo(a.x, a.y);
            break;
        case Action::Kind::Click:
            MoveTo(a.x, a.y);
            XTestFakeButtonEvent(display_, static_cast<unsigned>(a.button), True, CurrentTime);
            XTestFakeButtonEvent(display_, static_cast<unsigned>(a.button), False, CurrentTime);
            break;
        case Action::Kind::Key: {
            const KeySym sym = XStringToKeysym(a.key.c_str());
            const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
            if (code == 0)
                Fail("no key code for " + a.key);
            XTestFakeKeyEvent(display_, code, True, CurrentTime);
            XTestFakeKeyEvent(display_, code, False, CurrentTime);
            break;
        }
        }
        XFlush(display_);
    }

    // Every pixel of the rectangle as 0xRRGGBB.
    std::vector<unsigned long> Read(const Rectangle& r) {
        XImage* image = XGetImage(display_, id_, r.x, r.y, static_cast<unsigned>(r.width),
                                  static_cast<unsigned>(r.height), AllPlanes, ZPixmap);
        if (!image)
            Fail("XGetImage failed (is the region inside the window?)");
        std::vector<unsigned long> pixels;
        pixels.reserve(static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }

private:
    void MoveTo(int x, int y) {
        int rootX = 0, rootY = 0;
        ::Window child = 0;
        XTranslateCoordinates(display_, id_, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
    }

    Display* display_;
    ::Window id_;
};

// How many pixels differ between two readings of the same rectangle.
int Differing(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n;
}

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const size_t at = static_cast<size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// A shown window under `parent` whose name starts with `prefix`, or 0.
::Window FindWindow(Display* display, ::Window parent, const std::string& prefix) {
    ::Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    ::Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::string(name).rfind(prefix, 0) == 0 &&
                XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = FindWindow(display, children[i], prefix);
    }
    if (children)
        XFree(children);
    return found;
}

int FirstContent(const std::string& prefix, double timeoutSeconds) {
    const auto start = Clock::now();
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        Fail("cannot open the display");
    // A window that goes away while it is looked at is no error here.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    while (Clock::now() - start < std::chrono::duration<double>(timeoutSeconds)) {
        if (::Window id = FindWindow(display, DefaultRootWindow(display), prefix)) {
            XWindowAttributes a;
            int x = 0, y = 0;
            ::Window child = 0;
            if (XGetWindowAttributes(display, id, &a) && a.width > 0 && a.height > 0 &&
                XTranslateCoordinates(display, id, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
                // Read from the screen, whatever window of the program draws there.
                const Rectangle whole{0, 0, a.width, a.height};
                XImage* image =
                    XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
                if (image) {
                    const unsigned long first = XGetPixel(image, 0, 0);
                    bool varied = false;
                    for (int y = 0; y < whole.height && !varied; y += 4)
                        for (int x = 0; x < whole.width && !varied; x += 4)
                            varied = XGetPixel(image, x, y) != first;
                    XDestroyImage(image);
                    if (varied) {
                        std::printf("%.0f\n",
                                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                        XCloseDisplay(display);
                        return 0;
                    }
                }
            }
        }
        Sleep(0.002);
    }
    XCloseDisplay(display);
    Fail("no window named " + prefix + "... showed anything");
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--first-content")
        return FirstContent(argv[2],
                            argc >= 5 && std::string(argv[3]) == "--timeout" ? std::atof(argv[4]) : 30.0);
    ::Window id = 0;
    Rectangle region;
    std::optional<Rectangle> settle;
    std::string on, off, name = "latency";
    int samples = 50;
    int minPixels = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        if (option == "--window")
            id = static_cast<::Window>(std::strtoul(value, nullptr, 0));
        else if (option == "--region")
            region = ParseRectangle(value, "region");
        else if (option == "--settle")
            settle = ParseRectangle(value, "settle rectangle");
        else if (option == "--on")
            on = value;
        else if (option == "--off")
            off = value;
        else if (option == "--samples")
            samples = std::max(1, std::atoi(value));
        else if (option == "--name")
            name = value;
        else if (option == "--min-pixels")
            minPixels = std::max(1, std::atoi(value));
        else
            Fail("unknown option " + option);
    }
    if (!id || region.width <= 0 || region.height <= 0 || on.empty() || off.empty())
        Fail("usage: xtest_latency --window ID --region X,Y,W,H --on ACTION --off ACTION [--samples N]");
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        Fail("cannot open the display");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
        Fail("the X server has no XTest extension");
    Target window(display, id);
    const Action onAction = ParseAction(on), offAction = ParseAction(off);

    // What `area` shows once it has not changed for `still`; fails after `seconds`.
    const auto holdStill = [&](const Rectangle& area, double seconds, std::chrono::milliseconds still,
                               const char* where) {
        auto last = window.Read(area);
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        auto stillSince = Clock::now();
        while (Clock::now() < until) {
            Sleep(0.005);
            auto now = window.Read(area);
            if (now != last) {
                last = std::move(now);
                stillSince = Clock::now();
            } else if (Clock::now() - stillSince > still) {
                return last;
            }
        }
        Fail(name + ": the " + where + " never holds still (something else moves there)");
    };
    // The resting picture: what the rectangle shows after "off" once it has stopped changing.
    const auto rest = [&](double seconds) {
        return holdStill(region, seconds, std::chrono::milliseconds(300), "region");
    };
    // Polls until the rectangle is back to `picture`; false after `seconds`.
    const auto backTo = [&](const std::vector<unsigned long>& picture, double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < until) {
            if (window.Read(region) == picture)
                return true;
            Sleep(0.001);
        }
        return false;
    };
    // Polls until at least minPixels differ from `picture`; the time it took, or none.
    const auto answer = [&](const std::vector<unsigned long>& picture,
                            Clock::time_point sent) -> std::optional<double> {
        while (Clock::now() - sent < std::chrono::seconds(1)) {
            if (Differing(window.Read(region), picture) >= minPixels)
                return std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
            Sleep(0.0002);
        }
        return std::nullopt;
    };

    window.Send(offAction);
    if (settle)
        holdStill(*settle, 30.0, std::chrono::seconds(1), "settle rectangle");
    const std::vector<unsigned long> resting = rest(5.0);
    // The input must change the rectangle, and "off" must bring it back.
    window.Send(onAction);
    if (!answer(resting, Clock::now()))
        Fail(name + ": the input changed nothing in the region");
    window.Send(offAction);
    if (!backTo(resting, 2.0))
        Fail(name + ": the off input does not bring the region back to how it was");

    std::mt19937 random(12345);
    std::uniform_real_distribution<double> pause(0.05, 0.15);
    std::vector<double> latencies;
    int missed = 0, disturbed = 0;
    for (int s = 0; s < samples; ++s) {
        // Out of step with the game's frames, so the samples spread over a frame's length.
        Sleep(pause(random));
        if (window.Read(region) != resting) {
            // Not timed: sent again, "off" brings the rest back unless something else moves.
            ++disturbed;
            window.Send(offAction);
            if (!backTo(resting, 2.0))
                Fail(name + ": the region does not come back to rest (" +
                     std::to_string(Differing(window.Read(region), resting)) + " pixels differ)");
            continue;
        }
        const auto sent = Clock::now();
        window.Send(onAction);
        if (const auto took = answer(resting, sent))
            latencies.push_back(*took);
        else
            ++missed;
        window.Send(offAction);
        if (!backTo(resting, 2.0))
            Fail(name + ": the off input does not bring the region back to how it was (" +
                 std::to_string(Differing(window.Read(region), resting)) + " pixels differ)");
    }
    XCloseDisplay(display);
    if (latencies.empty())
        Fail(name + ": no answer seen in any sample");
    std::printf("%-26s samples %3zu  median %6.1f ms  p99 %6.1f ms  max %6.1f ms  missed %d  disturbed %d\n",
                name.c_str(), latencies.size(), Percentile(latencies, 50), Percentile(latencies, 99),
                *std::max_element(latencies.begin(), latencies.end()), missed, disturbed);
    return 0;
}
