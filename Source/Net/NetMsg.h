#pragma once
// A message of the two-player protocol. Each kind writes its own payload and has a factory that
// reads one; the frame around the payload (a reserved word and the kind's identifier) belongs to
// the socket connections. Everything on the wire is big-endian.
#include "Core/BinaryStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class NetMsg {
public:
    virtual ~NetMsg() = default;
    // Appends the payload; returns the number of bytes written.
    virtual size_t Write(MemoryOutBuffer& out) const = 0;
    virtual uint16_t GetID() const = 0;

    // Where a received message came from (network order); 0 in messages made for sending.
    uint32_t senderAddress = 0;
    uint16_t senderPort = 0;
};

// Reads a payload that starts at the buffer's position; null when its length is outside what
// the kind accepts. Reading past the end raises BufferOverflowError.
using NetMsgFactory = std::unique_ptr<NetMsg> (*)(MemoryInBuffer& payload);

// How long a kind's payload is, judged from the bytes of it that have arrived: a TCP stream has
// no frame lengths, so each kind tells where its own frame ends.
struct NetPayloadLength {
    enum Kind { kNeedMore, kInvalid, kComplete };
    Kind kind = kInvalid;
    size_t length = 0; // with kComplete

    static NetPayloadLength NeedMore() { return {kNeedMore, 0}; }
    static NetPayloadLength Invalid() { return {kInvalid, 0}; }
    static NetPayloadLength Complete(size_t length) { return {kComplete, length}; }
};
using NetPayloadMeasure = NetPayloadLength (*)(const uint8_t* bytes, size_t available);

// Big-endian fields and the protocol's strings: a 16-bit count of UTF-16 units, then the units.
namespace NetWire {
void WriteU16(MemoryOutBuffer& out, uint16_t value);
void WriteU8(MemoryOutBuffer& out, uint8_t value);
// Raises BufferOverflowError before writing anything when the whole string does not fit.
void WriteString(MemoryOutBuffer& out, const std::u16string& text);
uint16_t ReadU16(MemoryInBuffer& in);
uint8_t ReadU8(MemoryInBuffer& in);
std::u16string ReadString(MemoryInBuffer& in);
// The big-endian 16-bit value at the bytes.
uint16_t PeekU16(const uint8_t* bytes);
// Bytes a string takes on the wire.
inline size_t StringSize(const std::u16string& text) {
    return 2 + 2 * text.size();
}
} // namespace NetWire
