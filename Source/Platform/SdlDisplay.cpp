#include "Platform/SdlDisplay.h"

#include "Core/Logger.h"
#include "Graphics/FramePlacement.h"
#include "Platform/PlatformWindow.h"
#include "shared/TextConv.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

namespace {
constexpr const char16_t* kLogSource = u"Source/Display";

SDL_Rect ToSdl(const Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// Copies one pixel of any size; the common sizes get a plain load and store.
inline void CopyPixel(uint8_t* to, const uint8_t* from, int bytes) {
    switch (bytes) {
    case 4:
        std::memcpy(to, from, 4);
        break;
    case 2:
        std::memcpy(to, from, 2);
        break;
    default:
        std::memcpy(to, from, size_t(bytes));
        break;
    }
}
} // namespace

struct SdlDisplay::Device {
    SDL_Window* window = nullptr;
    // The window's own surface as last seen; SDL makes a new one when the window's size changes.
    SDL_Surface* surface = nullptr;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    // The back buffer seen as an SDL surface (its pixels are not copied).
    SDL_Surface* frameView = nullptr;
    const void* viewPixels = nullptr;
    // The frame in the window's pixel format, kept only when it must be scaled and the formats
    // differ: regions are converted here first, then scaled.
    SDL_Surface* converted = nullptr;
    Rect placement{};
    // Which frame column and row each window column and row inside the placement shows.
    std::vector<int32_t> columnOf;
    std::vector<int32_t> rowOf;
    // Set from SDL's event watch, read by Present.
    std::atomic<bool> exposed{false};
    std::atomic<bool> resized{false};
    bool watching = false;

    static int Watch(void* data, SDL_Event* event) {
        auto* device = static_cast<Device*>(data);
        if (event->type != SDL_WINDOWEVENT)
            return 1;
        if (event->window.event == SDL_WINDOWEVENT_EXPOSED)
            device->exposed = true;
        else if (event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            device->resized = true;
        return 1;
    }

    bool Scaled() const { return placement.width != kScreenWidth || placement.height != kScreenHeight; }

    void FreeSurfaces() {
        if (frameView)
            SDL_FreeSurface(frameView);
        if (converted)
            SDL_FreeSurface(converted);
        frameView = nullptr;
        converted = nullptr;
        viewPixels = nullptr;
    }

    // Takes a new window surface: where the frame goes, the scaling maps, black bars.
    void Adopt(SDL_Surface* newSurface) {
        surface = newSurface;
        surfaceWidth = newSurface->w;
        surfaceHeight = newSurface->h;
        placement = FramePlacement(newSurface->w, newSurface->h);
        const int32_t width = placement.width;
        const int32_t height = placement.height;
        columnOf.resize(size_t(width));
        for (int32_t x = 0; x < width; ++x)
            columnOf[size_t(x)] = int32_t(int64_t(x) * kScreenWidth / width);
        rowOf.resize(size_t(height));
        for (int32_t y = 0; y < height; ++y)
            rowOf[size_t(y)] = int32_t(int64_t(y) * kScreenHeight / height);
        if (converted)
            SDL_FreeSurface(converted);
        converted = nullptr;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }

    // The back buffer as an SDL surface; made again when the buffer moved.
    bool ViewFrame(const MemorySurface& frame, int bitsPerPixel) {
        if (frameView && viewPixels == frame.Pixels())
            return true;
        if (frameView)
            SDL_FreeSurface(frameView);
        const Uint32 format = bitsPerPixel == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        frameView = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(frame.Pixels()), frame.Width(),
                                                       frame.Height(), bitsPerPixel, frame.Pitch(), format);
        viewPixels = frameView ? frame.Pixels() : nullptr;
        return frameView != nullptr;
    }

