#pragma once
// A surface in ordinary memory, in the display's pixel format: the back buffer and every image.
// All drawing is done by our own code over these, so the null display and the SDL display draw
// exactly the same pixels.
#include "Core/Geometry.h"
#include "Graphics/DisplayBackEnd.h"

#include <cstdint>
#include <memory>
#include <vector>

class MemorySurface;

// Something that holds on to a surface's pixels for later (a display's list of drawings not yet
// composed). It is told just before the surface changes or goes away, while the old pixels are
// still there.
class SurfaceReader {
public:
    virtual void BeforeSurfaceChange(const MemorySurface& surface) = 0;

protected:
    ~SurfaceReader() = default;
};

class MemorySurface final : public DisplaySurface {
public:
    // Largest width or height of one surface.
    static constexpr int32_t kMaxDimension = 4096;

    // A cleared surface, or null when the size is empty or too large.
    static std::unique_ptr<MemorySurface> Create(ImageSize size, const PixelFormat& format);

    void Release() override;
    bool IsReleased() const override { return pixels_.empty(); }
    // Gives a released surface its (cleared) memory back.
    void Restore();

    const PixelFormat& Format() const { return format_; }
    int32_t Width() const { return Size().width; }
    int32_t Height() const { return Size().height; }
    int32_t Pitch() const { return Width() * format_.BytesPerPixel(); }
    ~MemorySurface() override;

    // Writing access; it forgets what is known about the surface's colour-key pixels.
    uint8_t* Row(int32_t y) {
        Touch({0, y, Width(), 1});
        return pixels_.data() + size_t(y) * size_t(Pitch());
    }
    const uint8_t* Row(int32_t y) const { return pixels_.data() + size_t(y) * size_t(Pitch()); }
    uint8_t* Pixels() {
        Touch(WholeArea());
        return pixels_.data();
    }
    // Writing access to the pixels of `area` only (it must lie on the surface), noted once for
    // all its rows: the start of the pixels, rows following each other at Pitch().
    uint8_t* WriteArea(const Rect& area) {
        Touch(area);
        return pixels_.data();
    }
    const uint8_t* Pixels() const { return pixels_.data(); }
    // Writing access to `area` for code that leaves every pixel equal to `key` as it was (a
    // recolouring): what is known about the key pixels stays, so the next blit need not look
    // for them all over again. Such code tells of any key pixel it made with KeyPixelWritten.
    uint8_t* RewriteArea(const Rect& area, uint32_t key) {
        if (keyKnown_ && knownKey_ != key)
            keyKnown_ = false;
        NoteWrite(area);
        return pixels_.data();
    }
    void KeyPixelWritten() {
        if (keyKnown_)
            hasKey_ = true;
    }

    uint32_t PixelAt(int32_t x, int32_t y) const;
    // Whether any pixel equals the colour key. Worked out on first use after a change, so a
    // picture without transparent pixels (a background) is copied as plain rows.
    bool HasColourKey(uint32_t colourKey) const;
    void SetPixel(int32_t x, int32_t y, uint32_t value);

    // Names the surface's present content: it changes whenever the pixels may have changed
    // (any writing access, release, restore) and is never reused by another surface, so two
    // equal stamps mean the same pixels.
    uint64_t ContentStamp() const {
        if (stampStale_)
            RenewStamp();
        return stamp_;
    }
    // Where the pixels of stamp `after` differ from those of stamp `before`, when the surface
    // still knows (they are its last two stamps); the whole surface otherwise.
    Rect ChangeBetween(uint64_t before, uint64_t after) const;
    // The reader is told before the next change (only one at a time: a second one makes the
    // first let go now).
    void WatchChanges(SurfaceReader* reader) const;
    void StopWatching(const SurfaceReader* reader) const {
        if (reader_ == reader)
            reader_ = nullptr;
    }

private:
    MemorySurface(ImageSize size, const PixelFormat& format);
    static uint64_t NextStamp();
    Rect WholeArea() const { return {0, 0, Width(), Height()}; }
    // Before pixels in `area` change: the reader sees the old ones first, and the stamp is
    // renewed when next asked for.
    void NoteWrite(const Rect& area) {
        if (reader_)
            TellReader();
        stampStale_ = true;
        pendingChange_ = Union(pendingChange_, area);
    }
    void Touch(const Rect& area) {
        keyKnown_ = false;
        NoteWrite(area);
    }
    void RenewStamp() const;
    void TellReader() const;

    PixelFormat format_;
    std::vector<uint8_t> pixels_;
    mutable bool keyKnown_ = false;
    mutable bool hasKey_ = true;
    mutable uint32_t knownKey_ = 0;
    mutable uint64_t stamp_ = NextStamp();
    mutable bool stampStale_ = false;
    mutable uint64_t priorStamp_ = 0;
    mutable Rect lastChange_{};    // between priorStamp_ and stamp_
    mutable Rect pendingChange_{}; // since stamp_
    mutable SurfaceReader* reader_ = nullptr;
};
