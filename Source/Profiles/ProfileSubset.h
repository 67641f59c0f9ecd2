#pragma once
// One independent part of a player profile, known by a four-character code and stored as one
// record of the profile file. Each kind reads and writes its payload through one routine.
#include <cstdint>
#include <memory>
#include <vector>

class BinaryStream;

// A subset code as the profile file stores it: the four characters read as a little-endian
// signed 32-bit value. The profile orders its records by this value.
using SubsetCode = int32_t;

constexpr SubsetCode MakeSubsetCode(const char (&text)[5]) {
    return static_cast<SubsetCode>(static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
                                   static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8 |
                                   static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16 |
                                   static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24);
}

constexpr SubsetCode kSubsetMultiplication = MakeSubsetCode("MULT");
constexpr SubsetCode kSubsetAddition = MakeSubsetCode("ADDI");
constexpr SubsetCode kSubsetSettings = MakeSubsetCode("STNS");

class ProfileSubset {
public:
    virtual ~ProfileSubset() = default;
    virtual SubsetCode GetCode() const = 0;
    // Writes the payload, or reads it; false when a stored version is not recognised. A payload
    // shorter than its counts require raises BufferOverflowError from the memory buffer.
    virtual bool Serialize(BinaryStream& stream) = 0;
    // A history that cannot be read must not be replaced by an empty one: such a subset keeps
    // the stored bytes, writes them back unchanged and takes no new games. Other kinds simply
    // start again from their defaults (they return false).
    virtual bool KeepUnreadablePayload(std::vector<uint8_t>& /*payload*/) { return false; }
};

// The subset factory: a new default subset for a known code, none for any other.
std::unique_ptr<ProfileSubset> CreateProfileSubset(SubsetCode code);
