#include "Screens/ScreenTestSupport.h"

#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlSprite.h"
#include "Graphics/ResourceFactories.h"
#include "Resources/RdbBuilder.h"
#include "Screens/GUILayoutInGame.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

const std::vector<std::u16string> kLabels = {u"score_label",
                                             u"score_name_label",
                                             u"level_label",
                                             u"level_name_label",
                                             u"count_label",
                                             u"count_name_label",
                                             u"time_elapsed_label",
                                             u"combo_block_label",
                                             u"combo_count_label",
                                             u"sum_label",
                                             u"currentprod_name_label",
                                             u"currentprod_label",
                                             u"tutorial_note_label",
                                             u"field_pos_label"};

class InGameTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gfx.AddSprite(GUILayoutInGame::kBackgroundCool, 1024, 768);
        gfx.AddSprite(GUILayoutInGame::kBackgroundWarm, 1024, 768);
        std::vector<ControlRecord> records = {
            SpriteRecord(u"background", 0, 0, GUILayoutInGame::kBackgroundCool, true)};
        int32_t y = 10;
        for (const std::u16string& name : kLabels)
            records.push_back(
                LabelRecord(name, name == u"tutorial_note_label" ? 45 : 716, y += 30, u"x", kFont));
        records.back().common.x = 350; // field_pos_label
        records.push_back(SpriteRecord(u"combo_text", 60, 222, kSprite));
        screen = Install(std::make_unique<GUILayoutInGame>(), records);
    }
    void Enter() {
        gui.SwitchToLayout(GUILayoutInGame::kLayoutId);
        NextFrame();
    }
    GUIControl* Control(std::u16string_view name) { return screen->FindControl(name); }
    GUICtrlLabel* Label(std::u16string_view name) { return static_cast<GUICtrlLabel*>(Control(name)); }
    bool Visible(std::u16string_view name) { return Control(name)->visible; }

    GUILayoutInGame* screen = nullptr;
};

TEST(InGameTexts, ClockAndComboFormats) {
    EXPECT_EQ(GUILayoutInGame::ClockText(0), u"0:00");
    EXPECT_EQ(GUILayoutInGame::ClockText(61), u"1:01");
    EXPECT_EQ(GUILayoutInGame::ClockText(3600), u"60:00");
    EXPECT_EQ(GUILayoutInGame::ComboText(7), u"07");
    EXPECT_EQ(GUILayoutInGame::ComboText(99), u"99");
    EXPECT_EQ(GUILayoutInGame::ComboText(123), u"??");
}

TEST_F(InGameTest, ArrangeForGameShowsWhatEachKindOfGameUses) {
    struct Case {
        GameType type;
        bool score, level, comboBlock, sum;
        std::u16string countName;
    };
    const std::vector<Case> cases = {
        {kModeKelvado, true, true, true, false, u"Products Cleared"},
        {kModeCeiling, true, true, false, false, u"Products Cleared"},
        {kVariantPractice | kModeKelvado, true, false, true, false, u"Products Cleared"},
        {kModeAddition, true, false, false, true, u"Sums Cleared"},
        {kVariantTutorial | kModeCeiling, false, false, false, false, u""},
        {kVariantComboTutorial | kModeKelvado, false, false, true, false, u""},
    };
    for (const Case& c : cases) {
        screen->ShowScore(55);
        screen->ShowClock(75);
        screen->ArrangeForGame(c.type);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Visible(u"score_label"), c.score);
        EXPECT_EQ(Visible(u"time_elapsed_label"), c.score);
        EXPECT_EQ(Visible(u"level_label"), c.level);
        EXPECT_EQ(Visible(u"level_name_label"), c.level);
        EXPECT_EQ(Visible(u"combo_block_label"), c.comboBlock);
        EXPECT_EQ(Visible(u"sum_label"), c.sum);
        EXPECT_FALSE(Visible(u"combo_text"));
        EXPECT_FALSE(Visible(u"currentprod_label"));
        EXPECT_EQ(Visible(u"count_name_label"), !c.countName.empty());
        if (c.score) {
            EXPECT_EQ(Label(u"score_label")->GetText(), u"0");
            EXPECT_EQ(Label(u"time_elapsed_label")->GetText(), u"0:00");
            EXPECT_EQ(Label(u"count_name_label")->GetText(), c.countName);
        }
    }
}

