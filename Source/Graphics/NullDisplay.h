#pragma once
// A display without a device: it draws into its back buffer like any other back end and keeps
// what each present would have sent, so the whole game and its pixels can be checked headless.
#include "Graphics/FrameDiff.h"
#include "Graphics/SoftwareDisplay.h"

#include <vector>

class NullDisplay final : public SoftwareDisplay {
public:
    explicit NullDisplay(int bitsPerPixel = 32) : SoftwareDisplay(bitsPerPixel) {}

    bool Init(PlatformWindow* window, bool fullScreen) override;
    void Shutdown() override;
    bool Present() override;

    int PresentCount() const { return presentCount_; }
    // The regions the last successful present would have sent to the window.
    const std::vector<Rect>& LastPresentedRegions() const { return lastRegions_; }

private:
    FrameDiff diff_;
    std::vector<Rect> lastRegions_;
    int presentCount_ = 0;
};
