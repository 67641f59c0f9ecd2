// The fields as the player sees them: blocks, labels, clipping at the edges, selection frames,
// the combo block, static borders, crates and the keyboard's cursor, painted on a canvas that
// records what it is asked to draw.
#include "Rules/GameDriver.h"
#include "Rules/GameFieldAdd.h"
#include "Screens/FieldCanvas.h"
#include "Screens/FieldPainter.h"
#include "Screens/GameFieldControl.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Draws nothing and keeps every call: glyphs 9 pixels wide in a font 20 high, sprite frames at
// ten a second.
class RecordingCanvas : public FieldCanvas {
public:
    struct SpriteDraw {
        int spriteId;
        int frame;
        Point at;
        bool clipped;
        Rect clip; // when clipped
    };
    struct TextDraw {
        std::u16string text;
        Point at;
    };

    bool HasSprite(int id) override { return missingSprites.count(id) == 0; }
    int SpriteFrameAt(int, float seconds) override { return static_cast<int>(seconds * 10.0f); }
    void DrawSprite(int id, int frame, Point at, const Rect* clip) override {
        sprites.push_back({id, frame, at, clip != nullptr, clip ? *clip : Rect{}});
    }
    void DrawText(int, std::u16string_view text, Point at, const Rect*) override {
        texts.push_back({std::u16string(text), at});
    }
    void FillRect(const Rect& r, uint32_t colour) override { fills.emplace_back(r, colour); }
    int TextWidth(int, std::u16string_view text) override { return 9 * static_cast<int>(text.size()); }
    int FontHeight(int) override { return 20; }
    Point MousePosition() override { return mouse; }
    Rect ScreenRect() override { return {0, 0, kScreenWidth, kScreenHeight}; }

    void Forget() {
        sprites.clear();
        texts.clear();
        fills.clear();
    }
    const TextDraw* TextOf(std::u16string_view text) const {
        for (const TextDraw& t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }

    Point mouse{-1000, -1000};
    std::set<int> missingSprites;
    std::vector<SpriteDraw> sprites;
    std::vector<TextDraw> texts;
    std::vector<std::pair<Rect, uint32_t>> fills;
};

// A logic that takes every selection as it comes.
class StubLogic : public GameLogic {
public:
    using GameLogic::GameLogic;
    int OnBlockSelected(GameFieldBlock*) override { return SelectAction::kNothing; }
    int OnBlockDeselected(GameFieldBlock*) override { return SelectAction::kRefuse; }
    GameField* GetField() override { return nullptr; }
    bool IgnoresFastRise() const override { return true; }
};

// A column field on its own at the in-game screen's place.
template <typename Field> class ColumnsPaint : public ::testing::Test {
protected:
    ColumnsPaint() {
        field.SetRect({389, 61, 275, 660});
        field.Init();
    }
    GameFieldBlockProduct* Put(int column, int32_t value, bool product = false) {
        auto block = std::make_unique<GameFieldBlockProduct>(value, product);
        block->column = column;
        return field.PlaceBlock(std::move(block));
    }

    GameMgr mgr;
    StubLogic logic{mgr};
    Field field{mgr, &logic};
    RecordingCanvas canvas;
    FieldPainter painter{canvas};
};

using KelvadoPaint = ColumnsPaint<GameFieldKelvado>;
using CeilingPaint = ColumnsPaint<GameFieldCeiling>;

// Games played through the manager, painted through the in-game screen's control.
class GamePaint : public ::testing::Test {
protected:
    GamePaint() : table_(CompositesUpTo(1500)) {}
    void StartScripted(GameType type, const std::vector<std::vector<CellSpec>>& columns) {
        ASSERT_TRUE(d.Start(type, 2, 1));
        d.ScriptField(columns);
    }

    ProductTableFolder table_;
    GameDriver d;
    RecordingCanvas canvas;
    GameFieldControl control{d.mgr, canvas};
};

} // namespace

TEST_F(KelvadoPaint, LabelsStandInTheMiddleOfTheirBlocks) {
    struct Case {
        int32_t value;
        Point offset; // from the block's top-left corner
    } cases[] = {
        {99, {(55 - 18) / 2, 17}},    // 37 pixels left over: 18 left, 19 right
        {100, {(110 - 27) / 2, 17}},  // two columns from 100 up
        {9999, {(110 - 36) / 2, 17}}, // as wide as a label gets
    };
    for (const Case& c : cases) {
        field.Clear();
        GameFieldBlockProduct* block = Put(0, c.value, true);
        canvas.Forget();
        painter.PaintField(field);
        const auto* text = canvas.TextOf(block->label);
        ASSERT_NE(text, nullptr) << c.value;
        const Point at = field.ScreenPosition(*block);
        EXPECT_EQ(text->at, (Point{at.x + c.offset.x, at.y + c.offset.y})) << c.value;
    }
    // Primes show their number in the picture.
    field.Clear();
    Put(0, 7);
    canvas.Forget();
    painter.PaintField(field);
    EXPECT_TRUE(canvas.texts.empty());
}