TEST_F(InGameTest, ReadOutsFollowTheGame) {
    screen->ArrangeForGame(kModeKelvado);
    screen->ShowScore(1234);
    screen->ShowLevel(3);
    screen->ShowCount(17);
    screen->ShowClock(61);
    EXPECT_EQ(Label(u"score_label")->GetText(), u"1234");
    EXPECT_EQ(Label(u"level_label")->GetText(), u"3");
    EXPECT_EQ(Label(u"count_label")->GetText(), u"17");
    EXPECT_EQ(Label(u"time_elapsed_label")->GetText(), u"1:01");

    screen->ShowCombo(7);
    EXPECT_TRUE(Visible(u"combo_text"));
    EXPECT_TRUE(Visible(u"combo_count_label"));
    EXPECT_EQ(Label(u"combo_count_label")->GetText(), u"07");
    screen->ShowCombo(0);
    EXPECT_FALSE(Visible(u"combo_text"));
    EXPECT_FALSE(Visible(u"combo_count_label"));

    screen->ShowCurrentProduct(42);
    EXPECT_TRUE(Visible(u"currentprod_label"));
    EXPECT_TRUE(Visible(u"currentprod_name_label"));
    EXPECT_EQ(Label(u"currentprod_label")->GetText(), u"42");
    screen->ShowCurrentProduct(0);
    EXPECT_FALSE(Visible(u"currentprod_label"));
    EXPECT_FALSE(Visible(u"currentprod_name_label"));
}

TEST_F(InGameTest, EachVisitHasAFocusedGameFieldThatLeavingDestroys) {
    Enter();
    GUIControl* field = Control(u"gamefield_ctrl");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetType(), 7u);
    EXPECT_EQ(screen->GetFocus(), field);
    // It covers the screen and lies on top of the labels.
    EXPECT_EQ(screen->HitTest({720, 45}), field);

    Install(std::make_unique<GameGUILayout>(9), {});
    gui.SwitchToLayout(9);
    NextFrame();
    EXPECT_EQ(Control(u"gamefield_ctrl"), nullptr);
    EXPECT_EQ(screen->GetFocus(), nullptr);
    EXPECT_EQ(screen->DarkenRow(), -1);
}

TEST_F(InGameTest, TheBackgroundChoosesTheLabelFont) {
    Install(std::make_unique<GameGUILayout>(9), {});
    for (int visit = 0; visit < 6; ++visit) {
        Enter();
        const uint32_t sprite = screen->BackgroundSprite();
        ASSERT_TRUE(sprite == GUILayoutInGame::kBackgroundCool || sprite == GUILayoutInGame::kBackgroundWarm);
        const uint32_t font = sprite == GUILayoutInGame::kBackgroundWarm ? GUILayoutInGame::kFontWarm
                                                                         : GUILayoutInGame::kFontCool;
        EXPECT_EQ(static_cast<GUICtrlSprite*>(Control(u"background"))->GetSprite(), sprite);
        EXPECT_EQ(Label(u"score_label")->GetFont(), font);
        EXPECT_EQ(Label(u"tutorial_note_label")->GetFont(), font);
        EXPECT_EQ(Label(u"combo_count_label")->GetFont(), kFont); // keeps its own
        gui.SwitchToLayout(9);
        NextFrame();
    }
}

