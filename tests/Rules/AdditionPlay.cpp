#include "AdditionPlay.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

GameLogicAdd& AddLogic(const GameDriver& d) {
    auto* logic = dynamic_cast<GameLogicAdd*>(d.mgr.Logic());
    if (!logic || !logic->Field())
        throw std::logic_error("no addition game running");
    return *logic;
}

GameFieldAdd& AddField(const GameDriver& d) {
    return *AddLogic(d).Field();
}

Point MiddleOf(const GameFieldAdd& field, const GameFieldBlockAdd& block) {
    const Point at = field.ScreenPosition(block);
    return {at.x + kBlockPixels / 2, at.y + kBlockPixels / 2};
}

void ClickAddBlock(GameDriver& d, const GameFieldBlock* block, int button) {
    if (!block)
        throw std::logic_error("no block to click");
    const Point at = MiddleOf(AddField(d), static_cast<const GameFieldBlockAdd&>(*block));
    d.ctrl->OnMouseDown(button, at.x, at.y);
    d.Step();
}

std::vector<GameFieldBlockAdd*> RestingAddends(const GameFieldAdd& field) {
    std::vector<GameFieldBlockAdd*> result;
    for (const auto* half : {&field.upper, &field.lower})
        for (const GameFieldAdd::Stack& stack : *half)
            for (const auto& block : stack)
                if (!block->falling)
                    result.push_back(block.get());
    return result;
}

std::vector<GameFieldBlockAdd*> FindAddends(const GameFieldAdd& field, int32_t sum) {
    std::vector<GameFieldBlockAdd*> candidates;
    for (GameFieldBlockAdd* block : RestingAddends(field))
        if (!field.IsSelected(block))
            candidates.push_back(block);
    for (size_t i = candidates.size(); i > 1; --i)
        std::swap(candidates[i - 1], candidates[static_cast<size_t>(std::rand()) % i]);
    if (sum <= 0)
        return {};
    // Subset sum: madeBy[s] is the candidate that first reached s, using only earlier ones.
    std::vector<int> madeBy(static_cast<size_t>(sum) + 1, -1);
    std::vector<bool> reached(static_cast<size_t>(sum) + 1, false);
    reached[0] = true;
    for (size_t i = 0; i < candidates.size() && !reached[static_cast<size_t>(sum)]; ++i) {
        const int32_t v = candidates[i]->value;
        for (int32_t s = sum; s >= v; --s) {
            if (!reached[static_cast<size_t>(s)] && reached[static_cast<size_t>(s - v)]) {
                reached[static_cast<size_t>(s)] = true;
                madeBy[static_cast<size_t>(s)] = static_cast<int>(i);
            }
        }
    }
    if (!reached[static_cast<size_t>(sum)])
        return {};
    std::vector<GameFieldBlockAdd*> chosen;
    for (int32_t s = sum; s > 0;) {
        GameFieldBlockAdd* block = candidates[static_cast<size_t>(madeBy[static_cast<size_t>(s)])];
        chosen.push_back(block);
        s -= block->value;
    }
    return chosen;
}

bool ClearSomeSum(GameDriver& d, int* addendsClicked) {
    if (!d.mgr.Logic() || d.mgr.IsPaused())
        return false;
    GameFieldAdd& field = AddField(d);
    const GameFieldBlockAdd* sum = field.SumBlock();
    if (!sum)
        return false;
    const std::vector<GameFieldBlockAdd*> addends = FindAddends(field, sum->value);
    if (addends.empty())
        return false;
    for (const GameFieldBlockAdd* block : addends) {
        ClickAddBlock(d, block);
        if (!d.mgr.Logic() || d.mgr.IsPaused())
            return false; // the game ended or stopped under a box meanwhile
    }
    if (addendsClicked)
        *addendsClicked = static_cast<int>(addends.size());
    ClickAddBlock(d, AddField(d).SumBlock());
    return true;
}
