#include "Platform/DisplayUpkeep.h"

#include "Core/Logger.h"
#include "Graphics/GraphicsMgr.h"
#include "Graphics/ResourceFactories.h"
#include "Platform/PlatformWindow.h"

#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// These lines belong to the game's window, as the window's own do.
constexpr const char16_t* kLogSource = u"Source/Application";

// Pictures given back after a frame leave free pages in the middle of the heap, which the
// allocator would otherwise keep; the system gets them back now.
void ReturnReleasedPictures(GraphicsMgr& graphics) {
    if (graphics.TakeReleasedBytes() == 0)
        return;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
} // namespace

DisplayUpkeep::DisplayUpkeep(PlatformWindow& window, std::function<void()> rebuildBackground)
    : window_(window), rebuildBackground_(std::move(rebuildBackground)) {}

void DisplayUpkeep::Present() {
    GraphicsMgr& graphics = GraphicsMgr::Get();
    if (graphics.Present(false)) {
        ReturnReleasedPictures(graphics);
        if (!firstFramePresented_) {
            firstFramePresented_ = true;
            LOG_NOTE(u"First frame presented");
        }
        return;
    }
    if (graphics.SurfacesLost()) {
        ReloadAllImages(false);
        graphics.ClearSurfacesLost();
        rebuildBackground_();
        // Every image came back; those the frame does not show go again.
        graphics.ReleaseUnshownAfterNextFrame();
        LOG_NOTE(u"Image data reloaded.");
    }
    if (graphics.Present(false))
        return;
    LOG_NOTE(u"Failed to redisplay, restarting graphics.");
    const bool fullScreen = graphics.IsFullScreen();
    graphics.Terminate();
    graphics.Init(&window_, fullScreen);
    ReloadAllImages(true);
    rebuildBackground_();
    graphics.ReleaseUnshownAfterNextFrame();
}

void DisplayUpkeep::ToggleFullScreen() {
    GraphicsMgr& graphics = GraphicsMgr::Get();
    // The window knows the mode even when a failed toggle left graphics without a display.
    const bool wasFullScreen = window_.IsFullScreen();
    graphics.ReleaseImageSurfaces(LoadedImages());
    graphics.Terminate();
    if (wasFullScreen)
        LOG_NOTE(u"Toggling from full screen to windowed mode");
    else
        LOG_NOTE(u"Toggling from windowed to full screen");
    window_.SetFullScreen(!wasFullScreen);
    window_.Show();
    if (!graphics.Init(&window_, !wasFullScreen))
        LOG_ERROR(u"Failed to reinitialize the graphics manager after toggling between windowed and full "
                  u"screen mode");
    ReloadAllImages(true);
    rebuildBackground_();
    graphics.ReleaseUnshownAfterNextFrame();
}
