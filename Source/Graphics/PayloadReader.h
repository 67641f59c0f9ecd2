#pragma once
// Little-endian 32-bit reads from resource payloads that report a short payload instead of
// raising, so every parser can treat missing bytes as its own kind of failure.
#include "Core/BinaryStream.h"

#include <cstdint>

inline bool ReadLe32(MemoryInBuffer& data, uint32_t& value) {
    if (data.Remaining() < 4)
        return false;
    const uint8_t* b = data.Read(4);
    value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

inline bool ReadLe32(MemoryInBuffer& data, int32_t& value) {
    uint32_t raw = 0;
    if (!ReadLe32(data, raw))
        return false;
    value = static_cast<int32_t>(raw);
    return true;
}
