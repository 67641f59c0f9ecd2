#include "Rules/GameFieldCeiling.h"
#include "Rules/GameFieldKelvado.h"
#include "Rules/GameLogic.h"
#include "Rules/GameMgr.h"
#include "Rules/HeadlessGameServices.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

// A logic that answers every selection with a chosen code.
class StubLogic : public GameLogic {
public:
    using GameLogic::GameLogic;
    int OnBlockSelected(GameFieldBlock*) override { return selectCode; }
    int OnBlockDeselected(GameFieldBlock*) override { return deselectCode; }
    GameField* GetField() override { return nullptr; }
    bool IgnoresFastRise() const override { return true; }
    void OnSelectionCleared() override { selectionCleared = true; }
    bool selectionCleared = false;
    int selectCode = SelectAction::kNothing;
    int deselectCode = SelectAction::kRefuse;
};

template <typename Field> class FieldTest : public ::testing::Test {
protected:
    FieldTest() {
        mgr.SetPorts(services.Ports());
        field.SetRect({389, 61, 275, 660});
        field.Init();
    }
    GameFieldBlockProduct* Put(int column, int32_t value, bool product = false) {
        auto block = std::make_unique<GameFieldBlockProduct>(value, product);
        block->column = column;
        return field.PlaceBlock(std::move(block));
    }
    // Screen point in the middle of a block.
    Point Middle(const GameFieldBlockProduct* b) {
        Point at = field.ScreenPosition(*b);
        return {at.x + 27, at.y + 27};
    }
    void ClickOn(Point screen) {
        field.OnMouseDown(kMouseLeft, screen);
        field.Update(0.0f);
    }

    HeadlessGameServices services;
    GameMgr mgr;
    StubLogic logic{mgr};
    Field field{mgr, &logic};
};

using MultField = FieldTest<GameFieldKelvado>;
using CeilingField = FieldTest<GameFieldCeiling>;

} // namespace

TEST(GameFieldBlockProduct, WidthAndLabel) {
    struct Case {
        int32_t value;
        bool product;
        int32_t width;
        bool hasLabel;
    } cases[] = {
        {99, true, 1, true},
        {100, true, 2, true}, // two columns from 100 up
        {7, false, 1, false}, // primes show their number in the picture
        {9999, true, 2, true},
    };
    for (const Case& c : cases) {
        GameFieldBlockProduct b(c.value, c.product);
        EXPECT_EQ(b.width, c.width) << c.value;
        EXPECT_EQ(b.LabelText().has_value(), c.hasLabel) << c.value;
    }
    GameFieldBlockProduct copy(GameFieldBlockProduct(144, true));
    EXPECT_EQ(*copy.LabelText(), u"144");
}

