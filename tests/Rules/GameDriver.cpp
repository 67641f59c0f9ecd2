#include "GameDriver.h"

#include "Rules/GameDefines.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

std::vector<ProductEntry> CompositesUpTo(int32_t maxProduct) {
    std::vector<ProductEntry> result;
    for (int32_t n = 4; n <= maxProduct; ++n) {
        ProductEntry entry;
        entry.product = n;
        int32_t rest = n;
        for (int32_t d = 2; d * d <= rest; ++d)
            while (rest % d == 0) {
                entry.factors.push_back(d);
                rest /= d;
            }
        if (rest > 1)
            entry.factors.push_back(rest);
        if (entry.factors.size() < 2 || entry.factors.back() > 255)
            continue;
        for (int32_t f : entry.factors) {
            int slot = PrimeSlot(f);
            entry.primeMask |= slot >= 0 ? (1u << slot) : kForeignFactorBit;
        }
        result.push_back(std::move(entry));
    }
    return result;
}

std::vector<uint8_t> ProductTableBytes(const std::vector<ProductEntry>& entries) {
    std::vector<uint8_t> bytes;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put32(static_cast<uint32_t>(entries.size()));
    for (const auto& e : entries) {
        put32(static_cast<uint32_t>(e.product));
        bytes.push_back(static_cast<uint8_t>(e.factors.size()));
        for (int32_t f : e.factors)
            bytes.push_back(static_cast<uint8_t>(f));
    }
    return bytes;
}

ProductTableFolder::ProductTableFolder(const std::vector<ProductEntry>& entries) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-rules-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern + "/";
    std::vector<uint8_t> bytes = ProductTableBytes(entries);
    std::ofstream(path_ + "numbers.rdb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    SetProgramDirectoryForTesting(FromUtf8(path_));
    ResetProductTable();
}

ProductTableFolder::~ProductTableFolder() {
    ResetProductTable();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

GameDriver::GameDriver() {
    mgr.SetPorts(services.Ports());
    auto owned = std::make_unique<RecordingProfile>();
    profile = owned.get();
    mgr.SetProfile(std::move(owned));
    ctrl = std::make_unique<GameMgrCtrl>(mgr);
}

GameDriver::~GameDriver() {
    ctrl.reset();
    mgr.Cleanup();
}

bool GameDriver::Start(GameType type, int32_t difficulty, unsigned seed, const PracticeParameters& params,
                       uint32_t timeLimit) {
    std::srand(seed);
    mgr.SetDifficulty(difficulty);
    mgr.SetTimeLimit(timeLimit);
    services.SwitchToLayout(GameLayouts::kInGame);
    return mgr.StartGame(type, params) == 1;
}

void GameDriver::Step(int frames, float seconds) {
    for (int i = 0; i < frames; ++i) {
        ctrl->Update(seconds);
        if (mgr.IsRunning())
            mgr.Update(seconds);
    }
}

void GameDriver::Settle(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        bool anyFalling = false;
        for (const auto& b : Field().Blocks())
            anyFalling = anyFalling || b->falling;
        if (!anyFalling)
            return;
        Step();
    }
}

GameLogicProduct& GameDriver::Logic() const {
    auto* logic = dynamic_cast<GameLogicProduct*>(mgr.Logic());
    if (!logic)
        throw std::logic_error("no product game running");
    return *logic;
}

GameFieldMult& GameDriver::Field() const {
    return *Logic().Field();
}
GameFieldKelvado* GameDriver::Kelvado() const {
    return Logic().KelvadoField();
}
GameFieldCeiling* GameDriver::Ceiling() const {
    return Logic().CeilingField();
}

void GameDriver::ScriptField(const std::vector<std::vector<CellSpec>>& columns) {
    GameFieldMult& field = Field();
    field.Clear();
    if (auto* kelvado = Kelvado())
        kelvado->SetComboBlock(nullptr);
    // Place row by row so two-column blocks find both their columns at the same height.
    size_t rows = 0;
    for (const auto& c : columns)
        rows = std::max(rows, c.size());
    for (size_t r = 0; r < rows; ++r) {
        for (size_t c = 0; c < columns.size(); ++c) {
            if (r >= columns[c].size())
                continue;
            const CellSpec& spec = columns[c][r];
            auto block = std::make_unique<GameFieldBlockProduct>(spec.value, spec.isProduct);
            block->column = static_cast<int32_t>(c);
            int slot = PrimeSlot(spec.value);
            block->spriteId = spec.isProduct ? (spec.value >= 100 ? GameResources::kSpriteProductDouble
                                                                  : GameResources::kSpriteProductSingle)
                                             : (slot >= 0 ? GameResources::kSpritePrime[slot] : 0);
            field.PlaceBlock(std::move(block));
        }
    }
    // No waiting row and a row offset far below: nothing rises and no row is made.
    field.rowOffset = -1.0e9f;
}

