#pragma once
// Start-up as a stack. Each subsystem that came up pushes how to take it down again; stopping
// pops them in reverse order. A start-up that fails half-way and the end of a game stop the same
// way, so the order of shutdown is written once: as the reverse of the order of start-up.
#include <functional>
#include <utility>
#include <vector>

class SubsystemStack {
public:
    // One step of start-up: start returns false when the game cannot go on (having logged and
    // told the player why, and undone its own half-done work); stop undoes a successful start.
    struct Step {
        std::function<bool()> start;
        std::function<void()> stop;
    };

    SubsystemStack() = default;
    SubsystemStack(const SubsystemStack&) = delete;
    SubsystemStack& operator=(const SubsystemStack&) = delete;
    // Nothing is stopped here: the stack lives in a process-wide object, destroyed at exit after
    // the managers its steps would call. Shutdown stops it explicitly.
    ~SubsystemStack() = default;

    // Starts the steps in order; on the first failure stops everything started so far (also by
    // earlier calls) and returns false.
    bool StartAll(std::vector<Step> steps) {
        for (Step& step : steps) {
            if (!step.start()) {
                StopAll();
                return false;
            }
            stops_.push_back(std::move(step.stop));
        }
        return true;
    }

    void StopAll() {
        while (!stops_.empty()) {
            std::function<void()> stop = std::move(stops_.back());
            stops_.pop_back();
            if (stop)
                stop();
        }
    }

    size_t Size() const { return stops_.size(); }

private:
    std::vector<std::function<void()>> stops_;
};
