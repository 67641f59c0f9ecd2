#include "Graphics/SurfaceRaster.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace SurfaceRaster {
namespace {

template <typename Pixel>
void CopyKeyedRows(MemorySurface& to, int32_t x, int32_t y, const MemorySurface& from, const Rect& source,
                   Pixel key) {
    // Everything in locals: Pixel may alias the rectangle's integers, which would make the
    // compiler reload them on every pixel and keep it from vectorising the select below.
    const int32_t width = source.width, height = source.height;
    const size_t toPitch = size_t(to.Pitch()), fromPitch = size_t(from.Pitch());
    uint8_t* const target =
        to.WriteArea({x, y, width, height}) + size_t(y) * toPitch + size_t(x) * sizeof(Pixel);
    const uint8_t* const origin = from.Row(source.y) + size_t(source.x) * sizeof(Pixel);
    for (int32_t row = 0; row < height; ++row) {
        Pixel* __restrict out = reinterpret_cast<Pixel*>(target + size_t(row) * toPitch);
        const Pixel* __restrict in = reinterpret_cast<const Pixel*>(origin + size_t(row) * fromPitch);
        for (int32_t column = 0; column < width; ++column) {
            const Pixel value = in[column];
            out[column] = value == key ? out[column] : value;
        }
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
template <typename Pixel, Turn turn>
void StretchRows(MemorySurface& to, const Rect& dest, const Rect& area, const MemorySurface& from,
                 const Rect& source, const std::vector<int32_t>& columns, const std::vector<int32_t>& rows,
                 Pixel key) {
    const int32_t lastX = source.width - 1;
    const int32_t lastY = source.height - 1;
    const size_t stride = size_t(from.Pitch()) / sizeof(Pixel);
    const size_t toPitch = size_t(to.Pitch());
    const Pixel* origin = reinterpret_cast<const Pixel*>(from.Row(source.y)) + source.x;
    uint8_t* pixels = to.WriteArea(area);
    const int32_t firstColumn = area.x - dest.x, lastColumn = area.x - dest.x + area.width;
    const int32_t* columnMap = columns.data();
    for (int32_t j = area.y - dest.y; j < area.y - dest.y + area.height; ++j) {
        Pixel* __restrict out = reinterpret_cast<Pixel*>(pixels + size_t(dest.y + j) * toPitch) + dest.x;
        const int32_t py = rows[size_t(j)];
        for (int32_t i = firstColumn; i < lastColumn; ++i) {
            const int32_t px = columnMap[i];
            int32_t sx = px, sy = py;
            if constexpr (turn == Turn::Quarter) {
                sx = py;
                sy = lastY - px;
            } else if constexpr (turn == Turn::Half) {
                sx = lastX - px;
                sy = lastY - py;
            } else if constexpr (turn == Turn::ThreeQuarters) {
                sx = lastX - py;
                sy = px;
            }
            const Pixel value = origin[size_t(sy) * stride + size_t(sx)];
            if (value != key)
                out[i] = value;
        }
    }
}

template <typename Pixel>
void StretchRows(MemorySurface& to, const Rect& dest, const Rect& area, const MemorySurface& from,
                 const Rect& source, Turn turn, const std::vector<int32_t>& columns,
                 const std::vector<int32_t>& rows, Pixel key) {
    switch (turn) {
    case Turn::None:
        StretchRows<Pixel, Turn::None>(to, dest, area, from, source, columns, rows, key);
        break;
    case Turn::Quarter:
        StretchRows<Pixel, Turn::Quarter>(to, dest, area, from, source, columns, rows, key);
        break;
    case Turn::Half:
        StretchRows<Pixel, Turn::Half>(to, dest, area, from, source, columns, rows, key);
        break;
    case Turn::ThreeQuarters:
        StretchRows<Pixel, Turn::ThreeQuarters>(to, dest, area, from, source, columns, rows, key);
        break;
    }
}

// The background darkens a row at a time while a game starts, one row every display frame: the
// channels' places are worked out once, not for every pixel.
template <typename Pixel>
void RecolourRows(MemorySurface& surface, const Rect& area, const RecolourFunction& function) {
    const PixelFormat& format = surface.Format();
    const PixelChannel red(format.redMask), green(format.greenMask), blue(format.blueMask);
    const uint32_t channels = format.redMask | format.greenMask | format.blueMask;
    const Pixel key = Pixel(format.ColourKey());
    const size_t pitch = size_t(surface.Pitch());
    // Magenta pixels are left alone, and the key is magenta.
    uint8_t* const pixels = surface.RewriteArea(area, key);
    bool madeKey = false;
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        Pixel* row = reinterpret_cast<Pixel*>(pixels + size_t(y) * pitch);
        for (int32_t x = area.x; x < area.x + area.width; ++x) {
            const Pixel old = row[x];
            const uint32_t colour = PackRgb(red.Unpack(old), green.Unpack(old), blue.Unpack(old));
            if (colour == kMagentaRgb)
                continue;
            const uint32_t result = function(colour);
            // Bits outside the colour channels stay as they were.
            const Pixel value = Pixel((old & ~channels) | red.Pack(uint8_t(result)) |
                                      green.Pack(uint8_t(result >> 8)) | blue.Pack(uint8_t(result >> 16)));
            madeKey = madeKey || value == key;
            row[x] = value;
        }
    }
    if (madeKey)
        surface.KeyPixelWritten();
}

} // namespace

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
           int64_t(source.x) + source.width <= surface.Width() &&
           int64_t(source.y) + source.height <= surface.Height();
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
        uint8_t* pixels = to.WriteArea({x, y, source.width, source.height});
        for (int32_t row = 0; row < source.height; ++row)
            std::memmove(pixels + size_t(y + row) * size_t(to.Pitch()) + size_t(x) * bytes,
                         from.Row(source.y + row) + size_t(source.x) * bytes, size_t(source.width) * bytes);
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
    uint8_t* pixels = to.WriteArea(area);
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        uint8_t* row = pixels + size_t(y) * size_t(to.Pitch());
        if (to.Format().bitsPerPixel == 16) {
            uint16_t* out = reinterpret_cast<uint16_t*>(row) + area.x;
            std::fill(out, out + area.width, uint16_t(colour));
        } else {
            uint32_t* out = reinterpret_cast<uint32_t*>(row) + area.x;
            std::fill(out, out + area.width, colour);
        }
    }
}

void Recolour(MemorySurface& surface, const Rect& rect, const RecolourFunction& function) {
    const Rect area = Intersect(rect, {0, 0, surface.Width(), surface.Height()});
    if (area.IsEmpty() || surface.IsReleased())
        return;
    if (surface.Format().bitsPerPixel == 16)
        RecolourRows<uint16_t>(surface, area, function);
    else
        RecolourRows<uint32_t>(surface, area, function);
}

} // namespace SurfaceRaster
