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

using namespace std::string_literals;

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
        const std::vector<uint8_t> bytes = MoFile({{"", kHeader},
                                                   {"Play", "Spielen"},
                                                   {"%d row\0%d rows"s, "%d Reihe\0%d Reihen"s},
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
        ASSERT_TRUE(catalogue->FindPlural(u"%d row"));
        EXPECT_EQ(*catalogue->FindPlural(u"%d row"),
                  (std::vector<std::u16string>{u"%d Reihe", u"%d Reihen"}));
        EXPECT_FALSE(catalogue->FindPlural(u"Play"));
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

// The rule of plural forms, as catalogues write it in their Plural-Forms header.
TEST(PluralRule, EvaluatesTheExpressionsCataloguesUse) {
    // Russian and Arabic exercise precedence, ternary chains and every operator class.
    const char* russian =
        "(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";
    const char* arabic = "n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5";
    struct Case {
        const char* expression;
        std::vector<std::pair<unsigned long, unsigned long>> forms; // n, form
    };
    const Case cases[] = {
        {"(n != 1)", {{0, 1}, {1, 0}, {2, 1}}},
        {"(n > 1)", {{0, 0}, {1, 0}, {2, 1}}},
        {"0", {{0, 0}, {7, 0}}},
        {russian, {{1, 0}, {11, 2}, {21, 0}, {3, 1}, {13, 2}, {24, 1}, {5, 2}, {111, 2}}},
        {arabic, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {110, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}}},
        {"!n + 2 * 3 - n / 2", {{0, 7}, {4, 4}}},
        {"n <= 2 || n >= 10 && n < 20", {{2, 1}, {3, 0}, {15, 1}, {20, 0}}},
        {"(1 ? 2 : 3) * (0 ? 4 : 5)", {{0, 10}}},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<PluralRule> rule = PluralRule::Parse(c.expression, &error);
        ASSERT_TRUE(rule) << c.expression << ": " << error;
        for (const auto& [n, form] : c.forms)
            EXPECT_EQ(rule->FormFor(n), form) << c.expression << " for n = " << n;
    }
    EXPECT_EQ(PluralRule::Parse("n / (n - 2)")->FormFor(2), std::nullopt); // division by zero
    EXPECT_EQ(PluralRule::Parse("n % (n - 2)")->FormFor(2), std::nullopt);
}

TEST(PluralRule, RefusesWhatIsNotAnExpression) {
    const std::string deep = std::string(200, '(') + "n" + std::string(200, ')');
    std::string longChain = "n";
    for (int i = 0; i < 200; ++i)
        longChain += "+n";
    for (const std::string& bad :
         {std::string(""), std::string("n +"), std::string("(n != 1"), std::string("n ? 1"), std::string("x"),
          std::string("n >> 1"), std::string("n = 1"), std::string("n 1"), std::string("-n"),
          std::string("99999999999999999999999"), deep, longChain}) {
        std::string error;
        EXPECT_FALSE(PluralRule::Parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// A catalogue's plural entries give the form its own rule picks for the count.
TEST_F(Lookup, PluralEntriesFollowTheCataloguesRule) {
    const std::string minutes = "%d minute\0%d minutes"s;
    struct Case {
        const char* code;
        const char* pluralForms;
        std::string forms;
        std::vector<std::pair<unsigned long, const char16_t*>> shown;
    };
    const Case cases[] = {
        {"de",
         "nplurals=2; plural=(n != 1);",
         "%d Minute\0%d Minuten"s,
         {{0, u"0 Minuten"}, {1, u"1 Minute"}, {2, u"2 Minuten"}}},
        {"fr",
         "nplurals=2; plural=(n > 1);",
         "%d minute\0%d minutes"s,
         {{0, u"0 minute"}, {1, u"1 minute"}, {2, u"2 minutes"}}},
        // Three forms, the third for many.
        {"pl",
         "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         "%d minuta\0%d minuty\0%d minut"s,
         {{1, u"1 minuta"}, {3, u"3 minuty"}, {5, u"5 minut"}, {22, u"22 minuty"}, {12, u"12 minut"}}},
    };
    for (const Case& c : cases) {
        const std::string header = kHeader + "Plural-Forms: " + c.pluralForms + "\n";
        std::string error;
        std::optional<Catalogue> catalogue =
            Catalogue::Parse(MoFile({{"", header}, {minutes, c.forms}}), &error);
        ASSERT_TRUE(catalogue) << error;
        EXPECT_EQ(catalogue->PluralRuleProblem(), "") << c.code;
        SetLanguage(c.code, std::make_shared<const Catalogue>(std::move(*catalogue)));
        for (const auto& [n, expected] : c.shown)
            EXPECT_EQ(FormatText(TrPlural(u"%d minute", u"%d minutes", n), n), expected)
                << c.code << " " << n;
    }
    SetLanguage("en", nullptr);
    EXPECT_EQ(TrPlural(u"%d minute", u"%d minutes", 1), u"%d minute");
    EXPECT_EQ(TrPlural(u"%d minute", u"%d minutes", 0), u"%d minutes");
    EXPECT_EQ(TrPlural(u"Not in the catalogue", u"Not in the catalogues", 2), u"Not in the catalogues");
}

// A rule the game cannot read, or one that divides by zero for a count, gives the English rule
// (one form for 1, the other for every other count) and a line in the log, never a crash.
TEST_F(Lookup, ABrokenPluralRuleFallsBackToTheEnglishRule) {
    static std::vector<std::string> notes;
    notes.clear();
    SetTranslationNoteSink([](std::string_view note) { notes.emplace_back(note); });
    const std::string forms = "%d Minute\0%d Minuten"s;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kelvado-plural-" + std::to_string(getpid()));
    for (const char* pluralForms :
         {"nplurals=2; plural=(n > 1 ? 1 : );", "nplurals=2;", "nplurals=x; plural=n;"}) {
        notes.clear();
        WriteCatalogue(dir / "de.mo", MoFile({{"", kHeader + "Plural-Forms: " + pluralForms + "\n"},
                                              {"%d minute\0%d minutes"s, forms}}));
        std::string error;
        ASSERT_TRUE(LoadLanguage(FromUtf8(dir.string()), "de", &error)) << error;
        ASSERT_EQ(notes.size(), 1u) << pluralForms;
        EXPECT_NE(notes[0].find("English rule"), std::string::npos) << notes[0];
        EXPECT_EQ(TrPlural(u"%d minute", u"%d minutes", 0), u"%d Minuten") << pluralForms;
        EXPECT_EQ(TrPlural(u"%d minute", u"%d minutes", 1), u"%d Minute") << pluralForms;
    }
    notes.clear();
    WriteCatalogue(dir / "de.mo", MoFile({{"", kHeader + "Plural-Forms: nplurals=2; plural=n / (n - 2);\n"},
                                          {"%d minute\0%d minutes"s, forms}}));
    ASSERT_TRUE(LoadLanguage(FromUtf8(dir.string()), "de"));
    EXPECT_TRUE(notes.empty());
    // A form past the last one counts as the first, as in gettext.
    EXPECT_EQ(TrPlural(u"%d minute", u"%d minutes", 3), u"%d Minute");  // 3 / 1
    EXPECT_EQ(TrPlural(u"%d minute", u"%d minutes", 2), u"%d Minuten"); // 2 / 0
    EXPECT_EQ(TrPlural(u"%d minute", u"%d minutes", 2), u"%d Minuten");
    ASSERT_EQ(notes.size(), 1u); // said once, not on every look-up
    EXPECT_NE(notes[0].find("divides by zero"), std::string::npos) << notes[0];
    SetTranslationNoteSink(nullptr);
    std::filesystem::remove_all(dir);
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
    EXPECT_EQ(TrPlural(u"%d row", u"%d rows", 3), PseudoTranslate(u"%d rows"));
    EXPECT_EQ(CurrentLanguage(), "pseudo");
}

} // namespace
