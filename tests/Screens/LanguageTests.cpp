// The language panel of the title screen: the languages installed by their own names; picking one
// changes every screen's texts at once and is kept for the logged-in player, whose next log-in
// brings it back.
#include "Screens/ScreenTestSupport.h"

#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlList.h"
#include "GUI/MsgBox.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetLanguage.h"
#include "Screens/CurrentPlayer.h"
#include "Screens/GUILayoutTitleScreen.h"
#include "Screens/Language.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include "CatalogueFixture.h"

#include <cstdlib>
#include <filesystem>

namespace {

class LanguagePanel : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gfx.AddFont(kMsgBoxFont, 20, 10);
        for (uint32_t sprite : {kMsgBoxButtonSprite, kMsgBoxButtonHoverSprite, kMsgBoxButtonPressedSprite})
            gfx.AddSprite(sprite, 120, 40);
        std::string pattern = (std::filesystem::temp_directory_path() / "kv-language-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SetProgramDirectoryForTesting(FromUtf8((folder / "").string()));
        SetProfilesFolderForTesting(folder / "Profiles");
        WriteCatalogue(folder / "locale" / "de.mo", CompiledCatalogue({{"", kCatalogueHeader},
                                                                       {"Play", "Spielen"},
                                                                       {"Back", "Zur\xc3\xbc"
                                                                                "ck"}}));
        WriteCatalogue(folder / "locale" / "fr.mo",
                       CompiledCatalogue({{"", kCatalogueHeader}, {"Play", "Jouer"}}));
        LogOutPlayer();
        SetLanguage("en", nullptr);
        title = Install(std::make_unique<GUILayoutTitleScreen>(),
                        {ListRecord(u"main_list", 400, 300, {u"Play"}, kFont),
                         LabelRecord(u"logged_in_label", 70, 48, u"", kFont)});
        other =
            Install(std::make_unique<GameGUILayout>(4), {LabelRecord(u"heading", 100, 100, u"Play", kFont),
                                                         ButtonRecord(u"back_button", 100, 600, kSprite)});
        static_cast<GUICtrlButton*>(other->FindControl(u"back_button"))->caption = u"Back";
        gui.SwitchToLayout(GUILayoutTitleScreen::kLayoutId);
        NextFrame();
        NextFrame(GameGUILayout::kStaticSeconds); // past the static of a screen switched on
        ASSERT_NE(title->LanguageButton(), nullptr);
    }
    void TearDown() override {
        LogOutPlayer();
        SetLanguage("en", nullptr);
        ScreenTest::TearDown();
        SetProfilesFolderForTesting({});
        SetProgramDirectoryForTesting(u"");
        std::filesystem::remove_all(folder);
    }
    MsgBox* Open() {
        const Rect button = title->LanguageButton()->GetHitRect();
        // The pointer comes onto the button before it clicks, as a hand moves it.
        gui.SetMousePos(button.x + button.width / 2, button.y + button.height / 2);
        NextFrame();
        Click(button.x + button.width / 2, button.y + button.height / 2);
        return title->LanguagePanel();
    }
    void Pick(MsgBox* panel, int32_t row) {
        ASSERT_NE(panel, nullptr);
        auto* list = static_cast<GUICtrlList*>(panel->FindControl(u"msgbox_list"));
        const Rect at = list->RowRect(row);
        gui.SetMousePos(at.x + at.width / 2, at.y + at.height / 2);
        NextFrame();
        Click(at.x + at.width / 2, at.y + at.height / 2);
        NextFrame();
    }
    std::u16string Shown() const {
        return static_cast<GUICtrlLabel*>(other->FindControl(u"heading"))->GetShownText();
    }

    std::filesystem::path folder;
    GUILayoutTitleScreen* title = nullptr;
    GameGUILayout* other = nullptr;
};

TEST_F(LanguagePanel, ListsTheInstalledLanguagesByTheirOwnNames) {
    MsgBox* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(gui.GetMsgBox(), panel);
    auto* list = static_cast<GUICtrlList*>(panel->FindControl(u"msgbox_list"));
    ASSERT_NE(list, nullptr);
    std::vector<std::u16string> names;
    for (int32_t i = 0; i < list->GetItemCount(); ++i)
        names.push_back(list->GetItemText(i));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"English", u"Deutsch", u"Fran\u00e7ais"}));
    // Escape closes the panel and changes nothing.
    gui.PostKeyDown(VirtualKey::kEscape);
    NextFrame();
    NextFrame();
    EXPECT_EQ(title->LanguagePanel(), nullptr);
    EXPECT_EQ(gui.GetMsgBox(), nullptr);
    EXPECT_EQ(CurrentLanguage(), "en");
}

TEST_F(LanguagePanel, PickingALanguageChangesEveryScreenAtOnceAndThePlayerKeepsIt) {
    ASSERT_TRUE(LogInPlayer(u"Ann"));
    Pick(Open(), 1);
    EXPECT_EQ(CurrentLanguage(), "de");
    EXPECT_EQ(title->LanguagePanel(), nullptr);
    // A screen not shown has its texts laid out again too.
    EXPECT_EQ(Shown(), u"Spielen");
    EXPECT_EQ(static_cast<GUICtrlButton*>(other->FindControl(u"back_button"))->GetShownCaption(),
              u"Zur\u00fcck");
    EXPECT_EQ(Tr(u"Not translated"), u"Not translated");

    // Ann's choice comes back when she logs in, whatever was spoken before.
    LogOutPlayer();
    Pick(Open(), 2);
    EXPECT_EQ(Shown(), u"Jouer");
    ASSERT_TRUE(LogInPlayer(u"Ann"));
    EXPECT_EQ(CurrentLanguage(), "de");
    EXPECT_EQ(Shown(), u"Spielen");
    LogOutPlayer();
    auto stored = LoadProfile(u"Ann");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(static_cast<ProfileSubsetLanguage*>(stored->GetSubset(kSubsetLanguage))->code, "de");

    // A player who never chose keeps the language spoken.
    ASSERT_TRUE(LogInPlayer(u"Bo"));
    EXPECT_EQ(CurrentLanguage(), "de");
}

} // namespace
