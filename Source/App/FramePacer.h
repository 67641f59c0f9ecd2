#pragma once
// When the main loop wakes and what it does then. Times are seconds on the loop's steady clock.
// A frame (update and draw) runs when input came or when what is on screen asked for one: at the
// display's rate while something animates, at the asked time for a timer, never while nothing
// changes. Something that only asked to be updated (ticking) gets frames at the display's rate
// that are drawn only when it says its picture changed. The sound is kept fed between frames at its own
// times. The loop sleeps in between, waking at least every kLongestWaitSeconds to look for termination
// signals.
#include <algorithm>
#include <cmath>
#include <limits>

class FramePacer {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kLongestWaitSeconds = 0.25;
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    // The first frame is due at once.
    explicit FramePacer(double now) : lastFrame_(now - kFrameSeconds), frameDue_(now), drawDue_(now) {}

    // Input came at `now`: a drawn frame at once, or when the display can show the next one.
    void InputArrived() {
        frameDue_ = std::min(frameDue_, lastFrame_ + kFrameSeconds);
        drawDue_ = std::min(drawDue_, frameDue_);
    }
    // A frame ran at `now` and asked for the next drawn one `nextFrameIn` seconds later (0:
    // animating, infinite: nothing changes by itself) and for the next update `nextUpdateIn`
    // seconds later.
    void FrameDone(double now, double nextFrameIn, double nextUpdateIn = kNever) {
        lastFrame_ = now;
        drawDue_ = At(now, nextFrameIn);
        frameDue_ = std::min(drawDue_, At(now, nextUpdateIn));
    }
    // The sound was fed at `now` and wants it again `nextIn` seconds later.
    void AudioDone(double now, double nextIn) { audioDue_ = std::isinf(nextIn) ? kNever : now + nextIn; }

    bool FrameDue(double now) const { return now >= frameDue_; }
    // Whether the frame due at `now` must be drawn whatever its update says.
    bool DrawDue(double now) const { return now >= drawDue_; }
    bool AudioDue(double now) const { return now >= audioDue_; }
    double NextFrameAt() const { return frameDue_; }
    // How long the loop may sleep from `now`.
    double WaitSeconds(double now) const {
        const double until = std::min(frameDue_, audioDue_) - now;
        return std::clamp(until, 0.0, kLongestWaitSeconds);
    }

private:
    static double At(double now, double in) {
        return std::isinf(in) ? kNever : now + std::max(in, kFrameSeconds);
    }

    double lastFrame_;
    double frameDue_;
    double drawDue_;
    double audioDue_ = kNever;
};
