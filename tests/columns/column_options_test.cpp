// The option values of column mode: what each reader takes and what it refuses.
#include "columns/column_options.h"

#include <gtest/gtest.h>

namespace geodatum {
namespace {

TEST(ParseDelimiter, TakesTheNamesAndTheBytes) {
    EXPECT_EQ(ParseDelimiter("auto"), TDelimiter::Auto);
    EXPECT_EQ(ParseDelimiter(","), TDelimiter::Comma);
    EXPECT_EQ(ParseDelimiter("comma"), TDelimiter::Comma);
    EXPECT_EQ(ParseDelimiter(";"), TDelimiter::Semicolon);
    EXPECT_EQ(ParseDelimiter("semicolon"), TDelimiter::Semicolon);
    EXPECT_EQ(ParseDelimiter("tab"), TDelimiter::Tab);
    EXPECT_EQ(ParseDelimiter("space"), TDelimiter::Blanks);
    // Names are case-sensitive ("TAB" is refused), and a literal blank or tab byte is refused
    // though "space" and "tab" are taken.
    for (const char* text : {"", "TAB", "|", ",,", " ", "\t"}) {
        EXPECT_FALSE(ParseDelimiter(text).has_value()) << text;
    }
}

TEST(ParseColumns, TakesTwoOrThreeDistinctPositions) {
    const auto two = ParseColumns("2,3");
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(two->Latitude, 2);
    EXPECT_EQ(two->Longitude, 3);
    // With only two positions given, Height reads 0.
    EXPECT_EQ(two->Height, 0);
    // Positions may come in any order, and 10000 is the largest one taken ("1,10001" is refused
    // below).
    const auto three = ParseColumns("5,1,10000");
    ASSERT_TRUE(three.has_value());
    EXPECT_EQ(three->Latitude, 5);
    EXPECT_EQ(three->Longitude, 1);
    EXPECT_EQ(three->Height, 10000);
    // Refused: a position of 0 or below, a repeated position, an empty part, a blank inside, a
    // fourth part, or text that is not digits.
    for (const char* text : {"", "1", "1,", ",2", "0,1", "1,1", "1,2,1", "1,2,3,4", "1,10001",
                             "1, 2", "-1,2", "a,b"}) {
        EXPECT_FALSE(ParseColumns(text).has_value()) << text;
    }
}

TEST(ParseDecimals, TakesDegreesAndOptionalMetres) {
    const auto degrees = ParseDecimals("9", 3);
    ASSERT_TRUE(degrees.has_value());
    EXPECT_EQ(degrees->Degrees, 9);
    // The second argument fills Metres when the text gives degrees alone.
    EXPECT_EQ(degrees->Metres, 3);
    const auto both = ParseDecimals("0,18", 3);
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->Degrees, 0);
    EXPECT_EQ(both->Metres, 18);
    // 19 is refused as degrees, and the metres part is optional but never empty.
    for (const char* text : {"", "19", "9,", ",4", "9,4,1", "-1", "9.4"}) {
        EXPECT_FALSE(ParseDecimals(text, 3).has_value()) << text;
    }
}

TEST(ParseSecondsDecimalsAndHeaderLines, TakeCountsInRange) {
    EXPECT_EQ(ParseSecondsDecimals("0"), 0);
    EXPECT_EQ(ParseSecondsDecimals("15"), 15);
    // Seconds decimals range from 0 to 15.
    EXPECT_FALSE(ParseSecondsDecimals("16").has_value());
    EXPECT_FALSE(ParseSecondsDecimals("").has_value());
    EXPECT_EQ(ParseHeaderLines("0"), 0);
    EXPECT_EQ(ParseHeaderLines("12"), 12);
    // A sign or trailing characters make the count invalid.
    EXPECT_FALSE(ParseHeaderLines("-1").has_value());
    EXPECT_FALSE(ParseHeaderLines("1x").has_value());
}

} // namespace
} // namespace geodatum
