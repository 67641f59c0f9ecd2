// Plays the first moments of a game headless with the seed the end-to-end run gives the game, and
// prints where a correct clear lies on the screen: the factor blocks, then the product block.
//
//   e2e_field_plan <program dir> <seed> <game type> <difficulty> [keys]
//
// Output, one item a line: "rise <pixels per second>", "at <seconds of play the positions hold
// for>", then "click <x> <y> <value>" per block, in click order. With "keys" the blocks are given
// as cells of the keyboard's cursor instead: "cursor <column> <row>" where the cursor stands,
// then "cell <column> <row> <value>" per block; the cursor rides up with the rows, so the moves
// between these cells stay right however long the keys take. Exits 1 when the field offers no
// clear.
//
// For a networked match, E2E_PLAN_VERSUS=1 takes <seed> as the match's seed (the one the game's
// log names) and the field where the versus screen shows the own field; E2E_PLAN_MIN_FACTORS=n
// plans only a product of at least n factors (4: one that attacks the opponent); E2E_PLAN_CHAIN=1
// adds a second clear that continues the chain the first one began (which attacks too), after
// its own "at" line.
//
// For a match on one computer: E2E_FIELD_LEFT gives the field's left edge on the screen (the
// versus screen puts its fields elsewhere) and E2E_DEAL_SEED the seed the match deals both fields
// from.
#include "GameDriver.h"

#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {
int32_t fieldLeft = 389; // the versus screen's fields stand elsewhere
constexpr int32_t kFieldBottom = 61 + 660;
constexpr int32_t kCell = 55;
constexpr float kSettleSeconds = 2.0f;
constexpr int32_t kPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19};

Point Centre(const GameFieldBlockProduct& block) {
    return {fieldLeft + block.column * kCell + block.width * kCell / 2,
            kFieldBottom - static_cast<int32_t>(block.y) - block.height * kCell / 2};
}

// The cursor row of a block: the rows stand where the resting blocks do, the lowest one (row 0)
// partly below the bottom edge while it rises.
int32_t CellRow(const GameFieldBlockProduct& block) {
    return static_cast<int32_t>(std::ceil(block.y / static_cast<float>(kCell) - 0.001f));
}

// On screen with room to spare for the rise before the clicks land.
bool Clickable(const GameFieldBlockProduct& block) {
    const Point at = Centre(block);
    return block.column >= 0 && block.y >= 0 && at.y > 100 && at.y < kFieldBottom - 20;
}

// The prime factors of n with multiplicity, or empty when a factor is not a block prime.
std::vector<int32_t> Factorise(int32_t n) {
    std::vector<int32_t> factors;
    for (int32_t p : kPrimes)
        while (n % p == 0 && n > 1) {
            factors.push_back(p);
            n /= p;
        }
    return n == 1 ? factors : std::vector<int32_t>{};
}
// Another product touches this one: clearing it leaves a combo border on that neighbour.
bool TouchesProduct(const GameFieldBlockProduct& block,
                    const std::vector<std::unique_ptr<GameFieldBlockProduct>>& blocks) {
    for (const auto& other : blocks) {
        if (other.get() == &block || !other->isProduct || other->column < 0)
            continue;
        const bool sameRow =
            std::fabs(other->y - block.y) <= 2.0f &&
            (other->column + other->width == block.column || block.column + block.width == other->column);
        const bool sameColumn = other->column == block.column &&
                                std::fabs(std::fabs(other->y - block.y) - static_cast<float>(kCell)) <= 2.0f;
        if (sameRow || sameColumn)
            return true;
    }
    return false;
}
// A clickable product whose factors all stand on the field as separate blocks, preferably one
// touching another product (so that a clear of that one can continue the chain), with at least
// `minFactors` factors; with `continuing` only a product the last clear left static. The factor
// blocks, then the product; none when the field offers no such clear.
std::vector<const GameFieldBlockProduct*> FindClear(const GameDriver& driver, size_t minFactors,
                                                    bool continuing) {
    const auto& blocks = driver.Field().Blocks();
    const GameFieldKelvado* kelvado = driver.Kelvado();
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& product : blocks) {
            if (!product->isProduct || !Clickable(*product))
                continue;
            if (pass == 0 && !TouchesProduct(*product, blocks))
                continue;
            if (continuing && !(kelvado && kelvado->IsStatic(product.get())))
                continue;
            const std::vector<int32_t> factors = Factorise(product->value);
            if (factors.empty() || factors.size() < minFactors)
                continue;
            std::vector<const GameFieldBlockProduct*> chosen;
            std::map<const GameFieldBlockProduct*, bool> used;
            for (int32_t factor : factors) {
                const GameFieldBlockProduct* found = nullptr;
                for (const auto& block : blocks)
                    if (!block->isProduct && block->value == factor && Clickable(*block) &&
                        !used[block.get()]) {
                        found = block.get();
                        break;
                    }
                if (!found)
                    break;
                used[found] = true;
                chosen.push_back(found);
            }
            if (chosen.size() != factors.size())
                continue;
            chosen.push_back(product.get());
            return chosen;
        }
    return {};
}

