#include "SheetBuilder.h"

#include <algorithm>

namespace assetc {

void SheetBuilder::Add(const std::string& name, int width, int height, CairoDraw draw, int milliseconds) {
    cells_.push_back({name, width, height, milliseconds, std::move(draw), nullptr});
}

void SheetBuilder::AddPixels(const std::string& name, int width, int height, PixelDraw draw,
                             int milliseconds) {
    cells_.push_back({name, width, height, milliseconds, nullptr, std::move(draw)});
}

Raster RasterFromSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Raster r(w, h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a < 128)
                continue;
            auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            uint32_t rgb = un((p >> 16) & 255) << 16 | un((p >> 8) & 255) << 8 | un(p & 255);
            if (rgb == kColourKey)
                rgb = 0xFE00FE; // a drawn pixel must never turn transparent
            r.At(x, y) = rgb;
        }
    }
    return r;
}

Raster DrawPicture(int width, int height, const SheetBuilder::CairoDraw& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr, width, height);
    cairo_destroy(cr);
    Raster r = RasterFromSurface(surface);
    cairo_surface_destroy(surface);
    return r;
}

Sheet SheetBuilder::Build(int maxWidth) const {
    struct Placed {
        int x, y;
    };
    std::vector<Placed> places;
    int x = 0, y = 0, shelf = 0, usedWidth = 0;
    for (const Cell& c : cells_) {
        if (c.width + 1 > maxWidth)
            throw AssetError("cell '" + c.name + "' is wider than its sheet");
        if (x + c.width + 1 > maxWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        places.push_back({x, y});
        x += c.width + 1;
        usedWidth = std::max(usedWidth, x);
        shelf = std::max(shelf, c.height + 1);
    }
    int sheetWidth = std::max(usedWidth, 1), sheetHeight = std::max(y + shelf, 1);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetWidth, sheetHeight);
    cairo_t* cr = cairo_create(surface);
    for (size_t i = 0; i < cells_.size(); ++i) {
        const Cell& c = cells_[i];
        if (!c.cairo)
            continue;
        cairo_save(cr);
        cairo_translate(cr, places[i].x, places[i].y);
        cairo_rectangle(cr, 0, 0, c.width, c.height);
        cairo_clip(cr);
        c.cairo(cr, c.width, c.height);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    Sheet sheet;
    sheet.image = RasterFromSurface(surface);
    cairo_surface_destroy(surface);

    for (size_t i = 0; i < cells_.size(); ++i) {
        const Cell& c = cells_[i];
        if (c.pixels) {
            for (int py = 0; py < c.height; ++py)
                for (int px = 0; px < c.width; ++px)
                    sheet.image.At(places[i].x + px, places[i].y + py) = c.pixels(px, py);
        }
        sheet.cells[c.name].push_back({places[i].x, places[i].y, c.width, c.height, c.milliseconds});
    }
    return sheet;
}

} // namespace assetc
