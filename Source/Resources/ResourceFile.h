#pragma once
// The layout of a resource data file ("*.rdb", identifier "RSDB"): a 12-byte header (identifier,
// version, entry count), a table of 60-byte entries (ID, type code, offset of the data block,
// UTF-16 name) and the data blocks, each a 32-bit size and the payload. The game reads the header
// and the table with these routines and the asset compiler writes them with the same ones.
#include "Core/BinaryStream.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct ResourceFileHeader {
    static constexpr size_t kSize = 12;
    static constexpr uint32_t kVersion = 1;

    char identifier[4] = {}; // "RSDB" in a resource data file
    uint32_t version = kVersion;
    uint32_t count = 0;

    bool HasIdentifier() const;
};

// One 60-byte entry of a resource data file's table.
struct ResourceEntry {
    static constexpr size_t kNameUnits = 24; // 23 characters and the terminating zero
    static constexpr size_t kSize = 60;

    uint32_t id = 0;
    int32_t typeCode = -1; // -1 in a slot that no file fills
    uint32_t offset = 0;
    char16_t name[kNameUnits] = {};

    // The name up to its first zero (or all 24 units when a file leaves it unterminated).
    std::u16string Name() const;
    // Stores up to 23 units of the name, the rest zero.
    void SetName(std::u16string_view text);
};

// Writing sets the identifier; reading fills every field from the stream.
void TransferResourceFileHeader(BinaryStream& stream, ResourceFileHeader& header);
void TransferResourceEntry(BinaryStream& stream, ResourceEntry& entry);

// One resource as a writer lays it out.
struct ResourceFileItem {
    uint32_t id = 0;
    uint32_t typeCode = 0;
    std::u16string name;
    std::vector<uint8_t> payload;
};

// The whole file: header, the entries in the given order with ascending data offsets, the blocks.
// Checking the count and the names is the writer's business.
std::vector<uint8_t> EncodeResourceFile(std::span<const ResourceFileItem> items);
