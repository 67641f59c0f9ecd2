#include "Platform/SdlDisplay.h"

#include "App/Logger.h"
#include "Platform/PlatformWindow.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

namespace {
constexpr const char16_t* kLogSource = u"Source/DDraw1";

bool IsHeadlessDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}
}  // namespace

struct SdlDisplay::Device {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // Set from SDL's event watch, read by Present.
    std::atomic<bool> deviceReset{false};
    std::atomic<bool> exposed{false};
    bool watching = false;

    static int Watch(void* data, SDL_Event* event) {
        auto* device = static_cast<Device*>(data);
        if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
            device->deviceReset = true;
        else if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED)
            device->exposed = true;
        return 1;
    }
};

SdlDisplay::SdlDisplay(int bitsPerPixel) : SoftwareDisplay(bitsPerPixel), device_(std::make_unique<Device>()) {}

SdlDisplay::~SdlDisplay() { Shutdown(); }

bool SdlDisplay::Init(PlatformWindow* window, bool fullScreen) {
    return window && InitWithWindow(window->Handle(), fullScreen);
}

bool SdlDisplay::InitWithWindow(SDL_Window* window, bool fullScreen) {
    Shutdown();
    if (!window || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    Device& d = *device_;
    d.window = window;
    // The dummy and offscreen drivers have no accelerated renderer to offer.
    if (!IsHeadlessDriver())
        d.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!d.renderer)
        d.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.renderer)
        return false;
    // Full screen takes the desktop's size; the frame is scaled to it with its proportions kept.
    SDL_RenderSetLogicalSize(d.renderer, kScreenWidth, kScreenHeight);
    if (!SetUpBackBuffer({kScreenWidth, kScreenHeight}, fullScreen) || !CreateTexture())
        return false;
    if (fullScreen)
        LOG_NOTE(u"Graphics manager going to full screen (%d x %d : %dbpp)", kScreenWidth, kScreenHeight,
                 Format().bitsPerPixel);
    d.deviceReset = false;
    d.exposed = false;
    SDL_AddEventWatch(&Device::Watch, &d);
    d.watching = true;
    diff_.Invalidate();
    return true;
}

bool SdlDisplay::CreateTexture() {
    Device& d = *device_;
    if (d.texture)
        SDL_DestroyTexture(d.texture);
    const Uint32 format = Format().bitsPerPixel == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    d.texture = SDL_CreateTexture(d.renderer, format, SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    return d.texture != nullptr;
}

void SdlDisplay::Shutdown() {
    Device& d = *device_;
    if (d.watching) {
        SDL_DelEventWatch(&Device::Watch, &d);
        d.watching = false;
    }
    if (d.texture)
        SDL_DestroyTexture(d.texture);
    if (d.renderer)
        SDL_DestroyRenderer(d.renderer);
    d.texture = nullptr;
    d.renderer = nullptr;
    d.window = nullptr;
    DropBackBuffer();
}

void SdlDisplay::RepairAfterLoss(int code) {
    LOG_ERROR(u"Failed to flip: %d", code);
    SetSurfacesLost();
    // The back buffer lives in our memory and survives; the texture is made again and the
    // next present sends the whole frame.
    device_->deviceReset = false;
    CreateTexture();
    ForgetLastFrame();
    diff_.Invalidate();
}

bool SdlDisplay::Present() {
    Device& d = *device_;
    if (!d.renderer || !HasBackBuffer())
        return false;
    if (TakeSimulatedLoss() || d.deviceReset) {
        RepairAfterLoss(-1);
        return false;
    }
    // An unchanged frame is neither composed nor compared.
    if (ComposeFrame() || diff_.NeedsWholeFrame())
        lastRegions_ = diff_.Update(*BackBuffer());
    else
        lastRegions_.clear();
    const bool exposed = d.exposed.exchange(false);
    if (lastRegions_.empty() && !exposed)
        return true;
    const MemorySurface& frame = *BackBuffer();
    for (const Rect& region : lastRegions_) {
        const SDL_Rect rect{region.x, region.y, region.width, region.height};
        const uint8_t* pixels = frame.Row(region.y) + size_t(region.x) * size_t(Format().BytesPerPixel());
        if (int result = SDL_UpdateTexture(d.texture, &rect, pixels, frame.Pitch()); result != 0) {
            RepairAfterLoss(result);
            return false;
        }
    }
    // After a present the renderer's own buffer is undefined, so the whole texture is drawn;
    // only the uploads above depend on what changed.
    if (int result = SDL_RenderCopy(d.renderer, d.texture, nullptr, nullptr); result != 0) {
        RepairAfterLoss(result);
        return false;
    }
    SDL_RenderPresent(d.renderer);
    ++shownFrames_;
    return true;
}
