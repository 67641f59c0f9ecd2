#pragma once
// Profile tests work in a folder of their own, made afresh for each test, and build file bytes by
// hand so that every byte a test expects is written out in the test.
#include "Profiles/PlayerProfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Little-endian byte building.
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(Bytes start) : bytes_(std::move(start)) {}
    ByteWriter& U32(uint32_t v);
    ByteWriter& U16(uint16_t v);
    ByteWriter& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    ByteWriter& F32(float v);
    ByteWriter& Tag(std::string_view fourChars);
    ByteWriter& Raw(const Bytes& bytes);
    // A record: the code, the payload's size, the payload.
    ByteWriter& Record(std::string_view code, const Bytes& payload);
    // The file header "KVPR", 1.
    ByteWriter& Header();
    const Bytes& bytes() const { return bytes_; }
    operator Bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

Bytes ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes);

// The bytes the profile writes through SaveProfile.
Bytes SavedBytes(PlayerProfile& profile);

// The records of a profile file: code and payload, in file order (no checks beyond the sizes).
std::vector<std::pair<std::string, Bytes>> SplitRecords(const Bytes& file);

class ProfileFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path PathOf(std::u16string_view name) const;

    std::filesystem::path folder;
};
