#pragma once
// The one drawing service of the game. It validates its arguments, turns images, sprites and
// fonts into surfaces and rectangles and forwards each call to its display back end. Without a
// back end (before Init, after Terminate or a failed Init) every operation does nothing and
// reports failure, except Present, which reports success so that the game keeps running.
#include "Core/BinaryStream.h"
#include "Core/Geometry.h"
#include "Graphics/DisplayBackEnd.h"
#include "Graphics/GraphicsTypes.h"

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class PlatformWindow;
class TCImage;
class TCFont;
class RefSprite;
class CachedFontDraw;

class GraphicsMgrBase {
public:
    virtual ~GraphicsMgrBase() = default;

    virtual bool Init(PlatformWindow* window, bool fullScreen) = 0;
    virtual bool DrawCachedText(const CachedFontDraw* text) = 0;
    virtual bool DrawText(TCFont* font, std::u16string_view text, Point point) = 0;
    virtual bool DrawTextClipped(TCFont* font, std::u16string_view text, Point point, const Rect& clip) = 0;
    virtual bool DrawTextInRect(TCFont* font, std::u16string_view text, const Rect& rect) = 0;
    virtual std::unique_ptr<CachedFontDraw> LayoutText(TCFont* font, std::u16string_view text,
                                                       const Rect& rect) = 0;
    virtual bool BlitStretched(const Rect& dest, TCImage* image, const Rect& source, uint32_t effects) = 0;
    virtual bool Blit(Point point, TCImage* image, const Rect& source) = 0;
    virtual bool DrawSpriteWithEffects(Point point, RefSprite* sprite, uint32_t effects) = 0;
    virtual bool DrawSprite(Point point, RefSprite* sprite) = 0;
    virtual bool DrawSpriteFrameStretched(const Rect& dest, RefSprite* sprite, uint32_t frame) = 0;
    virtual bool DrawSpriteCropped(const Rect& rect, RefSprite* sprite) = 0;
    virtual bool DrawRectOutline(const Rect& rect, uint32_t colour) = 0;
    virtual bool FillRect(const Rect& rect, uint32_t colour) = 0;
    virtual bool Recolour(TCImage* image, const Rect& rect, const RecolourFunction& function) = 0;
    virtual bool SetRenderTarget(TCImage* image) = 0;
    virtual void ResetRenderTarget() = 0;
    virtual std::unique_ptr<TCImage> CreateImage(uint32_t id, MemoryInBuffer& data) = 0;
    virtual std::unique_ptr<TCFont> CreateFont(uint32_t id, MemoryInBuffer& data) = 0;
    virtual std::unique_ptr<RefSprite> CreateSprite(uint32_t id, MemoryInBuffer& data) = 0;
    virtual bool ReloadImageData(TCImage* image, MemoryInBuffer& data) = 0;
    virtual bool RecreateImage(TCImage* image, MemoryInBuffer& data) = 0;
    virtual void ReleaseImageSurfaces(const std::vector<TCImage*>& images) = 0;
    virtual bool Present(bool clearAfter) = 0;
    virtual ScreenInfo GetScreenInfo() const = 0;
    virtual bool IsFullScreen() const = 0;
    virtual void Terminate() = 0;
    virtual bool SurfacesLost() const = 0;
    virtual void ClearSurfacesLost() = 0;
};

class GraphicsMgr final : public GraphicsMgrBase {
public:
    // Makes the back end that Init initialises.
    using BackEndFactory = std::function<std::unique_ptr<DisplayBackEnd>()>;

    static GraphicsMgr& Get();

