#pragma once
// Bounded memory buffers and the two-way serialiser: one routine per format both writes an
// object's fields (writing stream) and fills them (reading stream).
#include "Core/LittleEndian.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

// Raised when a memory buffer would be read or written past its bound. what() is "Buffer overflow".
class BufferOverflowError : public std::runtime_error {
public:
    BufferOverflowError() : std::runtime_error("Buffer overflow") {}
};

// Raised for requests a stream cannot serve, with a wide text:
// "Seeking unsupported on memory streams." or "Invalid input stream.".
class StreamError : public std::exception {
public:
    explicit StreamError(std::u16string text) : text_(std::move(text)) {}
    const std::u16string& text() const { return text_; }
    const char* what() const noexcept override { return "stream error"; }

private:
    std::u16string text_;
};

// A read-only view over bytes it does not own. It never grows.
struct MemoryInBuffer {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t position = 0;

    MemoryInBuffer() = default;
    MemoryInBuffer(const void* data, size_t length)
        : bytes(static_cast<const uint8_t*>(data)), size(length) {}

    // Returns the n bytes at the position and advances past them.
    const uint8_t* Read(size_t n);
    void Read(void* out, size_t n);
    size_t Remaining() const { return size - position; }
};

// A write-only view over memory of fixed capacity (`size`). It never grows.
struct MemoryOutBuffer {
    uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t position = 0;

    MemoryOutBuffer() = default;
    MemoryOutBuffer(void* data, size_t capacity) : bytes(static_cast<uint8_t*>(data)), size(capacity) {}

    void Write(const void* data, size_t n);
};

// What Transfer(T&) codes as a number: integers, enumerations and floats.
template <typename T>
concept StreamNumber = std::is_arithmetic_v<T> || std::is_enum_v<T>;

class BinaryStream {
public:
    BinaryStream() = default;
    explicit BinaryStream(std::ofstream& out) : outFile_(&out) {}
    explicit BinaryStream(std::ifstream& in) : inFile_(&in) {}
    explicit BinaryStream(MemoryInBuffer& in) : inMemory_(&in) {}
    explicit BinaryStream(MemoryOutBuffer& out) : outMemory_(&out) {}

    bool IsWriting() const { return outFile_ != nullptr || outMemory_ != nullptr; }
    bool IsReading() const { return !IsWriting(); }

    // Writes the n bytes at value, or reads n bytes into it. A file read that runs out leaves
    // the rest of the value as it was and puts the file into its failed state.
    void Transfer(void* value, size_t n);

    // Numbers travel little-endian whatever the machine's order. A file read that runs out keeps
    // the value's remaining bytes, as the raw transfer does.
    template <StreamNumber T> void Transfer(T& value) {
        static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
        if constexpr (sizeof(T) == 1) {
            Transfer(&value, 1);
        } else {
            using Bits = std::conditional_t<sizeof(T) == 2, uint16_t,
                                            std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
            uint8_t bytes[sizeof(T)];
            LittleEndian::Store(bytes, std::bit_cast<Bits>(value));
            Transfer(bytes, sizeof bytes);
            if (IsReading())
                value = std::bit_cast<T>(LittleEndian::Load<Bits>(bytes));
        }
    }

    // Position in a file stream; the largest 32-bit value once an input file has failed.
    uint32_t Tell();
    // Length of the input: 0 for a writing stream.
    uint32_t InputEnd();
    void Seek(uint32_t position);

    // True once an input file ran out or failed (memory reads raise instead).
    bool Failed() const;

private:
    std::ofstream* outFile_ = nullptr;
    std::ifstream* inFile_ = nullptr;
    MemoryInBuffer* inMemory_ = nullptr;
    MemoryOutBuffer* outMemory_ = nullptr;
};

// The bytes a writing routine produces, for formats that are assembled in memory (the tools write
// payloads this way). Memory buffers never grow, so the routine runs again on a buffer twice the
// size until everything fits: it must write the same bytes on every run.
template <typename Routine> std::vector<uint8_t> WriteToBytes(Routine&& routine, size_t firstGuess = 256) {
    std::vector<uint8_t> bytes(firstGuess > 0 ? firstGuess : 1);
    for (;;) {
        try {
            MemoryOutBuffer out(bytes.data(), bytes.size());
            BinaryStream stream(out);
            routine(stream);
            bytes.resize(out.position);
            return bytes;
        } catch (const BufferOverflowError&) {
            bytes.resize(bytes.size() * 2);
        }
    }
}
