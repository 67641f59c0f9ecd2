// The resource data file layout as its one writer lays it out and the routines read it back.
#include "Resources/ResourceFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(ResourceFile, WriterLaysOutHeaderTableAndBlocks) {
    const std::vector<ResourceFileItem> items = {{105, 3, u"Ab", {0xAA, 0xBB, 0xCC}}, {300, 4, u"", {}}};
    const Bytes bytes = EncodeResourceFile(items);
    ASSERT_EQ(bytes.size(), 12u + 2 * 60 + (4 + 3) + 4);
    auto at = [&bytes](size_t offset, size_t n) {
        return Bytes(bytes.begin() + offset, bytes.begin() + offset + n);
    };
    EXPECT_EQ(at(0, 12), (Bytes{'R', 'S', 'D', 'B', 1, 0, 0, 0, 2, 0, 0, 0}));
    // First entry: ID, type code, offset of its block (just after the table), name in UTF-16.
    EXPECT_EQ(at(12, 16), (Bytes{105, 0, 0, 0, 3, 0, 0, 0, 132, 0, 0, 0, 'A', 0, 'b', 0}));
    EXPECT_EQ(at(28, 44), Bytes(44, 0));
    // Second entry: its block follows the first one's size word and three bytes.
    EXPECT_EQ(at(72, 12), (Bytes{0x2C, 0x01, 0, 0, 4, 0, 0, 0, 139, 0, 0, 0}));
    EXPECT_EQ(at(132, 7), (Bytes{3, 0, 0, 0, 0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(at(139, 4), (Bytes{0, 0, 0, 0}));
}

TEST(ResourceFile, RoutinesReadBackWhatTheyWrote) {
    const std::vector<ResourceFileItem> items = {{100, 0, u"Picture", {1}},
                                                 {4000000000u, 2, u"A name of 23 characters", {}},
                                                 {101, 1, u"Too long a name for it!!", {}}};
    const Bytes bytes = EncodeResourceFile(items);
    MemoryInBuffer in(bytes.data(), bytes.size());
    BinaryStream stream(in);
    ResourceFileHeader header;
    TransferResourceFileHeader(stream, header);
    EXPECT_TRUE(header.HasIdentifier());
    EXPECT_EQ(header.version, ResourceFileHeader::kVersion);
    ASSERT_EQ(header.count, items.size());
    for (const ResourceFileItem& item : items) {
        ResourceEntry entry;
        TransferResourceEntry(stream, entry);
        EXPECT_EQ(entry.id, item.id);
        EXPECT_EQ(entry.typeCode, int32_t(item.typeCode));
        // Names keep 23 units and their terminating zero.
        EXPECT_EQ(entry.Name(), item.name.substr(0, 23));
        EXPECT_EQ(entry.name[23], u'\0');
    }
}

TEST(ResourceFile, ReadingTakesTheIdentifierFromTheData) {
    const Bytes bytes = {'U', 'I', 'D', 'B', 1, 0, 0, 0, 0, 0, 0, 0};
    MemoryInBuffer in(bytes.data(), bytes.size());
    BinaryStream stream(in);
    ResourceFileHeader header;
    TransferResourceFileHeader(stream, header);
    EXPECT_FALSE(header.HasIdentifier());
}

} // namespace
