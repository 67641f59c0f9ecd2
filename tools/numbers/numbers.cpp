// Writes the product table "numbers.rdb": every number up to a bound whose prime factors are
// all among the game's eight primes and that has at least two of them, ascending, each with its
// factors in ascending order.
//
//   numbers <output file> [bound]
#include "Core/BinaryStream.h"
#include "Rules/GameDefines.h"
#include "Rules/ProductTableFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Factors n over the eight primes; false when some other prime divides it.
bool FactorOverGamePrimes(int32_t n, std::vector<uint8_t>& factors) {
    factors.clear();
    for (int prime : kPrimes) {
        while (n % prime == 0) {
            factors.push_back(static_cast<uint8_t>(prime));
            n /= prime;
        }
    }
    return n == 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: numbers <output file> [bound, default 100000]\n");
        return 2;
    }
    long bound = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 100000;
    if (bound < 4 || bound > 100000000) {
        std::fprintf(stderr, "numbers: the bound must lie between 4 and 100000000\n");
        return 2;
    }

    std::vector<ProductEntry> table;
    std::vector<uint8_t> factors;
    for (int32_t n = 4; n <= bound; ++n) {
        if (!FactorOverGamePrimes(n, factors) || factors.size() < 2)
            continue;
        table.push_back({n, std::vector<int32_t>(factors.begin(), factors.end()), 0});
    }
    if (table.size() > kMaxProductTableEntries) {
        std::fprintf(stderr, "numbers: %zu entries exceed the table limit\n", table.size());
        return 1;
    }

    std::string tmp = std::string(argv[1]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        BinaryStream stream(out);
        uint32_t count = static_cast<uint32_t>(table.size());
        TransferProductCount(stream, count);
        for (ProductEntry& entry : table)
            TransferProductEntry(stream, entry);
        if (!out) {
            std::fprintf(stderr, "numbers: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "numbers: cannot replace %s\n", argv[1]);
        return 1;
    }
    return 0;
}
