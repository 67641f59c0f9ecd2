// Looking texts up in the player's language: the compiled catalogues, the choice of language from
// the environment, the lookup itself and the made-up language the fit check uses.
#include "Core/Translate.h"
#include "Core/Format.h"
#include "shared/TextConv.h"

#include "CatalogueFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::vector<uint8_t> MoFile(const std::vector<std::pair<std::string, std::string>>& entries,
                            bool bigEndian = false, uint32_t magic = 0x950412de) {
    return CompiledCatalogue(entries, bigEndian, magic);
}

const std::string& kHeader = kCatalogueHeader;

class Lookup : public ::testing::Test {
protected:
    void TearDown() override { SetLanguage("en", nullptr); }
};

TEST(CatalogueFile, ReadsEitherByteOrderWithPluralsAndContexts) {
    for (bool bigEndian : {false, true}) {
        const std::vector<uint8_t> bytes =
            MoFile({{"", kHeader},
                    {"Play", "Spielen"},
                    {"%d row\0%d rows", std::string("%d Reihe\0%d Reihen", 17)},
                    {"menu\x04Play", "Spiel"},
                    {"Untranslated", ""},
                    {"Zo\xc3\xab", "Zo\xc3\xab!"}},
                   bigEndian);
        std::string error;
        const std::optional<Catalogue> catalogue = Catalogue::Parse(bytes, &error);
        ASSERT_TRUE(catalogue) << error;
        ASSERT_TRUE(catalogue->Find(u"Play"));
        EXPECT_EQ(*catalogue->Find(u"Play"), u"Spielen");
        // The singular stands for the text; a context's entry and an empty translation are left out.
        ASSERT_TRUE(catalogue->Find(u"%d row"));
        EXPECT_EQ(*catalogue->Find(u"%d row"), u"%d Reihe");
        EXPECT_FALSE(catalogue->Find(u"Untranslated"));
        EXPECT_EQ(*catalogue->Find(u"Zo\u00eb"), u"Zo\u00eb!");
        EXPECT_EQ(catalogue->Size(), 3u);
    }
}

