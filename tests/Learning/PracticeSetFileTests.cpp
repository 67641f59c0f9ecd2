// Practice-set files: the text a choice is written as, the round trip, and files that are refused
// with the line and the reason.
#include "Learning/PracticeSetFile.h"

#include <gtest/gtest.h>

namespace {

TEST(PracticeSetFile, WritesTheDocumentedLines) {
    EXPECT_EQ(PracticeSetText({0b00011111, 0b1000, 10, 500, 3, 12}), "kelvado practice set = 1\n"
                                                                     "smallest product = 10\n"
                                                                     "largest product = 500\n"
                                                                     "fewest factors = 3\n"
                                                                     "left out = 13 17 19\n"
                                                                     "required = 7\n");
}

TEST(PracticeSetFile, RoundTrip) {
    for (const PracticeParameters& params :
         {PracticeParameters{0xFF, 0, 0, 10000, 2, 12}, PracticeParameters{0x01, 0x01, 4, 4096, 12, 12},
          PracticeParameters{0xA5, 0x21, 100, 100, 5, 12},
          PracticeParameters{0x00, 0, 0, 2147483647, 2, 12}}) {
        std::string error;
        const std::optional<PracticeParameters> read = ParsePracticeSet(PracticeSetText(params), error);
        ASSERT_TRUE(read.has_value()) << error;
        EXPECT_EQ(*read, params) << PracticeSetText(params);
    }
}

// What a teacher may write by hand: comments, blank lines, a byte-order mark, CRLF, commas, any
// order, and the optional settings left out.
TEST(PracticeSetFile, ReadsAHandWrittenFile) {
    std::string error;
    const std::optional<PracticeParameters> read =
        ParsePracticeSet("\xEF\xBB\xBF# Year 4, week 3\r\n\r\nkelvado practice set = 1\r\n"
                         "  largest product=200\r\nrequired = 3,5\r\nsmallest product = 12  \r\n",
                         error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(*read, (PracticeParameters{0xFF, 0b110, 12, 200, 2, 12}));
}

TEST(PracticeSetFile, RefusesBadFilesSayingWhy) {
    const std::string head = "kelvado practice set = 1\nsmallest product = 1\nlargest product = 99\n";
    struct Case {
        std::string text;
        std::string error;
    };
    for (const Case& c : {
             Case{"", "the file is empty: it is not a Kelvado practice set"},
             Case{"# only a comment\n", "the file is empty: it is not a Kelvado practice set"},
             Case{"smallest product = 1\n", "line 1: this is not a Kelvado practice set"},
             Case{"kelvado practice set = 2\n",
                  "line 1: this practice set was made by a newer version of Kelvado"},
             Case{"kelvado practice set = one\n", "line 1: the version \"one\" is not a number"},
             Case{head + "colour = blue\n", "line 4: unknown setting \"colour\""},
             Case{head + "left out = 4\n",
                  "line 4: \"left out\" takes primes from 2, 3, 5, 7, 11, 13, 17, 19"},
             Case{head + "largest product = 50\n", "line 4: \"largest product\" is given twice"},
             Case{head + "fewest factors = 13\n",
                  "line 4: the fewest factors must be a whole number from 2 to 12"},
             Case{head + "just words\n", "line 4: expected \"setting = value\""},
             Case{"kelvado practice set = 1\nsmallest product = -5\n",
                  "line 2: \"smallest product\" takes a whole"},
             Case{"kelvado practice set = 1\nsmallest product = 99999999999\n",
                  "line 2: \"smallest product\""},
             Case{"kelvado practice set = 1\nlargest product = 9\n", "the smallest product is missing"},
             Case{"kelvado practice set = 1\nsmallest product = 10\nlargest product = 9\n",
                  "the smallest product is larger than the largest"},
             Case{head + "left out = 2\nrequired = 2\n", "a prime cannot be left out and required at once"},
             Case{head + std::string(kMostPracticeSetBytes, '#'),
                  "the file is too large to be a practice set"},
         }) {
        std::string error;
        EXPECT_FALSE(ParsePracticeSet(c.text, error).has_value()) << c.text.substr(0, 80);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error << "\nwanted: " << c.error;
    }
}

} // namespace
