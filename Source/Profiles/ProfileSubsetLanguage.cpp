#include "Profiles/ProfileSubsetLanguage.h"

#include "Core/BinaryStream.h"

#include <algorithm>

bool ProfileSubsetLanguage::Serialize(BinaryStream& stream) {
    uint32_t version = kVersion;
    stream.Transfer(version);
    if (version != kVersion)
        return false;
    uint8_t length = static_cast<uint8_t>(std::min(code.size(), kLongestCode));
    stream.Transfer(length);
    code.resize(std::min<size_t>(length, kLongestCode));
    stream.Transfer(code.data(), code.size());
    const bool letters = std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    });
    if (!letters)
        code.clear();
    return true;
}
