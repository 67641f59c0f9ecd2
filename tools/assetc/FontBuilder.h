#pragma once
// Bitmap fonts rendered with FreeType: one image holding every glyph at the same height and a
// font payload (version 1, height, spacing, glyph image id, glyph records of character and
// rectangle). The game blits glyphs colour-keyed without alpha, so coverage never blends
// toward the key: glyphs get a solid outline, or their coverage is cut at a threshold.
#include "Asset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetc {

struct FontStyle {
    std::string face; // file in the font directory
    int pixelSize = 16;
    uint32_t fillTop = 0xFFFFFF;
    uint32_t fillBottom = 0xFFFFFF; // vertical gradient across the glyph height
    uint32_t outline = 0x000000;
    int outlineWidth = 1; // 0 = thresholded glyphs without outline
    int shadow = 0;       // offset of a solid shadow in the outline colour
    int spacing = 0;
    std::u16string characters; // empty = DefaultCharacterSet()
};

struct BuiltFont {
    Raster image;
    int height = 0;
    struct Glyph {
        char16_t character;
        int x, y, width, height;
    };
    std::vector<Glyph> glyphs;
};

std::u16string DefaultCharacterSet();
BuiltFont BuildFont(const FontStyle& style, const std::string& where);
std::vector<uint8_t> FontPayload(const BuiltFont& font, int spacing, uint32_t imageId);

} // namespace assetc
