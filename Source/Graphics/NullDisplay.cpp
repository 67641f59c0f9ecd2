#include "Graphics/NullDisplay.h"

#include "App/Logger.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/DDraw1";
}

bool NullDisplay::Init(PlatformWindow*, bool fullScreen) {
    diff_.Invalidate();
    return SetUpBackBuffer({kScreenWidth, kScreenHeight}, fullScreen);
}

void NullDisplay::Shutdown() { DropBackBuffer(); }

bool NullDisplay::Present() {
    if (!BackBuffer())
        return false;
    if (TakeSimulatedLoss()) {
        LOG_ERROR(u"Failed to flip: %d", -1);
        SetSurfacesLost();
        diff_.Invalidate();
        return false;
    }
    lastRegions_ = diff_.Update(*BackBuffer());
    ++presentCount_;
    return true;
}
