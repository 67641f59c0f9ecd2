// Every text the game shows, laid out with its own fonts on its own screens and boxes from the
// built data, fits its place.
#include "App/Application.h"
#include "Core/ResourceIds.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUILayout.h"
#include "GUI/GUIMgr.h"
#include "GUI/MsgBox.h"
#include "shared/CommandLine.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"
#include "shared/Translate.h"

#include "TextFit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class DesignedTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* bin = std::getenv("KELVADO_BIN_DIR");
        if (!bin || !std::filesystem::exists(std::filesystem::path(bin) / "gui.rdb"))
            return;
        SetProgramDirectoryForTesting(FromUtf8(bin));
        CommandLine commandLine;
        commandLine.Parse("/windowed /noupdate");
        Application::InstallRealDevices();
        started_ = Application::Get().Startup(nullptr, &commandLine, nullptr);
    }
    static void TearDownTestSuite() {
        if (started_)
            Application::Get().Shutdown();
        started_ = false;
        SetProgramDirectoryForTesting(u"");
    }
    void SetUp() override {
        if (!started_)
            GTEST_SKIP() << "the game's data files have not been built";
    }
    static bool started_;
};

bool DesignedTexts::started_ = false;

void CheckLanguages(const std::vector<std::string>& languages) {
    for (const std::string& code : languages) {
        if (code == "pseudo") {
            UsePseudoLanguage();
        } else {
            std::string error;
            ASSERT_TRUE(LoadLanguage(LocaleDirectory(), code, &error)) << error;
        }
        GUIMgr::Get().RefreshTexts();
        const std::vector<TextFitFault> faults = CheckDesignedTexts();
        EXPECT_TRUE(faults.empty()) << "language " << code << ":\n" << Describe(faults);
    }
    LoadLanguage(LocaleDirectory(), "en");
    GUIMgr::Get().RefreshTexts();
}

// In English and in every language whose catalogue the build installed.
TEST_F(DesignedTexts, EveryTextFitsItsPlaceOnEveryScreenAndInEveryBox) {
    std::vector<std::string> languages{"en"};
    for (const std::string& code : AvailableLanguages(LocaleDirectory()))
        languages.push_back(code);
    CheckLanguages(languages);
}

// In the made-up language that lengthens every looked-up text by 40 % with accented letters (about
// as much longer as German runs): a screen with no room for a longer translation shows before a
// translation does.
TEST_F(DesignedTexts, EveryTextFitsInAMadeUpLanguageFortyPercentLonger) {
    CheckLanguages({"pseudo"});
}

// The check finds what it is meant to find, with the game's fonts: a message longer than its box,
// a label running off the screen, a label over another and one outside the border.
TEST_F(DesignedTexts, TheCheckFindsCutAndCrossingTexts) {
    std::u16string longText;
    for (int i = 0; i < 60; ++i)
        longText += u"words enough to fill a box ";
    auto box = MsgBox::CreateMsgBox(longText, kMsgBoxOk);
    EXPECT_FALSE(CheckMsgBoxText(*box, longText, "long").empty());
    auto fits = MsgBox::CreateMsgBox(u"Short.", kMsgBoxOk);
    EXPECT_TRUE(CheckMsgBoxText(*fits, u"Short.", "short").empty());

    struct Case {
        Point first, second;
        bool fault;
    };
    const Case cases[] = {
        {{100, 100}, {100, 300}, false}, // apart, inside the border
        {{100, 100}, {110, 105}, true},  // one over the other
        {{900, 100}, {100, 300}, true},  // the first runs off the screen
        {{10, 100}, {100, 300}, true},   // the first starts outside the border
    };
    for (const Case& c : cases) {
        GUILayout layout(0);
        for (Point at : {c.first, c.second}) {
            auto label = std::make_unique<GUICtrlLabel>();
            label->name = u"label";
            label->SetPosition(at.x, at.y);
            label->SetTextAndFont(u"A heading of some length", ResourceIds::kMessageFont);
            layout.AddControl(std::move(label));
        }
        EXPECT_EQ(!CheckLayoutTexts(layout, "case", {30, 26, 964, 680}).empty(), c.fault)
            << c.first.x << "," << c.first.y << " " << c.second.x << "," << c.second.y;
    }
    EXPECT_TRUE(ShowsEveryWord(u"one two\nthree", u"one\ntwo three"));
    EXPECT_FALSE(ShowsEveryWord(u"one two three", u"one\ntwo"));
}

} // namespace
