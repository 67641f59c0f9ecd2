#pragma once
// Resource data files as the compiler assembles them: entries of a kind, an ASCII name and a
// payload, laid out by the game's own resource file routines (Resources/ResourceFile.h).
#include "Core/ResourceIds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetc {

enum class ResourceKind : uint32_t { Image = 0, Sound = 1, Music = 2, Font = 3, Sprite = 4 };
static_assert(uint32_t(ResourceKind::Image) == kResourceImage &&
              uint32_t(ResourceKind::Sound) == kResourceSample &&
              uint32_t(ResourceKind::Music) == kResourceMusic &&
              uint32_t(ResourceKind::Font) == kResourceFont &&
              uint32_t(ResourceKind::Sprite) == kResourceSprite);

const char* KindName(ResourceKind kind);

struct RsdbEntry {
    uint32_t id = 0;
    ResourceKind kind = ResourceKind::Image;
    std::string name; // ASCII, at most 23 characters
    std::vector<uint8_t> payload;
};

constexpr size_t kMaxEntriesPerFile = 128;
constexpr size_t kMaxNameLength = 23;

// Lays the entries out in the given order with ascending data offsets.
std::vector<uint8_t> WriteRsdb(const std::vector<RsdbEntry>& entries);

std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Writes through a temporary file, so a failed run never leaves half a file behind.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace assetc
