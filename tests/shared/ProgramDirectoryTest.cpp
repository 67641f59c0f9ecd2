#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ProgramDirectory, ComputedFromTheExecutableOrTheCommandLine) {
    struct Case {
        std::u16string exe, commandLine, cwd, expected;
    };
    const Case cases[] = {
        {u"/opt/kelvado/kelvado", u"", u"/home/a", u"/opt/kelvado/"},
        {u"", u"/usr/games/kelvado /windowed", u"/home/a", u"/usr/games/"},
        {u"", u"\"/my games/kelvado\" /windowed", u"/home/a", u"/my games/"},
        {u"", u"bin/kelvado", u"/home/a", u"/home/a/bin/"},
        {u"", u"./../b/./kelvado", u"/home/a", u"/home/b/"},
        {u"", u"", u"/home/a", u"/home/a/"},
        {u"/x/./y/./kelvado", u"", u"/", u"/x/y/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUtf8(ComputeProgramDirectory(c.exe, c.commandLine, c.cwd)), ToUtf8(c.expected))
            << ToUtf8(c.exe) << " | " << ToUtf8(c.commandLine);
}

TEST(ProgramDirectory, NormalisationKeepsNamesWithADotNearTheEnd) {
    EXPECT_EQ(NormaliseProgramDirectory(u"/a/b"), u"/a/b/");
    EXPECT_EQ(NormaliseProgramDirectory(u"/a/b/"), u"/a/b/");
    EXPECT_EQ(NormaliseProgramDirectory(u"/a/b.d"), u"/a/b.d");
    EXPECT_EQ(NormaliseProgramDirectory(u"\\a\\b"), u"/a/b/");
    EXPECT_EQ(NormaliseProgramDirectory(u"/a/././b/"), u"/a/b/");
}

TEST(ProgramDirectory, IsTheFolderOfTheRunningExecutable) {
    auto exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(ToUtf8(ProgramDirectory()), exe.parent_path().string() + "/");
    EXPECT_EQ(ToUtf8(ExecutableName()), exe.filename().string());
    SetProgramDirectoryForTesting(u"/tmp/fixture");
    EXPECT_EQ(ProgramFilePath(u"numbers.rdb"), "/tmp/fixture/numbers.rdb");
    SetProgramDirectoryForTesting(u"");
    EXPECT_EQ(ToUtf8(ProgramDirectory()), exe.parent_path().string() + "/");
}

TEST(TextConv, WideningAndNarrowingFollowTheLauncherRules) {
    EXPECT_EQ(Widen("A\xE9"), u"A\u00E9");
    EXPECT_EQ(Narrow(u"ab\u00FFc"), "ab\xFF"
                                    "c");
    EXPECT_EQ(Narrow(u"ab\u0100cd"), "ab");
}

TEST(TextConv, Utf8RoundTripsAndRepairsBadInput) {
    const std::u16string text = u"Zo\u00EB \u20AC \U0001F600";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(FromUtf8("a\xFF"
                       "b"),
              u"a\uFFFDb");
    EXPECT_EQ(FromUtf8("\xE2\x82"), u"\uFFFD\uFFFD");
    EXPECT_EQ(FromUtf8("\xC0\x80"), u"\uFFFD\uFFFD"); // overlong NUL
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

} // namespace
