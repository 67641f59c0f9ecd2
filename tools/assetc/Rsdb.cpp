#include "Rsdb.h"

#include "Asset.h"

#include "Resources/ResourceFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace assetc {

const char* KindName(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::Image:
        return "image";
    case ResourceKind::Sound:
        return "sound";
    case ResourceKind::Music:
        return "music";
    case ResourceKind::Font:
        return "font";
    case ResourceKind::Sprite:
        return "sprite";
    }
    return "?";
}

std::vector<uint8_t> WriteRsdb(const std::vector<RsdbEntry>& entries) {
    if (entries.empty() || entries.size() > kMaxEntriesPerFile) {
        throw AssetError("a resource data file holds 1 to 128 entries, not " +
                         std::to_string(entries.size()));
    }
    std::vector<ResourceFileItem> items;
    for (const RsdbEntry& e : entries) {
        if (e.name.size() > kMaxNameLength)
            throw AssetError("resource name '" + e.name + "' is longer than 23 characters");
        std::u16string name;
        for (char c : e.name)
            name += char16_t(uint8_t(c));
        items.push_back({e.id, uint32_t(e.kind), name, e.payload});
    }
    return EncodeResourceFile(items);
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw AssetError(path + ": cannot open");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw AssetError(path + ": cannot write");
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out)
            throw AssetError(path + ": cannot write");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        throw AssetError(path + ": cannot replace");
}

} // namespace assetc
