#pragma once
// The payload layouts of pictures, fonts and sprites in resource data files (all numbers 32-bit
// little-endian unless said otherwise). Each routine serves both directions through BinaryStream:
// the game reads payloads with them and the asset compiler writes payloads with the same ones.
// Readers check the remaining length before each part, so a damaged payload is rejected before
// anything is allocated for it.
#include "Core/BinaryStream.h"
#include "Core/Geometry.h"

#include <cstdint>
#include <vector>

// Picture: width, height and format code; the encoded picture follows up to the end of the data.
struct ImageHeader {
    static constexpr size_t kSize = 12;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
};
void TransferImageHeader(BinaryStream& stream, ImageHeader& header);

// The mark drawn for a character a font has no glyph for; the game's fonts carry it.
inline constexpr char16_t kReplacementCharacter = 0xFFFD;

// Font: version, height, spacing, glyph image ID and glyph count, then the glyphs.
struct FontHeader {
    static constexpr size_t kSize = 20;
    static constexpr int32_t kVersion = 1;
    int32_t version = kVersion;
    int32_t height = 0;
    int32_t spacing = 0;
    uint32_t imageId = 0;
    int32_t count = 0;
};
// A glyph: its UTF-16 unit (16 bits) and its rectangle in the glyph image.
struct FontGlyph {
    static constexpr size_t kSize = 18;
    char16_t character = 0;
    Rect rect;
};
// Writing stores the current version.
void TransferFontHeader(BinaryStream& stream, FontHeader& header);
void TransferFontGlyph(BinaryStream& stream, FontGlyph& glyph);

// Sprite: version, frame image ID and frame count, then the body.
struct SpriteHeader {
    static constexpr size_t kSize = 12;
    static constexpr int32_t kVersion = 1;
    int32_t version = kVersion;
    uint32_t imageId = 0;
    int32_t count = 0;
};
struct SpriteFrameRecord {
    Rect rect;
    uint32_t milliseconds = 0; // stored only in sprites of more than one frame
};
// A single frame is its rectangle alone (16 bytes). More frames store the playback mode first and
// a display time after each rectangle (4 + 20 bytes per frame).
struct SpriteBody {
    static constexpr size_t kSingleFrameSize = 16;
    static constexpr size_t kModeSize = 4;
    static constexpr size_t kFrameSize = 20;
    int32_t mode = 0;
    std::vector<SpriteFrameRecord> frames;
};
// Writing stores the current version.
void TransferSpriteHeader(BinaryStream& stream, SpriteHeader& header);
// The body of a sprite of `count` frames (1 or more): a writer passes its frame list's size, a
// reader the header's count, to which the frame list is sized.
void TransferSpriteBody(BinaryStream& stream, SpriteBody& body, int32_t count);
