// Coordinates as typed in columns: every DMS form and hemisphere letter against the same point
// in decimal degrees, the refusals, and both writers against exact long arithmetic.
#include "columns/coordinate_text.h"

#include "columns/exact_decimal.h"
#include "platform/conversions.h"
#include "support/extended_expect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>

namespace geodatum {
namespace {

using testing::ExpectedDms;
using testing::ExpectedFixed;

// Two readings of one point a few units in the last place apart: the sum of degrees, minutes
// and seconds rounds three times where the decimal degrees round once.
constexpr long double SamePointTolerance = 1e-17L;

long double Read(std::string_view text, TAxis axis, bool decimalComma = false) {
    const TFieldValue value = ReadCoordinate(text, axis, decimalComma);
    EXPECT_EQ(value.Problem, TFieldProblem::None) << text;
    return value.Value;
}

TEST(ReadCoordinate, DecimalDegreesAreReadExactly) {
    struct Case {
        const char* Text;
        bool DecimalComma;
        const char* Decimal; // the same number for StrToFloat
    };
    const Case cases[] = {
        {"-23.55052", false, "-23.55052"},
        {"-23,55052", true, "-23.55052"},
        {"+46.633309", false, "46.633309"},
        {"46,633309", true, "46.633309"},
        {".5", false, "0.5"},
        {"23.", false, "23"},
        {"-0", false, "-0"},
        {"89.99999999999999999999999999", false, "89.99999999999999999999999999"},
        {"0.000000000000000000000000000000123456789", false, "1.23456789e-31"},
    };
    for (const Case& c : cases) {
        const long double value = Read(c.Text, TAxis::Latitude, c.DecimalComma);
        EXPECT_EQ(value, StrToFloat(c.Decimal)) << c.Text;
        EXPECT_EQ(std::signbit(value), c.Decimal[0] == '-') << c.Text;
    }
}

TEST(ReadCoordinate, EveryDmsFormGivesTheSamePointAsDecimalDegrees) {
    struct Case {
        const char* Text;
        TAxis Axis;
        const char* Decimal;
    };
    // 23°33'01.872" = 23.55052°, 46°38'01.5" = 46.63375°.
    const Case withSeconds[] = {
        {"23\xC2\xB0"
         "33'01.872\"S",
         TAxis::Latitude, "-23.55052"},
        {"23\xB0"
         "33'01.872\"S",
         TAxis::Latitude, "-23.55052"}, // Windows-1252 degree
        {"23\xC2\xBA"
         "33'01.872\"S",
         TAxis::Latitude, "-23.55052"}, // masculine ordinal
        {"23\xBA"
         "33'01.872\"S",
         TAxis::Latitude, "-23.55052"}, // the same, Windows-1252
        {"23d33'01.872\"S", TAxis::Latitude, "-23.55052"},
        {"23D33'1.872\"S", TAxis::Latitude, "-23.55052"},
        {"23\xC2\xB0"
         "33\xE2\x80\xB2"
         "01.872\xE2\x80\xB3S",
         TAxis::Latitude, "-23.55052"},
        {"23\xC2\xB0"
         "33'01.872''S",
         TAxis::Latitude, "-23.55052"}, // two primes for seconds
        {"23\xC2\xB0 33' 01.872\" S", TAxis::Latitude, "-23.55052"},
        {"23\xC2\xB0"
         "33'01.872S",
         TAxis::Latitude, "-23.55052"}, // seconds symbol left out
        {"23:33:01.872S", TAxis::Latitude, "-23.55052"},
        {"23:33:1.872 s", TAxis::Latitude, "-23.55052"},
        {"23 33 1.872 S", TAxis::Latitude, "-23.55052"},
        {"S23\xC2\xB0"
         "33'01.872\"",
         TAxis::Latitude, "-23.55052"},
        {"S 23 33 1.872", TAxis::Latitude, "-23.55052"},
        {"s23:33:01.872", TAxis::Latitude, "-23.55052"},
        {"-23\xC2\xB0"
         "33'01.872\"",
         TAxis::Latitude, "-23.55052"},
        {"-23 33 1.872", TAxis::Latitude, "-23.55052"},
        {"23\xC2\xB0"
         "33'01.872\"N",
         TAxis::Latitude, "23.55052"},
        {"n23 33 1.872", TAxis::Latitude, "23.55052"},
        {"+23:33:01.872", TAxis::Latitude, "23.55052"},
        {"23 33 1.872", TAxis::Latitude, "23.55052"},
        // Every longitude letter, either case, before and after.
        {"46\xC2\xB0"
         "38'01.5\"W",
         TAxis::Longitude, "-46.63375"},
        {"46\xC2\xB0"
         "38'01.5\"w",
         TAxis::Longitude, "-46.63375"},
        {"46\xC2\xB0"
         "38'01.5\"O",
         TAxis::Longitude, "-46.63375"},
        {"o46 38 1.5", TAxis::Longitude, "-46.63375"},
        {"W 46:38:01.5", TAxis::Longitude, "-46.63375"},
        {"46 38 1.5 E", TAxis::Longitude, "46.63375"},
        {"e46 38 1.5", TAxis::Longitude, "46.63375"},
        {"46 38 1.5 L", TAxis::Longitude, "46.63375"},
        {"l 46 38 1.5", TAxis::Longitude, "46.63375"},
    };
    const Case otherForms[] = {
        // Degrees and decimal minutes (33.0312' = 33'01.872").
        {"23\xC2\xB0"
         "33.0312'S",
         TAxis::Latitude, "-23.55052"},
        {"23:33.0312S", TAxis::Latitude, "-23.55052"},
        {"S 23 33.0312", TAxis::Latitude, "-23.55052"},
        // Decimal degrees with a letter or a degree sign.
        {"23.55052S", TAxis::Latitude, "-23.55052"},
        {"23.55052\xC2\xB0 S", TAxis::Latitude, "-23.55052"},
        {"46.63375\xC2\xB0", TAxis::Longitude, "46.63375"},
    };
    // The sum of degrees, minutes and seconds is one computation, whatever the spelling.
    const long double latitude = Read("23 33 1.872", TAxis::Latitude);
    const long double longitude = Read("46 38 1.5", TAxis::Longitude);
    for (const Case& c : withSeconds) {
        const long double value = Read(c.Text, c.Axis);
        EXPECT_NEAR_EXTENDED(value, StrToFloat(c.Decimal), SamePointTolerance) << c.Text;
        const long double magnitude = c.Axis == TAxis::Latitude ? latitude : longitude;
        EXPECT_EQ(value, c.Decimal[0] == '-' ? -magnitude : magnitude) << c.Text;
    }
    for (const Case& c : otherForms) {
        EXPECT_NEAR_EXTENDED(Read(c.Text, c.Axis), StrToFloat(c.Decimal), SamePointTolerance)
            << c.Text;
    }
}

// The marks word processors and PDFs put in place of ' and ", and other slips of typing, read
// as the plain form; a character still unknown is named with its code point.
TEST(ReadCoordinate, TypographicMarksReadAsThePlainForm) {
    struct Case {
        const char* Typed;
        const char* Plain;
    };
    const Case cases[] = {
        {"15\xC2\xB0"
         "36\xE2\x80\x99"
         "2.167\xE2\x80\x9DS", // ’ ”
         "15\xC2\xB0"
         "36'2.167\"S"},
        {"15\xC2\xB0"
         "36\xE2\x80\x98"
         "2.167\xE2\x80\x9CS", // ‘ “
         "15\xC2\xB0"
         "36'2.167\"S"},
        {"15\xC2\xB0"
         "36\xC2\xB4"
         "2.167\xC2\xA8S", // ´ ¨
         "15\xC2\xB0"
         "36'2.167\"S"},
        {"15\xC2\xB0"
         "36\xE2\x80\x99"
         "2.167\xE2\x80\x99\xE2\x80\x99S", // ’’
         "15\xC2\xB0"
         "36'2.167\"S"},
        {"15\xC2\xB0"
         "36\xE2\x80\xB2"
         "2.167\xE2\x80\xB2\xE2\x80\xB2S", // ′′
         "15\xC2\xB0"
         "36'2.167\"S"},
        {"15\xB0"
         "36\x92"
         "2.167\x94S", // Windows-1252 ’ ”
         "15\xC2\xB0"
         "36'2.167\"S"},
        {"15d36m2.167s", "15 36 2.167"},
        {"15d36m2.167sS", "15 36 2.167 S"},
        {"S  15  36  2.167", "S 15 36 2.167"}, // doubled blanks
        {"15\xC2\xB0  36'  2.167\"  S", "15\xC2\xB0 36' 2.167\" S"},
    };
    for (const Case& c : cases) {
        const TFieldValue typed = ReadCoordinate(c.Typed, TAxis::Latitude, false);
        const TFieldValue plain = ReadCoordinate(c.Plain, TAxis::Latitude, false);
        ASSERT_EQ(plain.Problem, TFieldProblem::None) << c.Plain;
        EXPECT_EQ(typed.Problem, TFieldProblem::None) << c.Typed;
        EXPECT_EQ(typed.Value, plain.Value) << c.Typed;
        EXPECT_TRUE(typed.Dms) << c.Typed;
    }
    // 15 36 2.167 is 15.6006019444... degrees.
    EXPECT_NEAR(static_cast<double>(ReadCoordinate("15d36m2.167s", TAxis::Latitude, false).Value),
                15.0 + 36.0 / 60.0 + 2.167 / 3600.0, 1e-14);
    EXPECT_TRUE(ReadCoordinate("15d36m2.167sS", TAxis::Latitude, false).Marked);
    EXPECT_FALSE(ReadCoordinate("15d36m2.167s", TAxis::Latitude, false).Marked);
    EXPECT_FALSE(ReadCoordinate("-15.5", TAxis::Latitude, false).Dms);

    struct Refusal {
        const char* Text;
        const char* Message;
    };
    const Refusal refusals[] = {
        {"23\xC2\xB0"
         "33\xE2\x80\x9A"
         "01.8S", // ‚ (U+201A), a low quote
         "unexpected character '\xE2\x80\x9A' (U+201A): 23\xC2\xB0"
         "33\xE2\x80\x9A"
         "01.8S"},
        {"23\xE2\x80\xA2"
         "5", // •
         "unexpected character '\xE2\x80\xA2' (U+2022): 23\xE2\x80\xA2"
         "5"},
        // Without digits it is no coordinate at all.
        {"l\xC3\xA1t", "Invalid numeric input: 'l\xC3\xA1t'"},
    };
    for (const Refusal& r : refusals) {
        const TFieldValue value = ReadCoordinate(r.Text, TAxis::Latitude, false);
        EXPECT_EQ(DescribeFieldProblem(value.Problem, TAxis::Latitude, r.Text), r.Message);
    }
}

TEST(ReadCoordinate, NegativeZeroDegreesKeepTheirSign) {
    // -0°30' is half a degree south, not north.
    EXPECT_EQ(Read("-0 30 0", TAxis::Latitude), -0.5L);
    EXPECT_EQ(Read("0\xC2\xB0"
                   "30'S",
                   TAxis::Latitude),
              -0.5L);
}

// Below 60 is decided on the text: twenty nines after the point are below 60, though the nearest
// extended value of 59.99999999999999999999 is 60 itself.
TEST(ReadCoordinate, MinutesAndSecondsBelowSixtyByTheirExactText) {
    // 89°59'59.99999999999999999999" is 90° less 10^-20/3600°, 2.8e-24°; the extended values
    // next to 90 are 2^-57 (6.9e-18) apart, so the nearest is 90 itself.
    EXPECT_EQ(Read("89\xC2\xB0"
                   "59'59.99999999999999999999\"S",
                   TAxis::Latitude),
              -90.0L);
    // 59.99999999999999999999' is 1° less 1.7e-22°; below 1 the spacing is 2^-64 (5.4e-20).
    EXPECT_EQ(Read("0 59.99999999999999999999", TAxis::Latitude), 1.0L);
    // 1/60° less 2.8e-24°, with extended values 2^-69 (1.7e-21) apart there: the nearest is that
    // of 1/60, which lies nowhere near a midpoint (its bits repeat 0001).
    EXPECT_EQ(Read("0:0:59,99999999999999999999", TAxis::Latitude, true), 1.0L / 60.0L);
    // Leading zeros do not count: 059 is 59.
    EXPECT_EQ(Read("23 059 0", TAxis::Latitude), Read("23 59 0", TAxis::Latitude));
    EXPECT_EQ(Read("23:00:059.5", TAxis::Latitude), Read("23:00:59.5", TAxis::Latitude));
    struct Case {
        const char* Text;
        TFieldProblem Problem;
    };
    using enum TFieldProblem;
    const Case refused[] = {
        {"23 60.5", MinutesOutOfRange},
        {"23 60.00000000000000000001", MinutesOutOfRange},
        {"23 100", MinutesOutOfRange},
        {"23 61 0", MinutesOutOfRange},
        {"23 33 60.00000000000000000001", SecondsOutOfRange},
        {"23 33 60.5", SecondsOutOfRange},
        {"23 33 61", SecondsOutOfRange},
        {"23 33 600", SecondsOutOfRange},
        {"23 61 61", MinutesOutOfRange}, // the minutes are judged first
    };
    for (const Case& c : refused) {
        EXPECT_EQ(ReadCoordinate(c.Text, TAxis::Latitude, false).Problem, c.Problem) << c.Text;
    }
}

// Tables that round 59.6 seconds to whole seconds write 60: 60 seconds or minutes exactly are
// carried into the next minute or degree, and the value is the very number of the carried form
// (10 59 60 is 11 exactly, not a sum rounded three times), its sign kept; Carried says so.
TEST(ReadCoordinate, SixtySecondsOrMinutesAreCarried) {
    struct Case {
        const char* Text;
        TAxis Axis;
        bool DecimalComma;
        const char* Carried; // the same point written without a 60
    };
    const Case cases[] = {
        {"10\xC2\xB0"
         "59'60\"",
         TAxis::Latitude, false,
         "11\xC2\xB0"
         "00'00\""},
        {"10 59 60 S", TAxis::Latitude, false, "11 0 0 S"},
        {"W 46 59 60", TAxis::Longitude, false, "W 47 0 0"},
        {"-46:38:60", TAxis::Longitude, false, "-46:39:00"},
        {"23 33 0060", TAxis::Latitude, false, "23 34 0"},
        {"23 33 60.000", TAxis::Latitude, false, "23 34 0"},
        {"23 33 60,0", TAxis::Latitude, true, "23 34 0"},
        {"23\xC2\xB0"
         "60'00\"S",
         TAxis::Latitude, false, "24 0 0 S"},
        {"23 60", TAxis::Latitude, false, "24 0"},
        {"23 060.0", TAxis::Latitude, false, "24 0"},
        {"23 60.00000000000000000000", TAxis::Latitude, false, "24 0"},
        {"23 60 30", TAxis::Latitude, false, "24 0 30"},
        {"23 60 60", TAxis::Latitude, false, "24 1 0"},
        {"-0 59 60", TAxis::Latitude, false, "-1 0 0"},
        {"89 59 60 N", TAxis::Latitude, false, "90 0 0 N"},
    };
    for (const Case& c : cases) {
        const TFieldValue value = ReadCoordinate(c.Text, c.Axis, c.DecimalComma);
        const TFieldValue carried = ReadCoordinate(c.Carried, c.Axis, false);
        ASSERT_EQ(value.Problem, TFieldProblem::None) << c.Text;
        ASSERT_EQ(carried.Problem, TFieldProblem::None) << c.Carried;
        EXPECT_EQ(value.Value, carried.Value) << c.Text;
        EXPECT_TRUE(value.Carried) << c.Text;
        EXPECT_FALSE(carried.Carried) << c.Carried;
        EXPECT_TRUE(value.Dms) << c.Text;
    }
    // Exact whole degrees, sign included, whatever the rounding of a sum would give.
    EXPECT_EQ(Read("10 59 60", TAxis::Latitude), 11.0L);
    EXPECT_EQ(Read("10\xC2\xB0"
                   "59'60\"S",
                   TAxis::Latitude),
              -11.0L);
    EXPECT_EQ(Read("46 59 60 O", TAxis::Longitude), -47.0L);
    // Past the range once carried.
    EXPECT_EQ(ReadCoordinate("89 59 60.0 S", TAxis::Latitude, false).Value, -90.0L);
    EXPECT_EQ(ReadCoordinate("90 0 60 S", TAxis::Latitude, false).Problem,
              TFieldProblem::OutOfRange);
    EXPECT_FALSE(ReadCoordinate("90 0 60 S", TAxis::Latitude, false).Carried);
    // Below 60 by the text, though it reads as 60: no carry.
    EXPECT_FALSE(ReadCoordinate("0 59.99999999999999999999", TAxis::Latitude, false).Carried);
}

TEST(ReadCoordinate, RangesAreInclusive) {
    EXPECT_EQ(Read("-90", TAxis::Latitude), -90.0L);
    EXPECT_EQ(Read("90 0 0 N", TAxis::Latitude), 90.0L);
    EXPECT_EQ(Read("360", TAxis::Longitude), 360.0L);
    EXPECT_EQ(Read("360:00:00W", TAxis::Longitude), -360.0L);
    EXPECT_NEAR_EXTENDED(Read("0 59 59.9999 N", TAxis::Latitude), 1.0L, 1e-7L);
}

TEST(ReadCoordinate, RefusesWhatIsNotACoordinate) {
    struct Case {
        const char* Text;
        TAxis Axis;
        bool DecimalComma;
        TFieldProblem Problem;
    };
    using enum TFieldProblem;
    const Case cases[] = {
        {"23,5.1", TAxis::Latitude, true, NotANumber},
        {"23,5", TAxis::Latitude, false, NotANumber},
        {"23.5", TAxis::Latitude, true, NotANumber},
        {"", TAxis::Latitude, false, NotANumber},
        {"-", TAxis::Latitude, false, NotANumber},
        {".", TAxis::Latitude, false, NotANumber},
        {"--23", TAxis::Latitude, false, NotANumber},
        {"1e1", TAxis::Latitude, false, NotANumber},
        {"N", TAxis::Latitude, false, NotANumber},
        {"lat", TAxis::Latitude, false, NotANumber},
        {"S23N", TAxis::Latitude, false, NotANumber},
        {"23  33 1.8", TAxis::Latitude, false, None},             // two blanks count as one
        {"23.5\xC2\xB0 30'", TAxis::Latitude, false, NotANumber}, // decimals before the end
        {"23:33.5:10", TAxis::Latitude, false, NotANumber},       // likewise
        {"23:33 10", TAxis::Latitude, false, NotANumber},         // styles mixed
        {"23 33 1.8 2", TAxis::Latitude, false, NotANumber},      // four parts
        {"23\xC2\xB0 33' 1.8\" X", TAxis::Latitude, false, NotANumber},
        {"23\xC2", TAxis::Latitude, false, NotANumber}, // a cut UTF-8 sign
        {"23\xC2\xB0"
         "61'00\"S",
         TAxis::Latitude, false, MinutesOutOfRange},
        {"23 60,5", TAxis::Latitude, true, MinutesOutOfRange},
        {"23:33:60.5", TAxis::Latitude, false, SecondsOutOfRange},
        {"23 33 59,9999", TAxis::Latitude, true, None},
        {"23 33 60,01", TAxis::Latitude, true, SecondsOutOfRange},
        {"-23S", TAxis::Latitude, false, SignAndLetter},
        {"+23S", TAxis::Latitude, false, SignAndLetter},
        {"-46 38 1.5 W", TAxis::Longitude, false, SignAndLetter},
        {"+46O", TAxis::Longitude, false, SignAndLetter},
        {"-S23", TAxis::Latitude, false, SignAndLetter},
        // A sign with a northern or eastern letter says two things as well.
        {"-23.5N", TAxis::Latitude, false, SignAndLetter},
        {"+23:33:01.872N", TAxis::Latitude, false, SignAndLetter},
        {"-n 23 33 1.872", TAxis::Latitude, false, SignAndLetter},
        {"+23.5s", TAxis::Latitude, false, SignAndLetter},
        {"-46W", TAxis::Longitude, false, SignAndLetter},
        {"-46E", TAxis::Longitude, false, SignAndLetter},
        {"+46 38 1.5 L", TAxis::Longitude, false, SignAndLetter},
        {"-l46", TAxis::Longitude, false, SignAndLetter},
        {"-46,5 o", TAxis::Longitude, true, SignAndLetter},
        {"23E", TAxis::Latitude, false, WrongLetter},
        {"23 33 0 L", TAxis::Latitude, false, WrongLetter},
        {"46N", TAxis::Longitude, false, WrongLetter},
        {"S 46", TAxis::Longitude, false, WrongLetter},
        {"123.5", TAxis::Latitude, false, OutOfRange},
        {"90.0000001", TAxis::Latitude, false, OutOfRange},
        {"90 0 0.001 S", TAxis::Latitude, false, OutOfRange},
        {"-360.5", TAxis::Longitude, false, OutOfRange},
        {"361W", TAxis::Longitude, false, OutOfRange},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadCoordinate(c.Text, c.Axis, c.DecimalComma).Problem, c.Problem) << c.Text;
    }
}

TEST(ReadHeight, ReadsPlainDecimalsOnly) {
    EXPECT_EQ(ReadHeight("1552,26", true).Value, StrToFloat("1552.26"));
    EXPECT_EQ(ReadHeight("-85", false).Value, -85.0L);
    EXPECT_EQ(ReadHeight("+10.5", false).Value, 10.5L);
    for (const char* text : {"1.234,5", "10m", "", "1e3", "N", "--1"}) {
        EXPECT_EQ(ReadHeight(text, true).Problem, TFieldProblem::NotANumber) << text;
    }
    EXPECT_EQ(ReadHeight("1552,26", false).Problem, TFieldProblem::NotANumber);
}

TEST(DescribeFieldProblem, NamesTheProblemAndQuotesTheField) {
    EXPECT_EQ(DescribeFieldProblem(TFieldProblem::NotANumber, TAxis::Latitude, "23,5.1"),
              "Invalid numeric input: '23,5.1'");
    EXPECT_EQ(DescribeFieldProblem(TFieldProblem::OutOfRange, TAxis::Latitude, "123.5"),
              "latitude out of range: 123.5");
    EXPECT_EQ(DescribeFieldProblem(TFieldProblem::OutOfRange, TAxis::Longitude, "-361"),
              "longitude out of range: -361");
    EXPECT_EQ(DescribeFieldProblem(TFieldProblem::MinutesOutOfRange, TAxis::Latitude, "23 61"),
              "minutes must not exceed 60: 23 61");
    EXPECT_EQ(DescribeFieldProblem(TFieldProblem::SecondsOutOfRange, TAxis::Latitude, "1:2:60.5"),
              "seconds must not exceed 60: 1:2:60.5");
    EXPECT_EQ(DescribeFieldProblem(TFieldProblem::SignAndLetter, TAxis::Latitude, "-23.5N"),
              "sign and hemisphere letter together: -23.5N");
    EXPECT_EQ(DescribeFieldProblem(TFieldProblem::WrongLetter, TAxis::Latitude, "23E"),
              "longitude letter in a latitude: 23E");
    EXPECT_EQ(DescribeFieldProblem(TFieldProblem::WrongLetter, TAxis::Longitude, "46N"),
              "latitude letter in a longitude: 46N");
    const std::string longText(100, '7');
    EXPECT_EQ(DescribeFieldProblem(TFieldProblem::NotANumber, TAxis::Latitude, longText),
              "Invalid numeric input: '" + longText.substr(0, 64) + "...'");
}

// A field is quoted as PrintableText shows it: controls and bytes that are no UTF-8 escaped,
// text kept; the cut at 64 bytes never splits a character.
TEST(DescribeFieldProblem, QuotesControlsAndBadBytesEscaped) {
    using namespace std::string_literals;
    EXPECT_EQ(DescribeFieldProblem(TFieldProblem::NotANumber, TAxis::Latitude,
                                   "-23\0"s
                                   "5"),
              "Invalid numeric input: '-23\\05'");
    EXPECT_EQ(DescribeFieldProblem(TFieldProblem::NotANumber, TAxis::Latitude, "\x1B]0;x\x07"),
              "Invalid numeric input: '\\x1B]0;x\\x07'");
    EXPECT_EQ(DescribeFieldProblem(TFieldProblem::OutOfRange, TAxis::Longitude, "361\xFF"),
              "longitude out of range: 361\\xFF");
    EXPECT_EQ(DescribeFieldProblem(TFieldProblem::WrongLetter, TAxis::Latitude,
                                   "23\xC2\xB0"
                                   "30'E"),
              "longitude letter in a latitude: 23\xC2\xB0"
              "30'E");
    // Sixty-three digits and a degree sign: the 64th byte starts the sign, left out whole.
    const std::string cut = std::string(63, '7') + "\xC2\xB0" + "0";
    EXPECT_EQ(DescribeFieldProblem(TFieldProblem::NotANumber, TAxis::Latitude, cut),
              "Invalid numeric input: '" + std::string(63, '7') + "...'");
}

std::string Decimal(long double value, int decimals, bool decimalComma = false) {
    std::string out = "[";
    AppendDecimal(out, value, decimals, decimalComma);
    return out;
}

// Column mode writes the exact binary value rounded once at the last decimal, halves away from
// zero; each text here worked out by hand from the value's binary expansion.
TEST(AppendDecimal, RoundsTheExactValueOnceAtTheLastDecimal) {
    const struct {
        long double Value;
        int Decimals;
        bool DecimalComma;
        const char* Text;
    } cases[] = {
        // 2.675L is 2.67499999999999999995663...: below the half, though its first 18
        // significant digits are 2.67500000000000000.
        {2.675L, 2, false, "2.67"},
        // Exactly halfway at the last decimal.
        {2.5L, 0, false, "3"},
        {-2.5L, 0, false, "-3"},
        {-0.125L, 2, false, "-0.13"},
        {0x1p-19L, 18, false, "0.000001907348632813"}, // 0.0000019073486328125
        {-0x1p-19L, 18, true, "-0,000001907348632813"},
        {1 + 0x1p-16L, 15, false, "1.000015258789063"}, // 1.0000152587890625
        {0x1p62L + 0.5L, 0, false, "4611686018427387905"},
        // Across a power of ten: 10 - 2^-60 is 9.99999999999999999913..., 1000 - 2^-54 is
        // 999.99999999999999994448...
        {10 - 0x1p-60L, 18, false, "9.999999999999999999"},
        {10 - 0x1p-60L, 17, false, "10.00000000000000000"},
        {-(10 - 0x1p-60L), 17, true, "-10,00000000000000000"},
        {1000 - 0x1p-54L, 18, false, "999.999999999999999944"},
        {1000 - 0x1p-54L, 15, false, "1000.000000000000000"},
        // "-" for every negative value, also one that rounds to zero.
        {-0.00000000001L, 8, false, "-0.00000000"},
        {-0.0L, 3, false, "-0.000"},
        {-23.550520004L, 8, true, "-23,55052000"},
        {1552.26L, 0, true, "1552"},
        // Every integer digit, beyond 64 bits too: 2^64 - 1, 2^64, 2^100.
        {0x1p64L - 1, 18, false, "18446744073709551615.000000000000000000"},
        {0x1p64L, 3, false, "18446744073709551616.000"},
        {-0x1p100L, 1, true, "-1267650600228229401496703205376,0"},
        {std::numeric_limits<long double>::denorm_min(), 18, false, "0.000000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decimal(c.Value, c.Decimals, c.DecimalComma), std::string("[") + c.Text)
            << testing::DescribeExtended(c.Value) << " at " << c.Decimals;
    }
}

// Against long arithmetic on the bits: degrees, heights and eastings whose 16th to 19th digits
// decide the last decimal, magnitudes on both sides of 2^64, the longest heights the reader
// takes and the extremes of the extended range.
TEST(AppendDecimal, IsTheExactValueCorrectlyRounded) {
    const auto check = [](long double value, std::initializer_list<int> decimalsList) {
        for (const int decimals : decimalsList) {
            const std::string expected = ExpectedFixed(value, decimals);
            EXPECT_EQ(Decimal(value, decimals), "[" + expected)
                << testing::DescribeExtended(value) << " at " << decimals;
            std::string comma = expected;
            std::replace(comma.begin(), comma.end(), '.', ',');
            EXPECT_EQ(Decimal(value, decimals, true), "[" + comma)
                << testing::DescribeExtended(value) << " at " << decimals;
        }
    };
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const long double scales[] = {400.0L, 9000.0L, 1e7L, 3e19L};
    for (int i = 0; i < 2000; ++i) {
        const long double scale = scales[i % 4];
        // A double and a few more bits below it, so that all 64 bits of the significand count.
        const long double value = static_cast<long double>(unit(random)) * scale +
                                  static_cast<long double>(unit(random)) * scale * 0x1p-53L;
        check(value, {0, 3, 8, 9, 12, 15, 16, 17, 18});
    }
    const std::string nines(64, '9');
    const std::string longest[] = {nines, "-" + nines.substr(1), "0." + std::string(61, '0') + "5",
                                   "1234567890123456789.0123456789012345678901234567890123456789"};
    for (const std::string& text : longest) {
        const TFieldValue height = ReadHeight(text, false);
        ASSERT_EQ(height.Problem, TFieldProblem::None) << text;
        check(height.Value, {0, 3, 18});
    }
    const long double largest = std::numeric_limits<long double>::max();
    check(largest, {0, 18});
    check(-largest, {2});
    check(-std::numeric_limits<long double>::denorm_min(), {18});
    check(std::numeric_limits<long double>::min(), {18});
}

std::string Dms(long double value, TAxis axis, int decimals, bool decimalComma = false) {
    std::string out = "[";
    EXPECT_TRUE(AppendDms(out, value, axis, decimals, decimalComma));
    return out;
}

TEST(AppendDms, WritesDegreesMinutesAndSeconds) {
    EXPECT_EQ(Dms(StrToFloat("-23.55052"), TAxis::Latitude, 4), "[23\xC2\xB0"
                                                                "33'01.8720\"S");
    EXPECT_EQ(Dms(StrToFloat("-23.55052"), TAxis::Latitude, 4, true), "[23\xC2\xB0"
                                                                      "33'01,8720\"S");
    EXPECT_EQ(Dms(StrToFloat("46.63375"), TAxis::Longitude, 1), "[46\xC2\xB0"
                                                                "38'01.5\"E");
    EXPECT_EQ(Dms(-46.5L, TAxis::Longitude, 0), "[46\xC2\xB0"
                                                "30'00\"W");
    EXPECT_EQ(Dms(0.0L, TAxis::Latitude, 2), "[0\xC2\xB0"
                                             "00'00.00\"N");
    EXPECT_EQ(Dms(-0.0L, TAxis::Longitude, 2), "[0\xC2\xB0"
                                               "00'00.00\"W");
    EXPECT_EQ(Dms(359.9999999L, TAxis::Longitude, 4), "[359\xC2\xB0"
                                                      "59'59.9996\"E");
}

TEST(AppendDms, CarriesTheRoundingIntoMinutesAndDegrees) {
    // 0.99999999999° is 59'59.99999996": four decimals of seconds round up to a whole degree.
    EXPECT_EQ(Dms(0.99999999999L, TAxis::Latitude, 4), "[1\xC2\xB0"
                                                       "00'00.0000\"N");
    EXPECT_EQ(Dms(-45.999999999L, TAxis::Longitude, 2), "[46\xC2\xB0"
                                                        "00'00.00\"W");
    EXPECT_EQ(Dms(359.99999999L, TAxis::Longitude, 4), "[360\xC2\xB0"
                                                       "00'00.0000\"E");
    // 1/32° is 112.5" exactly: the half goes up.
    EXPECT_EQ(Dms(0.03125L, TAxis::Latitude, 0), "[0\xC2\xB0"
                                                 "01'53\"N");
    EXPECT_EQ(Dms(-0.03125L, TAxis::Latitude, 0), "[0\xC2\xB0"
                                                  "01'53\"S");
}

TEST(AppendDms, SecondsAreTheExactValueCorrectlyRounded) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> degrees(-360.0, 360.0);
    std::uniform_int_distribution<int> k(0, 1 << 20);
    for (int i = 0; i < 3000; ++i) {
        long double value = static_cast<long double>(degrees(random));
        value += static_cast<long double>(degrees(random)) * 0x1p-40L;
        if (i % 3 == 0) {
            value = static_cast<long double>(k(random)) * 0x1p-12L; // ties and exact values
        }
        for (const int decimals : {0, 1, 4, 7, 11, 15}) {
            const TAxis axis = i % 2 == 0 ? TAxis::Latitude : TAxis::Longitude;
            EXPECT_EQ(Dms(value, axis, decimals),
                      "[" + ExpectedDms(value, axis == TAxis::Latitude, decimals))
                << testing::DescribeExtended(value);
        }
    }
}

TEST(AppendDms, RefusesWhatItCannotWrite) {
    std::string out = "x";
    EXPECT_FALSE(
        AppendDms(out, std::numeric_limits<long double>::infinity(), TAxis::Latitude, 4, false));
    EXPECT_FALSE(
        AppendDms(out, std::numeric_limits<long double>::quiet_NaN(), TAxis::Latitude, 4, false));
    EXPECT_FALSE(AppendDms(out, 0x1p32L, TAxis::Longitude, 4, false));
    EXPECT_EQ(out, "x");
    EXPECT_TRUE(AppendDms(out, -0x1p32L + 1, TAxis::Longitude, 0, false));
}

} // namespace
} // namespace geodatum
