#pragma once
// Writes small resource data files for tests: header, entry table, then the data blocks.
#include "Graphics/GraphicsTestSupport.h"
#include "Resources/ResourceFile.h"
#include "Resources/ResourceMgr.h"

#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace testsupport {

struct RdbItem {
    uint32_t id;
    uint32_t type;
    std::u16string name;
    std::vector<uint8_t> payload;
};

// The file's bytes, written by the game's own resource file routines; `countOverride` writes a
// different count into the header than the items.
inline std::vector<uint8_t> BuildRdb(const std::vector<RdbItem>& items, int64_t countOverride = -1) {
    std::vector<ResourceFileItem> fileItems;
    for (const RdbItem& item : items)
        fileItems.push_back({item.id, item.type, item.name, item.payload});
    std::vector<uint8_t> out = EncodeResourceFile(fileItems);
    if (countOverride >= 0)
        LittleEndian::WriteU32(std::span(out).subspan(8), uint32_t(countOverride));
    return out;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace testsupport
