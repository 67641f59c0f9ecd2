#include "Profiles/ProfileTestSupport.h"

#include "Profiles/ProfileStore.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

ByteWriter& ByteWriter::U32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes_.push_back(static_cast<uint8_t>(v >> shift));
    return *this;
}

ByteWriter& ByteWriter::U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
}

ByteWriter& ByteWriter::F32(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return U32(bits);
}

ByteWriter& ByteWriter::Tag(std::string_view fourChars) {
    bytes_.insert(bytes_.end(), fourChars.begin(), fourChars.end());
    return *this;
}

ByteWriter& ByteWriter::Raw(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter& ByteWriter::Record(std::string_view code, const Bytes& payload) {
    return Tag(code).U32(static_cast<uint32_t>(payload.size())).Raw(payload);
}

ByteWriter& ByteWriter::Header() {
    return Tag("KVPR").U32(1);
}

Bytes ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes SavedBytes(PlayerProfile& profile) {
    EXPECT_TRUE(SaveProfile(profile));
    return ReadFileBytes(ProfilePath(profile.Name()));
}

std::vector<std::pair<std::string, Bytes>> SplitRecords(const Bytes& file) {
    std::vector<std::pair<std::string, Bytes>> records;
    size_t at = 8;
    while (at + 8 <= file.size()) {
        std::string code(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4);
        uint32_t size = 0;
        std::memcpy(&size, file.data() + at + 4, 4);
        at += 8;
        if (size > file.size() - at)
            break;
        records.emplace_back(
            code, Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + size)));
        at += size;
    }
    return records;
}

void ProfileFolderTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-profiles-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    SetProfilesFolderForTesting(folder);
}

void ProfileFolderTest::TearDown() {
    SetProfilesFolderForTesting({});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

std::filesystem::path ProfileFolderTest::PathOf(std::u16string_view name) const {
    return ProfilePath(name);
}
