#pragma once
// A message of the two-player protocol. Each kind describes its payload fields once (see
// NetMsgKind); writing, reading and measuring a payload all walk that description. The frame
// around the payload (a reserved word and the kind's identifier) belongs to the socket
// connections. Everything on the wire is big-endian.
#include "Core/BinaryStream.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
void WriteU32(MemoryOutBuffer& out, uint32_t value);
// Raises BufferOverflowError before writing anything when the whole string does not fit.
void WriteString(MemoryOutBuffer& out, const std::u16string& text);
uint16_t ReadU16(MemoryInBuffer& in);
uint8_t ReadU8(MemoryInBuffer& in);
uint32_t ReadU32(MemoryInBuffer& in);
// A run of bytes: a 16-bit count, then the bytes. Writing raises BufferOverflowError before
// writing anything when the whole run does not fit.
void WriteBytes(MemoryOutBuffer& out, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(MemoryInBuffer& in);
std::u16string ReadString(MemoryInBuffer& in);
// The big-endian 16-bit value at the bytes.
uint16_t PeekU16(const uint8_t* bytes);
// Bytes a string takes on the wire.
inline size_t StringSize(const std::u16string& text) {
    return 2 + 2 * text.size();
}

// The passes over a kind's field list. Each offers the same six field types: U16, U32, Byte (any
// integer, one byte on the wire), Flag (a boolean byte: written 0 or 1, read true when not 0),
// Text (a counted string) and Bytes (a counted run of bytes).

// Appends the fields to a buffer.
class Writer {
public:
    explicit Writer(MemoryOutBuffer& out) : out_(out) {}
    void U16(uint16_t value) { WriteU16(out_, value); }
    void U32(uint32_t value) { WriteU32(out_, value); }
    template <std::integral T> void Byte(T value) { WriteU8(out_, static_cast<uint8_t>(value)); }
    void Flag(bool value) { WriteU8(out_, value ? 1 : 0); }
    void Text(const std::u16string& text) { WriteString(out_, text); }
    void Bytes(const std::vector<uint8_t>& bytes) { WriteBytes(out_, bytes); }

private:
    MemoryOutBuffer& out_;
};

// Fills the fields from a buffer; reading past its end raises BufferOverflowError.
class Reader {
public:
    explicit Reader(MemoryInBuffer& in) : in_(in) {}
    void U16(uint16_t& value) { value = ReadU16(in_); }
    void U32(uint32_t& value) { value = ReadU32(in_); }
    template <std::integral T> void Byte(T& value) { value = static_cast<T>(ReadU8(in_)); }
    void Flag(bool& value) { value = ReadU8(in_) != 0; }
    void Text(std::u16string& text) { text = ReadString(in_); }
    void Bytes(std::vector<uint8_t>& bytes) { bytes = ReadBytes(in_); }

private:
    MemoryInBuffer& in_;
};

// Counts the bytes the fields take.
class Sizer {
public:
    void U16(uint16_t) { size += 2; }
    void U32(uint32_t) { size += 4; }
    template <std::integral T> void Byte(T) { size += 1; }
    void Flag(bool) { size += 1; }
    void Text(const std::u16string& text) { size += StringSize(text); }
    void Bytes(const std::vector<uint8_t>& bytes) { size += 2 + bytes.size(); }

    size_t size = 0;
};

// Tells from the first bytes of a payload how long it is: a fixed field by its size, a string by
// its count, which must have arrived (otherwise more bytes are needed). The values of the message
// it walks do not matter.
class Measurer {
public:
    Measurer(const uint8_t* bytes, size_t available) : bytes_(bytes), available_(available) {}
    void U16(uint16_t) { length_ += 2; }
    void U32(uint32_t) { length_ += 4; }
    template <std::integral T> void Byte(T) { length_ += 1; }
    void Flag(bool) { length_ += 1; }
    void Text(const std::u16string&) {
        if (needMore_ || available_ < length_ + 2) {
            needMore_ = true;
            return;
        }
        length_ += 2 + 2 * size_t{PeekU16(bytes_ + length_)};
    }
    void Bytes(const std::vector<uint8_t>&) {
        if (needMore_ || available_ < length_ + 2) {
            needMore_ = true;
            return;
        }
        length_ += 2 + size_t{PeekU16(bytes_ + length_)};
    }
    NetPayloadLength Result() const {
        return needMore_ ? NetPayloadLength::NeedMore() : NetPayloadLength::Complete(length_);
    }

private:
    const uint8_t* bytes_;
    size_t available_;
    size_t length_ = 0;
    bool needMore_ = false;
};
} // namespace NetWire

// A message kind with identifier Id. The kind lists its payload fields in wire order, once:
//     static void Fields(auto& wire, auto& message) { wire.U16(message.port); ... }
// and its payload is written, read, sized and measured on a TCP stream from that list.
//
// A payload is read when it is at least as long as the fields' shortest form (every string
// empty); bytes after the fields are ignored. A kind without fields takes only an empty payload.
// A kind may name a shorter accepted length as `static constexpr size_t kShortestAccepted`; the
// fields are then read as usual and a payload that ends inside them is bad data.
template <typename Kind, uint16_t Id> class NetMsgKind : public NetMsg {
public:
    static constexpr uint16_t kId = Id;

    uint16_t GetID() const override { return Id; }

    size_t Write(MemoryOutBuffer& out) const override {
        const size_t start = out.position;
        NetWire::Writer writer(out);
        Kind::Fields(writer, static_cast<const Kind&>(*this));
        return out.position - start;
    }

    // Bytes the payload takes on the wire.
    size_t PayloadSize() const {
        NetWire::Sizer sizer;
        Kind::Fields(sizer, static_cast<const Kind&>(*this));
        return sizer.size;
    }

    // The factory registered for the kind: null, without an error, when the payload's length is
    // not accepted; reading past its end raises BufferOverflowError.
    static std::unique_ptr<NetMsg> Create(MemoryInBuffer& payload) {
        const size_t length = payload.position <= payload.size ? payload.size - payload.position : 0;
        if (!Accepts(length))
            return nullptr;
        auto message = std::make_unique<Kind>();
        NetWire::Reader reader(payload);
        Kind::Fields(reader, *message);
        return message;
    }

    static NetPayloadLength Measure(const uint8_t* bytes, size_t available) {
        NetWire::Measurer measurer(bytes, available);
        const Kind scratch;
        Kind::Fields(measurer, scratch);
        return measurer.Result();
    }

    static bool Accepts(size_t length) {
        static const size_t shortest = Kind().PayloadSize(); // every string empty
        if (shortest == 0)
            return length == 0;
        if constexpr (requires { Kind::kShortestAccepted; })
            return length >= Kind::kShortestAccepted;
        else
            return length >= shortest;
    }
};
