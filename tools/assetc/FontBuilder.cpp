#include "FontBuilder.h"

#include "Paint.h"
#include "Rsdb.h"

#include "Graphics/GraphicsPayloads.h"

#include <algorithm>
#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace assetc {

std::u16string DefaultCharacterSet() {
    std::u16string set;
    for (char16_t c = 33; c <= 126; ++c)
        set.push_back(c);
    // Latin-1 Supplement and Latin Extended-A: every letter a player's name may hold ("Zoë",
    // "Łukasz"), the no-break space included.
    for (char16_t c = 0xA0; c <= 0x17F; ++c) {
        if (c != 0xAD)
            set.push_back(c); // the soft hyphen has no picture
    }
    // The quotation marks, dashes and ellipsis of the translations ("„Los!“", "« Jouer »" is
    // Latin-1 already).
    for (char16_t c : u"\u2013\u2014\u2018\u2019\u201A\u201C\u201D\u201E\u2026")
        if (c)
            set.push_back(c);
    // What the game draws for a character the font lacks.
    set.push_back(kReplacementCharacter);
    return set;
}

namespace {

struct GlyphCell {
    char16_t character;
    int width;
    std::vector<uint8_t> fill;    // coverage of the glyph itself, width x height
    std::vector<uint8_t> outline; // 1 where the outline or shadow is solid
};

} // namespace

BuiltFont BuildFont(const FontStyle& style, const std::string& where) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw AssetError(where + ": FreeType cannot start");
    FT_Face face = nullptr;
    std::string path = FontDirectory() + "/" + style.face;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        throw AssetError(where + ": cannot load font file " + path);
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(style.pixelSize));
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int descender = int(-(face->size->metrics.descender >> 6));
    const int pad = style.outlineWidth;
    const int height = ascender + descender + 2 * pad + style.shadow;

    std::u16string chars = style.characters.empty() ? DefaultCharacterSet() : style.characters;
    std::vector<GlyphCell> cells;
    for (char16_t ch : chars) {
        FT_UInt index = FT_Get_Char_Index(face, ch);
        if (index == 0)
            continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            continue;
        FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        int advance = int((g->advance.x + 32) >> 6);
        int left = g->bitmap_left;
        int shift = std::max(0, -left); // a glyph reaching left of its origin moves right
        int inkRight = shift + left + int(bm.width);
        // The outline may reach into the neighbour's side bearing; only ink needs its own room.
        int width = std::max(advance + shift + pad, inkRight + 2 * pad) + style.shadow;
        GlyphCell cell{ch, width, std::vector<uint8_t>(size_t(width) * height, 0),
                       std::vector<uint8_t>(size_t(width) * height, 0)};
        int ox = pad + shift + left, oy = pad + ascender - g->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row) {
            for (unsigned col = 0; col < bm.width; ++col) {
                int x = ox + int(col), y = oy + int(row);
                if (x < 0 || y < 0 || x >= width || y >= height)
                    continue;
                cell.fill[size_t(y) * width + x] = bm.buffer[row * bm.pitch + col];
            }
        }
        // Solid outline: any pixel within the outline radius of well-covered ink.
        int r = style.outlineWidth;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int best = 0;
                for (int dy = -r; dy <= r && best < 96; ++dy) {
                    for (int dx = -r; dx <= r; ++dx) {
                        if (dx * dx + dy * dy > r * r + r)
                            continue;
                        int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                            continue;
                        best = std::max<int>(best, cell.fill[size_t(sy) * width + sx]);
                    }
                }
                if (r > 0 && best >= 96)
                    cell.outline[size_t(y) * width + x] = 1;
            }
        }
        if (style.shadow > 0) {
            std::vector<uint8_t> base = cell.outline;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    int sx = x - style.shadow, sy = y - style.shadow;
                    if (sx < 0 || sy < 0)
                        continue;
                    bool src = r > 0 ? base[size_t(sy) * width + sx] != 0
                                     : cell.fill[size_t(sy) * width + sx] >= 128;
                    if (src)
                        cell.outline[size_t(y) * width + x] = 1;
                }
            }
        }
        cells.push_back(std::move(cell));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (cells.empty())
        throw AssetError(where + ": the font has none of the requested characters");

    // Pack on shelves of equal height into an atlas at most 512 pixels wide.
    const int atlasWidth = 512;
    BuiltFont font;
    font.height = height;
    int x = 0, y = 0;
    std::vector<std::pair<int, int>> places;
    for (const GlyphCell& c : cells) {
        if (x + c.width > atlasWidth) {
            x = 0;
            y += height + 1;
        }
        places.push_back({x, y});
        x += c.width + 1;
    }
    font.image = Raster(atlasWidth, y + height);
    for (size_t i = 0; i < cells.size(); ++i) {
        const GlyphCell& c = cells[i];
        auto [px, py] = places[i];
        for (int yy = 0; yy < height; ++yy) {
            double t = std::clamp(double(yy - pad) / std::max(1, ascender), 0.0, 1.0);
            uint32_t fill = Mix(style.fillTop, style.fillBottom, t);
            for (int xx = 0; xx < c.width; ++xx) {
                uint8_t cover = c.fill[size_t(yy) * c.width + xx];
                bool solid = c.outline[size_t(yy) * c.width + xx] != 0;
                uint32_t colour = kColourKey;
                if (style.outlineWidth > 0) {
                    if (solid || cover >= 128)
                        colour = Mix(style.outline, fill, cover / 255.0);
                } else if (cover >= 110) {
                    colour = fill;
                } else if (solid) {
                    colour = style.outline;
                }
                if (colour == kColourKey && (solid || cover >= 110))
                    colour = 0xFE00FE;
                font.image.At(px + xx, py + yy) = colour;
            }
        }
        font.glyphs.push_back({c.character, px, py, c.width, height});
    }
    return font;
}

std::vector<uint8_t> FontPayload(const BuiltFont& font, int spacing, uint32_t imageId) {
    return WriteToBytes([&](BinaryStream& stream) {
        FontHeader header;
        header.height = font.height;
        header.spacing = spacing;
        header.imageId = imageId;
        header.count = int32_t(font.glyphs.size());
        TransferFontHeader(stream, header);
        for (const BuiltFont::Glyph& g : font.glyphs) {
            FontGlyph glyph{g.character, {g.x, g.y, g.width, g.height}};
            TransferFontGlyph(stream, glyph);
        }
    });
}

} // namespace assetc
