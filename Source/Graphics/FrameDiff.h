#pragma once
// Finds what changed between the frame about to be shown and the last one shown, so that a
// present sends the window only those regions and nothing at all for an unchanged frame.
//
// The last frame is not kept: the window already holds its pixels. What is kept is a 64-bit
// digest of each tile, a few kilobytes instead of a frame-sized copy.
#include "Core/Geometry.h"
#include "Graphics/MemorySurface.h"

#include <vector>

class FrameDiff {
public:
    static constexpr int32_t kTileWidth = 64;
    static constexpr int32_t kTileHeight = 16;

    // Compares the frame's tiles with the digests of the last one, keeps the frame's digests and
    // returns the changed regions: neighbouring changed tiles of a tile row join into one
    // rectangle, and equal spans of consecutive tile rows join too. The whole frame comes back
    // after Invalidate, on first use or when the frame's size or format changed.
    std::vector<Rect> Update(const MemorySurface& frame);
    // The same, when the frame is known to equal the last one outside `areas`: only the tiles
    // those areas touch are compared.
    std::vector<Rect> Update(const MemorySurface& frame, const std::vector<Rect>& areas);
    // Forgets the last frame (the display lost what it was showing).
    void Invalidate() { digests_.clear(); }
    // Whether the next Update returns the whole frame whatever it holds.
    bool NeedsWholeFrame() const { return digests_.empty(); }
    // Bytes kept about the last frame.
    size_t KeptBytes() const { return digests_.capacity() * sizeof(uint64_t); }

private:
    std::vector<Rect> Compare(const MemorySurface& frame, const std::vector<Rect>* areas);

    std::vector<uint64_t> digests_; // one per tile, row by row
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bytesPerPixel_ = 0;
};
