// The four scripted tutorials, played to their ends by a player who reads each instruction and
// does what it asks, after first trying something else that must be refused.
#include "AdditionPlay.h"
#include "Rules/GameLogicTutorAdd.h"
#include "Rules/GameLogicTutorCeiling.h"
#include "Rules/GameLogicTutorKVCombo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

constexpr GameType kKelvadoTutorial = kVariantTutorial | kModeKelvado;
constexpr GameType kComboTutorial = kVariantComboTutorial | kModeKelvado;
constexpr GameType kCeilingTutorial = kVariantTutorial | kModeCeiling;
constexpr GameType kAdditionTutorial = kVariantTutorial | kModeAddition;

// The number an instruction names, 0 when it names none.
int32_t NumberIn(const std::u16string& text) {
    int32_t n = 0;
    bool seen = false;
    for (char16_t ch : text) {
        if (ch >= u'0' && ch <= u'9') {
            n = n * 10 + (ch - u'0');
            seen = true;
        } else if (seen) {
            break;
        }
    }
    return n;
}

bool StartsWith(const std::u16string& text, std::u16string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}
bool Contains(const std::u16string& text, std::u16string_view part) {
    return text.find(part) != std::u16string::npos;
}

// Plays a tutorial by its instructions, as a player following them would.
class TutorialPlayer {
public:
    explicit TutorialPlayer(GameDriver& driver) : d(driver) {}

    // Plays until the game ends; false when it did not end within the frames. The player takes
    // `hesitateSeconds` over each new instruction before doing what it asks.
    bool PlayToTheEnd(int maxFrames = 60 * 1200) {
        std::u16string considered;
        int waited = 0;
        for (int frame = 0; frame < maxFrames && d.mgr.IsRunning(); ++frame) {
            if (MsgBoxHandle box = d.OpenBox()) {
                messages.push_back(d.services.BoxInfo(box)->text);
                d.Answer(MsgBoxResult::kOk);
                d.Step();
                continue;
            }
            const std::u16string caption = d.services.display.tutorialNote;
            if (caption != considered) {
                considered = caption;
                waited = 0;
            }
            if (!caption.empty() && ++waited > static_cast<int>(hesitateSeconds / GameDriver::kFrame))
                Act(caption);
            // The next step begins in the frame after the one that completed this one.
            d.Step();
        }
        return !d.mgr.IsRunning();
    }

    float hesitateSeconds = 0;
    std::vector<std::u16string> messages;
    int refusals = 0;
    bool usedComboBlock = false;
    int32_t comboValueUsed = 0;

private:
    bool IsAddition() const { return dynamic_cast<GameLogicAdd*>(d.mgr.Logic()) != nullptr; }
    uint32_t Mistakes() const {
        if (IsAddition())
            return AddLogic(d).stats.mistakes;
        return d.Logic().stats.mistakes;
    }
    size_t Selected() const {
        if (IsAddition())
            return AddField(d).selection.size();
        return d.Field().selection.size();
    }
    void ClickBlock(const GameFieldBlock* block) {
        if (IsAddition())
            ClickAddBlock(d, block);
        else
            d.Click(block);
    }

    // Blocks a click can reach now, the combo block excluded.
    std::vector<GameFieldBlock*> Reachable() const {
        std::vector<GameFieldBlock*> result;
        if (IsAddition()) {
            for (GameFieldBlockAdd* b : RestingAddends(AddField(d)))
                result.push_back(b);
            if (GameFieldBlockAdd* sum = AddField(d).SumBlock())
                result.push_back(sum);
            return result;
        }
        const GameFieldMult& field = d.Field();
        for (const auto& b : field.Blocks())
            if (!b->falling && b->y >= 0 && b->Top() <= static_cast<float>(field.rect.height))
                result.push_back(b.get());
        return result;
    }
    GameFieldBlock* Find(int32_t value, bool product,
                         const std::set<const GameFieldBlock*>& skip = {}) const {
        for (GameFieldBlock* b : Reachable()) {
            const bool isProduct = b->IsProductBlock() || IsAddition();
            if (b->value == value && (!product || isProduct) && !skip.count(b) && !IsSelectedNow(b))
                return b;
        }
        return nullptr;
    }
    bool IsSelectedNow(const GameFieldBlock* b) const {
        if (IsAddition())
            return AddField(d).IsSelected(b);
        return d.Field().IsSelected(b);
    }

