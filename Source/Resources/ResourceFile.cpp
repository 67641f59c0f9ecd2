#include "Resources/ResourceFile.h"

#include "Core/LittleEndian.h"

#include <algorithm>
#include <cstring>

bool ResourceFileHeader::HasIdentifier() const {
    return std::memcmp(identifier, "RSDB", 4) == 0;
}

std::u16string ResourceEntry::Name() const {
    size_t length = 0;
    while (length < kNameUnits && name[length] != 0)
        ++length;
    return std::u16string(name, length);
}

void ResourceEntry::SetName(std::u16string_view text) {
    std::fill(std::begin(name), std::end(name), u'\0');
    std::copy_n(text.begin(), std::min(text.size(), kNameUnits - 1), name);
}

void TransferResourceFileHeader(BinaryStream& stream, ResourceFileHeader& header) {
    if (stream.IsWriting())
        std::memcpy(header.identifier, "RSDB", 4);
    stream.Transfer(header.identifier, sizeof header.identifier);
    stream.Transfer(header.version);
    stream.Transfer(header.count);
}

void TransferResourceEntry(BinaryStream& stream, ResourceEntry& entry) {
    stream.Transfer(entry.id);
    stream.Transfer(entry.typeCode);
    stream.Transfer(entry.offset);
    for (char16_t& unit : entry.name)
        stream.Transfer(unit);
}

std::vector<uint8_t> EncodeResourceFile(std::span<const ResourceFileItem> items) {
    const size_t tableEnd = ResourceFileHeader::kSize + ResourceEntry::kSize * items.size();
    std::vector<uint8_t> table = WriteToBytes(
        [&items](BinaryStream& stream) {
            ResourceFileHeader header;
            header.count = static_cast<uint32_t>(items.size());
            TransferResourceFileHeader(stream, header);
            size_t offset = ResourceFileHeader::kSize + ResourceEntry::kSize * items.size();
            for (const ResourceFileItem& item : items) {
                ResourceEntry entry;
                entry.id = item.id;
                entry.typeCode = static_cast<int32_t>(item.typeCode);
                entry.offset = static_cast<uint32_t>(offset);
                entry.SetName(item.name);
                TransferResourceEntry(stream, entry);
                offset += 4 + item.payload.size();
            }
        },
        tableEnd);
    for (const ResourceFileItem& item : items) {
        LittleEndian::AppendU32(table, static_cast<uint32_t>(item.payload.size()));
        table.insert(table.end(), item.payload.begin(), item.payload.end());
    }
    return table;
}
