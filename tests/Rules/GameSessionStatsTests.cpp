#include "Core/BinaryStream.h"
#include "Core/Logger.h"
#include "Rules/GameField.h"
#include "Rules/GameSessionStatsMult.h"
#include "Rules/HeadlessGameServices.h"
#include "Support/SampleRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<uint8_t> Write(GameSessionStatsMult& stats, uint32_t slots = 8) {
    std::vector<uint8_t> bytes(512);
    MemoryOutBuffer out(bytes.data(), bytes.size());
    BinaryStream stream(out);
    stats.Serialize(stream, slots);
    bytes.resize(out.position);
    return bytes;
}

uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}

struct Blocks {
    std::vector<std::unique_ptr<GameFieldBlockProduct>> owned;
    std::vector<GameFieldBlock*> selection;
    Blocks& Add(int32_t value, bool product) {
        owned.push_back(std::make_unique<GameFieldBlockProduct>(value, product));
        selection.push_back(owned.back().get());
        return *this;
    }
};

} // namespace

TEST(GameSessionStatsMult, ResetGivesTheStartValues) {
    GameSessionStatsMult s = SampleMult(0);
    s.Reset();
    EXPECT_EQ(s.difficulty, 2);
    EXPECT_EQ(s.gameType, 1);
    EXPECT_EQ(s.score, 0u);
    EXPECT_EQ(s.levelReached, 0);
    EXPECT_EQ(s.primeMissed[7], 0u);
    EXPECT_EQ(s.startTime, SessionTime{});
}

TEST(GameSessionStatsMult, StoredFormIsInFieldOrderAndRoundTrips) {
    GameSessionStatsMult s = SampleMult(0);
    std::vector<uint8_t> bytes = Write(s);
    ASSERT_EQ(bytes.size(), 146u);
    float playTime;
    std::memcpy(&playTime, bytes.data(), 4);
    EXPECT_EQ(playTime, 61.5f);
    EXPECT_EQ(U32At(bytes, 4), 1000u);
    // The per-prime tables are interleaved (used, missed) per slot.
    EXPECT_EQ(U32At(bytes, 20), 10u);
    EXPECT_EQ(U32At(bytes, 24), 20u);
    EXPECT_EQ(U32At(bytes, 28), 11u);
    EXPECT_EQ(U32At(bytes, 84), 5u); // difficulty
    EXPECT_EQ(bytes[88] | bytes[89] << 8, 0x1002);
    EXPECT_EQ(U32At(bytes, 90), 6u);    // kelvadoClears
    EXPECT_EQ(U32At(bytes, 110), 1u);   // startTime second
    EXPECT_EQ(U32At(bytes, 130), 126u); // years since 1900

    GameSessionStatsMult back;
    MemoryInBuffer in(bytes.data(), bytes.size());
    BinaryStream reader(in);
    back.Serialize(reader);
    EXPECT_EQ(back, s);
}

TEST(GameSessionStatsMult, ReadingFewerPrimePairsZeroesTheRest) {
    GameSessionStatsMult s = SampleMult(0);
    std::vector<uint8_t> bytes = Write(s, 4);
    ASSERT_EQ(bytes.size(), 146u - 32u);
    GameSessionStatsMult back = SampleMult(0);
    MemoryInBuffer in(bytes.data(), bytes.size());
    BinaryStream reader(in);
    back.Serialize(reader, 4);
    EXPECT_EQ(back.primeUsed[3], 13u);
    EXPECT_EQ(back.primeUsed[4], 0u);
    EXPECT_EQ(back.primeMissed[7], 0u);
    EXPECT_EQ(back.levelReached, 8);
    EXPECT_EQ(in.position, bytes.size());
}