TEST(GameFieldMult, LandingVolumeFollowsImpactSpeed) {
    struct Case {
        float speed;
        float volume;
    } cases[] = {{0, 1.0f / 16},  {199, 1.0f / 16}, {200, 1.0f / 16},
                 {700, 0.53125f}, {1200, 1.0f},     {5000, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(LandingVolume(c.speed), c.volume, 1e-6) << c.speed;
}

TEST_F(MultField, DangerLevelFromTheHighestColumn) {
    struct Case {
        float height;
        float danger;
    } cases[] = {{0, 0}, {445, 0}, {445.5f, 0}, {519.75f, 0.5f}, {594, 1}, {660, 1}};
    for (const Case& c : cases) {
        field.columnHeight = {0, 0, c.height, 0, 0};
        EXPECT_NEAR(field.DangerLevel(), c.danger, 1e-5) << c.height;
    }
}

TEST_F(MultField, WaitingRowNeverRisesAboveTheBottomEdge) {
    GameFieldMult::Row row;
    for (int c = 0; c < 5; ++c) {
        row.push_back(std::make_unique<GameFieldBlockProduct>(2, false));
        row.back()->column = c;
    }
    field.AddRisingRow(std::move(row));
    EXPECT_EQ(field.rowOffset, -55.0f);
    for (const auto& b : field.Blocks())
        b->y = -4.0f;
    field.rowOffset = -4.0f;
    field.riseSpeed = 10.0f;
    field.Update(1.0f);
    for (const auto& b : field.Blocks())
        EXPECT_EQ(b->y, 0.0f);
    EXPECT_EQ(field.rowOffset, 0.0f);
    // Nothing waits any more, so nothing rises.
    field.Update(1.0f);
    for (const auto& b : field.Blocks())
        EXPECT_EQ(b->y, 0.0f);
}

TEST_F(MultField, EmptyFieldStillAdvancesRowOffset) {
    field.riseSpeed = 5.5f;
    field.Update(2.0f);
    EXPECT_FLOAT_EQ(field.rowOffset, 11.0f);
}

TEST_F(MultField, RisingRowLiesBelowTheLowestWaitingRow) {
    GameFieldMult::Row first, second;
    for (int c = 0; c < 5; ++c) {
        first.push_back(std::make_unique<GameFieldBlockProduct>(3, false));
        first.back()->column = c;
        second.push_back(std::make_unique<GameFieldBlockProduct>(5, false));
        second.back()->column = c;
    }
    field.AddRisingRow(std::move(first));
    for (const auto& b : field.Blocks())
        b->y = -20.0f;
    field.AddRisingRow(std::move(second));
    EXPECT_EQ(field.rowOffset, -75.0f);
    EXPECT_EQ(field.Columns()[4].front()->value, 5); // inserted at the bottom
}

TEST_F(MultField, ReleasedBlockIsHeldWithinOnePixel) {
    struct Case {
        float gap;
        bool falls;
    } cases[] = {{0.5f, false}, {1.5f, true}};
    for (const Case& c : cases) {
        field.Clear();
        GameFieldBlockProduct* left = Put(0, 2);
        Put(1, 3);
        GameFieldBlockProduct* wide = Put(0, 144, true); // spans columns 0 and 1
        ASSERT_EQ(wide->width, 2);
        wide->y += c.gap;
        field.RemoveBlock(left);
        EXPECT_EQ(wide->falling, c.falls) << c.gap;
    }
}

TEST_F(MultField, RemovingTheBottomReleasesTheStackWhichLandsAgain) {
    GameFieldBlockProduct* a = Put(2, 2);
    GameFieldBlockProduct* b = Put(2, 3);
    GameFieldBlockProduct* c = Put(2, 5);
    field.RemoveBlock(a);
    EXPECT_TRUE(b->falling);
    EXPECT_TRUE(c->falling);
    for (int i = 0; i < 120; ++i)
        field.Update(1.0f / 60);
    EXPECT_FALSE(b->falling);
    EXPECT_FALSE(c->falling);
    EXPECT_EQ(b->y, 0.0f);
    EXPECT_EQ(c->y, 55.0f);
    EXPECT_GE(services.CountSounds(GameResources::kSoundLand), 1);
    ASSERT_EQ(field.Columns()[2].size(), 2u);
}

TEST_F(MultField, LandingAt700PlaysTheSoundAtItsVolume) {
    GameFieldBlockProduct* b = Put(1, 7);
    b->y = 1.0f;
    b->falling = true;
    b->fallSpeed = 700.0f - 7.0f; // gravity adds 7 in a hundredth of a second
    field.Update(0.01f);
    EXPECT_FALSE(b->falling);
    EXPECT_EQ(b->y, 0.0f);
    ASSERT_EQ(services.CountSounds(GameResources::kSoundLand), 1);
    const int channel = services.sounds.back().channel;
    EXPECT_NEAR(services.channelVolume.at(channel), 0.53125f, 1e-4);
    // At rest it carries no speed: being pushed later is no landing.
    EXPECT_EQ(b->fallSpeed, 0.0f);
}

TEST_F(MultField, OneLandingSoundPerColumnAndPass) {
    // Two blocks of column 0 land in the same pass, one of column 2 beside them.
    GameFieldBlockProduct* bottom = Put(0, 2);
    GameFieldBlockProduct* top = Put(0, 3);
    GameFieldBlockProduct* beside = Put(2, 5);
    for (GameFieldBlockProduct* b : {bottom, top, beside}) {
        b->y += 1.0f; // a pixel above where it rests
        b->falling = true;
        b->fallSpeed = 400.0f;
    }
    top->y -= 2.0f; // sinks into the block below while that one reaches the floor
    field.Update(0.01f);
    EXPECT_FALSE(bottom->falling);
    EXPECT_FALSE(top->falling);
    EXPECT_EQ(top->y, 55.0f);
    EXPECT_EQ(services.CountSounds(GameResources::kSoundLand), 2);
}

TEST_F(MultField, WideBlockPutOnItsRightColumnLiftsWhatStandsOnItsLeft) {
    Put(1, 2);                                       // column 1 is one block high, column 0 empty
    GameFieldBlockProduct* wide = Put(0, 144, true); // columns 0 and 1
    GameFieldBlockProduct* onLeft = Put(0, 3);       // column 0 only, on the wide block
    wide->y = 10.0f;
    wide->falling = true;
    onLeft->y = 60.0f;
    onLeft->falling = true;
    field.Update(0.001f);
    // Column 1 holds the wide block at 55; column 0 follows within the same pass.
    EXPECT_EQ(wide->y, 55.0f);
    EXPECT_EQ(onLeft->y, wide->Top());
}

TEST_F(MultField, PausedFieldStandsStill) {
    GameFieldBlockProduct* b = Put(1, 7);
    b->y = 300.0f;
    b->falling = true;
    field.OnMouseDown(kMouseLeft, Middle(b));
    mgr.SetPaused(true);
    field.Update(0.5f);
    EXPECT_EQ(b->y, 300.0f);
    EXPECT_TRUE(field.selection.empty());
    EXPECT_TRUE(field.clicked);
}

TEST_F(MultField, ClickOnNothingChangesNothing) {
    Put(0, 2);
    ClickOn({389 + 3 * 55 + 10, 61 + 660 - 30}); // column 3 is empty
    EXPECT_TRUE(field.selection.empty());
    EXPECT_TRUE(services.sounds.empty());
}

TEST_F(MultField, SelectionCodesFromTheLogic) {
    struct Case {
        int code;
        size_t selectedAfter;
        size_t blocksAfter;
        int selectSounds;
    } cases[] = {
        {SelectAction::kNothing, 2, 3, 1},         {SelectAction::kRemoveBlock, 1, 2, 0},
        {SelectAction::kRemoveSelection, 0, 1, 0}, {SelectAction::kClearSelection, 0, 3, 0},
        {SelectAction::kRefuse, 1, 3, 0},
    };
    for (const Case& c : cases) {
        field.Clear();
        services.sounds.clear();
        GameFieldBlockProduct* first = Put(0, 2);
        GameFieldBlockProduct* second = Put(1, 3);
        Put(2, 6, true);
        field.selection.push_back(first);
        logic.selectCode = c.code;
        ClickOn(Middle(second));
        EXPECT_EQ(field.selection.size(), c.selectedAfter) << c.code;
        EXPECT_EQ(field.Blocks().size(), c.blocksAfter) << c.code;
        EXPECT_EQ(services.CountSounds(GameResources::kSoundSelect), c.selectSounds) << c.code;
    }
}

TEST_F(MultField, RefusedDeselectionKeepsTheBlockAndStillSounds) {
    GameFieldBlockProduct* b = Put(0, 2);
    field.selection.push_back(b);
    logic.deselectCode = SelectAction::kNothing;
    ClickOn(Middle(b));
    EXPECT_EQ(field.selection.size(), 1u);
    EXPECT_EQ(services.CountSounds(GameResources::kSoundDeselect), 1);
    logic.deselectCode = SelectAction::kRefuse; // 4 lets it go
    ClickOn(Middle(b));
    EXPECT_TRUE(field.selection.empty());
    EXPECT_EQ(services.CountSounds(GameResources::kSoundDeselect), 2);
}

TEST_F(MultField, RightClickEmptiesTheSelectionExceptInTheScriptedTutorials) {
    struct Case {
        GameType type;
        bool kept;
    } cases[] = {{0x0001, false}, {0x2001, true}, {0x2003, true}, {0x4001, false}, {0x2002, false}};
    for (const Case& c : cases) {
        field.Clear();
        logic.type = c.type;
        field.selection.push_back(Put(0, 2));
        field.OnMouseDown(kMouseRight, {400, 700});
        EXPECT_EQ(field.selection.size(), c.kept ? 1u : 0u) << std::hex << c.type;
        EXPECT_EQ(logic.selectionCleared, !c.kept) << std::hex << c.type;
        EXPECT_FALSE(field.clicked);
        logic.selectionCleared = false;
    }
}

TEST_F(MultField, OnlyPointsInsideTheFieldHitBlocks) {
    GameFieldBlockProduct* low = Put(0, 2);
    GameFieldBlockProduct* waiting = Put(1, 3);
    waiting->y = -20; // 35 pixels of it show above the bottom edge
    struct Case {
        Point at;
        GameFieldBlockProduct* hit;
    } cases[] = {
        {{0, 10}, low},       {{54, 54}, low},      {{54, 55}, nullptr},  {{-1, 10}, nullptr},
        {{-30, 10}, nullptr}, {{-54, 10}, nullptr}, {{60, 10}, waiting},  {{60, 0}, waiting},
        {{60, -1}, nullptr},  {{60, -20}, nullptr}, {{275, 10}, nullptr}, {{10, 660}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(field.BlockAt(c.at), c.hit) << c.at.x << "," << c.at.y;
}

TEST_F(MultField, ComboBlockIsHitBesideTheField) {
    EXPECT_EQ(field.BlockAt({-150, 660 - 20}), nullptr);
    field.SetComboBlock(std::make_unique<GameFieldBlockProduct>(6, true));
    EXPECT_EQ(field.BlockAt({-150, 660 - 20}), field.ComboBlock());
    EXPECT_EQ(field.ComboBlock()->column, kColumnOutsideGrid);
    EXPECT_EQ(field.comboScreenRect, (Rect{389 - 165, 61, 55, 55}));
    // Replacing a selected combo block takes it out of the selection.
    field.selection.push_back(field.ComboBlock());
    field.SetComboBlock(std::make_unique<GameFieldBlockProduct>(144, true));
    EXPECT_TRUE(field.selection.empty());
    EXPECT_EQ(field.comboFieldRect, (Rect{-165, 605, 110, 55}));
}

TEST_F(MultField, ClearedWideProductMarksItsNeighboursStatic) {
    GameFieldBlockProduct* wide = Put(0, 144, true); // columns 0 and 1
    GameFieldBlockProduct* right = Put(2, 12, true);
    GameFieldBlockProduct* rightPrime = Put(3, 2);
    GameFieldBlockProduct* above = Put(0, 10, true);
    GameFieldBlockProduct* far = Put(4, 15, true); // not touching
    field.selection = {rightPrime, wide};
    field.MarkNeighboursStatic();
    EXPECT_TRUE(field.IsStatic(right));
    EXPECT_TRUE(field.IsStatic(above));
    EXPECT_FALSE(field.IsStatic(far));
    EXPECT_FALSE(field.IsStatic(wide));
    // A selected neighbour and a prime neighbour get no border.
    field.ClearStatic();
    field.selection = {right, above};
    field.MarkNeighboursStatic();
    EXPECT_FALSE(field.IsStatic(right));
    EXPECT_TRUE(field.IsStatic(wide)); // below 10
}

TEST_F(MultField, ShakesOnlyNearTheTop) {
    std::srand(7);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            Put(c, 2);
    int moved = 0;
    for (int i = 0; i < 200; ++i) {
        field.Update(1.0f / 60);
        moved += field.rect.x != 389 || field.rect.y != 61;
    }
    EXPECT_EQ(moved, 0);

    field.Clear();
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 11; ++r)
            Put(c, 2);
    for (int i = 0; i < 200; ++i) {
        field.Update(1.0f / 60);
        EXPECT_LE(std::abs(field.rect.x - 389), 1);
        EXPECT_LE(std::abs(field.rect.y - 61), 1);
        moved += field.rect.x != 389 || field.rect.y != 61;
    }
    EXPECT_GT(moved, 20);
}

TEST_F(CeilingField, ToppedOutAndFlushAgainstTheCrates) {
    struct Case {
        float secondColumnShift;
        bool topped;
        bool flush;
    } cases[] = {{0, true, true}, {-2.0f, true, false}, {-1.5f, true, true}};
    for (const Case& c : cases) {
        field.Clear();
        field.flush = false;
        field.crates = {0, 2, 0, 0, 1};
        const int heights[5] = {12, 10, 12, 12, 11};
        for (int col = 0; col < 5; ++col)
            for (int r = 0; r < heights[col]; ++r)
                Put(col, 3);
        for (GameFieldBlockProduct* b : field.Columns()[1])
            b->y += c.secondColumnShift;
        EXPECT_EQ(field.IsToppedOut(), c.topped) << c.secondColumnShift;
        EXPECT_EQ(field.flush, c.flush) << c.secondColumnShift;
    }
}

TEST_F(CeilingField, AStackPushedPastTheTopIsMeasuredFromItsHighestColumn) {
    // Fast rise can push the stacks past the top edge before the test runs; the shape counts.
    struct Case {
        std::array<int32_t, 5> crates;
        std::array<int, 5> heights;
        bool flush;
    } cases[] = {
        {{0, 0, 0, 0, 0}, {13, 13, 13, 13, 13}, true},
        {{0, 1, 0, 0, 2}, {13, 12, 13, 13, 11}, true},
        {{0, 1, 0, 0, 2}, {13, 13, 13, 13, 11}, false},
    };
    for (const Case& c : cases) {
        field.Clear();
        field.flush = false;
        field.crates = c.crates;
        for (int col = 0; col < 5; ++col)
            for (int r = 0; r < c.heights[col]; ++r)
                Put(col, 3);
        field.Update(0.0f); // measures the columns
        EXPECT_TRUE(field.IsToppedOut());
        EXPECT_EQ(field.flush, c.flush) << c.heights[1];
    }
}

TEST_F(CeilingField, NotToppedWhileEveryColumnIsBelowItsCrates) {
    field.crates = {1, 1, 1, 1, 1};
    for (int col = 0; col < 5; ++col)
        for (int r = 0; r < 10; ++r)
            Put(col, 3);
    EXPECT_FALSE(field.IsToppedOut());
    // A stack made only of falling blocks is not looked at.
    Put(2, 3);
    for (GameFieldBlockProduct* b : field.Columns()[2])
        b->falling = true;
    Put(3, 3);
    EXPECT_TRUE(field.IsToppedOut()); // column 3 reached its crate
    EXPECT_FALSE(field.flush);
}
