// The practice set-up: the live product count, the two prime masks, the bounds and the fewest
// factors, the choice kept in the player's settings, and Play only when a product fits.
#include "Screens/ScreenTestSupport.h"

#include "GUI/GUICtrlCheckBox.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlTextBox.h"
#include "GUI/MsgBox.h"
#include "Learning/GUILayoutPracticeSetup.h"
#include "Learning/HistoryFiles.h"
#include "Learning/PracticeSetFile.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetSettings.h"
#include "Rules/GameLogicProduct.h"
#include "Rules/GameMgr.h"
#include "Screens/GUILayoutInGame.h"
#include "Screens/ScreenGameServices.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <cstdlib>
#include <fstream>

namespace {

constexpr int32_t kUpX = 540, kDownX = 430, kArrowY = 242;
constexpr int32_t kPlayX = 400, kPlayY = 560;
constexpr int32_t kSaveX = 644, kLoadX = 814, kSetY = 640;

int32_t BoxX(int slot) {
    return 340 + 72 * slot;
}

// The products of the table a choice admits, counted the way the game selects them.
int32_t Count(const PracticeParameters& params) {
    std::vector<ProductEntry> unused;
    int32_t count = -1;
    SelectProducts(unused, params, true, &count);
    return count;
}

class PracticeSetup : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SetProgramDirectoryForTesting(FromUtf8(std::string(std::getenv("KELVADO_BIN_DIR")) + "/"));
        ResetProductTable();
        GameMgr::Get().SetPorts(services.Ports());
        std::vector<ControlRecord> records = {
            ButtonRecord(u"back_button", 60, 640, kSprite),
            ButtonRecord(u"play_button", kPlayX, kPlayY, kSprite),
            TextBoxRecord(u"min_prod_textbox", 430, 150, kFont, 160),
            TextBoxRecord(u"max_prod_textbox", 430, 200, kFont, 160),
            LabelRecord(u"num_products_label", 150, 500, u"", kFont),
            LabelRecord(u"min_num_factors_label", 490, 250, u"", kFont),
            ButtonRecord(u"min_num_factors_downbtn", kDownX, kArrowY, kSprite),
            ButtonRecord(u"min_num_factors_upbtn", kUpX, kArrowY, kSprite),
            ButtonRecord(u"save_set_button", kSaveX, kSetY, kSprite),
            ButtonRecord(u"load_set_button", kLoadX, kSetY, kSprite),
        };
        for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
            const std::u16string prime = FromUtf8(std::to_string(kPrimes[slot]));
            records.push_back(CheckBoxRecord(u"prime_check_" + prime, BoxX(slot), 372, kSprite));
            records.push_back(CheckBoxRecord(u"prime_req_check_" + prime, BoxX(slot), 432, kSprite));
        }
        screen = Install(std::make_unique<GUILayoutPracticeSetup>(), records);
        Install(std::make_unique<GameGUILayout>(13), {});
        Install(std::make_unique<GUILayoutInGame>(), {});
    }
    void TearDown() override {
        // The manager outlives the test: end a game a test started, or the next test finds it
        // still running.
        if (GameMgr::Get().IsRunning()) {
            GameMgr::Get().RequestEnd();
            GameMgr::Get().Update(0);
        }
        GameMgr::Get().Cleanup();
        services.CloseAllBoxes();
        GameMgr::Get().SetPorts({});
        ScreenTest::TearDown();
    }
    void Open() {
        gui.SwitchToLayout(GUILayoutPracticeSetup::kLayoutId);
        NextFrame();
    }
    template <typename T> T* Find(const std::u16string& name) const {
        return static_cast<T*>(screen->FindControl(name));
    }
    GUICtrlCheckBox* AllowBox(int prime) const {
        return Find<GUICtrlCheckBox>(u"prime_check_" + FromUtf8(std::to_string(prime)));
    }
    GUICtrlCheckBox* RequireBox(int prime) const {
        return Find<GUICtrlCheckBox>(u"prime_req_check_" + FromUtf8(std::to_string(prime)));
    }
    std::u16string CountText() const { return Find<GUICtrlLabel>(u"num_products_label")->GetText(); }
    PracticeParameters Stored() const { return LoggedInProfile()->Settings()->Practice(); }

    ScreenGameServices services;
    HistoryFolder history;
    GUILayoutPracticeSetup* screen = nullptr;
};

