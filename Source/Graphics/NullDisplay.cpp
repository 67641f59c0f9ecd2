#include "Graphics/NullDisplay.h"

#include "Core/Logger.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/Display";
}

bool NullDisplay::Init(PlatformWindow*, bool fullScreen) {
    diff_.Invalidate();
    return SetUpBackBuffer({kScreenWidth, kScreenHeight}, fullScreen);
}

void NullDisplay::Shutdown() {
    DropBackBuffer();
}

bool NullDisplay::Present() {
    if (!HasBackBuffer())
        return false;
    if (TakeSimulatedLoss()) {
        LOG_ERROR(u"Failed to flip: %d", -1);
        SetSurfacesLost();
        ForgetLastFrame();
        diff_.Invalidate();
        return false;
    }
    // An unchanged frame is neither composed nor compared: it sends nothing.
    if (ComposeFrame() || diff_.NeedsWholeFrame())
        lastRegions_ = diff_.Update(*BackBuffer(), ChangedAreas());
    else
        lastRegions_.clear();
    ++presentCount_;
    return true;
}