void Print(const GameDriver& driver, const std::vector<const GameFieldBlockProduct*>& chosen, bool keys) {
    if (keys) {
        const Point cursor = driver.Field().CursorCellIndex();
        std::printf("cursor %d %d\n", cursor.x, cursor.y);
    }
    for (const GameFieldBlockProduct* block : chosen) {
        const Point at = Centre(*block);
        if (keys)
            std::printf("cell %d %d %d\n", block->column, CellRow(*block), block->value);
        else
            std::printf("click %d %d %d\n", at.x, at.y, block->value);
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 5 && !(argc == 6 && std::string(argv[5]) == "keys")) {
        std::fprintf(stderr, "usage: %s <program dir> <seed> <game type> <difficulty> [keys]\n", argv[0]);
        return 2;
    }
    const bool keys = argc == 6;
    std::string dir = argv[1];
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    SetProgramDirectoryForTesting(FromUtf8(dir));
    ResetProductTable();

    GameDriver driver;
    const bool versus = std::getenv("E2E_PLAN_VERSUS") != nullptr;
    const size_t minFactors = std::getenv("E2E_PLAN_MIN_FACTORS")
                                  ? std::strtoul(std::getenv("E2E_PLAN_MIN_FACTORS"), nullptr, 10)
                                  : 0;
    if (versus) {
        fieldLeft = 202;
        driver.mgr.SetSeed(static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)));
    }
    if (const char* left = std::getenv("E2E_FIELD_LEFT"))
        fieldLeft = std::atoi(left);
    if (const char* deal = std::getenv("E2E_DEAL_SEED"))
        driver.mgr.SetSeed(static_cast<uint32_t>(std::strtoul(deal, nullptr, 10)));
    if (!driver.Start(static_cast<GameType>(std::strtoul(argv[3], nullptr, 0)), std::atoi(argv[4]),
                      static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)))) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    // The first rows drop in from the top; the plan is for the settled field.
    driver.RunSeconds(kSettleSeconds);
    driver.Settle();
    std::printf("rise %.3f\n", static_cast<double>(driver.Logic().riseSpeed));
    std::printf("at %.3f\n", static_cast<double>(driver.mgr.Elapsed()));
    if (std::getenv("E2E_PLAN_DUMP"))
        for (const auto& b : driver.Field().Blocks())
            std::fprintf(stderr, "block %d col %d y %.1f product %d\n", b->value, b->column,
                         static_cast<double>(b->y), b->isProduct);
    const std::vector<const GameFieldBlockProduct*> first = FindClear(driver, minFactors, false);
    if (first.empty()) {
        std::fprintf(stderr, "no clear on this field\n");
        return 1;
    }
    Print(driver, first, keys);
    if (!std::getenv("E2E_PLAN_CHAIN"))
        return 0;
    // The clear made here, the field settled again: a product beside the one cleared continues
    // the chain. Its blocks are given as they stand then ("at" the time they do).
    for (const GameFieldBlockProduct* block : first)
        driver.Click(block);
    driver.Step(2);
    driver.Settle();
    std::printf("at %.3f\n", static_cast<double>(driver.mgr.Elapsed()));
    const std::vector<const GameFieldBlockProduct*> second = FindClear(driver, 0, true);
    if (second.empty()) {
        std::fprintf(stderr, "no clear continues the chain on this field\n");
        return 1;
    }
    Print(driver, second, keys);
    return 0;
}