TEST_F(KelvadoPaint, BlocksBelowTheBottomEdgeAreDrawnClippedAtIt) {
    GameFieldBlockProduct* resting = Put(0, 2);
    GameFieldBlockProduct* waiting = Put(1, 6, true);
    waiting->y = -20.0f;
    resting->spriteId = GameResources::kSpritePrime[0];
    waiting->spriteId = GameResources::kSpriteProductSingle;
    field.selection = {resting, waiting};
    painter.PaintField(field);
    const Rect bottomEdge{0, 0, kScreenWidth, 61 + 660};
    int clippedDraws = 0;
    for (const auto& draw : canvas.sprites) {
        const bool low = draw.at.x >= 389 + 55; // everything of column 1
        EXPECT_EQ(draw.clipped, low) << draw.spriteId;
        if (low) {
            EXPECT_EQ(draw.clip, bottomEdge) << draw.spriteId;
            ++clippedDraws;
        }
    }
    EXPECT_EQ(clippedDraws, 2); // the block and its selection frame
}

TEST_F(KelvadoPaint, SelectionFramesAnimateWithTheFieldAndNeedTheirSprite) {
    GameFieldBlockProduct* wide = Put(0, 144, true);
    field.selection = {wide};
    field.Update(0.35f);
    painter.PaintField(field);
    ASSERT_FALSE(canvas.sprites.empty());
    EXPECT_EQ(canvas.sprites.back().spriteId, FieldPainter::kSpriteFrameDouble);
    EXPECT_EQ(canvas.sprites.back().frame, 3);
    // Without the frame's picture the block is drawn and nothing round it.
    canvas.missingSprites.insert(FieldPainter::kSpriteFrameDouble);
    canvas.Forget();
    painter.PaintField(field);
    for (const auto& draw : canvas.sprites)
        EXPECT_NE(draw.spriteId, FieldPainter::kSpriteFrameDouble);
}

TEST_F(CeilingPaint, MissingCrateSpriteDrawsGreyBoxes) {
    field.crates = {0, 2, 0, 0, 1};
    painter.PaintField(field);
    ASSERT_EQ(canvas.sprites.size(), 3u);
    EXPECT_EQ(canvas.sprites[0].spriteId, FieldPainter::kSpriteCrate);
    EXPECT_TRUE(canvas.fills.empty());

    canvas.missingSprites.insert(FieldPainter::kSpriteCrate);
    canvas.Forget();
    painter.PaintField(field);
    ASSERT_EQ(canvas.fills.size(), 3u);
    EXPECT_EQ(canvas.fills[0].first, (Rect{389 + 55, 61, 55, 55}));
    EXPECT_EQ(canvas.fills[1].first, (Rect{389 + 55, 61 + 55, 55, 55}));
    EXPECT_EQ(canvas.fills[0].second, 0xFFDDDDDDu);
}

TEST(AdditionPaint, DrawingClipsAtTheEdgesAndTheSumBlockIsWideFromOneHundred) {
    GameDriver d;
    GameFieldAdd field(d.mgr, nullptr);
    field.SetRect({389, 61, 275, 660});
    field.Init();
    RecordingCanvas canvas;
    FieldPainter painter(canvas);
    GameFieldAdd::NewBlocks blocks;
    for (int i = 0; i < 60; ++i)
        blocks.push_back(std::make_unique<GameFieldBlockAdd>(7, false));
    field.AddBlocks(std::move(blocks));
    field.SetSumBlock(std::make_unique<GameFieldBlockAdd>(120, true));
    painter.PaintField(field);
    // Only the block nearest each edge reaches into view at first; it is clipped there.
    ASSERT_EQ(canvas.sprites.size(), 11u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_TRUE(canvas.sprites[i].clipped);
    EXPECT_EQ(canvas.sprites[10].spriteId, GameResources::kSpriteProductDouble);
    EXPECT_EQ(canvas.sprites[10].at.x, field.sumX);
    // The sum's label is centred in its two cells.
    const auto* sum = canvas.TextOf(u"120");
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->at, (Point{field.sumX + (110 - 27) / 2, field.sumY + 17}));

    for (int i = 0; i < 180; ++i)
        field.Update(GameDriver::kFrame);
    field.selection.push_back(field.lower[0][0].get());
    canvas.Forget();
    painter.PaintField(field);
    ASSERT_EQ(canvas.sprites.size(), 62u); // 60 blocks, one frame, the sum
    for (size_t i = 0; i < 60; ++i) {
        EXPECT_EQ(canvas.sprites[i].spriteId, GameResources::kSpriteProductSingle);
        EXPECT_FALSE(canvas.sprites[i].clipped);
    }
    EXPECT_EQ(canvas.sprites[60].spriteId, FieldPainter::kSpriteFrameSingle);
    EXPECT_EQ(canvas.sprites[60].at.y, 61 + 660 - 55 - 275);
    // An addend's label: one digit in one cell.
    const Point at = field.ScreenPosition(*field.lower[0][0]);
    EXPECT_EQ(canvas.texts[static_cast<size_t>(30)].at, (Point{at.x + (55 - 9) / 2, at.y + 17}));
}

