#pragma once
// When the main loop wakes and what it does then. Times are seconds on the loop's steady clock.
// A frame (update and draw) runs when input came or when what is on screen asked for one: at the
// display's rate while something animates, at the asked time for a timer, never while nothing
// changes. The sound is kept fed between frames at its own times. The loop sleeps in between,
// waking at least every kLongestWaitSeconds to look for termination signals.
#include <algorithm>
#include <cmath>
#include <limits>

class FramePacer {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kLongestWaitSeconds = 0.25;
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    // The first frame is due at once.
    explicit FramePacer(double now) : lastFrame_(now - kFrameSeconds), frameDue_(now) {}

    // Input came at `now`: a frame at once, or when the display can show the next one.
    void InputArrived() { frameDue_ = std::min(frameDue_, lastFrame_ + kFrameSeconds); }
    // A frame ran at `now` and asked for the next one `nextFrameIn` seconds later (0: animating,
    // infinite: nothing changes by itself).
    void FrameDone(double now, double nextFrameIn) {
        lastFrame_ = now;
        frameDue_ = std::isinf(nextFrameIn) ? kNever : now + std::max(nextFrameIn, kFrameSeconds);
    }
    // The sound was fed at `now` and wants it again `nextIn` seconds later.
    void AudioDone(double now, double nextIn) { audioDue_ = std::isinf(nextIn) ? kNever : now + nextIn; }

    bool FrameDue(double now) const { return now >= frameDue_; }
    bool AudioDue(double now) const { return now >= audioDue_; }
    double NextFrameAt() const { return frameDue_; }
    // How long the loop may sleep from `now`.
    double WaitSeconds(double now) const {
        const double until = std::min(frameDue_, audioDue_) - now;
        return std::clamp(until, 0.0, kLongestWaitSeconds);
    }

private:
    double lastFrame_;
    double frameDue_;
    double audioDue_ = kNever;
};
