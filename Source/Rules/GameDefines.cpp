#include "Rules/GameDefines.h"

#include "Core/LittleEndian.h"
#include "Core/Logger.h"
#include "Core/Translate.h"
#include "Rules/GameModes.h"
#include "Rules/ProductTableFile.h"
#include "shared/ProgramDirectory.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {
constexpr const char16_t* kLogSource = u"Source/GameDefines";

std::vector<ProductEntry>& Table() {
    static std::vector<ProductEntry> table;
    return table;
}

// Reads the file's fields in order. Data that runs short leaves zeros (a field cut by the end keeps
// the bytes that are there), as the file format has no other guard; the count limit keeps a bad
// header from asking for gigabytes.
class TableReader {
public:
    TableReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool IsReading() const { return true; }
    template <typename T> void Transfer(T& value) {
        uint8_t bytes[sizeof(T)] = {};
        const size_t available = pos_ < size_ ? size_ - pos_ : 0;
        const size_t take = std::min(sizeof(T), available);
        if (take)
            std::memcpy(bytes, data_ + pos_, take);
        pos_ += sizeof(T);
        value = LittleEndian::Load<T>(bytes);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};
} // namespace

std::u16string_view GameTypeName(GameType type) {
    const GameModeVariant* variant = FindGameVariant(type);
    return variant ? variant->name : TrMark(u"Unknown Game Type");
}

std::u16string_view DifficultyName(unsigned level) {
    static constexpr std::u16string_view kNames[kDifficultyCount] = {
        TrMark(u"Super Easy"),       TrMark(u"Really Easy"), TrMark(u"Easy"),
        TrMark(u"Normal"),           TrMark(u"Tough"),       TrMark(u"Hard"),
        TrMark(u"Really Hard"),      TrMark(u"Super Hard"),  TrMark(u"Secret Hard"),
        TrMark(u"Super Secret Hard")};
    return level < kDifficultyCount ? kNames[level] : TrMark(u"Unknown Difficulty");
}

int PrimeSlot(int prime) {
    for (int slot = 0; slot < kPrimeSlotCount; ++slot)
        if (kPrimes[slot] == prime)
            return slot;
    return -1;
}

std::vector<ProductEntry> ParseProductTable(const uint8_t* data, size_t size) {
    TableReader reader(data, size);
    uint32_t count = 0;
    TransferProductCount(reader, count);
    std::vector<ProductEntry> table;
    if (count > kMaxProductTableEntries)
        return table;
    table.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!TransferProductEntry(reader, table[i])) {
            LOG_ERROR(u"Products file contains the product %d with more than 60 factors.", table[i].product);
            table.resize(i + 1);
            break;
        }
    }
    return table;
}

const std::vector<ProductEntry>& ProductTable() {
    auto& table = Table();
    if (table.empty()) {
        std::ifstream file(ProgramFilePath(kProductTableFile), std::ios::binary);
        if (!file)
            return table;
        // The table holds at most a million entries of at most 65 bytes each.
        constexpr size_t kMaxFileBytes = 4 + size_t{kMaxProductTableEntries} * (5 + kMaxFactorsPerProduct);
        std::vector<uint8_t> bytes;
        char chunk[65536];
        while (file && bytes.size() < kMaxFileBytes) {
            file.read(chunk, sizeof chunk);
            bytes.insert(bytes.end(), chunk, chunk + file.gcount());
        }
        table = ParseProductTable(bytes.data(), bytes.size());
    }
    return table;
}

void ResetProductTable() {
    Table().clear();
    Table().shrink_to_fit();
}

std::vector<ProductEntry>& SelectProducts(std::vector<ProductEntry>& result, const PracticeParameters& params,
                                          bool countOnly, int32_t* count) {
    result.clear();
    if (count)
        *count = 0;
    const uint32_t allowed = static_cast<uint32_t>(params.allowedPrimes);
    const uint32_t required = static_cast<uint32_t>(params.requiredPrimes);
    for (const ProductEntry& entry : ProductTable()) {
        if (entry.product < params.minProduct)
            continue;
        if (entry.product > params.maxProduct)
            break; // the table is ascending
        const auto factors = static_cast<int32_t>(entry.factors.size());
        if (factors < params.minFactors || factors > params.maxFactors)
            continue;
        // A factor outside the eight primes cannot be played, even under the all-bits mask -1.
        if (entry.primeMask & (~allowed | kForeignFactorBit))
            continue;
        if ((entry.primeMask & required) != required)
            continue;
        if (!countOnly)
            result.push_back(entry);
        if (count)
            ++*count;
    }
    return result;
}
