#include "Core/LittleEndian.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Each value with the bytes it has in a file: least significant byte first.
struct U32Case {
    uint32_t value;
    Bytes bytes;
};
const U32Case kU32Cases[] = {
    {0x00000000u, {0x00, 0x00, 0x00, 0x00}},
    {0x11223344u, {0x44, 0x33, 0x22, 0x11}},
    {0x80000001u, {0x01, 0x00, 0x00, 0x80}},
    {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF}},
};

TEST(LittleEndian, U32ReadsWritesAndAppendsLeastSignificantFirst) {
    for (const U32Case& c : kU32Cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(LittleEndian::ReadU32(c.bytes), c.value);
        Bytes written(4, 0xAA);
        LittleEndian::WriteU32(written, c.value);
        EXPECT_EQ(written, c.bytes);
        Bytes appended = {0x7E};
        LittleEndian::AppendU32(appended, c.value);
        Bytes expected = {0x7E};
        expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(appended, expected);
    }
}

TEST(LittleEndian, SignedValuesAndFloatsKeepTheirBitPatterns) {
    struct I32Case {
        int32_t value;
        Bytes bytes;
    };
    for (const I32Case& c :
         {I32Case{-1, {0xFF, 0xFF, 0xFF, 0xFF}}, I32Case{INT32_MIN, {0x00, 0x00, 0x00, 0x80}},
          I32Case{-2, {0xFE, 0xFF, 0xFF, 0xFF}}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(LittleEndian::ReadI32(c.bytes), c.value);
        Bytes written(4);
        LittleEndian::WriteI32(written, c.value);
        EXPECT_EQ(written, c.bytes);
    }
    struct F32Case {
        float value;
        Bytes bytes;
    };
    for (const F32Case& c :
         {F32Case{1.5f, {0x00, 0x00, 0xC0, 0x3F}}, F32Case{-0.0f, {0x00, 0x00, 0x00, 0x80}},
          F32Case{61.25f, {0x00, 0x00, 0x75, 0x42}}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(std::bit_cast<uint32_t>(LittleEndian::ReadF32(c.bytes)), std::bit_cast<uint32_t>(c.value));
        Bytes appended;
        LittleEndian::AppendF32(appended, c.value);
        EXPECT_EQ(appended, c.bytes);
    }
    Bytes u16;
    LittleEndian::AppendU16(u16, 0xBEEF);
    EXPECT_EQ(u16, (Bytes{0xEF, 0xBE}));
    EXPECT_EQ(LittleEndian::ReadU16(u16), 0xBEEF);
}

TEST(LittleEndian, ReadsOnlyTheFirstBytesOfALongerSpan) {
    const std::array<uint8_t, 6> bytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    EXPECT_EQ(LittleEndian::ReadU32(bytes), 0x04030201u);
    EXPECT_EQ(LittleEndian::ReadU16(std::span(bytes).subspan(4)), 0x0605u);
}

} // namespace