// Bad bytes say why and give no catalogue.
TEST(CatalogueFile, RefusesWhatItCannotRead) {
    std::vector<uint8_t> cut = MoFile({{"", kHeader}, {"Play", "Spielen"}});
    cut.resize(cut.size() - 4);
    std::vector<uint8_t> pastEnd = MoFile({{"Play", "Spielen"}});
    pastEnd[36] = 0xFF; // the translation's length
    std::vector<uint8_t> tooMany = MoFile({{"Play", "Spielen"}});
    tooMany[8] = 0xFF;
    tooMany[9] = 0xFF;
    const std::pair<std::vector<uint8_t>, std::string> cases[] = {
        {{}, "too short"},
        {MoFile({{"Play", "Spielen"}}, false, 0x12345678), "not a compiled gettext catalogue"},
        {MoFile({{"", "Content-Type: text/plain; charset=ISO-8859-1\n"}, {"Play", "Spielen"}}),
         "not in UTF-8"},
        {cut, "runs past the end"},
        {pastEnd, "runs past the end"},
        {tooMany, "more texts than the file can hold"},
    };
    for (const auto& [bytes, why] : cases) {
        std::string error;
        EXPECT_FALSE(Catalogue::Parse(bytes, &error)) << why;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

TEST(LanguageChoice, FollowsGettextOrder) {
    const std::vector<std::string> installed = {"de", "es", "fr"};
    struct Case {
        LocaleEnvironment env;
        const char* expected;
    };
    const Case cases[] = {
        {{"", "", "", "de_DE.UTF-8"}, "de"},
        {{"", "", "", "fr_CA"}, "fr"},
        {{"", "", "", "es"}, "es"},
        {{"", "", "", "it_IT.UTF-8"}, "en"},     // nothing installed matches
        {{"", "", "", ""}, "en"},                // nothing set
        {{"", "fr_FR", "de_DE", "es_ES"}, "fr"}, // LC_ALL before LC_MESSAGES before LANG
        {{"", "", "de_DE@euro", "es_ES"}, "de"},
        {{"it:es:de", "", "", "fr_FR.UTF-8"}, "es"}, // the first of LANGUAGE's list installed
        {{"it:pt", "", "", "fr_FR.UTF-8"}, "fr"},    // none of the list: the locale
        {{"de", "C", "", ""}, "en"},                 // the C locale ignores LANGUAGE
        {{"en:de", "", "", "de_DE"}, "en"},          // English asked for first
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickLanguage(c.env, installed), c.expected)
            << c.env.language << "|" << c.env.lcAll << "|" << c.env.lcMessages << "|" << c.env.lang;
}

TEST_F(Lookup, TranslatesByTheEnglishTextAndFallsBackToIt) {
    auto catalogue = std::make_shared<Catalogue>();
    catalogue->Add(u"Play", u"Spielen");
    catalogue->Add(u"%s wins: %s left the game.", u"%2$s hat das Spiel verlassen: %1$s gewinnt.");
    const uint32_t before = LanguageGeneration();
    SetLanguage("de", catalogue);
    EXPECT_NE(LanguageGeneration(), before);
    EXPECT_EQ(CurrentLanguage(), "de");
    EXPECT_EQ(Tr(u"Play"), u"Spielen");
    EXPECT_EQ(Tr(u"Not in the catalogue"), u"Not in the catalogue");
    // A translation may put the values in its own order.
    EXPECT_EQ(FormatText(Tr(u"%s wins: %s left the game."), u"Ada", u"Bo"),
              u"Bo hat das Spiel verlassen: Ada gewinnt.");
    EXPECT_EQ(FormatText(u"%2$d-%1$03d-%3$s", 7, 42), u"42-007-");
    SetLanguage("en", nullptr);
    EXPECT_EQ(Tr(u"Play"), u"Play");
}

TEST_F(Lookup, LoadsTheLanguageFileOrStaysEnglish) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kelvado-locale-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> good = MoFile({{"", kHeader}, {"Play", "Jouer"}});
    WriteCatalogue(dir / "fr.mo", good);
    std::ofstream(dir / "de.mo", std::ios::binary) << "a text file where a catalogue should be, long enough";
    EXPECT_EQ(AvailableLanguages(FromUtf8(dir.string())), (std::vector<std::string>{"de", "fr"}));

    std::string error;
    EXPECT_TRUE(LoadLanguage(FromUtf8(dir.string()), "fr", &error)) << error;
    EXPECT_EQ(Tr(u"Play"), u"Jouer");
    EXPECT_FALSE(LoadLanguage(FromUtf8(dir.string()), "de", &error));
    EXPECT_NE(error.find("not a compiled gettext catalogue"), std::string::npos) << error;
    EXPECT_EQ(CurrentLanguage(), "en");
    EXPECT_EQ(Tr(u"Play"), u"Play");
    EXPECT_FALSE(LoadLanguage(FromUtf8(dir.string()), "es", &error));
    EXPECT_NE(error.find("es.mo"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST_F(Lookup, PseudoLanguageLengthensWordsAndKeepsPlaceholders) {
    UsePseudoLanguage();
    const std::u16string english = u"Waiting for %s to join at %2$s:%d.\nPlay";
    const std::u16string shown = Tr(english);
    EXPECT_EQ(shown, PseudoTranslate(english));
    // Words grow by two fifths, rounded up.
    EXPECT_EQ(PseudoTranslate(u"Select another three"), u"\u0160\u00e9l\u00e9\u00e7t\u00e4\u00f6\u00fc "
                                                        u"\u00e1\u00f1\u00f6th\u00e9r\u00df\u00eb\u00e4 "
                                                        u"thr\u00e9\u00e9\u00f6\u00fc");
    // A text looked up twice, as a wrapped message is, grows once.
    EXPECT_EQ(PseudoTranslate(shown), shown);
    for (const char16_t* kept : {u"%s", u"%2$s:%d.", u"\n"})
        EXPECT_NE(shown.find(kept), std::u16string::npos) << ToUtf8(shown);
    for (char16_t c : shown)
        EXPECT_LE(c, 0x17F) << ToUtf8(shown);
    EXPECT_EQ(FormatText(Tr(u"%d rows"), 3).substr(0, 2), u"3 ");
    EXPECT_EQ(CurrentLanguage(), "pseudo");
}

} // namespace
