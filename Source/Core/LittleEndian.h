#pragma once
// The one little-endian codec of the game and its tools: every file format and payload stores its
// numbers least significant byte first, whatever the machine's own order. Reads take the first
// bytes of a span that is long enough (the callers check the length first, as a parser must);
// writes either fill the first bytes of a span or append to a growing byte vector.
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace LittleEndian {

// Any integer of up to 8 bytes, from its first sizeof(T) bytes.
template <typename T>
requires std::is_integral_v<T>
constexpr T Load(std::span<const uint8_t> bytes) {
    assert(bytes.size() >= sizeof(T));
    std::make_unsigned_t<T> value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |=
            static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(bytes[i]) << (8 * i));
    return static_cast<T>(value);
}

template <typename T>
requires std::is_integral_v<T>
constexpr void Store(std::span<uint8_t> bytes, T value) {
    assert(bytes.size() >= sizeof(T));
    const auto raw = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(raw >> (8 * i));
}

template <typename T>
requires std::is_integral_v<T>
void Append(std::vector<uint8_t>& out, T value) {
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    Store<T>(std::span<uint8_t>(out).subspan(at), value);
}

constexpr uint16_t ReadU16(std::span<const uint8_t> bytes) {
    return Load<uint16_t>(bytes);
}
constexpr uint32_t ReadU32(std::span<const uint8_t> bytes) {
    return Load<uint32_t>(bytes);
}
constexpr int32_t ReadI32(std::span<const uint8_t> bytes) {
    return Load<int32_t>(bytes);
}
// IEEE-754 single precision, stored as its 32-bit pattern.
constexpr float ReadF32(std::span<const uint8_t> bytes) {
    return std::bit_cast<float>(Load<uint32_t>(bytes));
}

constexpr void WriteU16(std::span<uint8_t> bytes, uint16_t value) {
    Store(bytes, value);
}
constexpr void WriteU32(std::span<uint8_t> bytes, uint32_t value) {
    Store(bytes, value);
}
constexpr void WriteI32(std::span<uint8_t> bytes, int32_t value) {
    Store(bytes, value);
}
constexpr void WriteF32(std::span<uint8_t> bytes, float value) {
    Store(bytes, std::bit_cast<uint32_t>(value));
}

inline void AppendU16(std::vector<uint8_t>& out, uint16_t value) {
    Append(out, value);
}
inline void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
    Append(out, value);
}
inline void AppendI32(std::vector<uint8_t>& out, int32_t value) {
    Append(out, value);
}
inline void AppendF32(std::vector<uint8_t>& out, float value) {
    Append(out, std::bit_cast<uint32_t>(value));
}

} // namespace LittleEndian
