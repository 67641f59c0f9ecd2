#include "Core/BinaryStream.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

// A record that serialises itself through one routine for both directions.
struct Record {
    uint32_t magic = 0;
    int32_t score = 0;
    uint16_t level = 0;
    uint8_t flag = 0;
    float seconds = 0;
    std::array<char, 5> name{};

    void Serialise(BinaryStream& stream) {
        if (stream.IsWriting())
            magic = 0x5244434B;
        stream.Transfer(magic);
        stream.Transfer(score);
        stream.Transfer(level);
        stream.Transfer(flag);
        stream.Transfer(seconds);
        stream.Transfer(name.data(), name.size());
    }
    bool operator==(const Record&) const = default;
};

TEST(MemoryInBuffer, ReadsExactlyToTheEndThenOverflows) {
    const uint8_t bytes[] = {1, 2, 3, 4};
    MemoryInBuffer in(bytes, sizeof bytes);
    uint8_t out[4] = {};
    in.Read(out, 3);
    in.Read(out + 3, 1);
    EXPECT_EQ(in.position, in.size);
    EXPECT_EQ(out[3], 4);
    try {
        in.Read(out, 1);
        FAIL() << "reading past the end must raise";
    } catch (const BufferOverflowError& e) {
        EXPECT_STREQ(e.what(), "Buffer overflow");
    }
    EXPECT_EQ(in.position, 4u);
    // A huge request must not wrap around the bound check.
    MemoryInBuffer fresh(bytes, sizeof bytes);
    fresh.position = 2;
    EXPECT_THROW(fresh.Read(SIZE_MAX - 1), BufferOverflowError);
    EXPECT_EQ(fresh.position, 2u);
}

TEST(MemoryOutBuffer, AcceptsItsCapacityInAnySplitThenOverflows) {
    std::vector<uint8_t> storage(1024);
    MemoryOutBuffer out(storage.data(), storage.size());
    const std::vector<uint8_t> chunk(100, 7);
    for (int i = 0; i < 10; ++i)
        out.Write(chunk.data(), chunk.size());
    out.Write(chunk.data(), 24);
    EXPECT_EQ(out.position, 1024u);
    EXPECT_THROW(out.Write(chunk.data(), 1), BufferOverflowError);
    EXPECT_EQ(out.position, 1024u);
}

TEST(BinaryStream, OneRoutineWritesAndRestoresEveryField) {
    Record written;
    written.score = -123456;
    written.level = 9;
    written.flag = 1;
    written.seconds = 61.25f;
    written.name = {'A', 'l', 'i', 'c', 'e'};

    std::vector<uint8_t> storage(64);
    MemoryOutBuffer out(storage.data(), storage.size());
    BinaryStream writer(out);
    EXPECT_TRUE(writer.IsWriting());
    written.Serialise(writer);
    EXPECT_EQ(out.position, 4u + 4 + 2 + 1 + 4 + 5);
    // Little-endian on disk.
    EXPECT_EQ(storage[0], 0x4B);
    EXPECT_EQ(storage[3], 0x52);

    MemoryInBuffer in(storage.data(), out.position);
    BinaryStream reader(in);
    EXPECT_FALSE(reader.IsWriting());
    Record read;
    read.Serialise(reader);
    EXPECT_EQ(read, written);
}

TEST(BinaryStream, MemoryStreamsCannotSeek) {
    uint8_t byte = 0;
    MemoryInBuffer in(&byte, 1);
    MemoryOutBuffer out(&byte, 1);
    for (BinaryStream stream : {BinaryStream(in), BinaryStream(out)}) {
        try {
            stream.Tell();
            FAIL();
        } catch (const StreamError& e) {
            EXPECT_EQ(e.text(), u"Seeking unsupported on memory streams.");
        }
        EXPECT_THROW(stream.Seek(0), StreamError);
    }
    EXPECT_EQ(BinaryStream(in).InputEnd(), 1u);
    EXPECT_EQ(BinaryStream(out).InputEnd(), 0u);
    try {
        BinaryStream().InputEnd();
        FAIL();
    } catch (const StreamError& e) {
        EXPECT_EQ(e.text(), u"Invalid input stream.");
    }
}

TEST(BinaryStream, ShortFileReadKeepsTheRestAndFailsTheStream) {
    const std::string path = testing::TempDir() + "kelvado-stream-test.bin";
    {
        std::ofstream file(path, std::ios::binary);
        BinaryStream writer(file);
        uint16_t value = 0xBEEF;
        writer.Transfer(value);
        EXPECT_EQ(writer.Tell(), 2u);
    }
    std::ifstream file(path, std::ios::binary);
    BinaryStream reader(file);
    EXPECT_EQ(reader.InputEnd(), 2u);
    EXPECT_EQ(reader.Tell(), 0u);
    uint32_t value = 0x11223344;
    reader.Transfer(value);
    EXPECT_EQ(value, 0x1122BEEFu);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.Tell(), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(reader.InputEnd(), 2u);
    reader.Seek(1);
    uint8_t last = 0;
    reader.Transfer(last);
    EXPECT_EQ(last, 0xBE);
    std::remove(path.c_str());
}

TEST(BinaryStream, WriteToBytesGrowsUntilTheRoutineFits) {
    // 300 records of 20 bytes overflow the first buffers several times over.
    std::vector<Record> records(300);
    for (size_t i = 0; i < records.size(); ++i)
        records[i].score = int32_t(i) * -7;
    const std::vector<uint8_t> bytes = WriteToBytes(
        [&records](BinaryStream& stream) {
            for (Record record : records)
                record.Serialise(stream);
        },
        16);
    ASSERT_EQ(bytes.size(), records.size() * 20);
    MemoryInBuffer in(bytes.data(), bytes.size());
    BinaryStream reader(in);
    for (const Record& written : records) {
        Record read;
        read.Serialise(reader);
        EXPECT_EQ(read.score, written.score);
        EXPECT_EQ(read.magic, 0x5244434Bu);
    }
    EXPECT_EQ(in.Remaining(), 0u);
}

} // namespace