    // Puts one region of the frame on the window surface; false when SDL cannot.
    bool CopyRegion(const Rect& region, SDL_Rect& shown) {
        SDL_Rect from = ToSdl(region);
        const bool sameFormat = frameView->format->format == surface->format->format;
        if (!Scaled()) {
            // SDL copies rows as they are when the formats agree, and converts them otherwise.
            SDL_Rect to{placement.x + region.x, placement.y + region.y, region.width, region.height};
            shown = to;
            return SDL_BlitSurface(frameView, &from, surface, &to) == 0;
        }

        SDL_Surface* source = frameView;
        if (!sameFormat) {
            if (!converted)
                converted = SDL_CreateRGBSurfaceWithFormat(
                    0, kScreenWidth, kScreenHeight, surface->format->BitsPerPixel, surface->format->format);
            SDL_Rect into = from;
            if (!converted || SDL_BlitSurface(frameView, &from, converted, &into) != 0)
                return false;
            source = converted;
        }
        // The window columns that show frame columns [x0, x1): the first whose map reaches x0
        // up to the first whose map reaches x1. The same for rows.
        auto first = [](int64_t frameAt, int64_t placed, int64_t frameSize) {
            return int32_t((frameAt * placed + frameSize - 1) / frameSize);
        };
        const int32_t left = first(region.x, placement.width, kScreenWidth);
        const int32_t right = first(region.x + region.width, placement.width, kScreenWidth);
        const int32_t top = first(region.y, placement.height, kScreenHeight);
        const int32_t bottom = first(region.y + region.height, placement.height, kScreenHeight);
        const int bytes = surface->format->BytesPerPixel;
        for (int32_t y = top; y < bottom; ++y) {
            const auto* sourceRow = static_cast<const uint8_t*>(source->pixels) +
                                    size_t(rowOf[size_t(y)]) * size_t(source->pitch);
            auto* dest = static_cast<uint8_t*>(surface->pixels) +
                         size_t(placement.y + y) * size_t(surface->pitch) +
                         size_t(placement.x + left) * bytes;
            for (int32_t x = left; x < right; ++x, dest += bytes)
                CopyPixel(dest, sourceRow + size_t(columnOf[size_t(x)]) * bytes, bytes);
        }
        shown = {placement.x + left, placement.y + top, right - left, bottom - top};
        return true;
    }
};

SdlDisplay::SdlDisplay(int bitsPerPixel)
    : SoftwareDisplay(bitsPerPixel), device_(std::make_unique<Device>()) {}

SdlDisplay::~SdlDisplay() {
    Shutdown();
}

bool SdlDisplay::Init(PlatformWindow* window, bool fullScreen) {
    if (!window) {
        SetInitFailure(u"there is no window to draw in");
        return false;
    }
    return InitWithWindow(window->Handle(), fullScreen);
}

bool SdlDisplay::InitWithWindow(SDL_Window* window, bool fullScreen) {
    Shutdown();
    SetInitFailure({});
    if (!window || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        SetInitFailure(u"the window system is not running");
        return false;
    }
    // Without this SDL puts a GL renderer behind the window surface on X11, and every update
    // redraws the whole window through it; X11's own surface (shared memory) sends just the
    // rectangles asked for. Other systems (Wayland, KMS) have no surface of their own and keep
    // SDL's choice.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Device& d = *device_;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
        const std::u16string reason = FromUtf8(SDL_GetError());
        LOG_ERROR(u"The window gives no surface to draw on: %s", reason);
        SetInitFailure(u"the window gives no surface to draw on (" + reason + u")");
        return false;
    }
    if (!SetUpBackBuffer({kScreenWidth, kScreenHeight}, fullScreen))
        return false;
    d.window = window;
    d.Adopt(surface);
    if (fullScreen)
        LOG_NOTE(u"Graphics manager going to full screen (%d x %d : %dbpp)", kScreenWidth, kScreenHeight,
                 Format().bitsPerPixel);
    d.exposed = false;
    d.resized = false;
    SDL_AddEventWatch(&Device::Watch, &d);
    d.watching = true;
    diff_.Invalidate();
    return true;
}

void SdlDisplay::Shutdown() {
    Device& d = *device_;
    if (d.watching) {
        SDL_DelEventWatch(&Device::Watch, &d);
        d.watching = false;
    }
    d.FreeSurfaces();
    d.surface = nullptr;
    d.window = nullptr;
    DropBackBuffer();
}

Rect SdlDisplay::Placement() const {
    return device_->placement;
}

void SdlDisplay::RepairAfterLoss(int code) {
    LOG_ERROR(u"Failed to flip: %d", code);
    SetSurfacesLost();
    // The back buffer lives in our memory and survives; the window surface is asked for again
    // and the next present sends the whole frame.
    device_->surface = nullptr;
    ForgetLastFrame();
    diff_.Invalidate();
}

bool SdlDisplay::Present() {
    Device& d = *device_;
    if (!d.window || !HasBackBuffer())
        return false;
    if (TakeSimulatedLoss()) {
        RepairAfterLoss(-1);
        return false;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(d.window);
    if (!surface) {
        RepairAfterLoss(-1);
        return false;
    }
    const bool resized = d.resized.exchange(false);
    const bool newSurface =
        surface != d.surface || surface->w != d.surfaceWidth || surface->h != d.surfaceHeight || resized;
    if (newSurface) {
        d.Adopt(surface);
        diff_.Invalidate();
    }
    // An unchanged frame is neither composed nor compared.
    if (ComposeFrame() || diff_.NeedsWholeFrame())
        lastRegions_ = diff_.Update(*BackBuffer(), ChangedAreas());
    else
        lastRegions_.clear();
    const bool exposed = d.exposed.exchange(false);
    if (lastRegions_.empty() && !exposed)
        return true;
    if (d.placement.width <= 0 || d.placement.height <= 0)
        return true;
    if (!d.ViewFrame(*BackBuffer(), Format().bitsPerPixel)) {
        RepairAfterLoss(-1);
        return false;
    }

    std::vector<SDL_Rect> shown;
    shown.reserve(lastRegions_.size());
    const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    bool copied = true;
    for (const Rect& region : lastRegions_) {
        SDL_Rect rect{};
        if (!(copied = d.CopyRegion(region, rect)))
            break;
        if (rect.w > 0 && rect.h > 0)
            shown.push_back(rect);
    }
    if (locked)
        SDL_UnlockSurface(surface);
    if (!copied) {
        RepairAfterLoss(-1);
        return false;
    }
    // A new or uncovered window shows everything, the bars around the frame included.
    if (newSurface || exposed)
        shown.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
    if (shown.empty())
        return true;
    if (int result = SDL_UpdateWindowSurfaceRects(d.window, shown.data(), int(shown.size())); result != 0) {
        RepairAfterLoss(result);
        return false;
    }
    ++shownFrames_;
    return true;
}
