// Playing with the keyboard: the cursor's moves and limits, Space and Enter as a click under the
// cursor, Backspace as the right click, the cursor riding up with the rows, and its frame.
#include "AdditionPlay.h"
#include "GameDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

namespace {

constexpr int kLeft = VirtualKey::kLeft, kRight = VirtualKey::kRight, kUp = VirtualKey::kUp,
              kDown = VirtualKey::kDown, kSpace = VirtualKey::kSpace, kEnter = VirtualKey::kReturn,
              kBackspace = VirtualKey::kBack;

class KeyboardPlay : public ::testing::Test {
protected:
    KeyboardPlay() : table_(CompositesUpTo(1500)) {}
    void StartScripted(const std::vector<std::vector<CellSpec>>& columns) {
        ASSERT_TRUE(d.Start(kModeKelvado, 2, 1));
        d.ScriptField(columns);
    }
    // Presses the keys in turn, each followed by one frame.
    void Keys(std::initializer_list<int> keys) {
        for (int key : keys) {
            d.PressKey(key);
            d.Step();
        }
    }
    // The running game's field, of any kind.
    GameField& AnyField() const { return *d.mgr.Logic()->GetField(); }
    // Moves the cursor to a cell from wherever it is.
    void CursorTo(int column, int row) {
        const Point at = AnyField().CursorCellIndex();
        for (int c = at.x; c < column; ++c)
            Keys({kRight});
        for (int c = at.x; c > column; --c)
            Keys({kLeft});
        for (int r = at.y; r < row; ++r)
            Keys({kUp});
        for (int r = at.y; r > row; --r)
            Keys({kDown});
    }
    // Selects with the keys the addends that make the addition field's sum, calling `afterEach`
    // after each press of Enter; the addends selected.
    std::vector<GameFieldBlockAdd*> SelectTheSumsAddends(GameFieldAdd& field,
                                                         const std::function<void()>& afterEach = {}) {
        std::vector<GameFieldBlockAdd*> addends = FindAddends(field, field.SumBlock()->value);
        for (const GameFieldBlockAdd* block : addends) {
            const Point middle = field.ToFieldPoint(MiddleOf(field, *block));
            CursorTo(middle.x / kBlockPixels, middle.y / kBlockPixels);
            Keys({kEnter});
            if (afterEach)
                afterEach();
        }
        return addends;
    }
    std::vector<int32_t> SelectedValues() const {
        std::vector<int32_t> values;
        for (const GameFieldBlock* b : d.Field().selection)
            values.push_back(b->value);
        return values;
    }
    int Sounds(int id) const { return d.services.CountSounds(id); }