GameFieldBlockProduct* GameDriver::BlockAtCell(int column, int row) const {
    if (column < 0 || column >= kFieldColumns)
        return nullptr;
    for (GameFieldBlockProduct* b : Field().Columns()[column]) {
        if (b->column != column)
            continue;
        const float cellY = static_cast<float>(row * kBlockPixels);
        if (b->y > cellY - 27.5f && b->y <= cellY + 27.5f)
            return b;
    }
    return nullptr;
}

void GameDriver::Click(const GameFieldBlock* block, int button) {
    if (!block)
        throw std::logic_error("no block to click");
    GameFieldMult& field = Field();
    auto* b = static_cast<const GameFieldBlockProduct*>(block);
    Point at;
    if (auto* kelvado = Kelvado(); kelvado && block == kelvado->ComboBlock()) {
        at = {kelvado->comboScreenRect.x + 27, kelvado->comboScreenRect.y + 27};
    } else {
        // The middle of the part above the bottom edge.
        const float bottom = std::max(b->y, 0.0f);
        const float middle = (bottom + b->Top()) / 2.0f;
        at = {field.rect.x + b->column * kBlockPixels + 27,
              field.rect.y + field.rect.height - static_cast<int32_t>(middle)};
    }
    ctrl->OnMouseDown(button, at.x, at.y);
    Step();
}

void GameDriver::ClickCombo() {
    if (!Kelvado() || !Kelvado()->ComboBlock())
        throw std::logic_error("no combo block");
    Click(Kelvado()->ComboBlock());
}

namespace {
bool Clickable(const GameFieldBlockProduct& b, float fieldHeight) {
    return !b.falling && b.y >= 0 && b.Top() <= fieldHeight;
}
} // namespace

bool GameDriver::Stands(const GameFieldMult& field, const GameFieldBlockProduct* block) const {
    GameLogicProduct* logic = dynamic_cast<GameLogicProduct*>(mgr.Logic());
    if (!logic || logic->Field() != &field || mgr.IsPaused() || mgr.HasPendingRequest())
        return false;
    for (const auto& owned : field.Blocks())
        if (owned.get() == block)
            return true;
    return false;
}

bool GameDriver::ClearSomeProduct() {
    if (!mgr.Logic() || mgr.IsPaused() || mgr.HasPendingRequest())
        return false;
    GameFieldMult& field = Field();
    const float height = static_cast<float>(field.rect.height);
    std::map<int32_t, std::vector<GameFieldBlockProduct*>> primes;
    std::vector<GameFieldBlockProduct*> products;
    for (const auto& owned : field.Blocks()) {
        if (!Clickable(*owned, height))
            continue;
        if (owned->isProduct)
            products.push_back(owned.get());
        else
            primes[owned->value].push_back(owned.get());
    }
    std::sort(products.begin(), products.end(), [](auto* a, auto* b) { return a->y < b->y; });
    for (GameFieldBlockProduct* product : products) {
        // Factorise and look for enough prime blocks of each factor.
        std::map<int32_t, size_t> need;
        int32_t rest = product->value;
        for (int32_t d = 2; d <= rest; ++d)
            while (rest % d == 0) {
                ++need[d];
                rest /= d;
            }
        bool available = true;
        for (auto [prime, count] : need)
            available = available && primes[prime].size() >= count;
        if (!available)
            continue;
        // Cells would go stale as blocks move: click each block by pointer, but only while it
        // still stands in the field this clear began on. A frame between two clicks may end the
        // game, open a box or start the field anew (a Retry), which frees every block.
        std::vector<GameFieldBlockProduct*> clicks;
        for (auto [prime, count] : need)
            for (size_t i = 0; i < count; ++i)
                clicks.push_back(primes[prime][i]);
        clicks.push_back(product);
        field.selection.clear();
        for (GameFieldBlockProduct* block : clicks) {
            if (!Stands(field, block))
                return false;
            Click(block);
        }
        return true;
    }
    return false;
}

GameFieldBlockProduct* GameDriver::RandomVisibleBlock() const {
    GameFieldMult& field = Field();
    const float height = static_cast<float>(field.rect.height);
    std::vector<GameFieldBlockProduct*> candidates;
    for (const auto& owned : field.Blocks())
        if (Clickable(*owned, height))
            candidates.push_back(owned.get());
    if (candidates.empty())
        return nullptr;
    return candidates[static_cast<size_t>(std::rand()) % candidates.size()];
}

void GameDriver::Answer(int result) {
    MsgBoxHandle box = services.OpenBox();
    if (!box)
        throw std::logic_error("no box to answer");
    services.Answer(box, result);
}

void GameDriver::PressKey(int key) {
    if (key == kKeyControl)
        services.controlDown = true;
    ctrl->OnKeyDown(key);
}

void GameDriver::ReleaseKey(int key) {
    if (key == kKeyControl)
        services.controlDown = false;
    ctrl->OnKeyUp(key);
}
