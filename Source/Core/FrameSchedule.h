#pragma once
// When the screen next needs drawing. The main loop sleeps between frames; whatever changes on
// screen by itself (an animation, a blinking caret, a running game, a fade, a screen that watches
// the network) says so while it updates, in every frame anew: either "I am animating" (a frame at
// the display's rate) or "I need a frame within so many seconds". Something that moves only now
// and then but must be looked at often (a running game, whose field rises a pixel at a time)
// asks to be updated at the display's rate ("ticking") and says itself in which updates its
// picture changed: the frames in between are updated but not drawn. Input wakes the loop on its
// own. Used from the main thread only.
#include <algorithm>
#include <limits>

class FrameSchedule {
public:
    static constexpr float kNever = std::numeric_limits<float>::infinity();

    static FrameSchedule& Get();

    // Forgets what the previous frame asked for; the loop calls it before each frame.
    void BeginFrame() {
        next_ = kNever;
        nextUpdate_ = kNever;
        changed_ = false;
    }
    // Something moves: this frame is drawn and the next comes as soon as the display can show one.
    void Animating() {
        next_ = 0.0f;
        changed_ = true;
    }
    // A frame is wanted at most `seconds` after the current one.
    void FrameIn(float seconds) {
        if (!(seconds >= 0.0f))
            seconds = 0.0f;
        if (seconds < next_)
            next_ = seconds;
    }
    // The next update as soon as the display can show a frame; it is drawn only when something
    // calls Changed (or asked for a frame at that time).
    void Ticking() { nextUpdate_ = 0.0f; }
    // The next update at most `seconds` after the current one (at once, 0, behaves as Ticking);
    // like a ticking one, it is drawn only when something calls Changed.
    void UpdateIn(float seconds) {
        if (!(seconds >= 0.0f))
            seconds = 0.0f;
        if (seconds < nextUpdate_)
            nextUpdate_ = seconds;
    }
    // What this frame shows differs from the last one drawn: it must be drawn.
    void Changed() { changed_ = true; }

    // Seconds from the current frame to the next one to draw; 0 while animating, kNever when
    // nothing on screen changes by itself.
    float NextFrameIn() const { return next_; }
    // Seconds from the current frame to the next update, drawn or not.
    float NextUpdateIn() const { return std::min(next_, nextUpdate_); }
    bool IsAnimating() const { return next_ <= 0.0f; }
    bool IsTicking() const { return NextUpdateIn() <= 0.0f; }
    // Whether something said during this frame that it shows something new.
    bool ChangedThisFrame() const { return changed_; }

private:
    float next_ = kNever;
    float nextUpdate_ = kNever;
    bool changed_ = false;
};