    ProductTableFolder table_;
    GameDriver d;
};

TEST_F(KeyboardPlay, ArrowsMoveTheCursorOneCellAndStopAtTheFieldsEdges) {
    StartScripted({{P(2)}, {P(3)}, {P(5)}, {X(30)}, {P(7)}});
    EXPECT_FALSE(d.Field().CursorShown());
    struct Case {
        std::vector<int> keys;
        Point cell; // column, row from the bottom
    } cases[] = {
        {{kLeft}, {1, 0}},
        {{kLeft, kLeft, kLeft, kLeft}, {0, 0}}, // no combo block yet: column 0 is the last
        {{kRight, kRight, kRight, kRight, kRight, kRight}, {4, 0}},
        {{kDown}, {4, 0}},
        {std::vector<int>(15, kUp), {4, 11}}, // twelve rows of 55 in the 660-pixel field
        {{kDown, kLeft}, {3, 10}},
    };
    for (const Case& c : cases) {
        for (int key : c.keys)
            Keys({key});
        EXPECT_EQ(d.Field().CursorCellIndex().x, c.cell.x);
        EXPECT_EQ(d.Field().CursorCellIndex().y, c.cell.y);
    }
    EXPECT_TRUE(d.Field().CursorShown());
    EXPECT_TRUE(SelectedValues().empty()) << "moving selects nothing";
}

TEST_F(KeyboardPlay, SpaceAndEnterSelectUnderTheCursorExactlyAsAClickThere) {
    // The same clear, once with the mouse and once with the keyboard, must leave the same game.
    const std::vector<std::vector<CellSpec>> field = {{P(2), P(5)}, {P(3)}, {X(30)}, {P(7)}, {X(14)}};
    GameDriver mouse;
    ASSERT_TRUE(mouse.Start(kModeKelvado, 2, 1));
    mouse.ScriptField(field);
    mouse.ClickCell(0, 0);
    mouse.ClickCell(0, 0); // taken back: the deselection sound
    mouse.ClickCell(0, 0);
    mouse.ClickCell(1, 0);
    mouse.ClickCell(0, 1);
    mouse.ClickCell(2, 0);

    StartScripted(field);
    CursorTo(0, 0);
    Keys({kSpace});
    EXPECT_EQ(SelectedValues(), (std::vector<int32_t>{2}));
    Keys({kEnter});
    EXPECT_TRUE(SelectedValues().empty());
    Keys({kSpace});
    CursorTo(1, 0);
    Keys({kEnter});
    CursorTo(0, 1);
    Keys({kSpace});
    EXPECT_EQ(SelectedValues(), (std::vector<int32_t>{2, 3, 5}));
    CursorTo(2, 0);
    Keys({kEnter});

    for (int sound : {GameResources::kSoundSelect, GameResources::kSoundDeselect, GameResources::kSoundClear})
        EXPECT_EQ(Sounds(sound), mouse.services.CountSounds(sound)) << "sound " << sound;
    EXPECT_EQ(Sounds(GameResources::kSoundClear), 1);
    EXPECT_EQ(d.Logic().stats.score, mouse.Logic().stats.score);
    EXPECT_EQ(d.Logic().stats.clears, 1u);
    ASSERT_NE(d.Kelvado()->ComboBlock(), nullptr);
    EXPECT_EQ(d.Kelvado()->ComboBlock()->value, 30);
    // The combo block is a column of its own left of the field now.
    CursorTo(0, 0);
    Keys({kLeft});
    EXPECT_EQ(d.Field().CursorCellIndex().x, -1);
    const Point at = d.Field().CursorScreenPoint();
    EXPECT_EQ(d.Field().BlockAt(d.Field().ToFieldPoint(at)), d.Kelvado()->ComboBlock());
}

TEST_F(KeyboardPlay, BackspaceEmptiesTheSelectionAsTheRightButtonDoes) {
    StartScripted({{P(2)}, {P(3)}, {P(5)}, {X(30)}, {P(7)}});
    CursorTo(0, 0);
    Keys({kEnter, kRight, kEnter});
    EXPECT_EQ(SelectedValues(), (std::vector<int32_t>{2, 3}));
    Keys({kBackspace});
    EXPECT_TRUE(SelectedValues().empty());
    // Enter on an empty cell selects nothing, as a click there would.
    CursorTo(0, 5);
    Keys({kEnter});
    EXPECT_TRUE(SelectedValues().empty());
    EXPECT_EQ(Sounds(GameResources::kSoundSelect), 2);
}

TEST_F(KeyboardPlay, TheCursorRidesUpWithTheRisingRowsAndStaysOnItsBlock) {
    ASSERT_TRUE(d.Start(kModeKelvado, 3, 7));
    d.RunSeconds(2.0f);
    d.Settle();
    Keys({kUp});
    GameFieldMult& field = d.Field();
    const GameFieldBlock* under = field.BlockAt(field.ToFieldPoint(field.CursorScreenPoint()));
    ASSERT_NE(under, nullptr) << "the cursor starts over a block";
    const int32_t startRow = field.CursorCellIndex().y;
    // Fast rise until the rows have risen by more than a cell.
    d.PressKey(kKeyControl);
    for (int frame = 0; frame < 60 * 30 && field.CursorCellIndex().y == startRow; ++frame)
        d.Step();
    d.ReleaseKey(kKeyControl);
    ASSERT_EQ(field.CursorCellIndex().y, startRow + 1) << "the rows never rose a whole cell";
    EXPECT_EQ(field.BlockAt(field.ToFieldPoint(field.CursorScreenPoint())), under);
}

TEST_F(KeyboardPlay, TheCursorShowsOverTheFieldOnceTheKeyboardIsUsed) {
    StartScripted({{P(2)}, {P(3)}, {P(5)}, {X(30)}, {P(7)}});
    EXPECT_FALSE(d.Field().CursorShown());
    Keys({kLeft});
    EXPECT_TRUE(d.Field().CursorShown());
    // The frame is the cell of column 1, row 0: 55 pixels square at the field's bottom.
    const Rect cell = d.Field().CursorScreenRect();
    const Rect& f = d.Field().rect;
    EXPECT_EQ(cell.x, f.x + 55);
    EXPECT_EQ(cell.y + cell.height, f.y + f.height);
    EXPECT_EQ(cell.width, 55);
    EXPECT_EQ(cell.height, 55);
}

TEST_F(KeyboardPlay, AnAdditionIsClearedWithTheKeyboardAloneTheSumBeingAColumnRightOfTheStacks) {
    ASSERT_TRUE(d.Start(kModeAddition, 2, 11));
    d.Step(120); // the field fills and comes to rest
    GameFieldAdd& field = AddField(d);
    ASSERT_NE(field.SumBlock(), nullptr);
    const std::vector<GameFieldBlockAdd*> addends = SelectTheSumsAddends(field);
    ASSERT_FALSE(addends.empty());
    EXPECT_EQ(field.selection.size(), addends.size());
    Keys({kRight, kRight, kRight, kRight, kRight, kRight});
    EXPECT_EQ(field.CursorCellIndex().x, GameFieldAdd::kColumns);
    Keys({kSpace});
    EXPECT_EQ(AddLogic(d).stats.sumsCleared, 1u);
    EXPECT_TRUE(field.selection.empty());
}

// An addition field at rest stands still, the cursor shown or not, and lets the loop sleep; a
// selection and the blocks that slide in after a clear wake it again until all is at rest.
TEST_F(KeyboardPlay, AnAdditionFieldAtRestLetsTheLoopSleepUntilSomethingMoves) {
    constexpr float kLong = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(d.Start(kModeAddition, 2, 11));
    GameFieldAdd& field = AddField(d);
    d.Step();
    EXPECT_EQ(field.SecondsUnchanged(), 0.0f) << "the blocks are sliding in";
    d.Step(120);
    Keys({kUp});
    ASSERT_TRUE(field.CursorShown());
    ASSERT_NE(field.SumBlock(), nullptr);
    EXPECT_EQ(field.SecondsUnchanged(), kLong);
    const auto positions = [&field] {
        std::vector<Point> at;
        for (const GameFieldBlockAdd* block : AllAddends(field))
            at.push_back(field.ScreenPosition(*block));
        return at;
    };
    const std::vector<Point> still = positions();
    const Rect cursor = field.CursorScreenRect();
    d.Step(60);
    EXPECT_EQ(positions(), still);
    EXPECT_EQ(field.CursorScreenRect(), cursor);

    const std::vector<GameFieldBlockAdd*> addends = SelectTheSumsAddends(
        field, [&field] { EXPECT_EQ(field.SecondsUnchanged(), 0.0f) << "the selection's frames animate"; });
    ASSERT_FALSE(addends.empty());
    CursorTo(GameFieldAdd::kColumns, field.CursorCellIndex().y);
    Keys({kSpace});
    ASSERT_EQ(AddLogic(d).stats.sumsCleared, 1u);
    int frames = 0;
    for (; field.SecondsUnchanged() == 0.0f && frames < 600; ++frames)
        d.Step();
    EXPECT_GT(frames, 1) << "the field is topped up and the new blocks slide in";
    EXPECT_EQ(field.SecondsUnchanged(), kLong);
    EXPECT_EQ(field.blockCount, GameFieldAdd::kFullCount);
    for (const GameFieldBlockAdd* block : AllAddends(field))
        EXPECT_FALSE(block->falling);
}

// The main loop sleeps as long as the field says its picture stays as it is. A cursor on view is
// part of that picture, but a field that stands still keeps it still too.
TEST_F(KeyboardPlay, AShownCursorLetsAStillFieldSleep) {
    StartScripted({{P(2)}, {P(3)}, {P(5)}, {X(30)}, {P(7)}});
    Keys({kUp, kRight});
    ASSERT_TRUE(d.Field().CursorShown());
    d.Step(30);
    EXPECT_EQ(d.Field().SecondsUnchanged(), std::numeric_limits<float>::infinity());
}

// On a rising field the cursor rides up with the rows: the quiet span the field reports must end
// no later than the cursor's frame next moves on screen, and still be long enough to sleep.
TEST(KeyboardPlayRise, TheFieldWakesTheLoopNoLaterThanTheCursorNextMoves) {
    ProductTableFolder table(CompositesUpTo(1500));
    struct Case {
        const char* name;
        int difficulty;
        bool fastRise;
        int rowsUp; // from the bottom row
        float seconds;
    };
    const Case cases[] = {
        {"slow rise, bottom row", 1, false, 0, 3.0f},
        {"difficulty 7, second row", 7, false, 1, 3.0f},
        {"fast rise past whole rows", 3, true, 0, 4.0f},
        {"fast rise, top row", 3, true, 20, 4.0f},
    };
    constexpr double kStep = 0.002; // far finer than any display frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver d;
        ASSERT_TRUE(d.Start(kModeKelvado, c.difficulty, 7));
        d.Settle();
        d.PressKey(kDown); // shows the cursor on the bottom row
        d.Step();
        for (int r = 0; r < c.rowsUp; ++r) {
            d.PressKey(kUp);
            d.Step();
        }
        if (c.fastRise)
            d.PressKey(kKeyControl);
        ASSERT_TRUE(d.Field().CursorShown());
        struct Look {
            double at;
            float quiet;
            Rect cursor;
        };
        std::vector<Look> looks;
        bool jumped = false; // a row passed the edge: the cursor moved by more than a pixel
        for (int step = 0; step * kStep < c.seconds && d.mgr.IsRunning(); ++step) {
            looks.push_back({step * kStep, d.Field().SecondsUnchanged(), d.Field().CursorScreenRect()});
            d.Step(1, static_cast<float>(kStep));
            jumped = jumped || std::abs(d.Field().CursorScreenRect().y - looks.back().cursor.y) > 1;
        }
        ASSERT_TRUE(d.mgr.IsRunning());
        int moves = 0;
        float longest = 0.0f;
        for (size_t i = 0; i < looks.size(); ++i) {
            longest = std::max(longest, looks[i].quiet);
            size_t next = i + 1;
            while (next < looks.size() && looks[next].cursor == looks[i].cursor)
                ++next;
            if (next == looks.size())
                continue;
            moves += next == i + 1;
            ASSERT_LE(looks[i].quiet, looks[next].at - looks[i].at + 1e-4)
                << "at " << looks[i].at << " s the cursor moved before the promised quiet span ended";
        }
        EXPECT_GE(moves, 5) << "the cursor never rode up";
        // A fast rise moves the rows a pixel every few milliseconds; a slow one lets it sleep.
        EXPECT_GT(longest, c.fastRise ? kStep : 3 * GameDriver::kFrame) << "the loop could never sleep";
        EXPECT_EQ(jumped, c.fastRise) << "only the fast rise lifts the rows a whole cell";
    }
}

} // namespace