TEST_F(InGameTest, AFlashingNoteSwapsItsFontEightTimesASecondThenMatchesTheBackground) {
    Enter();
    const uint32_t settled = screen->BackgroundSprite() == GUILayoutInGame::kBackgroundWarm
                                 ? GUILayoutInGame::kFontWarm
                                 : GUILayoutInGame::kFontCool;
    GUICtrlLabel* note = Label(u"tutorial_note_label");
    screen->FlashTutorialNote();
    // Frames of 0.05 s: the font changes in the frames that cross a multiple of 1/8 s.
    uint32_t last = note->GetFont();
    int swaps = 0;
    for (int frame = 0; frame < 32; ++frame) { // 1.6 s
        NextFrame(0.05f);
        const uint32_t font = note->GetFont();
        ASSERT_TRUE(font == GUILayoutInGame::kFontCool || font == GUILayoutInGame::kFontWarm) << frame;
        swaps += font != last;
        last = font;
    }
    EXPECT_EQ(swaps, 12); // at 1/8, 2/8 ... 12/8 s
    NextFrame(0.05f);
    EXPECT_EQ(note->GetFont(), settled);
    EXPECT_GE(screen->FlashTime(), GUILayoutInGame::kFlashSeconds);
    NextFrame(0.05f);
    EXPECT_EQ(note->GetFont(), settled); // and stays
}

TEST_F(InGameTest, ThePlayAreaDarkensOneRowEvery10MillisecondsFromTopToBottom) {
    Enter();
    EXPECT_EQ(screen->DarkenRow(), 62); // the entering frame darkened row 61
    for (int frame = 0; frame < 700; ++frame)
        NextFrame(0.01f);
    EXPECT_EQ(screen->DarkenRow(), 721); // rows 61 to 720, then idle
}

// Both backgrounds as real pictures of one grey, so that the darkening shows in their pixels.
class InGameDarkeningTest : public InGameTest {
protected:
    static constexpr uint32_t kGrey = 0x808080;
    static constexpr int32_t kWidth = GUILayoutInGame::kDarkenLeft + GUILayoutInGame::kDarkenWidth + 1;
    static constexpr int32_t kHeight = GUILayoutInGame::kDarkenBottom + 2;
    static constexpr uint32_t kImage = 150;

