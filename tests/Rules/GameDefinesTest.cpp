#include "Rules/GameDefines.h"

#include "Core/BinaryStream.h"
#include "Core/LittleEndian.h"
#include "Rules/ProductTableFile.h"

#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

struct TableBytes {
    std::vector<uint8_t> bytes;
    explicit TableBytes(uint32_t count) { Put32(count); }
    void Put32(uint32_t v) { LittleEndian::AppendU32(bytes, v); }
    TableBytes& Entry(int32_t product, std::vector<uint8_t> factors) {
        Put32(static_cast<uint32_t>(product));
        bytes.push_back(static_cast<uint8_t>(factors.size()));
        bytes.insert(bytes.end(), factors.begin(), factors.end());
        return *this;
    }
};

class ProductTableTest : public testing::Test {
protected:
    void SetUp() override {
        // ctest runs tests as parallel processes: each gets its own folder.
        dir_ = std::filesystem::path(testing::TempDir()) / ("kelvado-products-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        SetProgramDirectoryForTesting(FromUtf8(dir_.string()));
        ResetProductTable();
    }
    void TearDown() override {
        ResetProductTable();
        SetProgramDirectoryForTesting(u"");
        std::filesystem::remove_all(dir_);
    }
    void WriteTable(const TableBytes& table) {
        std::ofstream file(dir_ / "numbers.rdb", std::ios::binary);
        file.write(reinterpret_cast<const char*>(table.bytes.data()),
                   static_cast<std::streamsize>(table.bytes.size()));
        ResetProductTable();
    }
    static std::vector<int32_t> Products(const PracticeParameters& params) {
        std::vector<ProductEntry> result;
        std::vector<int32_t> products;
        for (const auto& entry : SelectProducts(result, params))
            products.push_back(entry.product);
        return products;
    }
    std::filesystem::path dir_;
};

TEST(GameDefines, TypeNames) {
    struct Case {
        GameType type;
        std::u16string_view name;
    };
    const Case cases[] = {
        {0x0001, u"Kelvado"},
        {0x1001, u"Kelvado Practice"},
        {0x2001, u"Game Play Tutorial"},
        {0x3001, u"Learning Assistance"},
        {0x4001, u"Combo Tutorial"},
        {0x5001, u"Unknown Game Type"},
        {0x0002, u"Ceiling"},
        {0x1002, u"Ceiling"},
        {0x2002, u"Ceiling Tutorial"},
        {0x0003, u"Zivizaze Daraze"},
        {0x2003, u"Zivizaze Daraze Tutorial"},
        {0x0004, u"Unknown Game Type"},
        {0x0000, u"Unknown Game Type"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameTypeName(c.type), c.name) << std::hex << c.type;
}

TEST(GameDefines, DifficultyNames) {
    EXPECT_EQ(DifficultyName(0), u"Super Easy");
    EXPECT_EQ(DifficultyName(3), u"Normal");
    EXPECT_EQ(DifficultyName(9), u"Super Secret Hard");
    EXPECT_EQ(DifficultyName(10), u"Unknown Difficulty");
}

TEST_F(ProductTableTest, SelectionFollowsMasksBoundsAndFactorCounts) {
    WriteTable(TableBytes(5)
                   .Entry(12, {2, 2, 3})
                   .Entry(30, {2, 3, 5})
                   .Entry(35, {5, 7})
                   .Entry(46, {2, 23})
                   .Entry(60, {2, 2, 3, 5}));
    PracticeParameters all;
    EXPECT_EQ(Products(all), (std::vector<int32_t>{12, 30, 35, 60}));

    PracticeParameters twoThreeFive;
    twoThreeFive.allowedPrimes = 0b111;
    EXPECT_EQ(Products(twoThreeFive), (std::vector<int32_t>{12, 30, 60}));

    PracticeParameters needsSeven;
    needsSeven.requiredPrimes = 0b1000;
    EXPECT_EQ(Products(needsSeven), (std::vector<int32_t>{35}));

    PracticeParameters range;
    range.minProduct = 13;
    range.maxProduct = 59;
    range.maxFactors = 2;
    EXPECT_EQ(Products(range), (std::vector<int32_t>{35}));

    PracticeParameters belowFirst;
    belowFirst.maxProduct = 11;
    EXPECT_TRUE(Products(belowFirst).empty());

    // 46 = 2 x 23 carries the foreign-factor bit and is never selected.
    ASSERT_EQ(ProductTable().size(), 5u);
    EXPECT_EQ(ProductTable()[3].primeMask, kForeignFactorBit | 1u);
}

TEST_F(ProductTableTest, CountOnlyCountsWithoutCopying) {
    WriteTable(TableBytes(3).Entry(6, {2, 3}).Entry(10, {2, 5}).Entry(15, {3, 5}));
    std::vector<ProductEntry> result(4);
    int32_t count = -1;
    PracticeParameters params;
    params.requiredPrimes = 0b100;
    SelectProducts(result, params, true, &count);
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(count, 2);
}

TEST_F(ProductTableTest, CountAndFactorLimits) {
    struct Case {
        TableBytes table;
        size_t expectedSize;
    };
    std::vector<uint8_t> sixty(60, 2), sixtyOne(61, 2);
    Case cases[] = {
        {TableBytes(1000001), 0},
        {TableBytes(2).Entry(1, sixty).Entry(6, {2, 3}), 2},
        {TableBytes(3).Entry(6, {2, 3}).Entry(7, sixtyOne).Entry(10, {2, 5}), 2},
    };
    for (auto& c : cases) {
        WriteTable(c.table);
        EXPECT_EQ(ProductTable().size(), c.expectedSize);
    }
    // The entry with too many factors keeps its product but no factors, so it never matches.
    EXPECT_EQ(ProductTable()[1].product, 7);
    EXPECT_TRUE(ProductTable()[1].factors.empty());
    EXPECT_EQ(ProductTable()[1].primeMask, 0u);
}

TEST_F(ProductTableTest, MissingOrShortFileNeverCrashes) {
    EXPECT_TRUE(ProductTable().empty());
    PracticeParameters params;
    EXPECT_TRUE(Products(params).empty());

    TableBytes shortTable(3);
    shortTable.Entry(6, {2, 3});
    shortTable.bytes.push_back(0x0A); // half of the next product
    WriteTable(shortTable);
    ASSERT_EQ(ProductTable().size(), 3u);
    EXPECT_EQ(ProductTable()[1].product, 10);
    EXPECT_TRUE(ProductTable()[2].factors.empty());
}

TEST(ProductTableFile, WriterAndReaderShareTheLayout) {
    // Entries as the table tool writes them: factors ascending, one outside the eight primes.
    std::vector<ProductEntry> entries = {{6, {2, 3}, 0}, {46, {2, 23}, 0}, {-9, {}, 0}, {361, {19, 19}, 0}};
    const std::vector<uint8_t> written = WriteToBytes([&entries](BinaryStream& stream) {
        uint32_t count = static_cast<uint32_t>(entries.size());
        TransferProductCount(stream, count);
        for (ProductEntry entry : entries)
            TransferProductEntry(stream, entry);
    });
    TableBytes expected(4);
    expected.Entry(6, {2, 3}).Entry(46, {2, 23}).Entry(-9, {}).Entry(361, {19, 19});
    EXPECT_EQ(written, expected.bytes);

    const std::vector<ProductEntry> read = ParseProductTable(written.data(), written.size());
    ASSERT_EQ(read.size(), entries.size());
    const uint32_t masks[] = {0b11, 0b1 | kForeignFactorBit, 0, 1u << 7};
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].product, entries[i].product);
        EXPECT_EQ(read[i].factors, entries[i].factors);
        EXPECT_EQ(read[i].primeMask, masks[i]);
    }
}

