// A point typed as a pair: each accepted form read as column mode reads its fields, the refusals
// worded, and the line written back as column mode writes a record.
#include "columns/point_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace geodatum {
namespace {

struct TPairCase {
    const char* Text;
    long double First;
    long double Second;
    TPairSeparator Separator;
    bool DecimalComma;
};

// Exact values: 23°33'01.8" is 23 + 33/60 + 1.8/3600 = 23.5505 degrees; 23°33' is 23.55.
const TPairCase PairCases[] = {
    {"-23.55 -46.63", -23.55L, -46.63L, TPairSeparator::Blanks, false},
    {"-23,55; -46,63", -23.55L, -46.63L, TPairSeparator::Semicolon, true},
    {"-23.55;-46.63", -23.55L, -46.63L, TPairSeparator::Semicolon, false},
    {"-23,55 -46,63", -23.55L, -46.63L, TPairSeparator::Blanks, true},
    {"-23.55, -46.63", -23.55L, -46.63L, TPairSeparator::Comma, false},
    {"-23.55\t-46.63", -23.55L, -46.63L, TPairSeparator::Tab, false},
    {"23°33'S 46°38'W", -23.55L, -(46.0L + 38.0L / 60.0L), TPairSeparator::Blanks, false},
    {"S 23 33 1.8 W 46 38 1.5", -23.5505L, -(46.0L + 38.0L / 60.0L + 1.5L / 3600.0L),
     TPairSeparator::Blanks, false},
    {"23 33 1,8 S; 46 38 1,5 O", -23.5505L, -(46.0L + 38.0L / 60.0L + 1.5L / 3600.0L),
     TPairSeparator::Semicolon, true},
};

TEST(ReadPointText, ReadsEveryFormColumnModeReads) {
    for (const TPairCase& pair : PairCases) {
        SCOPED_TRACE(pair.Text);
        const TPointText point = ReadPointText(pair.Text, TCoordinateUnit::Degrees);
        ASSERT_TRUE(point.Valid) << point.Problem;
        // Degrees and minutes combine as manual entry does, so the sum may differ from the
        // exact value in its last bits; decimal text is read correctly rounded.
        EXPECT_NEAR(static_cast<double>(point.First), static_cast<double>(pair.First), 1e-15);
        EXPECT_NEAR(static_cast<double>(point.Second), static_cast<double>(pair.Second), 1e-15);
        EXPECT_EQ(point.Separator, pair.Separator);
        EXPECT_EQ(point.DecimalComma, pair.DecimalComma);
    }
    // Decimal text is read correctly rounded, as the literal is.
    EXPECT_EQ(ReadPointText("-23.55 -46.63", TCoordinateUnit::Degrees).First, -23.55L);
    // Each value is exactly what the column reader gives for the field alone.
    const TPointText dms = ReadPointText("S 23 33 1.8 W 46 38 1.5", TCoordinateUnit::Degrees);
    EXPECT_EQ(dms.First, ReadCoordinate("S 23 33 1.8", TAxis::Latitude, false).Value);
    EXPECT_EQ(dms.Second, ReadCoordinate("W 46 38 1.5", TAxis::Longitude, false).Value);
}

TEST(ReadPointText, ReadsEastingAndNorthingInMetres) {
    const TPointText point = ReadPointText("333317,27 7394616,35", TCoordinateUnit::Metres);
    ASSERT_TRUE(point.Valid) << point.Problem;
    EXPECT_EQ(point.First, 333317.27L);
    EXPECT_EQ(point.Second, 7394616.35L);
    EXPECT_TRUE(point.DecimalComma);
    // A hemisphere letter is no part of a metre value.
    EXPECT_FALSE(ReadPointText("23°33'S 46°38'W", TCoordinateUnit::Metres).Valid);
}

TEST(ReadPointText, RefusesWithTheFieldsWords) {
    const struct {
        const char* Text;
        TCoordinateUnit Unit;
        const char* Problem;
    } cases[] = {
        {"", TCoordinateUnit::Degrees, ""},
        {"-23.55", TCoordinateUnit::Degrees, "type two values: latitude and longitude"},
        {"abc def", TCoordinateUnit::Degrees, "type two values: latitude and longitude"},
        {"1 2 3 4", TCoordinateUnit::Metres, "type two values: easting and northing"},
        {"95 -46", TCoordinateUnit::Degrees, "latitude out of range: 95"},
        {"-23; 46 61 S", TCoordinateUnit::Degrees, "minutes must not exceed 60: 46 61 S"},
        {"-23;-46;7;8", TCoordinateUnit::Degrees, "type two values: latitude and longitude"},
        {"-23.55 -46.63 7x", TCoordinateUnit::Degrees, "type two values: latitude and longitude"},
        {"-23.55\n-46.63", TCoordinateUnit::Degrees, "type two values: latitude and longitude"},
        {";\r\n", TCoordinateUnit::Degrees, ""},
        {"23 W; 46 W", TCoordinateUnit::Degrees, "longitude letter in a latitude: 23 W"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.Text);
        const TPointText point = ReadPointText(refused.Text, refused.Unit);
        EXPECT_FALSE(point.Valid);
        EXPECT_EQ(point.Problem, refused.Problem);
    }
}

// "10 20 30 40" reads cut as 10 | 20 30 40, 10 20 | 30 40 and 10 20 30 | 40 (degrees, minutes
// and seconds separated by single blanks): the halves of as many words each are taken.
TEST(ReadPointText, TakesTheEvenCutWhenBlanksReadSeveralWays) {
    const TPointText point = ReadPointText("10 20 30 40", TCoordinateUnit::Degrees);
    ASSERT_TRUE(point.Valid) << point.Problem;
    EXPECT_EQ(point.First, ReadCoordinate("10 20", TAxis::Latitude, false).Value);
    EXPECT_EQ(point.Second, ReadCoordinate("30 40", TAxis::Longitude, false).Value);
    // With heights, "10 20 30" reads as two values and a height of one word each, the even cut.
    // "10 20 30.5 40" reads as 10 20 30.5 | 40, 10 20 | 30.5 | 40 and 10 | 20 30.5 | 40, none
    // even: refused.
    const TPointText three = ReadPointText("10 20 30", TCoordinateUnit::Degrees);
    ASSERT_TRUE(three.Valid) << three.Problem;
    EXPECT_EQ(three.First, 10.0L);
    EXPECT_EQ(three.Second, 20.0L);
    EXPECT_EQ(three.Height, 30.0L);
    EXPECT_EQ(ReadPointText("10 20 30.5 40", TCoordinateUnit::Degrees).Problem,
              "the text reads as two points in more than one way");
}

// Rows as people paste them: a spreadsheet's row ends with a line end, a third value is the
// height, and a separator left after the last value is no value of its own.
TEST(ReadPointText, ReadsPastedRowsAndAHeight) {
    const struct {
        const char* Text;
        TCoordinateUnit Unit;
        long double First;
        long double Second;
        std::optional<long double> Height;
        const char* HeightText;
        TPairSeparator Separator;
        bool DecimalComma;
    } cases[] = {
        {"-23,55\t-46,63\n", TCoordinateUnit::Degrees, -23.55L, -46.63L, std::nullopt, "",
         TPairSeparator::Tab, true},
        {"-23,55\t-46,63\r\n", TCoordinateUnit::Degrees, -23.55L, -46.63L, std::nullopt, "",
         TPairSeparator::Tab, true},
        {" -23.55 -46.63 \r\n", TCoordinateUnit::Degrees, -23.55L, -46.63L, std::nullopt, "",
         TPairSeparator::Blanks, false},
        {"-23.55 -46.63 760", TCoordinateUnit::Degrees, -23.55L, -46.63L, 760.0L, "760",
         TPairSeparator::Blanks, false},
        {"-23,55\t-46,63\t760,25\r\n", TCoordinateUnit::Degrees, -23.55L, -46.63L, 760.25L,
         "760,25", TPairSeparator::Tab, true},
        {"-23,55; -46,63; -12,5", TCoordinateUnit::Degrees, -23.55L, -46.63L, -12.5L, "-12,5",
         TPairSeparator::Semicolon, true},
        {"-23.55,-46.63,760.5", TCoordinateUnit::Degrees, -23.55L, -46.63L, 760.5L, "760.5",
         TPairSeparator::Comma, false},
        {"23°33'S 46°38'W 760", TCoordinateUnit::Degrees, -23.55L, -(46.0L + 38.0L / 60.0L), 760.0L,
         "760", TPairSeparator::Blanks, false},
        {"S 23 33 1.8 W 46 38 1.5 760", TCoordinateUnit::Degrees, -23.5505L,
         -(46.0L + 38.0L / 60.0L + 1.5L / 3600.0L), 760.0L, "760", TPairSeparator::Blanks, false},
        {"333317,27 7394616,35 760,1", TCoordinateUnit::Metres, 333317.27L, 7394616.35L, 760.1L,
         "760,1", TPairSeparator::Blanks, true},
        {"-23.55;-46.63;", TCoordinateUnit::Degrees, -23.55L, -46.63L, std::nullopt, "",
         TPairSeparator::Semicolon, false},
        {"-23.55, -46.63,\n", TCoordinateUnit::Degrees, -23.55L, -46.63L, std::nullopt, "",
         TPairSeparator::Comma, false},
        {"-23,55\t-46,63\t\n", TCoordinateUnit::Degrees, -23.55L, -46.63L, std::nullopt, "",
         TPairSeparator::Tab, true},
    };
    for (const auto& pasted : cases) {
        SCOPED_TRACE(pasted.Text);
        const TPointText point = ReadPointText(pasted.Text, pasted.Unit);
        ASSERT_TRUE(point.Valid) << point.Problem;
        EXPECT_NEAR(static_cast<double>(point.First), static_cast<double>(pasted.First), 1e-15);
        EXPECT_NEAR(static_cast<double>(point.Second), static_cast<double>(pasted.Second), 1e-15);
        EXPECT_EQ(point.Height, pasted.Height);
        EXPECT_EQ(point.HeightText, pasted.HeightText);
        EXPECT_EQ(point.Separator, pasted.Separator);
        EXPECT_EQ(point.DecimalComma, pasted.DecimalComma);
    }
}

TEST(AppendPointLine, WritesTheRecordAsColumnModeDoes) {
    TColumnOptions options;
    std::string line;
    ASSERT_TRUE(AppendPointLine(line, -23.5505L, -46.5L, TCoordinateUnit::Degrees,
                                TPairSeparator::Blanks, options));
    EXPECT_EQ(line, "-23.55050000 -46.50000000");

    options.DecimalComma = true;
    options.DegreeDecimals = 2;
    line.clear();
    ASSERT_TRUE(AppendPointLine(line, -23.5505L, -46.5L, TCoordinateUnit::Degrees,
                                TPairSeparator::Semicolon, options));
    EXPECT_EQ(line, "-23,55;-46,50");

    // A value holding the delimiter is quoted.
    line.clear();
    ASSERT_TRUE(AppendPointLine(line, -23.5505L, -46.5L, TCoordinateUnit::Degrees,
                                TPairSeparator::Comma, options));
    EXPECT_EQ(line, "\"-23,55\",\"-46,50\"");

    options = {};
    options.SecondsDecimals = 1;
    line.clear();
    ASSERT_TRUE(AppendPointLine(line, -23.5505L, -46.5L, TCoordinateUnit::Degrees,
                                TPairSeparator::Tab, options));
    EXPECT_EQ(line, "23°33'01.8\"S\t46°30'00.0\"W");

    options = {};
    line.clear();
    ASSERT_TRUE(AppendPointLine(line, 333317.2704L, 7394616.3456L, TCoordinateUnit::Metres,
                                TPairSeparator::Blanks, options));
    EXPECT_EQ(line, "333317.270 7394616.346");

    // A height follows with the same separator, as written, quoted where it holds it.
    line.clear();
    ASSERT_TRUE(AppendPointLine(line, 333317.2704L, 7394616.3456L, TCoordinateUnit::Metres,
                                TPairSeparator::Semicolon, options, "760"));
    EXPECT_EQ(line, "333317.270;7394616.346;760");
    options.DecimalComma = true;
    line.clear();
    ASSERT_TRUE(AppendPointLine(line, 333317.2704L, 7394616.3456L, TCoordinateUnit::Metres,
                                TPairSeparator::Comma, options, "760,5"));
    EXPECT_EQ(line, "\"333317,270\",\"7394616,346\",\"760,5\"");
}

} // namespace
} // namespace geodatum
