#include "shared/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct ParsedOption {
    std::u16string name;
    std::vector<std::u16string> values;
    bool operator==(const ParsedOption&) const = default;
};

struct ParseCase {
    const char* text;
    std::vector<ParsedOption> expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

std::vector<ParsedOption> Parse(const char* text) {
    CommandLine commandLine;
    commandLine.Parse(text);
    std::vector<ParsedOption> out;
    for (const auto& option : commandLine.Options())
        out.push_back({option.name, option.values});
    return out;
}

class CommandLineParse : public testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, GivesTheOptionsInOrder) {
    EXPECT_EQ(Parse(GetParam().text), GetParam().expected) << "text: \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParse,
    testing::Values(ParseCase{"", {}}, ParseCase{"no options at all", {}},
                    ParseCase{"/windowed /login Alice", {{u"windowed", {}}, {u"login", {u"Alice"}}}},
                    ParseCase{"abc /windowed", {{u"windowed", {}}}},
                    ParseCase{"/login Alice Bob", {{u"login", {u"Alice", u"Bob"}}}},
                    ParseCase{"/login    Alice", {{u"login", {u"Alice"}}}},
                    ParseCase{"/login Alice  Bob", {{u"login", {u"Alice"}}}}, ParseCase{"/ windowed", {}},
                    ParseCase{"/windowed /", {{u"windowed", {}}}},
                    ParseCase{"/windowed / /noupdate", {{u"windowed", {}}}},
                    ParseCase{"/login A /login B", {{u"login", {u"A"}}, {u"login", {u"B"}}}},
                    ParseCase{"/login Alice/noupdate", {{u"login", {u"Alice"}}, {u"noupdate", {}}}},
                    ParseCase{"/login Alice ", {{u"login", {u"Alice"}}}}, ParseCase{"/a/b", {{u"a/b", {}}}},
                    // Bytes are widened one to one, as the launcher's 8-bit text demands.
                    ParseCase{"/login \xE9va", {{u"login", {u"\u00E9va"}}}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return "Case" + std::to_string(info.index); });

TEST(CommandLine, OptionNamesAreCaseSensitive) {
    CommandLine commandLine;
    commandLine.Parse("/Windowed");
    EXPECT_FALSE(commandLine.HasOption(u"windowed"));
    EXPECT_TRUE(commandLine.HasOption(u"Windowed"));
    EXPECT_FALSE(commandLine.HasOption(u"Window"));
}

TEST(CommandLine, IterationWalksEveryOptionThenStops) {
    CommandLine commandLine;
    EXPECT_EQ(commandLine.FirstOption(), nullptr);
    commandLine.Parse("/a /b /c");
    std::u16string seen;
    for (auto* option = commandLine.FirstOption(); option; option = commandLine.NextOption())
        seen += option->name;
    EXPECT_EQ(seen, u"abc");
    EXPECT_EQ(commandLine.NextOption(), nullptr);
    EXPECT_EQ(commandLine.FirstOption()->name, u"a");
}

TEST(CommandLine, DoubleDashArgumentsReadLikeSlashOptions) {
    struct Case {
        std::vector<const char*> argv;
        std::string text;
    };
    const Case cases[] = {
        {{"kelvado"}, ""},
        {{"kelvado", "--windowed"}, "/windowed"},
        {{"kelvado", "--login", "Alice", "/noupdate"}, "/login Alice /noupdate"},
        {{"kelvado", "-x", "--", "--log"}, "-x -- /log"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine::JoinArguments(static_cast<int>(c.argv.size()), c.argv.data()), c.text);
}

TEST(CommandLine, ArgumentsGiveTheSameOptionsAsTheTextForm) {
    const std::vector<std::vector<const char*>> cases = {
        {"kelvado"},
        {"kelvado", "/windowed", "/login", "Alice"},
        {"kelvado", "--windowed", "--login", "Alice", "Bob", "/noupdate"},
        {"kelvado", "abc", "/windowed"},
        {"kelvado", "/login", "A", "/login", "B"},
        {"kelvado", "/windowed", "/", "/noupdate"},
    };
    for (const auto& argv : cases) {
        CommandLine fromText, fromArguments;
        fromText.Parse(CommandLine::JoinArguments(static_cast<int>(argv.size()), argv.data()));
        fromArguments.ParseArguments(static_cast<int>(argv.size()), argv.data());
        ASSERT_EQ(fromArguments.Options().size(), fromText.Options().size());
        for (size_t i = 0; i < fromText.Options().size(); ++i) {
            EXPECT_EQ(fromArguments.Options()[i].name, fromText.Options()[i].name);
            EXPECT_EQ(fromArguments.Options()[i].values, fromText.Options()[i].values);
        }
    }
}

TEST(CommandLine, ArgumentsInUtf8ArriveAsTyped) {
    // A terminal hands over UTF-8; bytes that are not UTF-8 are taken one for one, as before.
    const char* argv[] = {"kelvado",       "--login", "Zo\xC3\xAB", "--login",
                          "\xC5\x81ukasz", "--login", "\xE9va"};
    CommandLine commandLine;
    commandLine.ParseArguments(7, argv);
    ASSERT_EQ(commandLine.Options().size(), 3u);
    EXPECT_EQ(commandLine.Options()[0].values, std::vector<std::u16string>{u"Zo\u00EB"});
    EXPECT_EQ(commandLine.Options()[1].values, std::vector<std::u16string>{u"\u0141ukasz"});
    EXPECT_EQ(commandLine.Options()[2].values, std::vector<std::u16string>{u"\u00E9va"});
}

TEST(CommandLine, ArgumentsMayCarryPaths) {
    const char* argv[] = {"kelvado", "--log", "/tmp/kelvado.log", "/windowed"};
    CommandLine commandLine;
    commandLine.ParseArguments(4, argv);
    ASSERT_EQ(commandLine.Options().size(), 2u);
    EXPECT_EQ(commandLine.Options()[0].name, u"log");
    EXPECT_EQ(commandLine.Options()[0].values, std::vector<std::u16string>{u"/tmp/kelvado.log"});
    EXPECT_EQ(commandLine.Options()[1].name, u"windowed");
}

} // namespace