    bool Init(PlatformWindow* window, bool fullScreen) override;
    bool DrawCachedText(const CachedFontDraw* text) override;
    bool DrawText(TCFont* font, std::u16string_view text, Point point) override;
    bool DrawTextClipped(TCFont* font, std::u16string_view text, Point point, const Rect& clip) override;
    bool DrawTextInRect(TCFont* font, std::u16string_view text, const Rect& rect) override;
    std::unique_ptr<CachedFontDraw> LayoutText(TCFont* font, std::u16string_view text,
                                               const Rect& rect) override;
    bool BlitStretched(const Rect& dest, TCImage* image, const Rect& source, uint32_t effects) override;
    bool Blit(Point point, TCImage* image, const Rect& source) override;
    bool DrawSpriteWithEffects(Point point, RefSprite* sprite, uint32_t effects) override;
    bool DrawSprite(Point point, RefSprite* sprite) override;
    bool DrawSpriteFrameStretched(const Rect& dest, RefSprite* sprite, uint32_t frame) override;
    bool DrawSpriteCropped(const Rect& rect, RefSprite* sprite) override;
    bool DrawRectOutline(const Rect& rect, uint32_t colour) override;
    bool FillRect(const Rect& rect, uint32_t colour) override;
    bool Recolour(TCImage* image, const Rect& rect, const RecolourFunction& function) override;
    bool SetRenderTarget(TCImage* image) override;
    void ResetRenderTarget() override;
    std::unique_ptr<TCImage> CreateImage(uint32_t id, MemoryInBuffer& data) override;
    std::unique_ptr<TCFont> CreateFont(uint32_t id, MemoryInBuffer& data) override;
    std::unique_ptr<RefSprite> CreateSprite(uint32_t id, MemoryInBuffer& data) override;
    bool ReloadImageData(TCImage* image, MemoryInBuffer& data) override;
    bool RecreateImage(TCImage* image, MemoryInBuffer& data) override;
    void ReleaseImageSurfaces(const std::vector<TCImage*>& images) override;
    bool Present(bool clearAfter) override;
    ScreenInfo GetScreenInfo() const override;
    bool IsFullScreen() const override;
    void Terminate() override;
    bool SurfacesLost() const override;
    void ClearSurfacesLost() override;

    // What Init makes its display with; null goes back to the default back end.
    void SetBackEndFactory(BackEndFactory factory);
    // The default back end: the null display until the application installs the real one.
    using DepthBackEndFactory = std::unique_ptr<DisplayBackEnd> (*)(int bitsPerPixel);
    void SetDefaultBackEnd(DepthBackEndFactory factory);
    // Bits per pixel of the back buffer the default back end makes: 32 (default) or 16.
    void SetDisplayDepth(int bitsPerPixel) { displayDepth_ = bitsPerPixel == 16 ? 16 : 32; }
    int DisplayDepth() const { return displayDepth_; }
    DisplayBackEnd* BackEnd() const { return backEnd_.get(); }
    // Why the last Init failed (the display's own words); empty after a good Init or when the
    // display gave no reason.
    const std::u16string& InitFailure() const { return initFailure_; }

    // Once the next frame is shown, every loaded image that frame did not draw on the screen
    // gives its pixels back, if they are just its decoded picture; drawing it again later decodes
    // it again. A screen asks for this when its picture has settled: what only the screen change
    // showed, or only went into the screen's own background, need not stay in memory.
    void ReleaseUnshownAfterNextFrame() { releaseAfterFrame_ = true; }
    // Gives the image's pixels back now, whatever was painted into them: the next drawing (or
    // painting into it) decodes its picture again. Not while it is the render target.
    void ReleaseImage(TCImage* image);
    // Bytes of pixels given back since the last call, for the platform to return to the system.
    size_t TakeReleasedBytes() { return std::exchange(releasedBytes_, 0); }

private:
    GraphicsMgr();
    ~GraphicsMgr() override;

    // Before an image is drawn: pixels it gave back are decoded again, and a drawing on the
    // screen (not into another image) marks it as shown in the frame being made.
    void Prepare(TCImage* image);
    void DecodeIfReleased(TCImage* image);
    void ReleaseUnshownImages();

    std::unique_ptr<DisplayBackEnd> backEnd_;
    std::u16string initFailure_;
    BackEndFactory factory_;
    DepthBackEndFactory defaultFactory_ = nullptr;
    int displayDepth_ = 32;
    TCImage* target_ = nullptr;
    uint64_t frame_ = 1; // the frame being made; images start as shown in frame 0
    bool releaseAfterFrame_ = false;
    size_t releasedBytes_ = 0;
};
