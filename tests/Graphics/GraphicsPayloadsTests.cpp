// The asset compiler writes pictures, fonts and sprites with the same routines the game reads them
// with: what the writing side produces must parse back field for field, in the layout the
// hand-made fixtures of the parser tests use.
#include "Graphics/GraphicsPayloads.h"
#include "Graphics/GraphicsTypes.h"
#include "Graphics/RefSprite.h"
#include "Graphics/TCFont.h"

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> WriteSprite(uint32_t imageId, int32_t mode,
                                 const std::vector<SpriteFrameRecord>& frames) {
    return WriteToBytes([&](BinaryStream& stream) {
        SpriteHeader header{0, imageId, int32_t(frames.size())};
        SpriteBody body{mode, frames};
        TransferSpriteHeader(stream, header);
        TransferSpriteBody(stream, body, header.count);
    });
}

TEST(GraphicsPayloads, WrittenSpritesParseBackFrameForFrame) {
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<SpriteFrameRecord> frames;
        size_t bytes;
    };
    const Case cases[] = {
        {"one frame: rectangle only", kSpriteLoop, {{{1, 2, 3, 4}, 77}}, 12 + 16},
        {"three frames bouncing",
         kSpriteBackAndForth,
         {{{0, 0, 10, 12}, 250}, {{10, 0, 10, 12}, 100}, {{20, 0, 10, 12}, 40}},
         12 + 4 + 3 * 20},
        {"negative position", kSpriteLoop, {{{-5, -6, 7, 8}, 1}, {{9, 10, 11, 12}, 2}}, 12 + 4 + 2 * 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = WriteSprite(321, c.mode, c.frames);
        ASSERT_EQ(bytes.size(), c.bytes);
        MemoryInBuffer in(bytes.data(), bytes.size());
        std::unique_ptr<RefSpriteImpl> sprite = ParseSprite(9, in);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_EQ(sprite->ImageID(), 321u);
        ASSERT_EQ(sprite->FrameCount(), c.frames.size());
        // A single frame has no mode nor time of its own in the data.
        EXPECT_EQ(sprite->Mode(), c.frames.size() == 1 ? kSpriteSingleFrame : c.mode);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(sprite->FrameRect(uint32_t(i)), c.frames[i].rect);
            const float seconds = c.frames.size() == 1 ? 1000.0f : float(c.frames[i].milliseconds) / 1000.0f;
            EXPECT_FLOAT_EQ(sprite->Frames()[i].time, seconds);
        }
    }
}

TEST(GraphicsPayloads, WrittenFontsParseBackGlyphForGlyph) {
    const std::vector<FontGlyph> glyphs = {
        {u'A', {0, 0, 10, 20}}, {u'\u00e9', {10, 0, 9, 20}}, {u'\u20ac', {19, 0, 12, 20}}};
    std::vector<uint8_t> bytes = WriteToBytes([&](BinaryStream& stream) {
        FontHeader header{0, 20, -1, 444, int32_t(glyphs.size())};
        TransferFontHeader(stream, header);
        for (FontGlyph glyph : glyphs)
            TransferFontGlyph(stream, glyph);
    });
    ASSERT_EQ(bytes.size(), FontHeader::kSize + glyphs.size() * FontGlyph::kSize);
    // The version is set by the writing side; a glyph's unit is two bytes, low byte first.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[FontHeader::kSize + 2 * FontGlyph::kSize], 0xAC);
    EXPECT_EQ(bytes[FontHeader::kSize + 2 * FontGlyph::kSize + 1], 0x20);

    MemoryInBuffer in(bytes.data(), bytes.size());
    std::unique_ptr<TCFontImpl> font = ParseFont(5, in);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Height(), 20);
    EXPECT_EQ(font->Spacing(), -1);
    EXPECT_EQ(font->ImageID(), 444u);
    ASSERT_EQ(font->GlyphCount(), glyphs.size());
    for (const FontGlyph& glyph : glyphs) {
        const Rect* found = font->FindGlyph(glyph.character);
        ASSERT_NE(found, nullptr) << int(glyph.character);
        EXPECT_EQ(*found, glyph.rect);
    }
}

TEST(GraphicsPayloads, ImageHeaderIsTheLayoutTheImageFixturesUse) {
    const std::vector<uint8_t> encoded = testsupport::RawRgb({0x102030, 0x405060});
    ImageHeader header{2, 1, kImageRawRgb};
    std::vector<uint8_t> written =
        WriteToBytes([&](BinaryStream& stream) { TransferImageHeader(stream, header); });
    written.insert(written.end(), encoded.begin(), encoded.end());
    EXPECT_EQ(written, testsupport::ImagePayload(2, 1, kImageRawRgb, encoded));

    MemoryInBuffer in(written.data(), written.size());
    BinaryStream reader(in);
    ImageHeader read;
    TransferImageHeader(reader, read);
    EXPECT_EQ(read.width, 2u);
    EXPECT_EQ(read.height, 1u);
    EXPECT_EQ(read.format, uint32_t(kImageRawRgb));
    EXPECT_EQ(in.Remaining(), encoded.size());
}

} // namespace
