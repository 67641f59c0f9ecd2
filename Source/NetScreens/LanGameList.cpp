#include "NetScreens/LanGameList.h"

#include "Core/Format.h"
#include "Core/Translate.h"
#include "Rules/GameDefines.h"

#include <algorithm>

LanGameList::Result LanGameList::Announce(uint32_t address, uint16_t port, const std::u16string& hostName,
                                          uint16_t gameType, int32_t difficulty, float frameTime) {
    for (LanGame& game : games_) {
        if (game.address != address || game.port != port)
            continue;
        game.gameType = gameType;
        game.difficulty = difficulty;
        game.age = -frameTime;
        return Result::kRefreshed;
    }
    const auto fromHost = std::count_if(games_.begin(), games_.end(),
                                        [address](const LanGame& game) { return game.address == address; });
    if (games_.size() >= kMaxGames || static_cast<size_t>(fromHost) >= kMaxGamesPerHost)
        return Result::kFull;
    games_.push_back(
        {hostName, gameType, difficulty, port, address, -frameTime, static_cast<int32_t>(games_.size())});
    return Result::kAdded;
}

std::optional<int32_t> LanGameList::Close(uint32_t address, uint16_t port) {
    const LanGame* game = Find(address, port);
    if (!game)
        return std::nullopt;
    const int32_t row = game->row;
    RemoveRow(row);
    return row;
}

std::vector<int32_t> LanGameList::Age(float seconds) {
    std::vector<int32_t> removed;
    for (LanGame& game : games_)
        game.age += seconds;
    while (true) {
        auto old = std::find_if(games_.begin(), games_.end(),
                                [](const LanGame& g) { return g.age > kExpirySeconds; });
        if (old == games_.end())
            return removed;
        removed.push_back(old->row);
        RemoveRow(old->row);
    }
}

void LanGameList::RemoveRow(int32_t row) {
    std::erase_if(games_, [row](const LanGame& game) { return game.row == row; });
    for (LanGame& game : games_)
        if (game.row > row)
            --game.row;
}

const LanGame* LanGameList::Find(uint32_t address, uint16_t port) const {
    for (const LanGame& game : games_)
        if (game.address == address && game.port == port)
            return &game;
    return nullptr;
}

const LanGame* LanGameList::FindByRow(int32_t row) const {
    for (const LanGame& game : games_)
        if (game.row == row)
            return &game;
    return nullptr;
}

std::u16string LanGameList::LineText(const std::u16string& hostName, uint16_t gameType) {
    // TRANSLATORS: the host's name, then the game mode's name; write "%1$s" and "%2$s" to change their order.
    return FormatText(Tr(u"%s's %s game"), hostName, Tr(GameTypeName(gameType)));
}
