#pragma once
// Collects named cells, packs them onto one sheet and draws each with cairo (or pixel by
// pixel), giving the image and the frame rectangles that sprites refer to.
#include "Asset.h"

#include <cairo.h>
#include <functional>
#include <string>
#include <vector>

namespace assetc {

class SheetBuilder {
public:
    using CairoDraw = std::function<void(cairo_t*, int width, int height)>;
    using PixelDraw = std::function<uint32_t(int x, int y)>;

    // Cells with the same name form one frame sequence, in the order they are added.
    void Add(const std::string& name, int width, int height, CairoDraw draw, int milliseconds = 100);
    void AddPixels(const std::string& name, int width, int height, PixelDraw draw, int milliseconds = 100);
    // Shelf packing in insertion order; a one-pixel key-coloured gap separates the cells.
    Sheet Build(int maxWidth = 1024) const;

private:
    struct Cell {
        std::string name;
        int width, height, milliseconds;
        CairoDraw cairo;
        PixelDraw pixels;
    };
    std::vector<Cell> cells_;
};

// Converts a premultiplied ARGB cairo surface to a keyed raster: pixels at least half covered
// keep their own colour (never blended toward magenta), the rest become the key.
Raster RasterFromSurface(cairo_surface_t* surface);

// A full-size picture drawn in one go (backgrounds, frames).
Raster DrawPicture(int width, int height, const SheetBuilder::CairoDraw& draw);

} // namespace assetc
