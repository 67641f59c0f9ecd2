#pragma once
// The numbers of the statistics screen, worked out on the spot from a player's two histories:
// the overview (games and time played), the multiplication page and the addition page. Each page
// is a list of rows, a name and its value, in the order they are shown. Nothing is kept.
#include "Rules/GameSessionStatsMult.h"

#include <string>
#include <vector>

struct StatRow {
    std::u16string name;
    std::u16string value;
    friend bool operator==(const StatRow&, const StatRow&) = default;
};

class PlayerStatistics {
public:
    // Whole seconds of play as "h:mm", or "d Days h:mm" from a day on.
    static std::u16string PlayTimeText(float seconds);

    // Games of both histories and the time they took.
    static std::vector<StatRow> Overview(const std::vector<GameSessionStatsMult>& mult,
                                         const std::vector<GameSessionStatsAdd>& add);
    // Factors per equation, equations per minute and mistakes over every multiplication game.
    static std::vector<StatRow> Multiplication(const std::vector<GameSessionStatsMult>& mult);
    // Sum size, mistakes and the best five-minute game over every addition game.
    static std::vector<StatRow> Addition(const std::vector<GameSessionStatsAdd>& add);
};