TEST_F(PracticeSetup, DefaultSettingsOpenWithEveryPrimeAndKeepEachChange) {
    history.LogIn(u"Ann", {}, {});
    Open();
    for (int prime : kPrimes) {
        EXPECT_FALSE(AllowBox(prime)->checked) << prime;
        EXPECT_TRUE(RequireBox(prime)->visible) << prime;
        EXPECT_TRUE(RequireBox(prime)->checked) << prime;
    }
    EXPECT_EQ(Find<GUICtrlTextBox>(u"min_prod_textbox")->GetText(), u"0");
    EXPECT_EQ(Find<GUICtrlTextBox>(u"max_prod_textbox")->GetText(), u"10000");
    EXPECT_EQ(Find<GUICtrlLabel>(u"min_num_factors_label")->GetText(), u"2");
    const PracticeParameters opened{0xFF, 0, 0, 10000, 2, 12};
    EXPECT_GT(Count(opened), 0);
    EXPECT_EQ(CountText(), u"Number Of Generatable Products: " + FromUtf8(std::to_string(Count(opened))));

    Click(kUpX + 5, kArrowY + 5);
    const PracticeParameters threeFactors{0xFF, 0, 0, 10000, 3, 12};
    EXPECT_EQ(Stored(), threeFactors);
    EXPECT_EQ(screen->ProductCount(), Count(threeFactors));

    // The choice survives the way out and back, and a new session.
    Click(70, 650);
    NextFrame();
    EXPECT_EQ(gui.GetCurrentLayout()->GetId(), 13u);
    history.LogOut();
    GameMgr::Get().SetProfile(LoadProfile(u"Ann"));
    Open();
    EXPECT_EQ(Find<GUICtrlLabel>(u"min_num_factors_label")->GetText(), u"3");
    EXPECT_EQ(screen->ReadChoice(), threeFactors);
}

TEST_F(PracticeSetup, StoredMasksOpenAsTheirBoxes) {
    history.LogIn(u"Ann", {}, {});
    LoggedInProfile()->Settings()->Practice() = {0b1101, 0b0100, 6, 600, 3, 12}; // 2, 5 and 7; 5 required
    Open();
    for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
        const bool allowed = slot == 0 || slot == 2 || slot == 3;
        EXPECT_EQ(AllowBox(kPrimes[slot])->checked, !allowed) << kPrimes[slot];
        EXPECT_EQ(RequireBox(kPrimes[slot])->visible, allowed) << kPrimes[slot];
    }
    EXPECT_FALSE(RequireBox(5)->checked);
    EXPECT_EQ(screen->ReadChoice(), (PracticeParameters{0b1101, 0b0100, 6, 600, 3, 12}));
}

TEST_F(PracticeSetup, LeavingOutSevenHidesItsRequiredBoxAndDropsItFromBothMasks) {
    history.LogIn(u"Ann", {}, {});
    Open();
    Click(BoxX(3) + 5, 437); // 7 required
    EXPECT_EQ(Stored().requiredPrimes, 0b1000);
    Click(BoxX(3) + 5, 377); // 7 left out
    EXPECT_FALSE(RequireBox(7)->visible);
    EXPECT_FALSE(RequireBox(7)->checked); // the box keeps its state, but counts for nothing
    EXPECT_EQ(Stored().allowedPrimes, 0xF7);
    EXPECT_EQ(Stored().requiredPrimes, 0);
    EXPECT_EQ(screen->ProductCount(), Count({0xF7, 0, 0, 10000, 2, 12}));
    Click(BoxX(3) + 5, 377); // back in: required again
    EXPECT_TRUE(RequireBox(7)->visible);
    EXPECT_EQ(Stored().requiredPrimes, 0b1000);
}

TEST_F(PracticeSetup, FewestFactorsStopAtTwoAndTwelve) {
    Open();
    struct Case {
        int32_t x;
        int clicks;
        std::u16string shown;
    };
    for (const Case& c : {Case{kDownX, 1, u"2"}, Case{kUpX, 15, u"12"}, Case{kDownX, 3, u"9"}}) {
        for (int i = 0; i < c.clicks; ++i)
            Click(c.x + 5, kArrowY + 5);
        EXPECT_EQ(Find<GUICtrlLabel>(u"min_num_factors_label")->GetText(), c.shown);
    }
}

TEST_F(PracticeSetup, WithoutAPlayerStartsFromTheScreensOwnChoiceAndStoresNothing) {
    Open();
    EXPECT_EQ(Find<GUICtrlTextBox>(u"max_prod_textbox")->GetText(), u"100");
    const PracticeParameters initial{0xFF, 0, 0, 100, 2, 12};
    EXPECT_EQ(screen->ReadChoice(), initial);
    EXPECT_EQ(screen->ProductCount(), Count(initial));
    Click(kUpX + 5, kArrowY + 5);
    // A player who logs in while the screen is open is not written to before the next visit.
    history.LogIn(u"Ann", {}, {});
    Click(kUpX + 5, kArrowY + 5);
    EXPECT_EQ(screen->MinFactors(), 4);
    EXPECT_EQ(Stored(), PracticeParameters{});
}

