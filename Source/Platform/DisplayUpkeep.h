#pragma once
// The game's display as the main loop sees it: switching between full screen and a window, and
// presenting each frame with the repairs a lost display needs. Every loaded image survives both.
#include <functional>

class PlatformWindow;

class DisplayUpkeep {
public:
    // `rebuildBackground` redraws what the current screen keeps drawn in advance; it is called
    // whenever the images have come back after a toggle or a repair.
    DisplayUpkeep(PlatformWindow& window, std::function<void()> rebuildBackground);

    // Full screen <-> windowed, keeping every loaded image.
    void ToggleFullScreen();
    // Presents the drawn frame; repairs lost surfaces, and restarts graphics when that fails too.
    void Present();

private:
    PlatformWindow& window_;
    std::function<void()> rebuildBackground_;
    bool firstFramePresented_ = false;
};
