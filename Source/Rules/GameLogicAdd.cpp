#include "Rules/GameLogicAdd.h"

#include "Rules/GameMgr.h"
#include "Rules/GameServices.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int32_t kLastEasyDifficulty = 4; // targets below 100 up to here
} // namespace

GameLogicAdd::GameLogicAdd(GameMgr& mgr) : GameLogic(mgr) {}
GameLogicAdd::~GameLogicAdd() = default;

std::unique_ptr<GameFieldBlockAdd> GameLogicAdd::MakeBlock(int32_t value, bool isSum) {
    return std::make_unique<GameFieldBlockAdd>(value, isSum);
}

bool GameLogicAdd::Start() {
    sumsShown = 0;
    sumCheckedAt = 0;
    field.reset();
    field = std::make_unique<GameFieldAdd>(mgr_, this);
    field->SetRect({389, 61, GameFieldAdd::kColumns * kBlockPixels, 12 * kBlockPixels});
    field->Init();

    BuildAddends();

    stats = GameSessionStatsAdd{};
    stats.difficulty = static_cast<uint32_t>(std::max(mgr_.Difficulty(), 0));
    stats.timeLimit = timeLimit; // the limit this game plays against
    stats.startTime = mgr_.Now();

    if (screen) {
        screen->ArrangeForGame(type);
        screen->ShowScore(0);
        screen->ShowCount(0);
        ShowStartClock();
        // The sum block stands under the screen's sum caption.
        const Point at = screen->GetSumBlockPosition();
        field->sumX = at.x;
        field->sumY = at.y + 5;
    }
    return true;
}

std::optional<Point> GameLogicAdd::BesideBlockPlace() const {
    if (!field)
        return std::nullopt;
    return Point{field->sumX, field->sumY};
}

void GameLogicAdd::SetBesideBlockPlace(Point at) {
    if (field) {
        field->sumX = at.x;
        field->sumY = at.y;
    }
}

void GameLogicAdd::BuildAddends() {
    const int32_t d = std::clamp(mgr_.Difficulty(), 0, static_cast<int32_t>(kDifficultyCount) - 1);
    const bool easy = d <= kLastEasyDifficulty;
    const int32_t a = easy ? d + 1 : 3 * d + 1;
    targetSum = 12 * a;
    maxSum = easy ? 2 * targetSum : static_cast<int32_t>(3.25 * targetSum);

    addends[0] = 1;
    if (targetSum <= 99) {
        // Evenly spread fractions of the target, each shaken by up to 6 hundredths.
        for (size_t i = 1; i < kAddendCount; ++i) {
            double f = (random.Below(13) - 6) / 100.0 + static_cast<double>(i) / 12.0;
            f = std::clamp(f, 0.083333, 0.9166667);
            const auto v = static_cast<int32_t>(targetSum * f);
            addends[i] = v == 0 ? 1 : v;
        }
        return;
    }
    // A curve over 1 to 99 that rises steeply to b at the middle, then slowly toward 1.
    const double b = (d - 3) / 5.0 * 0.5 + 0.5;
    for (size_t i = 1; i < kAddendCount; ++i) {
        const double h = static_cast<double>(i) / 12.0;
        const double v = h < 0.5 ? b * 2.0 * h : b + 2.0 * (h - 0.5) * (1.0 - b);
        // Past difficulty 8 the curve passes 1 (b above 1): a block shows at most 99, and a sum
        // made of larger addends could not be made of the blocks that show them.
        addends[i] = std::min(static_cast<int32_t>(99.0 * v), GameFieldBlockAdd::kMaxAddend);
    }
}

int32_t GameLogicAdd::DrawSum() {
    int32_t sum = 0;
    while (sum < targetSum)
        sum += addends[random.Next() % kAddendCount];
    while (random.Next() % 2 == 1) {
        const int32_t more = addends[random.Next() % kAddendCount];
        if (sum + more < maxSum)
            sum += more;
    }
    return sum;
}

int32_t GameLogicAdd::BuildSumFromField() {
    std::vector<int32_t> values = field->AddendValues();
    for (size_t i = values.size(); i > 1; --i)
        std::swap(values[i - 1], values[random.Next() % i]);
    int32_t sum = 0;
    size_t next = 0;
    while (sum < targetSum && next < values.size())
        sum += values[next++];
    while (next < values.size() && random.Next() % 2 == 1) {
        const int32_t more = values[next++];
        if (sum + more < maxSum)
            sum += more;
    }
    return sum;
}

int32_t GameLogicAdd::GenerateSum() {
    if (!field || field->blockCount == 0)
        return DrawSum();
    // A drawn sum stops below maxSum, or one addend past the target.
    const ReachableSums makeable = field->Sums(std::max(maxSum, targetSum + GameFieldBlockAdd::kMaxAddend));
    for (int draw = 0; draw < kSumDraws; ++draw)
        if (const int32_t sum = DrawSum(); makeable.Contains(sum))
            return sum;
    return BuildSumFromField();
}

void GameLogicAdd::DropSumOutOfReach() {
    const GameFieldBlockAdd* sum = field->SumBlock();
    if (!sum || field->removals == sumCheckedAt)
        return; // blocks only arrived: what could be made still can
    if (!field->Sums(sum->value).Contains(sum->value))
        field->SetSumBlock(nullptr);
}

void GameLogicAdd::RefillField() {
    if (!field)
        return;
    GameFieldAdd::NewBlocks blocks;
    for (int32_t n = GameFieldAdd::kFullCount - field->blockCount; n > 0; --n)
        blocks.push_back(MakeBlock(addends[random.Next() % kAddendCount], false));
    field->AddBlocks(std::move(blocks));
}

void GameLogicAdd::UpdatePlay(float seconds) {
    if (mgr_.IsPaused() || !field)
        return;
    if (field->blockCount < GameFieldAdd::kFullCount)
        RefillField();
    field->Update(seconds);
    DropSumOutOfReach();
    if (!field->SumBlock())
        field->SetSumBlock(MakeBlock(GenerateSum(), true));
    sumCheckedAt = field->removals;
}

int GameLogicAdd::OnBlockSelected(GameFieldBlock* block) {
    if (!field || !block || block != field->SumBlock())
        return SelectAction::kNothing; // addends are only collected
    const std::vector<GameFieldBlock*>& selection = field->selection;
    if (selection.size() <= 1)
        return SelectAction::kClearSelection; // the sum alone: nothing to count
    int64_t total = 0;
    for (const GameFieldBlock* selected : selection)
        if (selected != block)
            total += selected->value;
    if (total != block->value) {
        ++stats.mistakes;
        return SelectAction::kClearSelection;
    }
    ++stats.sumsCleared;
    stats.addendsUsed += static_cast<uint32_t>(selection.size() - 1);
    stats.sumTotal += static_cast<uint32_t>(total);
    ++sumsShown;
    if (screen) {
        screen->ShowCount(sumsShown);
        screen->ShowScore(stats.sumTotal);
    }
    return SelectAction::kRemoveSelection;
}

void GameLogicAdd::End() {
    stats.playTime = mgr_.Elapsed();
    // A game ended before any time was played leaves no record.
    if (IGameProfile* profile = mgr_.RecordTo(); profile && stats.playTime > 0)
        profile->AddAdditionRecord(stats);
}