TEST_F(PracticeSetup, BoundsComeFromTheTextBoxes) {
    Open();
    auto* minBox = Find<GUICtrlTextBox>(u"min_prod_textbox");
    auto* maxBox = Find<GUICtrlTextBox>(u"max_prod_textbox");
    EXPECT_EQ(minBox->GetInputMode(), GUICtrlTextBox::kDigitsOnly);
    struct Case {
        GUICtrlTextBox* box;
        std::u16string text;
        int32_t min, max;
    };
    for (const Case& c : {Case{maxBox, u"", 0, 0}, Case{maxBox, u"60", 0, 60}, Case{minBox, u"30", 30, 60},
                          Case{minBox, u"", 0, 60},
                          Case{maxBox, u"99999999999999999999", 0, std::numeric_limits<int32_t>::max()}}) {
        c.box->SetText(c.text, true);
        EXPECT_EQ(screen->MinProduct(), c.min) << Narrow8(c.text);
        EXPECT_EQ(screen->MaxProduct(), c.max) << Narrow8(c.text);
        EXPECT_EQ(screen->ProductCount(), Count({0xFF, 0, c.min, c.max, 2, 12})) << Narrow8(c.text);
    }
}

TEST_F(PracticeSetup, NoFittingProductShowsTheBoxAndStartsNothing) {
    Open();
    Find<GUICtrlTextBox>(u"min_prod_textbox")->SetText(u"500", true);
    Find<GUICtrlTextBox>(u"max_prod_textbox")->SetText(u"400", true);
    EXPECT_EQ(screen->ProductCount(), 0);
    EXPECT_EQ(CountText(), u"Number Of Generatable Products: 0");
    Click(kPlayX + 5, kPlayY + 5);
    NextFrame();
    EXPECT_FALSE(GameMgr::Get().IsRunning());
    EXPECT_EQ(gui.GetCurrentLayout()->GetId(), GUILayoutPracticeSetup::kLayoutId);
    ASSERT_NE(screen->OpenBox(), nullptr);
    EXPECT_EQ(gui.GetMsgBox(), screen->OpenBox());
    EXPECT_EQ(screen->OpenBox()->GetLabel()->GetText(), GUILayoutPracticeSetup::kNoProductsText);
    gui.PostKeyDown(vk::kReturn);
    NextFrame();
    NextFrame();
    EXPECT_EQ(screen->OpenBox(), nullptr);
    EXPECT_EQ(gui.GetMsgBox(), nullptr);
}

TEST_F(PracticeSetup, PlayStartsAPracticeGameWithTheChoice) {
    Open();
    Click(BoxX(0) + 5, 377); // no 2
    Click(BoxX(1) + 5, 437); // 3 required
    Find<GUICtrlTextBox>(u"max_prod_textbox")->SetText(u"500", true);
    ASSERT_GT(screen->ProductCount(), 0);
    Click(kPlayX + 5, kPlayY + 5);
    NextFrame();
    ASSERT_TRUE(GameMgr::Get().IsRunning());
    EXPECT_EQ(gui.GetCurrentLayout()->GetId(), GUILayoutInGame::kLayoutId);
    auto* logic = dynamic_cast<GameLogicProduct*>(GameMgr::Get().Logic());
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->type, kVariantPractice | kModeKelvado);
    EXPECT_EQ(logic->params, (PracticeParameters{0xFE, 0b10, 0, 500, 2, 12}));
}

} // namespace

