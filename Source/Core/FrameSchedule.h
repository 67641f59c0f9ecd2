#pragma once
// When the screen next needs drawing. The main loop sleeps between frames; whatever changes on
// screen by itself (an animation, a blinking caret, a running game, a fade, a screen that watches
// the network) says so while it updates, in every frame anew: either "I am animating" (a frame at
// the display's rate) or "I need a frame within so many seconds". Input wakes the loop on its own.
// Used from the main thread only.
#include <limits>

class FrameSchedule {
public:
    static constexpr float kNever = std::numeric_limits<float>::infinity();

    static FrameSchedule& Get();

    // Forgets what the previous frame asked for; the loop calls it before each frame.
    void BeginFrame() { next_ = kNever; }
    // Something moves: the next frame as soon as the display can show one.
    void Animating() { next_ = 0.0f; }
    // A frame is wanted at most `seconds` after the current one.
    void FrameIn(float seconds) {
        if (!(seconds >= 0.0f))
            seconds = 0.0f;
        if (seconds < next_)
            next_ = seconds;
    }
    // Seconds from the current frame to the next wanted one; 0 while animating, kNever when
    // nothing on screen changes by itself.
    float NextFrameIn() const { return next_; }
    bool IsAnimating() const { return next_ <= 0.0f; }

private:
    float next_ = kNever;
};
