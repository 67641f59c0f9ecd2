#pragma once
// The display back end on SDL2: the back buffer is composed in memory by the shared drawing
// code and shown through the window's own surface, with no renderer in between. A present copies
// only the regions that differ from the last frame shown into the window surface and asks the
// window system to show just those rectangles; an unchanged frame shows nothing at all. A window
// of another size than the frame (full screen on a larger desktop) gets the frame scaled with its
// proportions kept and black bars around it.
#include "Graphics/FrameDiff.h"
#include "Graphics/SoftwareDisplay.h"

#include <memory>
#include <vector>

struct SDL_Window;

class SdlDisplay final : public SoftwareDisplay {
public:
    explicit SdlDisplay(int bitsPerPixel = 32);
    ~SdlDisplay() override;

    bool Init(PlatformWindow* window, bool fullScreen) override;
    // The same on a bare SDL window (tests, tools).
    bool InitWithWindow(SDL_Window* window, bool fullScreen);
    void Shutdown() override;
    bool Present() override;

    // The regions of the frame the last present sent to the window (empty for an unchanged frame).
    const std::vector<Rect>& LastPresentedRegions() const { return lastRegions_; }
    // Frames actually shown on the window.
    int ShownFrames() const { return shownFrames_; }
    // Where the frame lies on the window surface.
    Rect Placement() const;

private:
    struct Device;
    void RepairAfterLoss(int code);

    std::unique_ptr<Device> device_;
    FrameDiff diff_;
    std::vector<Rect> lastRegions_;
    int shownFrames_ = 0;
};
