#include "Graphics/FrameDiff.h"

#include <algorithm>
#include <cstring>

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
    const bool whole = shown_.empty() || width != width_ || height != height_ || bytes != bytesPerPixel_;
    if (whole) {
        shown_.assign(frame.Pixels(), frame.Pixels() + pitch * size_t(height));
        width_ = width;
        height_ = height;
        bytesPerPixel_ = bytes;
        regions.push_back({0, 0, width, height});
        return regions;
    }

    // Which tiles to look at: all of them, or those the given areas touch.
    const int32_t tilesAcross = (width + kTileWidth - 1) / kTileWidth;
    const int32_t tilesDown = (height + kTileHeight - 1) / kTileHeight;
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
            const size_t span = size_t(columns) * size_t(bytes);
            if (!wanted[size_t(top / kTileHeight) * size_t(tilesAcross) + size_t(left / kTileWidth)])
                continue;
            bool changed = false;
            for (int32_t y = top; y < top + rows && !changed; ++y) {
                const size_t at = size_t(y) * pitch + size_t(left) * size_t(bytes);
                changed = std::memcmp(frame.Pixels() + at, shown_.data() + at, span) != 0;
            }
            if (!changed)
                continue;
            for (int32_t y = top; y < top + rows; ++y) {
                const size_t at = size_t(y) * pitch + size_t(left) * size_t(bytes);
                std::memcpy(shown_.data() + at, frame.Pixels() + at, span);
            }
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
