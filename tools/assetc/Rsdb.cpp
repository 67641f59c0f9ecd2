#include "Rsdb.h"

#include "Asset.h"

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

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

std::vector<uint8_t> WriteRsdb(const std::vector<RsdbEntry>& entries) {
    if (entries.empty() || entries.size() > kMaxEntriesPerFile) {
        throw AssetError("a resource data file holds 1 to 128 entries, not " +
                         std::to_string(entries.size()));
    }
    std::vector<uint8_t> out = {'R', 'S', 'D', 'B'};
    PutU32(out, kRsdbVersion);
    PutU32(out, uint32_t(entries.size()));
    size_t offset = 12 + 60 * entries.size();
    for (const RsdbEntry& e : entries) {
        if (e.name.size() > kMaxNameLength)
            throw AssetError("resource name '" + e.name + "' is longer than 23 characters");
        PutU32(out, e.id);
        PutU32(out, uint32_t(e.kind));
        PutU32(out, uint32_t(offset));
        for (size_t i = 0; i < 24; ++i)
            PutU16(out, i < e.name.size() ? uint16_t(uint8_t(e.name[i])) : 0);
        offset += 4 + e.payload.size();
    }
    for (const RsdbEntry& e : entries) {
        PutU32(out, uint32_t(e.payload.size()));
        out.insert(out.end(), e.payload.begin(), e.payload.end());
    }
    return out;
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