TEST(GameSessionStatsMult, PrimePairsBeyondEightAreSkippedWithAWarning) {
    struct Sink : LogSink {
        std::vector<std::u16string> lines;
        void Write(const std::u16string& line) override { lines.push_back(line); }
    };
    auto sink = std::make_unique<Sink>();
    Sink* seen = sink.get();
    Logger::Get().AddSink(std::move(sink));

    // Two records stored with ten prime pairs each: the two extra pairs sit before difficulty.
    GameSessionStatsMult first = SampleMult(0);
    GameSessionStatsMult second = SampleMult(0);
    second.score = 4321;
    second.levelReached = 9;
    std::vector<uint8_t> bytes;
    for (GameSessionStatsMult record : {first, second}) {
        std::vector<uint8_t> one = Write(record);
        one.insert(one.begin() + 20 + 64, 16, 0xEE);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    MemoryInBuffer in(bytes.data(), bytes.size());
    BinaryStream reader(in);
    for (const GameSessionStatsMult& expected : {first, second}) {
        GameSessionStatsMult back;
        back.Serialize(reader, 10);
        EXPECT_EQ(back, expected);
    }
    EXPECT_EQ(in.position, bytes.size());
    int warnings = 0;
    for (const auto& line : seen->lines)
        warnings +=
            line.find(u"Unexpected number of primes in multiplication game session") != std::u16string::npos;
    EXPECT_EQ(warnings, 2);
    Logger::Get().Close();
}

TEST(GameSessionStatsAdd, StoredFormIs64BytesAndRoundTrips) {
    GameSessionStatsAdd s{33.0f, 150, 7, 2, 19, 300, 3, {9, 8, 7, 6, 5, 4, 3, 2, 0}};
    std::vector<uint8_t> bytes(128);
    MemoryOutBuffer out(bytes.data(), bytes.size());
    BinaryStream writer(out);
    s.Serialize(writer);
    ASSERT_EQ(out.position, 64u);
    EXPECT_EQ(U32At(bytes, 20), 300u);
    EXPECT_EQ(U32At(bytes, 24), 3u);
    GameSessionStatsAdd back;
    MemoryInBuffer in(bytes.data(), 64);
    BinaryStream reader(in);
    back.Serialize(reader);
    EXPECT_EQ(back, s);
}

TEST(GameSessionStatsAdd, ShortPayloadRaisesBufferOverflow) {
    std::vector<uint8_t> bytes(63, 0);
    GameSessionStatsAdd back;
    MemoryInBuffer in(bytes.data(), bytes.size());
    BinaryStream reader(in);
    EXPECT_THROW(back.Serialize(reader), BufferOverflowError);
}

TEST(GameSessionStatsMult, ClearCountsEveryBlockAndThePrimesUsed) {
    Blocks b;
    b.Add(2, false).Add(3, false).Add(5, false).Add(30, true);
    GameSessionStatsMult s;
    s.RecordClear(b.selection);
    EXPECT_EQ(s.clears, 1u);
    EXPECT_EQ(s.blocksCleared, 4u);
    EXPECT_EQ(s.primeUsed[0], 1u);
    EXPECT_EQ(s.primeUsed[1], 1u);
    EXPECT_EQ(s.primeUsed[2], 1u);
    EXPECT_EQ(s.primeUsed[3], 0u);
    EXPECT_EQ(s.mistakes, 0u);
}

TEST(GameSessionStatsMult, ComboBlockCountsAsBlockButNotAsPrime) {
    Blocks b;
    b.Add(6, true).Add(2, false).Add(12, true);
    GameSessionStatsMult s;
    s.RecordClear(b.selection);
    EXPECT_EQ(s.blocksCleared, 3u);
    EXPECT_EQ(s.primeUsed[0], 1u);
    EXPECT_EQ(s.primeUsed[1], 0u);
}

TEST(GameSessionStatsMult, MistakeCountsPrimesUntilAForeignValue) {
    Blocks b;
    b.Add(2, false).Add(23, false).Add(3, false).Add(8, true);
    GameSessionStatsMult s;
    s.RecordMistake(b.selection);
    EXPECT_EQ(s.mistakes, 1u);
    EXPECT_EQ(s.primeMissed[0], 1u);
    EXPECT_EQ(s.primeMissed[1], 0u); // counting stopped at 23
    EXPECT_EQ(s.clears, 0u);
}
