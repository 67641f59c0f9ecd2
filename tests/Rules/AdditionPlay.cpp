#include "AdditionPlay.h"

#include <algorithm>
#include <array>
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

std::vector<GameFieldBlockAdd*> AllAddends(const GameFieldAdd& field) {
    std::vector<GameFieldBlockAdd*> result;
    for (const auto* half : {&field.upper, &field.lower})
        for (const GameFieldAdd::Stack& stack : *half)
            for (const auto& block : stack)
                result.push_back(block.get());
    return result;
}

std::vector<int32_t> AddendValues(const GameFieldAdd& field) {
    std::vector<int32_t> values;
    for (const GameFieldBlockAdd* block : AllAddends(field))
        values.push_back(block->value);
    return values;
}

namespace {

// The sums up to a bound that some of the values added so far make, one bit each.
class Reachable {
public:
    explicit Reachable(int32_t bound) : words_(static_cast<size_t>(bound) / 64 + 1) { words_[0] = 1; }
    void Add(int32_t v) {
        if (v <= 0)
            return;
        const auto whole = static_cast<size_t>(v) / 64;
        const auto part = static_cast<unsigned>(v % 64);
        // From the top down, so each value is used at most once.
        for (size_t i = words_.size(); i-- > whole;) {
            uint64_t moved = words_[i - whole] << part;
            if (part != 0 && i > whole)
                moved |= words_[i - whole - 1] >> (64 - part);
            words_[i] |= moved;
        }
    }
    bool Has(int32_t s) const {
        const auto at = static_cast<size_t>(s);
        return s >= 0 && at / 64 < words_.size() && (words_[at / 64] >> (at % 64) & 1);
    }

private:
    std::vector<uint64_t> words_;
};

} // namespace

bool CanMake(const std::vector<int32_t>& values, int32_t sum) {
    if (sum <= 0)
        return false;
    Reachable reach(sum);
    for (int32_t v : values)
        reach.Add(v);
    return reach.Has(sum);
}

std::vector<GameFieldBlockAdd*> ChooseAddends(const GameFieldAdd& field, int32_t sum, AddendStyle style) {
    if (sum <= 0)
        return {};
    // The blocks in the player's order: by value (at most 99), smallest or largest first.
    std::array<std::vector<GameFieldBlockAdd*>, GameFieldBlockAdd::kMaxAddend + 1> byValue;
    for (GameFieldBlockAdd* block : AllAddends(field))
        byValue[static_cast<size_t>(std::clamp(block->value, 0, GameFieldBlockAdd::kMaxAddend))].push_back(
            block);
    std::vector<GameFieldBlockAdd*> blocks;
    for (size_t i = 0; i < byValue.size(); ++i) {
        const auto& same = byValue[style == AddendStyle::Stingy ? i : byValue.size() - 1 - i];
        blocks.insert(blocks.end(), same.begin(), same.end());
    }
    // after[i]: the sums the blocks from i on can make.
    std::vector<Reachable> after(blocks.size() + 1, Reachable(sum));
    for (size_t i = blocks.size(); i-- > 0;) {
        after[i] = after[i + 1];
        after[i].Add(blocks[i]->value);
    }
    if (!after[0].Has(sum))
        return {};
    // Take each block in the player's order whenever the rest can still be made without it.
    std::vector<GameFieldBlockAdd*> chosen;
    int32_t left = sum;
    for (size_t i = 0; i < blocks.size() && left > 0; ++i) {
        if (blocks[i]->value <= left && after[i + 1].Has(left - blocks[i]->value)) {
            chosen.push_back(blocks[i]);
            left -= blocks[i]->value;
        }
    }
    return chosen;
}

void ClearWith(GameDriver& d, const std::vector<GameFieldBlockAdd*>& addends) {
    GameLogicAdd& logic = AddLogic(d);
    GameFieldAdd& field = *logic.Field();
    GameFieldBlockAdd* sum = field.SumBlock();
    if (!sum)
        throw std::logic_error("no sum to clear");
    // What the field does with a click on each block in turn.
    for (GameFieldBlockAdd* block : addends) {
        field.selection.push_back(block);
        if (logic.OnBlockSelected(block) != SelectAction::kNothing)
            throw std::logic_error("an addend was not collected");
    }
    field.selection.push_back(sum);
    if (logic.OnBlockSelected(sum) == SelectAction::kRemoveSelection)
        while (!field.selection.empty())
            field.RemoveBlock(field.selection.front());
    field.selection.clear();
    d.Step();
}
