#pragma once
// Resource data files: a "RSDB" header, a table of 60-byte entries (id, type code, data
// offset, UTF-16 name of at most 23 characters) and the data blocks, each a 32-bit size
// followed by the payload. All numbers little-endian.
#include <cstdint>
#include <string>
#include <vector>

namespace assetc {

enum class ResourceKind : uint32_t { Image = 0, Sound = 1, Music = 2, Font = 3, Sprite = 4 };

const char* KindName(ResourceKind kind);

struct RsdbEntry {
    uint32_t id = 0;
    ResourceKind kind = ResourceKind::Image;
    std::string name; // ASCII, at most 23 characters
    std::vector<uint8_t> payload;
};

constexpr size_t kMaxEntriesPerFile = 128;
constexpr size_t kMaxNameLength = 23;
constexpr uint32_t kRsdbVersion = 1;

// Lays the entries out in the given order with ascending data offsets.
std::vector<uint8_t> WriteRsdb(const std::vector<RsdbEntry>& entries);

// Little-endian helpers shared by the payload writers.
void PutU32(std::vector<uint8_t>& out, uint32_t value);
void PutU16(std::vector<uint8_t>& out, uint16_t value);

std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Writes through a temporary file, so a failed run never leaves half a file behind.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace assetc
