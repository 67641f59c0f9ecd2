#include "Net/NetMsg.h"

namespace NetWire {

void WriteU16(MemoryOutBuffer& out, uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value & 0xFF)};
    out.Write(bytes, sizeof bytes);
}

void WriteU8(MemoryOutBuffer& out, uint8_t value) {
    out.Write(&value, 1);
}

void WriteU32(MemoryOutBuffer& out, uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16 & 0xFF),
                              static_cast<uint8_t>(value >> 8 & 0xFF), static_cast<uint8_t>(value & 0xFF)};
    out.Write(bytes, sizeof bytes);
}

void WriteBytes(MemoryOutBuffer& out, const std::vector<uint8_t>& bytes) {
    const size_t need = 2 + bytes.size();
    if (bytes.size() > 0xFFFF || out.position > out.size || out.size - out.position < need)
        throw BufferOverflowError();
    WriteU16(out, static_cast<uint16_t>(bytes.size()));
    if (!bytes.empty())
        out.Write(bytes.data(), bytes.size());
}

void WriteString(MemoryOutBuffer& out, const std::u16string& text) {
    const size_t need = StringSize(text);
    if (text.size() > 0xFFFF || out.position > out.size || out.size - out.position < need)
        throw BufferOverflowError();
    WriteU16(out, static_cast<uint16_t>(text.size()));
    for (char16_t unit : text)
        WriteU16(out, static_cast<uint16_t>(unit));
}

uint16_t PeekU16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

uint16_t ReadU16(MemoryInBuffer& in) {
    return PeekU16(in.Read(2));
}

uint8_t ReadU8(MemoryInBuffer& in) {
    return *in.Read(1);
}

uint32_t ReadU32(MemoryInBuffer& in) {
    const uint8_t* bytes = in.Read(4);
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

std::vector<uint8_t> ReadBytes(MemoryInBuffer& in) {
    const uint16_t count = ReadU16(in);
    const uint8_t* bytes = in.Read(count);
    return {bytes, bytes + count};
}

std::u16string ReadString(MemoryInBuffer& in) {
    const uint16_t count = ReadU16(in);
    const uint8_t* units = in.Read(size_t{count} * 2);
    std::u16string text(count, u'\0');
    for (size_t i = 0; i < count; ++i)
        text[i] = static_cast<char16_t>(PeekU16(units + 2 * i));
    return text;
}

} // namespace NetWire