    void SetUp() override {
        InGameTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("kv_darken_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        SetProgramDirectoryForTesting(FromUtf8(dir.string() + "/"));
        ResourceMgr::Get().ResetForTesting();
        RegisterResourceFactories(nullptr, nullptr);
        std::vector<uint8_t> sprite;
        for (uint32_t v : {1u, kImage, 1u, 0u, 0u, uint32_t(kWidth), uint32_t(kHeight)})
            testsupport::PutU32(sprite, v);
        const std::vector<testsupport::RdbItem> items = {
            {kImage, 0, u"background image",
             testsupport::ImagePayload(
                 kWidth, kHeight, 0,
                 testsupport::RawRgb(std::vector<uint32_t>(size_t(kWidth) * kHeight, kGrey)))},
            {GUILayoutInGame::kBackgroundCool, 4, u"cool", sprite},
            {GUILayoutInGame::kBackgroundWarm, 4, u"warm", sprite},
        };
        const std::string path = (dir / "darken_test.rdb").string();
        testsupport::WriteFile(path, testsupport::BuildRdb(items));
        ResourceMgr::Get().ReadResourceFile(FromUtf8(path));
    }
    void TearDown() override {
        ResourceMgr::Get().Terminate();
        ResourceMgr::Get().ResetForTesting();
        SetProgramDirectoryForTesting(u"");
        std::filesystem::remove_all(dir);
        InGameTest::TearDown();
    }
    uint32_t Pixel(int32_t x, int32_t y) {
        TCImage* image = ResourceMgr::Get().GetImage(kImage).Get();
        return static_cast<MemorySurface*>(image->Surface())->PixelAt(x, y);
    }

    testsupport::NullGraphics graphics;
    std::filesystem::path dir;
};

TEST_F(InGameDarkeningTest, TheSweepFollowsTimeNotFrames) {
    // The same rows are dark after the same time on the screen at 100, 60 or 20 frames a second:
    // one at entering and one more every 10 ms, rows 61 to 720 over about 6.6 s.
    const std::pair<float, int32_t> expected[] = {
        {0.05f, 67}, {1.0f, 162}, {6.55f, 717}, {6.6f, 721}, {8.0f, 721}};
    Install(std::make_unique<GameGUILayout>(9), {});
    for (const float frame : {0.01f, 1.0f / 60.0f, 0.05f}) {
        SCOPED_TRACE(frame);
        gui.SwitchToLayout(9);
        NextFrame();
        Enter();
        EXPECT_EQ(screen->DarkenRow(), 62);
        int frames = 0;
        for (const auto& [seconds, row] : expected) {
            while (frames < std::lround(seconds / frame)) {
                NextFrame(frame);
                ++frames;
            }
            EXPECT_EQ(screen->DarkenRow(), row) << "after " << seconds << " s";
        }
    }
}

TEST_F(InGameDarkeningTest, EveryRowOfThePlayAreaIsHalvedOnceWhateverTheFrames) {
    Enter(); // the frame before entering took long: only the top row is due
    EXPECT_EQ(Pixel(500, 61), graphics.Pixel(0x404040));
    EXPECT_EQ(Pixel(500, 62), graphics.Pixel(kGrey));
    // Slow frames and a stall: several rows at once, none twice, none left out.
    for (int frame = 0; frame < 60; ++frame)
        NextFrame(0.05f);
    NextFrame(0.3f);
    while (screen->DarkenRow() <= GUILayoutInGame::kDarkenBottom)
        NextFrame(0.05f);
    NextFrame(0.05f);
    const uint32_t halved = graphics.Pixel(0x404040);
    const uint32_t grey = graphics.Pixel(kGrey);
    for (int32_t y = GUILayoutInGame::kDarkenTop; y <= GUILayoutInGame::kDarkenBottom; ++y) {
        ASSERT_EQ(Pixel(GUILayoutInGame::kDarkenLeft, y), halved) << "row " << y;
        ASSERT_EQ(Pixel(GUILayoutInGame::kDarkenLeft + GUILayoutInGame::kDarkenWidth - 1, y), halved)
            << "row " << y;
    }
    EXPECT_EQ(Pixel(500, GUILayoutInGame::kDarkenTop - 1), grey);
    EXPECT_EQ(Pixel(500, GUILayoutInGame::kDarkenBottom + 1), grey);
    EXPECT_EQ(Pixel(GUILayoutInGame::kDarkenLeft - 1, 300), grey);
    EXPECT_EQ(Pixel(GUILayoutInGame::kDarkenLeft + GUILayoutInGame::kDarkenWidth, 300), grey);
}

TEST_F(InGameTest, TutorialNoteWrapsBesideTheFieldAndHidesWhenEmpty) {
    screen->ShowTutorialNote(u"Click the two and then the three, then the six.");
    GUICtrlLabel* note = Label(u"tutorial_note_label");
    EXPECT_TRUE(note->visible);
    // Without a game the area ends at the field_pos label.
    const Rect area{note->x, note->y, 350 - note->x, 768 - note->y};
    EXPECT_EQ(note->GetText(), gfx.WrapText(kFont, u"Click the two and then the three, then the six.", area));
    screen->ShowTutorialNote(u"");
    EXPECT_FALSE(note->visible);
}

TEST_F(InGameTest, TheSumBlockSitsUnderTheSumLabel) {
    GUICtrlLabel* sum = Label(u"sum_label");
    const Point at = screen->GetSumBlockPosition();
    EXPECT_EQ(at.x, sum->x);
    EXPECT_EQ(at.y, sum->y + 20);
}

} // namespace
