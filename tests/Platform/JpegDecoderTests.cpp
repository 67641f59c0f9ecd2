// JPEG streams held in memory: progressive ones, and streams that claim another size than the
// image they came in, which must be refused before they cost anything.
#include "Platform/JpegDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// 16 x 8, solid rgb(200, 40, 60), progressive, without chroma subsampling.
const std::vector<uint8_t> kProgressive = {
#include "progressive_16x8.jpg.inc"
};

// The same stream with the size in its frame header replaced.
std::vector<uint8_t> Claiming(uint16_t width, uint16_t height) {
    std::vector<uint8_t> bytes = kProgressive;
    for (size_t i = 0; i + 8 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC2) { // start of a progressive frame
            bytes[i + 5] = uint8_t(height >> 8);
            bytes[i + 6] = uint8_t(height);
            bytes[i + 7] = uint8_t(width >> 8);
            bytes[i + 8] = uint8_t(width);
            return bytes;
        }
    }
    ADD_FAILURE() << "no progressive frame header";
    return bytes;
}

TEST(JpegDecoder, ProgressiveStreamDecodesRowsOfRgb) {
    JpegDecoder decoder;
    ASSERT_TRUE(decoder.Open(kProgressive, 16, 8));
    std::vector<uint8_t> row(16 * 3);
    for (int y = 0; y < 8; ++y) {
        ASSERT_TRUE(decoder.ReadRow(row.data()));
        EXPECT_NEAR(row[0], 200, 3);
        EXPECT_NEAR(row[16 * 3 - 2], 40, 3);
    }
    EXPECT_FALSE(decoder.ReadRow(row.data()));
}

TEST(JpegDecoder, StreamsClaimingAnotherOrAHugeSizeAreRefused) {
    struct Case {
        std::vector<uint8_t> bytes;
        int32_t width, height;
    } cases[] = {
        {Claiming(12000, 12000), 1, 1},         // a small payload claiming a huge picture
        {Claiming(12000, 12000), 12000, 12000}, // more than the memory limit
        {kProgressive, 16, 9},
        {kProgressive, 8, 8},
        {kProgressive, 0, 0},
    };
    for (const Case& c : cases) {
        JpegDecoder decoder;
        EXPECT_FALSE(decoder.Open(c.bytes, c.width, c.height)) << c.width << "x" << c.height;
        std::vector<uint8_t> row(3 * 16);
        EXPECT_FALSE(decoder.ReadRow(row.data()));
    }
}

} // namespace
