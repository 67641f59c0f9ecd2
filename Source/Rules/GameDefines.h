#pragma once
// What every rule of the game refers to: game types, difficulty levels, the eight primes, the
// product table and the parameters that select products from it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Game type word: low 12 bits the mode, high 4 bits the variant.
using GameType = uint16_t;

constexpr GameType kGameModeMask = 0x0FFF;
constexpr GameType kGameVariantMask = 0xF000;

constexpr GameType kModeNone = 0;
constexpr GameType kModeKelvado = 1;
constexpr GameType kModeCeiling = 2;
constexpr GameType kModeAddition = 3; // Zivizaze Daraze

constexpr GameType kVariantNormal = 0x0000;
constexpr GameType kVariantPractice = 0x1000;
constexpr GameType kVariantTutorial = 0x2000;
constexpr GameType kVariantLearning = 0x3000;
constexpr GameType kVariantComboTutorial = 0x4000;

constexpr GameType GameMode(GameType type) {
    return type & kGameModeMask;
}
constexpr GameType GameVariant(GameType type) {
    return type & kGameVariantMask;
}
// The scripted lessons of "How To Play": they are never timed, whatever limit was chosen last.
constexpr bool IsLesson(GameType type) {
    return GameVariant(type) == kVariantTutorial || GameVariant(type) == kVariantComboTutorial;
}

// The shortest time limit a player can choose for a game (the options screen counts in minutes).
constexpr uint32_t kShortestTimeLimit = 60;

std::u16string_view GameTypeName(GameType type);

constexpr unsigned kDifficultyCount = 10;
constexpr unsigned kMaxOfferedDifficulty = 7; // the menus offer 0 to 7
std::u16string_view DifficultyName(unsigned level);

// The eight prime slots; every prime mask uses these bit positions.
constexpr int kPrimeSlotCount = 8;
constexpr std::array<int, kPrimeSlotCount> kPrimes = {2, 3, 5, 7, 11, 13, 17, 19};
// Bit 8 of a product-table mask: a factor that is none of the eight primes.
constexpr uint32_t kForeignFactorBit = 1u << 8;

// Slot of a prime, or -1 when it is none of the eight.
int PrimeSlot(int prime);

struct ProductEntry {
    int32_t product = 0;
    std::vector<int32_t> factors; // with multiplicity, ascending
    uint32_t primeMask = 0;
};

struct PracticeParameters {
    int32_t allowedPrimes = -1;
    int32_t requiredPrimes = 0;
    int32_t minProduct = 0;
    int32_t maxProduct = 10000;
    int32_t minFactors = 2;
    int32_t maxFactors = 100;
    friend bool operator==(const PracticeParameters&, const PracticeParameters&) = default;
};

// Limits of the product table file.
constexpr uint32_t kMaxProductTableEntries = 1000000;
constexpr uint32_t kMaxFactorsPerProduct = 60;
inline constexpr char16_t kProductTableFile[] = u"numbers.rdb";

// Empties `result` and `*count`, then appends (unless countOnly) and counts every product of the
// table that the parameters admit, in table order. Loads the table on first use.
std::vector<ProductEntry>& SelectProducts(std::vector<ProductEntry>& result, const PracticeParameters& params,
                                          bool countOnly = false, int32_t* count = nullptr);

// The table as loaded (loading it when still empty). Exposed for tools and tests.
const std::vector<ProductEntry>& ProductTable();
// Parses a table from bytes; the rules of the file apply (count limit, 60-factor limit, short data).
std::vector<ProductEntry> ParseProductTable(const uint8_t* data, size_t size);
// Forgets the loaded table so the next selection reads the file again (tests).
void ResetProductTable();
