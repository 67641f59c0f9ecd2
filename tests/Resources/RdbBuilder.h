#pragma once
// Writes small resource data files for tests: header, entry table, then the data blocks.
#include "Graphics/GraphicsTestSupport.h"
#include "Resources/ResourceMgr.h"

#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

struct RdbItem {
    uint32_t id;
    uint32_t type;
    std::u16string name;
    std::vector<uint8_t> payload;
};

// The file's bytes; `countOverride` writes a different count into the header than the items.
inline std::vector<uint8_t> BuildRdb(const std::vector<RdbItem>& items, int64_t countOverride = -1) {
    std::vector<uint8_t> out = {'R', 'S', 'D', 'B'};
    PutU32(out, 1);
    PutU32(out, uint32_t(countOverride >= 0 ? countOverride : int64_t(items.size())));
    uint32_t offset = uint32_t(ResourceMgr::kHeaderSize + ResourceEntry::kSize * items.size());
    for (const RdbItem& item : items) {
        ResourceEntry entry;
        entry.id = item.id;
        entry.typeCode = int32_t(item.type);
        entry.offset = offset;
        for (size_t i = 0; i < item.name.size() && i < ResourceEntry::kNameUnits - 1; ++i)
            entry.name[i] = item.name[i];
        uint8_t bytes[ResourceEntry::kSize];
        entry.Encode(bytes);
        out.insert(out.end(), bytes, bytes + sizeof(bytes));
        offset += uint32_t(4 + item.payload.size());
    }
    for (const RdbItem& item : items) {
        PutU32(out, uint32_t(item.payload.size()));
        out.insert(out.end(), item.payload.begin(), item.payload.end());
    }
    return out;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace testsupport