    // Prime blocks whose product with `already` is `product`; empty when they are not all there.
    std::vector<GameFieldBlock*> FactorsOf(int32_t product, int32_t already = 1) const {
        if (already <= 0 || product % already != 0)
            return {};
        int32_t rest = product / already;
        std::vector<GameFieldBlock*> result;
        std::set<const GameFieldBlock*> taken;
        for (int32_t p = 2; rest > 1 && p <= rest; ++p) {
            while (rest % p == 0) {
                GameFieldBlock* block = nullptr;
                for (GameFieldBlock* b : Reachable())
                    if (b->value == p && !b->IsProductBlock() && !taken.count(b) && !IsSelectedNow(b)) {
                        block = b;
                        break;
                    }
                if (!block)
                    return {};
                taken.insert(block);
                result.push_back(block);
                rest /= p;
            }
        }
        return result;
    }

    // Something the instruction does not ask for is refused: nothing joins the selection, no
    // sound plays and no mistake is counted.
    void TryWrongSelection(int32_t asked, bool clearing) {
        const uint32_t mistakes = Mistakes();
        if (clearing) {
            // The factors of another product and then that product.
            for (GameFieldBlock* other : Reachable()) {
                if (!other->IsProductBlock() || other->value == asked)
                    continue;
                std::vector<GameFieldBlock*> factors = FactorsOf(other->value);
                if (factors.empty())
                    continue;
                for (GameFieldBlock* f : factors)
                    ClickBlock(f);
                const int sounds = static_cast<int>(d.services.sounds.size());
                ClickBlock(other);
                EXPECT_EQ(static_cast<int>(d.services.sounds.size()), sounds);
                EXPECT_EQ(Selected(), factors.size());
                EXPECT_EQ(Mistakes(), mistakes);
                ++refusals;
                for (GameFieldBlock* f : factors)
                    ClickBlock(f); // deselected again
                EXPECT_EQ(Selected(), 0u);
                return;
            }
            return;
        }
        for (GameFieldBlock* other : Reachable()) {
            if (other->value == asked || IsSelectedNow(other))
                continue;
            const size_t before = Selected();
            const int sounds = static_cast<int>(d.services.sounds.size());
            ClickBlock(other);
            EXPECT_EQ(Selected(), before);
            EXPECT_EQ(static_cast<int>(d.services.sounds.size()), sounds);
            EXPECT_EQ(Mistakes(), mistakes);
            ++refusals;
            return;
        }
    }

    bool Act(const std::u16string& caption) {
        const int32_t n = NumberIn(caption);
        if (StartsWith(caption, u"Select")) {
            GameFieldBlock* block = Find(n, false);
            if (!block)
                return false;
            if (probed_.insert(caption).second)
                TryWrongSelection(n, false);
            ClickBlock(Find(n, false));
            return true;
        }
        if (StartsWith(caption, u"Clear") && Contains(caption, u"sum block")) {
            GameFieldBlockAdd* sum = AddField(d).SumBlock();
            if (!sum || sum->value != n)
                return false;
            if (probed_.insert(caption).second)
                TryWrongSelection(n, false);
            ClickBlock(sum);
            return true;
        }
        if (StartsWith(caption, u"Clear")) {
            GameFieldBlock* product = Find(n, true);
            if (!product)
                return false;
            GameFieldKelvado* kelvado = d.Kelvado();
            const bool combo = Contains(caption, u"combo block");
            if (combo && (!kelvado || !kelvado->ComboBlock()))
                return false;
            const int32_t already = combo ? kelvado->ComboBlock()->value : 1;
            if (FactorsOf(n, already).empty() && n != already)
                return false;
            if (probed_.insert(caption).second)
                TryWrongSelection(n, true);
            if (combo) {
                usedComboBlock = true;
                comboValueUsed = already;
                d.ClickCombo();
            }
            for (GameFieldBlock* f : FactorsOf(n, already))
                ClickBlock(f);
            ClickBlock(Find(n, true));
            return true;
        }
        return false; // nothing to click: wait
    }