TEST(ProductTableFile, CountOfExactlyAMillionIsAccepted) {
    TableBytes table(1000000);
    EXPECT_EQ(ParseProductTable(table.bytes.data(), table.bytes.size()).size(), 1000000u);
}

} // namespace

namespace {

// The table the build generates: ascending, each entry the product of its factors, every factor
// one of the eight primes, at least two factors, and nothing left out below the bound.
TEST(GeneratedProductTable, HoldsEverySmoothProductInOrder) {
    const char* binDir = std::getenv("KELVADO_BIN_DIR");
    ASSERT_NE(binDir, nullptr);
    SetProgramDirectoryForTesting(FromUtf8(binDir));
    ResetProductTable();
    const auto& table = ProductTable();
    ASSERT_FALSE(table.empty());
    int32_t previous = 0;
    int32_t expectedCount = 0;
    for (int32_t n = 4; n <= 10000; ++n) {
        int32_t rest = n, factors = 0;
        for (int prime : kPrimes)
            for (; rest % prime == 0; rest /= prime)
                ++factors;
        expectedCount += (rest == 1 && factors >= 2) ? 1 : 0;
    }
    int32_t countUpTo10000 = 0;
    for (const auto& entry : table) {
        EXPECT_GT(entry.product, previous);
        previous = entry.product;
        int64_t product = 1;
        for (int32_t factor : entry.factors) {
            EXPECT_GE(PrimeSlot(factor), 0);
            product *= factor;
        }
        EXPECT_EQ(product, entry.product);
        EXPECT_GE(entry.factors.size(), 2u);
        EXPECT_TRUE(std::is_sorted(entry.factors.begin(), entry.factors.end()));
        countUpTo10000 += entry.product <= 10000 ? 1 : 0;
    }
    EXPECT_EQ(countUpTo10000, expectedCount);
    EXPECT_GE(table.back().product, 10000);
    ResetProductTable();
    SetProgramDirectoryForTesting(u"");
}

} // namespace
