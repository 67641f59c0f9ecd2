#pragma once
// Where the 1024 x 768 frame lies in a window (or screen) of any size: as large as fits with its
// proportions kept, centred, with black bars on the two other sides. The display draws the frame
// there, and pointer positions on the window are mapped back through the same rectangle, so a
// click lands on what is shown under it.
#include "Core/Geometry.h"

#include <cstdint>

inline Rect FramePlacement(int32_t windowWidth, int32_t windowHeight) {
    const int64_t w = windowWidth > 0 ? windowWidth : 0;
    const int64_t h = windowHeight > 0 ? windowHeight : 0;
    int32_t width, height;
    if (w * kScreenHeight <= h * kScreenWidth) {
        width = int32_t(w);
        height = int32_t(w * kScreenHeight / kScreenWidth);
    } else {
        height = int32_t(h);
        width = int32_t(h * kScreenWidth / kScreenHeight);
    }
    return {int32_t((w - width) / 2), int32_t((h - height) / 2), width, height};
}

// The frame pixel a window pixel shows: the one the display copied there. Points on the bars map
// outside the frame (negative, or past its size), where nothing is hit.
inline Point WindowToFrame(Point windowPoint, const Rect& placement) {
    if (placement.width <= 0 || placement.height <= 0)
        return windowPoint;
    auto map = [](int64_t offset, int64_t placed, int64_t frameSize) {
        const int64_t scaled = offset * frameSize;
        // Rounds toward minus infinity, so the bar left of the frame maps below 0.
        return int32_t(scaled >= 0 ? scaled / placed : -((-scaled + placed - 1) / placed));
    };
    return {map(windowPoint.x - placement.x, placement.width, kScreenWidth),
            map(windowPoint.y - placement.y, placement.height, kScreenHeight)};
}