    GameDriver& d;
    std::set<std::u16string> probed_;
};

} // namespace

namespace {

std::vector<std::u16string> Captions(const HeadlessDisplay& display) {
    std::vector<std::u16string> result;
    for (const std::u16string& note : display.notes)
        if (!note.empty())
            result.push_back(note);
    return result;
}

class Tutorial : public ::testing::Test {
protected:
    Tutorial() : table_(CompositesUpTo(200)) {}
    ProductTableFolder table_;
    GameDriver d;
};

} // namespace

// Each lesson is played under the shortest time limit a player can choose, by a player who
// takes fifteen seconds over every instruction: a lesson has no clock and never ends in "Game Over".
TEST_F(Tutorial, EachTutorialIsPlayedToItsEndByFollowingItsInstructions) {
    struct Case {
        GameType type;
        std::vector<std::u16string> captions;
        size_t messages;
        std::u16string firstMessageStart;
        // Instructions that flash: those of steps without a message, and those shown again
        // when a message that asks for something is read.
        int flashes;
    };
    const std::vector<Case> cases = {
        {kKelvadoTutorial,
         {u"Select a 2", u"Select a 3", u"Select the 6", u"Select a 3", u"Select another 3", u"Select a 2",
          u"Select the 18"},
         10,
         u"Let's start by clearing the 6",
         7},
        {kComboTutorial,
         {u"Clear the 12", u"Clear the 4", u"Clear the 14",
          u"Clear the 28 by using the combo block to the upper left of the field",
          u"Clear the 18 once it has risen into view"},
         8,
         u"Combos are a way of improving your score exponentially.",
         5},
        {kCeilingTutorial,
         {u"Clear the 9", u"Make the blocks reach the top of the field."},
         5,
         u"Ceiling mode is played the same as Kelvado mode",
         2},
        {kAdditionTutorial,
         {u"Select a 33", u"Select a 5", u"Select a 1", u"Clear the 39 by clicking the sum block",
          u"Select a 22", u"Select another 22", u"Clear the 44 by clicking the sum block"},
         5,
         u"Zivizaze Daraze mode makes up for its simplicity with pure speed.",
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameDriver game;
        ASSERT_TRUE(game.Start(c.type, 2, 5, {}, kShortestTimeLimit));
        EXPECT_EQ(game.services.display.arrangedFor, c.type);
        TutorialPlayer player(game);
        player.hesitateSeconds = 15;
        ASSERT_TRUE(player.PlayToTheEnd());
        EXPECT_EQ(std::count(player.messages.begin(), player.messages.end(), u"Game Over"), 0);
        EXPECT_EQ(Captions(game.services.display), c.captions);
        ASSERT_EQ(player.messages.size(), c.messages);
        EXPECT_TRUE(StartsWith(player.messages.front(), c.firstMessageStart));
        EXPECT_GT(player.refusals, 0);
        EXPECT_EQ(game.services.display.noteFlashes, c.flashes);
        // Finished tutorials go back to the title screen, not to the results.
        EXPECT_EQ(game.services.layouts.back(), GameLayouts::kTitle);
        EXPECT_FALSE(game.services.productResults.has_value());
        EXPECT_FALSE(game.services.additionResults.has_value());
        // Refused selections were no mistakes.
        if (c.type == kAdditionTutorial) {
            ASSERT_EQ(game.profile->addition.size(), 1u);
            EXPECT_EQ(game.profile->addition.front().mistakes, 0u);
            EXPECT_EQ(game.profile->addition.front().sumsCleared, 2u);
            EXPECT_EQ(game.profile->addition.front().timeLimit, 0u);
        } else {
            ASSERT_EQ(game.profile->multiplication.size(), 1u);
            EXPECT_EQ(game.profile->multiplication.front().mistakes, 0u);
            EXPECT_EQ(game.profile->multiplication.front().gameType, c.type);
            EXPECT_EQ(game.profile->multiplication.front().timeLimit, 0u);
            // The lesson lasted longer than the limit that was chosen.
            EXPECT_GT(game.profile->multiplication.front().playTime, float(kShortestTimeLimit));
        }
        if (c.type == kComboTutorial) {
            EXPECT_TRUE(player.usedComboBlock);
            EXPECT_EQ(player.comboValueUsed, 14); // a copy of the 14 cleared before
            EXPECT_GE(game.profile->multiplication.front().longestChain, 1u); // the static 4
        }
    }
}

// A lesson that is started again (Retry, were a lesson ever to end in "Game Over") begins its
// script and its tables again and is still untimed, so it can be finished at any pace.
TEST_F(Tutorial, ARetriedTutorialStartsItsScriptAndTablesAgainAndCanBeFinished) {
    struct Case {
        GameType type;
        int messagesBeforeRetry;
    };
    for (const Case& c : {Case{kCeilingTutorial, 3}, Case{kAdditionTutorial, 2}, Case{kComboTutorial, 2}}) {
        SCOPED_TRACE(c.type);
        GameDriver game;
        ASSERT_TRUE(game.Start(c.type, 2, 5, {}, kShortestTimeLimit));
        for (int i = 0; i < c.messagesBeforeRetry; ++i) {
            ASSERT_NE(game.OpenBox(), 0);
            game.Answer(MsgBoxResult::kOk);
            game.Step();
        }
        // Idle for longer than the limit: nothing ends the lesson.
        game.RunSeconds(kShortestTimeLimit + 5);
        EXPECT_TRUE(game.mgr.IsRunning());
        EXPECT_EQ(game.OpenBox(), 0);
        game.services.display.notes.clear();
        game.mgr.RequestRestart();
        game.Step(2);

        if (c.type == kAdditionTutorial) {
            auto& tutor = dynamic_cast<GameLogicTutorAdd&>(*game.mgr.Logic());
            EXPECT_EQ(tutor.stepIndex, 0u);
            EXPECT_EQ(tutor.blocksUsed, 60);
            EXPECT_EQ(tutor.sumsUsed, 1);
            EXPECT_EQ(tutor.Field()->SumBlock()->value, 39);
            EXPECT_EQ(tutor.Field()->upper[0][0]->value, 33);
            EXPECT_EQ(tutor.Field()->lower[4][5]->value, 1);
            EXPECT_EQ(tutor.timeLimit, 0u);
        } else {
            auto& tutor = dynamic_cast<GameLogicTutorKV&>(*game.mgr.Logic());
            EXPECT_EQ(tutor.stepIndex, 0u);
            EXPECT_EQ(tutor.rowsMade, 3u);
            ASSERT_NE(game.BlockAtCell(0, 0), nullptr);
            ASSERT_NE(game.BlockAtCell(4, 2), nullptr);
            EXPECT_EQ(game.BlockAtCell(0, 0)->value, c.type == kComboTutorial ? 12 : 2);
            EXPECT_EQ(game.BlockAtCell(4, 2)->value, 5);
            EXPECT_EQ(tutor.timeLimit, 0u);
        }
        TutorialPlayer player(game);
        player.hesitateSeconds = 15;
        ASSERT_TRUE(player.PlayToTheEnd());
        EXPECT_EQ(std::count(player.messages.begin(), player.messages.end(), u"Game Over"), 0);
        EXPECT_EQ(game.services.layouts.back(), GameLayouts::kTitle);
        EXPECT_FALSE(Captions(game.services.display).empty());
    }
}

// Escape on a lesson's message (a Cancel answer) asks whether to leave, as Escape does during
// play: No brings the same message back, Yes ends the lesson and goes back to the title screen.
TEST_F(Tutorial, EscapeOnALessonMessageAsksWhetherToLeave) {
    for (GameType type : {kKelvadoTutorial, kComboTutorial, kCeilingTutorial, kAdditionTutorial}) {
        SCOPED_TRACE(type);
        GameDriver game;
        ASSERT_TRUE(game.Start(type, 2, 5));
        const MsgBoxHandle message = game.OpenBox();
        ASSERT_NE(message, 0);
        const std::u16string text = game.services.BoxInfo(message)->text;
        EXPECT_EQ(game.services.BoxInfo(message)->buttonLayout, MsgBoxButtons::kOkEscapeCancels);

        game.Answer(MsgBoxResult::kCancel);
        game.Step();
        MsgBoxHandle question = game.OpenBox();
        ASSERT_NE(question, 0);
        EXPECT_EQ(game.services.BoxInfo(question)->text, GameMgrCtrl::kQuitQuestion);
        EXPECT_EQ(game.services.BoxInfo(question)->buttonLayout, MsgBoxButtons::kYesNo);
        EXPECT_TRUE(game.mgr.IsPaused());
        game.Answer(MsgBoxResult::kNo);
        game.Step();
        ASSERT_NE(game.OpenBox(), 0);
        EXPECT_EQ(game.services.BoxInfo(game.OpenBox())->text, text);
        EXPECT_TRUE(game.mgr.IsRunning());

        game.Answer(MsgBoxResult::kCancel);
        game.Step();
        ASSERT_NE(game.OpenBox(), 0);
        game.Answer(MsgBoxResult::kYes);
        game.Step(2);
        EXPECT_FALSE(game.mgr.IsRunning());
        EXPECT_EQ(game.OpenBox(), 0);
        EXPECT_EQ(game.services.layouts.back(), GameLayouts::kTitle);
    }
}

TEST_F(Tutorial, TheAdditionTutorialRefillsFromTheEndOfItsTableAndRepeatsItsLastSum) {
    ASSERT_TRUE(d.Start(kAdditionTutorial, 2, 5));
    auto& tutor = dynamic_cast<GameLogicTutorAdd&>(*d.mgr.Logic());
    GameFieldAdd& field = *tutor.Field();
    EXPECT_EQ(field.blockCount, 60);
    std::set<const GameFieldBlock*> before;
    for (GameFieldBlockAdd* b : RestingAddends(field))
        before.insert(b);
    // The 39 from a 33, a 5 and a 1.
    d.Answer(MsgBoxResult::kOk);
    d.Step();
    d.Answer(MsgBoxResult::kOk);
    d.Step();
    for (int32_t value : {33, 5, 1}) {
        GameFieldBlockAdd* block = nullptr;
        for (GameFieldBlockAdd* b : RestingAddends(field))
            if (b->value == value && !field.IsSelected(b) && !block)
                block = b;
        ASSERT_NE(block, nullptr) << value;
        ClickAddBlock(d, block);
        d.Step();
    }
    d.Answer(MsgBoxResult::kOk);
    d.Step();
    ClickAddBlock(d, field.SumBlock());
    EXPECT_TRUE(tutor.steps[4].done);
    EXPECT_EQ(field.SumBlock()->value, 44);
    EXPECT_EQ(field.blockCount, 57);
    // The next message holds the game; the refill comes once it is read.
    d.Step();
    d.Answer(MsgBoxResult::kOk);
    d.Step();
    ASSERT_EQ(field.blockCount, 60);
    std::vector<int32_t> added;
    for (const auto* half : {&field.upper, &field.lower})
        for (const auto& stack : *half)
            for (const auto& b : stack)
                if (!before.count(b.get()))
                    added.push_back(b->value);
    EXPECT_EQ(added, (std::vector<int32_t>{13, 1, 22}));
    EXPECT_EQ(tutor.blocksUsed, 63);

    // A third refill takes the table's last values again; sums past the third repeat it.
    field.RemoveBlock(field.upper[0][0].get());
    field.RemoveBlock(field.upper[0][0].get());
    tutor.RefillField();
    EXPECT_EQ(field.upper[0].back()->value, 22);
    EXPECT_EQ(field.upper[0][4]->value, 1);
    EXPECT_EQ(tutor.GenerateSum(), 65);
    EXPECT_EQ(tutor.GenerateSum(), 65);
    EXPECT_EQ(tutor.GenerateSum(), 65);
}
