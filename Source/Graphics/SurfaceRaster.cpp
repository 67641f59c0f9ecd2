#include "Graphics/SurfaceRaster.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace SurfaceRaster {
namespace {

template <typename Pixel>
void CopyKeyedRows(MemorySurface& to, int32_t x, int32_t y, const MemorySurface& from, const Rect& source,
                   Pixel key) {
    for (int32_t row = 0; row < source.height; ++row) {
        Pixel* out = reinterpret_cast<Pixel*>(to.Row(y + row)) + x;
        const Pixel* in = reinterpret_cast<const Pixel*>(from.Row(source.y + row)) + source.x;
        // Written as a select rather than a branch so that the compiler can vectorise it.
        for (int32_t column = 0; column < source.width; ++column)
            out[column] = in[column] == key ? out[column] : in[column];
    }
}

enum class Turn { None, Quarter, Half, ThreeQuarters };

Turn TurnOf(uint32_t effects) {
    if (effects & kEffectRotate90)
        return Turn::Quarter;
    if (effects & kEffectRotate180)
        return Turn::Half;
    if (effects & kEffectRotate270)
        return Turn::ThreeQuarters;
    return Turn::None;
}

// Writes the part `area` of the stretched picture whose columns and rows start at `dest`.
template <typename Pixel>
void StretchRows(MemorySurface& to, const Rect& dest, const Rect& area, const MemorySurface& from, const Rect& source,
                 Turn turn, const std::vector<int32_t>& columns, const std::vector<int32_t>& rows, Pixel key) {
    const int32_t lastX = source.width - 1;
    const int32_t lastY = source.height - 1;
    const int32_t stride = from.Pitch() / int32_t(sizeof(Pixel));
    const Pixel* origin = reinterpret_cast<const Pixel*>(from.Row(source.y)) + source.x;
    for (int32_t j = area.y - dest.y; j < area.y - dest.y + area.height; ++j) {
        Pixel* out = reinterpret_cast<Pixel*>(to.Row(dest.y + j)) + dest.x;
        const int32_t py = rows[j];
        for (int32_t i = area.x - dest.x; i < area.x - dest.x + area.width; ++i) {
            const int32_t px = columns[i];
            int32_t sx = px, sy = py;
            switch (turn) {
            case Turn::None: break;
            case Turn::Quarter: sx = py; sy = lastY - px; break;
            case Turn::Half: sx = lastX - px; sy = lastY - py; break;
            case Turn::ThreeQuarters: sx = lastX - py; sy = px; break;
            }
            const Pixel value = origin[sy * stride + sx];
            if (value != key)
                out[i] = value;
        }
    }
}

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
    const int64_t left = std::max<int64_t>(a.x, b.x);
    const int64_t top = std::max<int64_t>(a.y, b.y);
    const int64_t right = std::min<int64_t>(int64_t(a.x) + a.width, int64_t(b.x) + b.width);
    const int64_t bottom = std::min<int64_t>(int64_t(a.y) + a.height, int64_t(b.y) + b.height);
    if (right <= left || bottom <= top)
        return {};
    return {int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
}

bool SourceInside(const Rect& source, const MemorySurface& surface) {
    return source.x >= 0 && source.y >= 0 && source.width >= 0 && source.height >= 0 &&
           int64_t(source.x) + source.width <= surface.Width() && int64_t(source.y) + source.height <= surface.Height();
}

bool ClipBlit(const Rect& bounds, int32_t& x, int32_t& y, Rect& source) {
    int64_t left = x, top = y, width = source.width, height = source.height, sx = source.x, sy = source.y;
    if (left < bounds.x) {
        const int64_t cut = bounds.x - left;
        sx += cut;
        width -= cut;
        left = bounds.x;
    }
    if (top < bounds.y) {
        const int64_t cut = bounds.y - top;
        sy += cut;
        height -= cut;
        top = bounds.y;
    }
    width = std::min<int64_t>(width, int64_t(bounds.x) + bounds.width - left);
    height = std::min<int64_t>(height, int64_t(bounds.y) + bounds.height - top);
    if (width < 1 || height < 1)
        return false;
    x = int32_t(left);
    y = int32_t(top);
    source = {int32_t(sx), int32_t(sy), int32_t(width), int32_t(height)};
    return true;
}

void CopyKeyed(MemorySurface& to, int32_t x, int32_t y, const MemorySurface& from, const Rect& source,
               uint32_t colourKey) {
    if (!from.HasColourKey(colourKey)) {
        const size_t bytes = size_t(from.Format().BytesPerPixel());
        for (int32_t row = 0; row < source.height; ++row)
            std::memmove(to.Row(y + row) + size_t(x) * bytes, from.Row(source.y + row) + size_t(source.x) * bytes,
                        size_t(source.width) * bytes);
        return;
    }
    if (to.Format().bitsPerPixel == 16)
        CopyKeyedRows<uint16_t>(to, x, y, from, source, uint16_t(colourKey));
    else
        CopyKeyedRows<uint32_t>(to, x, y, from, source, colourKey);
}

bool StretchKeyed(MemorySurface& to, const Rect& bounds, const Rect& dest, const MemorySurface& from,
                  const Rect& source, uint32_t effects, uint32_t colourKey, const Rect* scissor) {
    const Turn turn = TurnOf(effects);
    const bool sideways = turn == Turn::Quarter || turn == Turn::ThreeQuarters;
    // Size of the picture as drawn: a quarter turn swaps the source's sides.
    const int64_t pictureWidth = sideways ? source.height : source.width;
    const int64_t pictureHeight = sideways ? source.width : source.height;
    const float scaleX = float(dest.width) / float(pictureWidth);
    const float scaleY = float(dest.height) / float(pictureHeight);

    int64_t px = 0, py = 0, pw = pictureWidth, ph = pictureHeight;
    int64_t dx = dest.x, dy = dest.y, dw = dest.width, dh = dest.height;
    if (dx < bounds.x) {
        const int64_t cut = bounds.x - dx;
        const int64_t pictureCut = int64_t(float(cut) / scaleX);
        px += pictureCut;
        pw -= pictureCut;
        dx = bounds.x;
        dw -= cut;
    }
    if (dy < bounds.y) {
        const int64_t cut = bounds.y - dy;
        const int64_t pictureCut = int64_t(float(cut) / scaleY);
        py += pictureCut;
        ph -= pictureCut;
        dy = bounds.y;
        dh -= cut;
    }
    if (const int64_t over = dx + dw - (int64_t(bounds.x) + bounds.width); over > 0) {
        dw -= over;
        pw -= int64_t(float(over) / scaleX);
    }
    if (const int64_t over = dy + dh - (int64_t(bounds.y) + bounds.height); over > 0) {
        dh -= over;
        ph -= int64_t(float(over) / scaleY);
    }
    if (pw < 1 || ph < 1 || dw < 1 || dh < 1)
        return false;

    // Picture coordinates for each destination column and row, mirrored as asked.
    std::vector<int32_t> columns(static_cast<size_t>(dw)), rows(static_cast<size_t>(dh));
    for (int64_t i = 0; i < dw; ++i) {
        int64_t value = px + i * pw / dw;
        if (effects & kEffectMirrorLeftRight)
            value = pictureWidth - 1 - value;
        columns[size_t(i)] = int32_t(value);
    }
    for (int64_t j = 0; j < dh; ++j) {
        int64_t value = py + j * ph / dh;
        if (effects & kEffectMirrorTopBottom)
            value = pictureHeight - 1 - value;
        rows[size_t(j)] = int32_t(value);
    }
    const Rect clipped{int32_t(dx), int32_t(dy), int32_t(dw), int32_t(dh)};
    const Rect area = scissor ? Intersect(clipped, *scissor) : clipped;
    if (area.IsEmpty())
        return true;
    if (to.Format().bitsPerPixel == 16)
        StretchRows<uint16_t>(to, clipped, area, from, source, turn, columns, rows, uint16_t(colourKey));
    else
        StretchRows<uint32_t>(to, clipped, area, from, source, turn, columns, rows, colourKey);
    return true;
}

void Fill(MemorySurface& to, const Rect& rect, uint32_t colour) {
    const Rect area = Intersect(rect, {0, 0, to.Width(), to.Height()});
    if (area.IsEmpty() || to.IsReleased())
        return;
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        if (to.Format().bitsPerPixel == 16) {
            uint16_t* out = reinterpret_cast<uint16_t*>(to.Row(y)) + area.x;
            std::fill(out, out + area.width, uint16_t(colour));
        } else {
            uint32_t* out = reinterpret_cast<uint32_t*>(to.Row(y)) + area.x;
            std::fill(out, out + area.width, colour);
        }
    }
}

void Recolour(MemorySurface& surface, const Rect& rect, const RecolourFunction& function) {
    const Rect area = Intersect(rect, {0, 0, surface.Width(), surface.Height()});
    if (area.IsEmpty() || surface.IsReleased())
        return;
    const PixelFormat& format = surface.Format();
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        for (int32_t x = area.x; x < area.x + area.width; ++x) {
            uint8_t red, green, blue;
            format.ToRgb(surface.PixelAt(x, y), red, green, blue);
            const uint32_t colour = PackRgb(red, green, blue);
            if (colour == kMagentaRgb)
                continue;
            const uint32_t result = function(colour);
            const uint32_t old = surface.PixelAt(x, y);
            const uint32_t channels = format.redMask | format.greenMask | format.blueMask;
            // Bits outside the colour channels stay as they were.
            surface.SetPixel(x, y, (old & ~channels) |
                                       format.FromRgb(uint8_t(result), uint8_t(result >> 8), uint8_t(result >> 16)));
        }
    }
}

}  // namespace SurfaceRaster
