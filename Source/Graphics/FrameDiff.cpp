#include "Graphics/FrameDiff.h"

#include <algorithm>
#include <cstring>

namespace {
// A 64-bit digest of a tile's bytes, four independent lanes so the multiplications overlap.
// Every input bit reaches every output bit, so two tiles that differ anywhere, even in pixels
// that swapped places, get different digests but for a chance of one in 2^64.
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;

inline uint64_t RotateLeft(uint64_t value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}
inline uint64_t Mix(uint64_t lane, uint64_t word) {
    return RotateLeft(lane + word * kPrime2, 31) * kPrime1;
}
inline uint64_t Load(const uint8_t* at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

uint64_t TileDigest(const uint8_t* first, size_t pitch, int32_t rows, size_t span) {
    uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* row = first + size_t(y) * pitch;
        size_t at = 0;
        for (; at + 32 <= span; at += 32) {
            lanes[0] = Mix(lanes[0], Load(row + at));
            lanes[1] = Mix(lanes[1], Load(row + at + 8));
            lanes[2] = Mix(lanes[2], Load(row + at + 16));
            lanes[3] = Mix(lanes[3], Load(row + at + 24));
        }
        for (int lane = 0; at + 8 <= span; at += 8, ++lane)
            lanes[lane] = Mix(lanes[lane], Load(row + at));
        if (at < span) {
            uint64_t rest = 0;
            std::memcpy(&rest, row + at, span - at);
            lanes[3] = Mix(lanes[3], rest);
        }
    }
    uint64_t digest = RotateLeft(lanes[0], 1) + RotateLeft(lanes[1], 7) + RotateLeft(lanes[2], 12) +
                      RotateLeft(lanes[3], 18);
    digest ^= digest >> 33;
    digest *= kPrime2;
    digest ^= digest >> 29;
    digest *= kPrime3;
    digest ^= digest >> 32;
    return digest;
}
} // namespace

std::vector<Rect> FrameDiff::Update(const MemorySurface& frame) {
    return Compare(frame, nullptr);
}

std::vector<Rect> FrameDiff::Update(const MemorySurface& frame, const std::vector<Rect>& areas) {
    return Compare(frame, &areas);
}

std::vector<Rect> FrameDiff::Compare(const MemorySurface& frame, const std::vector<Rect>* areas) {
    std::vector<Rect> regions;
    if (frame.IsReleased())
        return regions;
    const int32_t width = frame.Width();
    const int32_t height = frame.Height();
    const int32_t bytes = frame.Format().BytesPerPixel();
    const size_t pitch = size_t(frame.Pitch());
    const int32_t tilesAcross = (width + kTileWidth - 1) / kTileWidth;
    const int32_t tilesDown = (height + kTileHeight - 1) / kTileHeight;
    const bool whole = digests_.empty() || width != width_ || height != height_ || bytes != bytesPerPixel_;
    if (whole) {
        digests_.assign(size_t(tilesAcross) * size_t(tilesDown), 0);
        for (int32_t top = 0; top < height; top += kTileHeight) {
            const int32_t rows = std::min(kTileHeight, height - top);
            for (int32_t left = 0; left < width; left += kTileWidth) {
                const size_t span = size_t(std::min(kTileWidth, width - left)) * size_t(bytes);
                digests_[size_t(top / kTileHeight) * size_t(tilesAcross) + size_t(left / kTileWidth)] =
                    TileDigest(frame.Pixels() + size_t(top) * pitch + size_t(left) * size_t(bytes), pitch,
                               rows, span);
            }
        }
        width_ = width;
        height_ = height;
        bytesPerPixel_ = bytes;
        regions.push_back({0, 0, width, height});
        return regions;
    }

    // Which tiles to look at: all of them, or those the given areas touch.
    std::vector<uint8_t> wanted(size_t(tilesAcross) * size_t(tilesDown), areas ? 0 : 1);
    if (areas) {
        for (const Rect& area : *areas) {
            const int32_t left = std::max(area.x, 0), top = std::max(area.y, 0);
            const int32_t right = std::min(area.x + area.width, width),
                          bottom = std::min(area.y + area.height, height);
            for (int32_t ty = top / kTileHeight; ty * kTileHeight < bottom; ++ty) {
                for (int32_t tx = left / kTileWidth; tx * kTileWidth < right; ++tx)
                    wanted[size_t(ty) * size_t(tilesAcross) + size_t(tx)] = 1;
            }
        }
    }

    std::vector<Rect> previousRow;
    for (int32_t top = 0; top < height; top += kTileHeight) {
        const int32_t rows = std::min(kTileHeight, height - top);
        std::vector<Rect> currentRow;
        for (int32_t left = 0; left < width; left += kTileWidth) {
            const int32_t columns = std::min(kTileWidth, width - left);
            const size_t tile = size_t(top / kTileHeight) * size_t(tilesAcross) + size_t(left / kTileWidth);
            if (!wanted[tile])
                continue;
            const uint64_t digest =
                TileDigest(frame.Pixels() + size_t(top) * pitch + size_t(left) * size_t(bytes), pitch, rows,
                           size_t(columns) * size_t(bytes));
            if (digest == digests_[tile])
                continue;
            digests_[tile] = digest;
            if (!currentRow.empty() && currentRow.back().x + currentRow.back().width == left)
                currentRow.back().width += columns;
            else
                currentRow.push_back({left, top, columns, rows});
        }
        // A span that continues one of the row above with the same columns extends it downward.
        std::vector<Rect> open;
        for (Rect& rect : currentRow) {
            auto above = std::find_if(previousRow.begin(), previousRow.end(), [&](const Rect& r) {
                return r.x == rect.x && r.width == rect.width && r.y + r.height == rect.y;
            });
            if (above != previousRow.end()) {
                rect = {above->x, above->y, above->width, above->height + rect.height};
                previousRow.erase(above);
            }
            open.push_back(rect);
        }
        regions.insert(regions.end(), previousRow.begin(), previousRow.end());
        previousRow = std::move(open);
    }
    regions.insert(regions.end(), previousRow.begin(), previousRow.end());
    return regions;
}