TEST_F(GamePaint, TheControlCoversTheScreenAndPaintsTheFieldUnderTheMouse) {
    StartScripted(kModeKelvado, {{P(2)}, {}, {}, {}, {}});
    EXPECT_EQ(control.GetRect(), (Rect{0, 0, 1024, 768}));
    EXPECT_TRUE(control.OnMouseDown(kMouseLeft, 389 + 20, 61 + 660 - 20));
    d.Step();
    ASSERT_EQ(d.Field().selection.size(), 1u);
    canvas.mouse = {389 + 10, 61 + 660 - 10};
    control.Draw();
    ASSERT_FALSE(canvas.sprites.empty());
    EXPECT_EQ(canvas.sprites[0].spriteId, ResourceIds::kPrimeBlocksHover[0]);
    EXPECT_EQ(canvas.sprites.back().spriteId, FieldPainter::kSpriteFrameSingle);
    // Away from the block it wears its own face.
    canvas.mouse = {0, 0};
    canvas.Forget();
    control.Draw();
    EXPECT_EQ(canvas.sprites[0].spriteId, GameResources::kSpritePrime[0]);
}

TEST_F(GamePaint, ComboAndStaticBordersShowOutsideTheTutorial) {
    struct Case {
        GameType type;
        bool comboDrawn;
    } cases[] = {{0x0001, true}, {0x2001, false}};
    for (const Case& c : cases) {
        d.mgr.SetLogicFactory([](GameType, GameMgr& mgr) { return std::make_unique<GameLogicProduct>(mgr); });
        StartScripted(c.type, {{X(6)}, {X(10)}, {P(2)}, {}, {}});
        d.Kelvado()->SetComboBlock(std::make_unique<GameFieldBlockProduct>(12, true));
        d.Kelvado()->comboBlock->spriteId = GameResources::kSpriteProductSingle;
        d.Kelvado()->staticBlocks.push_back(d.BlockAtCell(1, 0));
        canvas.Forget();
        control.Draw();
        bool combo = false, border = false;
        for (const auto& s : canvas.sprites) {
            combo = combo || (s.at == Point{389 - 165, 61});
            border = border ||
                     (s.spriteId == FieldPainter::kSpriteStaticSingle && s.at == Point{389 + 55, 61 + 605});
        }
        EXPECT_EQ(combo, c.comboDrawn) << std::hex << c.type;
        EXPECT_EQ(canvas.TextOf(u"12") != nullptr, c.comboDrawn) << std::hex << c.type;
        EXPECT_TRUE(border);
        EXPECT_NE(canvas.TextOf(u"10"), nullptr);
        d.mgr.Cleanup();
    }
}

TEST_F(GamePaint, TheCursorIsFramedOverTheFieldOnceTheKeyboardIsUsed) {
    StartScripted(kModeKelvado, {{P(2)}, {P(3)}, {P(5)}, {X(30)}, {P(7)}});
    auto bright = [&] {
        canvas.Forget();
        control.Draw();
        std::vector<Rect> edges;
        for (const auto& [rect, colour] : canvas.fills)
            if (colour == FieldPainter::kCursorColour)
                edges.push_back(rect);
        return edges;
    };
    EXPECT_TRUE(bright().empty());
    EXPECT_TRUE(control.OnKeyDown(VirtualKey::kLeft));
    d.Step();
    // The cell of column 1, row 0: 55 pixels square on the field's bottom edge, edges 3 thick.
    const int32_t left = 389 + 55, top = 61 + 660 - 55;
    const std::vector<Rect> expected{
        {left, top, 55, 3}, {left, top + 52, 55, 3}, {left, top + 3, 3, 49}, {left + 52, top + 3, 3, 49}};
    EXPECT_EQ(bright(), expected);
    // The dark frame inside it.
    int dark = 0;
    for (const auto& [rect, colour] : canvas.fills)
        dark += colour == FieldPainter::kCursorInnerColour && rect.x >= left + 3;
    EXPECT_EQ(dark, 4);
}