namespace {

class PracticeSetFiles : public PracticeSetup {
protected:
    void SetUp() override {
        PracticeSetup::SetUp();
        sets = history.folder / "sets";
        screen->SetSetsFolder(sets);
    }
    std::u16string BoxText() const {
        return screen->OpenBox() ? screen->OpenBox()->GetLabel()->GetText() : std::u16string(u"(no box)");
    }
    // OK on the box, as a player would; the screen takes its clicks again.
    void Answer() {
        gui.PostKeyDown(vk::kReturn);
        NextFrame();
        NextFrame();
        ASSERT_EQ(screen->OpenBox(), nullptr);
    }
    void WriteSet(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(sets);
        std::ofstream(sets / name, std::ios::binary) << text;
    }
    std::filesystem::path sets;
};

// What Save writes, Load brings back: the choice changed in between is replaced by the saved one.
TEST_F(PracticeSetFiles, SaveThenLoadGivesTheChoiceBack) {
    history.LogIn(u"Ann", {}, {});
    Open();
    Click(BoxX(5) + 5, 377); // 13 left out
    Click(BoxX(3) + 5, 437); // 7 required
    Click(kUpX + 5, kArrowY + 5);
    const PracticeParameters saved = screen->ReadChoice();
    ASSERT_EQ(saved, (PracticeParameters{0xDF, 0b1000, 0, 10000, 3, 12}));
    Click(kSaveX + 5, kSetY + 5);
    EXPECT_TRUE(std::filesystem::exists(sets / "Practice set 1.kvset")) << ToUtf8(BoxText());
    EXPECT_NE(BoxText().find(u"\"Practice set 1\""), std::u16string::npos) << ToUtf8(BoxText());
    Answer();

    Click(BoxX(3) + 5, 437);
    Click(kDownX + 5, kArrowY + 5);
    ASSERT_NE(screen->ReadChoice(), saved);
    Click(kLoadX + 5, kSetY + 5);
    EXPECT_EQ(screen->ReadChoice(), saved);
    EXPECT_EQ(Stored(), saved);
    EXPECT_EQ(BoxText(), u"Loaded \"Practice set 1\" (1 of 1).");
    Answer();
    // A second save does not write over the first.
    Click(kSaveX + 5, kSetY + 5);
    EXPECT_TRUE(std::filesystem::exists(sets / "Practice set 2.kvset"));
}

// Load walks the folder's sets in name order; a file that cannot be used says why and leaves the
// choice, and the player's stored choice, exactly as they were.
TEST_F(PracticeSetFiles, BadFilesChangeNothing) {
    WriteSet("a good.kvset", "kelvado practice set = 1\nsmallest product = 6\nlargest product = 90\n");
    WriteSet("b newer.kvset", "kelvado practice set = 2\nsmallest product = 1\nlargest product = 9\n");
    WriteSet("c words.kvset", "Dear class, please practise 7s.\n");
    WriteSet("d clash.kvset", "kelvado practice set = 1\nsmallest product = 1\nlargest product = 99\n"
                              "left out = 7\nrequired = 7, 3\n");
    history.LogIn(u"Ann", {}, {});
    Open();
    Click(kLoadX + 5, kSetY + 5);
    const PracticeParameters good{0xFF, 0, 6, 90, 2, 12};
    ASSERT_EQ(screen->ReadChoice(), good) << ToUtf8(BoxText());
    Answer();
    struct Case {
        std::u16string name;
        std::u16string reason;
    };
    for (const Case& c : {Case{u"b newer", u"newer version"}, Case{u"c words", u"line 1"},
                          Case{u"d clash", u"left out and required"}}) {
        Click(kLoadX + 5, kSetY + 5);
        EXPECT_NE(BoxText().find(u"\"" + c.name + u"\" cannot be used"), std::u16string::npos)
            << ToUtf8(BoxText());
        EXPECT_NE(BoxText().find(c.reason), std::u16string::npos) << ToUtf8(BoxText());
        EXPECT_NE(BoxText().find(u"Nothing was changed."), std::u16string::npos);
        EXPECT_EQ(screen->ReadChoice(), good);
        EXPECT_EQ(Stored(), good);
        Answer();
    }
    // Round again to the first.
    Click(kLoadX + 5, kSetY + 5);
    EXPECT_EQ(BoxText(), u"Loaded \"a good\" (1 of 4).");
}

TEST_F(PracticeSetFiles, LoadWithoutSetsSaysWhereToPutThem) {
    Open();
    Click(kLoadX + 5, kSetY + 5);
    EXPECT_NE(BoxText().find(u"There are no practice sets in " + FromUtf8(sets.string())),
              std::u16string::npos)
        << ToUtf8(BoxText());
}

// "--practice FILE": the set-up opens showing the file's choice; a bad file opens nothing.
TEST_F(PracticeSetFiles, OpenWithSetShowsTheFilesChoice) {
    history.LogIn(u"Ann", {}, {});
    WriteSet("class.kvset", "kelvado practice set = 1\nsmallest product = 10\nlargest product = 500\n"
                            "fewest factors = 3\nleft out = 13 17 19\nrequired = 7\n");
    WriteSet("broken.kvset", "kelvado practice set = 1\nsmallest product = 10\n");
    std::u16string message;
    EXPECT_FALSE(GUILayoutPracticeSetup::OpenWithSet(sets / "broken.kvset", message));
    EXPECT_NE(message.find(u"largest product is missing"), std::u16string::npos) << ToUtf8(message);
    EXPECT_FALSE(GUILayoutPracticeSetup::OpenWithSet(sets / "absent.kvset", message));
    NextFrame();
    EXPECT_NE(gui.GetCurrentLayout(), screen);

    ASSERT_TRUE(GUILayoutPracticeSetup::OpenWithSet(sets / "class.kvset", message)) << ToUtf8(message);
    NextFrame();
    EXPECT_EQ(gui.GetCurrentLayout(), screen);
    const PracticeParameters fromFile{0x1F, 0b1000, 10, 500, 3, 12};
    EXPECT_EQ(screen->ReadChoice(), fromFile);
    EXPECT_EQ(Stored(), fromFile);
    EXPECT_EQ(Find<GUICtrlTextBox>(u"max_prod_textbox")->GetText(), u"500");
}

} // namespace
