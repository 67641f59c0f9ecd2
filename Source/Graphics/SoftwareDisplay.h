#pragma once
// The drawing half of every display back end: the back buffer in memory, the render target,
// blits, fills, outlines, recolouring and image surfaces. A back end adds the device: how it
// starts, stops and shows the back buffer.
//
// The screen is drawn again in full every frame, and most frames look like the last one. So
// drawings aimed at the back buffer are not done at once but noted (what, where, and the content
// stamp of the picture drawn). When the frame is shown, a list equal to the last frame's means
// the back buffer already holds this frame: nothing is composed, compared or sent. Otherwise the
// list is played into the back buffer and the frame goes out as usual. Playing a list over its
// own result changes nothing (each pixel ends as the last opaque pixel drawn on it, or stays),
// which is what makes skipping it exact. A picture about to change while the list still needs it
// makes the list play first.
//
// A list that differs from the last one in a few drawings is played only where those drawings
// (old and new) lie: everywhere else both lists put the same drawings in the same order, so the
// back buffer holds the right pixels already. The back end then compares just those areas with
// what it showed last.
#include "Graphics/DisplayBackEnd.h"
#include "Graphics/MemorySurface.h"

#include <memory>
#include <vector>

class SoftwareDisplay : public DisplayBackEnd, private SurfaceReader {
public:
    explicit SoftwareDisplay(int bitsPerPixel);
    ~SoftwareDisplay() override;

    bool BlitStretched(const Rect& dest, TCImage* image, const Rect& source, uint32_t effects) override;
    bool Blit(int32_t x, int32_t y, TCImage* image, const Rect& source) override;
    bool DrawRectOutline(const Rect& rect, uint32_t colour) override;
    bool FillRect(const Rect& rect, uint32_t colour) override;
    bool Recolour(TCImage* image, const Rect& rect, const RecolourFunction& function) override;
    bool SetRenderTarget(TCImage* image) override;
    void ResetRenderTarget() override;
    std::unique_ptr<DisplaySurface> CreateSurface(ImageSize size, uint32_t format,
                                                  std::span<const uint8_t> encoded) override;
    bool ReloadSurface(TCImage* image, ImageSize size, uint32_t format,
                       std::span<const uint8_t> encoded) override;
    ScreenInfo GetScreenInfo() const override { return screen_; }
    bool IsFullScreen() const override { return fullScreen_; }

    const PixelFormat& Format() const { return format_; }
    // The frame being composed, with every drawing so far applied (null before Init).
    const MemorySurface* BackBuffer() const;
    // Frames whose drawings were played into the back buffer (unchanged frames are not).
    int ComposedFrames() const { return composedFrames_; }
    // After ComposeFrame: the areas of the back buffer that may differ from the frame before
    // (the whole screen when the frame was composed in full).
    const std::vector<Rect>& ChangedAreas() const { return changedAreas_; }

protected:
    // Makes the back buffer and the screen description; false when no buffer can be made.
    bool SetUpBackBuffer(ImageSize size, bool fullScreen);
    void DropBackBuffer();
    bool HasBackBuffer() const { return backBuffer_ != nullptr; }
    // Ends the frame: false when it is the same as the last one (the back buffer holds it
    // already), true when its drawings were played into the back buffer.
    bool ComposeFrame();
    // The next frame is composed even if it looks like the last.
    void ForgetLastFrame() { lastValid_ = false; }

private:
    // One drawing aimed at the back buffer.
    struct DrawOp {
        enum class Kind : uint8_t { Blit, Stretch, Fill, Outline };
        Kind kind = Kind::Fill;
        const MemorySurface* source = nullptr;
        uint64_t stamp = 0;
        Rect dest{}; // a blit keeps only its corner
        Rect sourceRect{};
        uint32_t value = 0; // effects or colour
        bool operator==(const DrawOp&) const = default;
    };
    // A frame that never gets shown must not grow the list without end.
    static constexpr size_t kMaxPendingOps = 100000;
    // Past this many changed areas they are joined into one; past this share of the screen the
    // frame is composed in full.
    static constexpr size_t kMaxChangedAreas = 24;
    static constexpr int64_t kMaxPartialShare = 2; // one half

    // The surface drawing goes to: the render target image's, or the back buffer.
    MemorySurface* Target();
    // Notes a drawing for the back buffer, or does it now when it goes to an image.
    void Draw(MemorySurface& to, const DrawOp& op);
    // Does a drawing; with a scissor, only its pixels inside the scissor.
    void Apply(MemorySurface& to, const DrawOp& op, const Rect* scissor = nullptr) const;
    // The part of the screen a drawing can touch.
    Rect Cover(const DrawOp& op) const;
    // Whether two drawings are the same blit of a picture whose pixels changed in between, and
    // then the part of the screen that change reaches.
    static bool OnlyThePictureChanged(const DrawOp& before, const DrawOp& now);
    Rect ChangedPartOfBlit(const DrawOp& before, const DrawOp& now) const;
    // Plays the drawings noted since the last play into the back buffer.
    void ComposePending() const;
    // Plays this frame's list only where it differs from the last frame's; false (nothing done)
    // when that would not be cheaper than playing it all.
    bool ComposeChangedAreas();
    void LetGoOfPending() const;
    void ClearFrames();
    void BeforeSurfaceChange(const MemorySurface& surface) override;
    // Writes a decoded picture into a surface in its byte order.
    void WritePicture(MemorySurface& surface, uint32_t format, std::span<const uint8_t> encoded) const;

    PixelFormat format_;
    std::unique_ptr<MemorySurface> backBuffer_;
    TCImage* target_ = nullptr;
    ScreenInfo screen_{0, 0, kMagentaRgb};
    bool fullScreen_ = false;

    mutable std::vector<DrawOp> pending_; // this frame's drawings
    mutable size_t composed_ = 0;         // how many of them are in the back buffer already
    mutable bool partlyComposed_ = false; // some of this frame was played before it ended
    std::vector<DrawOp> last_;            // the last frame's drawings
    bool lastValid_ = false;              // the back buffer holds the result of last_
    std::vector<Rect> changedAreas_;
    int composedFrames_ = 0;
};

// The surface of an image when it is one of ours and holds memory, else null.
MemorySurface* SurfaceOf(TCImage* image);
