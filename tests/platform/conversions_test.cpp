// Number text in both directions: the typed-input reader, the file token reader, the result-box
// format and the file format, with exact bits and exact texts.
#include "platform/conversions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "support/extended_expect.h"

namespace geodatum {
namespace {

using geodatum::testing::DescribeExtended;
using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

constexpr long double Infinity = std::numeric_limits<long double>::infinity();
constexpr long double LargestExtended = 0xF.FFFFFFFFFFFFFFFp+16380L;
constexpr long double SmallestDenormal = 0x1p-16445L;

// Same value and same sign of zero; bits of the significand included.
AssertionResult SameExtended(long double actual, long double expected) {
    if ((actual == expected && std::signbit(actual) == std::signbit(expected)) ||
        (std::isnan(actual) && std::isnan(expected))) {
        return AssertionSuccess();
    }
    return AssertionFailure() << DescribeExtended(actual) << ", expected "
                              << DescribeExtended(expected);
}

// The message of the EConvertError that StrToFloat throws, or a note that it threw none.
std::string ConvertErrorOf(std::string_view text) {
    try {
        const long double value = StrToFloat(text);
        return "no EConvertError, read " + DescribeExtended(value);
    } catch (const EConvertError& error) {
        return error.what();
    }
}

std::string FileFixed(long double value, int width, int decimals) {
    std::string out;
    AppendFileFixed(out, value, width, decimals);
    return out;
}

struct ReadCase {
    const char* Text;
    long double Expected;
};

TEST(StrToFloat, ReadsEveryFormOfTypedNumber) {
    const ReadCase cases[] = {
        {"1", 1.0L},
        {"-30", -30.0L},
        {"+15", 15.0L},
        {"-30.5005", -0xF.4010624DD2F1AAp+1L},
        {"0.1", 0xC.CCCCCCCCCCCCCCDp-7L},
        {"  12.5  ", 12.5L},
        // A lone point is zero, after a minus sign negative zero.
        {".", 0.0L},
        {"-.", -0.0L},
        {"-0", -0.0L},
        {"5.", 5.0L},
        {".5", 0.5L},
        // An exponent letter without digits is ignored, signed or not.
        {"1e", 1.0L},
        {"1E+", 1.0L},
        {"2.5e-", 2.5L},
        {".e", 0.0L},
        {"1e3", 1000.0L},
        {"1E-3", 0x8.3126E978D4FDF3Bp-13L},
        {"1e500", 0xF.9B2FF649B8695D7p+1657L},
        {"1e0499", 0xC.7C265EA160544ACp+1654L},
        {"00012.5000e1", 125.0L},
        // Beyond 19 digits: ties to even, and one digit far out decides.
        {"18446744073709551617", 0x8p+61L},
        {"18446744073709551619", 0x8.000000000000002p+61L},
        {"18446744073709551617.000000000000000000001", 0x8.000000000000001p+61L},
        {"9223372036854775809", 0x8.000000000000001p+60L},
        // The top and the bottom of the range.
        {"1.189731495357231765053511589829e4932", LargestExtended},
        {"3.6451995318824746025e-4951", SmallestDenormal},
        {"1.8225997659412373013e-4951", SmallestDenormal},
        {"1.8225997659412373012e-4951", 0.0L},
        {"-1e-4999", -0.0L},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_TRUE(SameExtended(StrToFloat(c.Text), c.Expected));
    }
}

TEST(StrToFloat, RejectsTextThatIsNotANumberWithItsMessage) {
    const char* const texts[] = {"", " ", "  ", "+", "-", " - ", "12,5", "1 000", "1.000,5", "\t1",
                                 "1\t", "e5", "--1", "1.2.3", "1e+-5", "1e5e", "0x1p3", "inf",
                                 "nan", "1 e5", "1\xC9",
                                 // Exponent digits left over once the exponent reached 500.
                                 "1e5000", "0e5000", "1e-5000", "1e00005000",
                                 // Too large for extended.
                                 "1e4933", "1.18973149535723176505351158983e4932", "-2e4999"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ConvertErrorOf(text),
                  "'" + std::string(text) + "' is not a valid floating point value");
    }
}

TEST(StrToFloat, ThrowsAStandardException) {
    EXPECT_THROW(StrToFloat("abc"), std::exception);
}

TEST(ReadFileNumber, ReadsFileNumbers) {
    const ReadCase cases[] = {
        {"5", 5.0L},
        {"-30.5005", -0xF.4010624DD2F1AAp+1L},
        {"+100", 100.0L},
        {"5.", 5.0L},
        {".5", 0.5L},
        {"-.5", -0.5L},
        {"-0", -0.0L},
        {"5.e3", 5000.0L},
        {".5E+1", 5.0L},
        {"1e-3", 0x8.3126E978D4FDF3Bp-13L},
        {"0e99999", 0.0L},
        {"-0.0e-7", -0.0L},
        {"1e-99999", 0.0L},
        {"-1e-999999999999999999999999", -0.0L},
        {"18446744073709551619", 0x8.000000000000002p+61L},
        {"1.189731495357231765053511589829e4932", LargestExtended},
        {"3.6451995318824746025e-4951", SmallestDenormal},
        // The longest token: 64 bytes.
        {"0.00000000000000000000000000000000000000000000000000000000000001", 1e-62L},
        // A leading digit at 10^5120 or beyond reads as an infinity.
        {"1e5120", Infinity},
        {"-1e5120", -Infinity},
        {"0.01e5122", Infinity},
        {"1e99999999999999999999999999", Infinity},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const TFileNumber number = ReadFileNumber(c.Text);
        EXPECT_EQ(number.Status, TFileNumberStatus::Ok);
        EXPECT_TRUE(SameExtended(number.Value, c.Expected));
    }
}

TEST(ReadFileNumber, RejectsTokensThatAreNotNumbers) {
    const char* const tokens[] = {
        "", "+", "-", "1,5", "1.2.3", "1e5.0", "1e5e5", "0x10", "inf", "nan", "1 ", " 1", "\t1",
        // An exponent needs a digit, and a digit must stand before it.
        "1e", "1e+", "1E-", ".e5", "-.e5",
        // A point alone and an exponent alone are not numbers.
        ".", "-.", "+.", "e5", "E+3", "-e5",
        // Bytes above 127 are part of the token: a byte-order mark, an accented letter.
        "\xEF\xBB\xBF\x31", "1\xC9",
        // 65 bytes.
        "0.000000000000000000000000000000000000000000000000000000000000001"};
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        EXPECT_EQ(ReadFileNumber(token).Status, TFileNumberStatus::Invalid);
    }
}

TEST(ReadFileNumber, ReportsOverflowBelowTheInfinityExponent) {
    const char* const tokens[] = {"1e4933", "1.18973149535723176505351158983e4932", "1e5119",
                                  "0.01e5121", "-9.99e5119"};
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        const TFileNumber number = ReadFileNumber(token);
        EXPECT_EQ(number.Status, TFileNumberStatus::Overflow);
        EXPECT_TRUE(std::isinf(number.Value));
        EXPECT_EQ(std::signbit(number.Value), token[0] == '-');
    }
}

TEST(ReadFileNumber, LeavesErrnoAndOverflowFlagAlone) {
    // The long reading goes through the C library, which sets both on overflow.
    std::feclearexcept(FE_ALL_EXCEPT);
    errno = 0;
    EXPECT_EQ(ReadFileNumber("1.18973149535723176505351158983e4932").Status,
              TFileNumberStatus::Overflow);
    EXPECT_EQ(ReadFileNumber("3.6451995318824746025e-4951").Status, TFileNumberStatus::Ok);
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_UNDERFLOW | FE_INVALID), 0);
    EXPECT_EQ(errno, 0);
}

TEST(Conversions, TheTwoReadersDifferWhereTheirRulesDo) {
    EXPECT_TRUE(SameExtended(StrToFloat("1e"), 1.0L));
    EXPECT_EQ(ReadFileNumber("1e").Status, TFileNumberStatus::Invalid);
    EXPECT_TRUE(SameExtended(StrToFloat("."), 0.0L));
    EXPECT_EQ(ReadFileNumber(".").Status, TFileNumberStatus::Invalid);
    EXPECT_TRUE(SameExtended(StrToFloat(" 7 "), 7.0L));
    EXPECT_EQ(ReadFileNumber(" 7 ").Status, TFileNumberStatus::Invalid);
    EXPECT_EQ(ConvertErrorOf("1e5000"), "'1e5000' is not a valid floating point value");
    EXPECT_EQ(ReadFileNumber("1e5000").Status, TFileNumberStatus::Overflow);
    EXPECT_TRUE(SameExtended(ReadFileNumber("1e00000000000000000000000001").Value, 10.0L));
}

struct FormatCase {
    long double Value;
    const char* Expected;
};

TEST(FloatToStrF, FormatsTheResultBoxNumbers) {
    const FormatCase cases[] = {
        {-30.0005L, "-30.0005"},
        {-51.00049L, "-51.0005"},
        {0.0L, "0.0000"},
        {-0.0L, "0.0000"},
        {5.0L, "5.0000"},
        {0.5L, "0.5000"},
        // A negative value that rounds to zero shows no sign.
        {-0.00003L, "0.0000"},
        {-0.00005L, "-0.0001"},
        {1e-30L, "0.0000"},
        // Halves away from zero, decided on 18 digits: 0.00025L is 2.49999999999999999990e-4,
        // 2.50000000000000000e-4 in 18 digits.
        {0.00025L, "0.0003"},
        {-0.00025L, "-0.0003"},
        {0.1234499999999999999L, "0.1235"},
        {0.123449999999999999L, "0.1234"},
        // From 10^4 up, rounded at the eighth significant digit, zeros after it.
        {9999.99994L, "9999.9999"},
        {9999.99995L, "10000.0000"},
        {12345.67895L, "12345.6790"},
        {-1234567.849L, "-1234567.8000"},
        {99999999.4L, "99999999.0000"},
        // The general format once the rounded magnitude reaches 10^8.
        {99999999.5L, "1E8"},
        {100000000.0L, "1E8"},
        {1234567890.0L, "1.2345679E9"},
        {1.2345678e9L, "1.2345678E9"},
        {-2.5e8L, "-2.5E8"},
        {123456765.0L, "1.2345677E8"},
        {1e15L, "1E15"},
        {LargestExtended, "1.1897315E4932"},
        {Infinity, "INF"},
        {-Infinity, "-INF"},
        {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(DescribeExtended(c.Value));
        EXPECT_EQ(FloatToStrF(c.Value, 8, 4), c.Expected);
    }
}

TEST(FloatToStrF, FollowsOtherPrecisionsAndDigits) {
    EXPECT_EQ(FloatToStrF(2.5L, 8, 0), "3");
    EXPECT_EQ(FloatToStrF(1.0L / 3.0L, 18, 18), "0.333333333333333333");
    EXPECT_EQ(FloatToStrF(123.456L, 4, 2), "123.50");
    EXPECT_EQ(FloatToStrF(12345.0L, 4, 2), "1.235E4");
    EXPECT_EQ(FloatToStrF(0.0001L, 8, 2), "0.00");
}

struct FileFormatCase {
    long double Value;
    int Width;
    int Decimals;
    const char* Expected;
};

TEST(AppendFileFixed, WritesCoordinateFileNumbers) {
    const FileFormatCase cases[] = {
        {-30.50051L, 4, 4, "-30.5005"},
        {2.725L, 4, 3, "2.725"},
        {3.0L, 8, 3, "   3.000"},
        {0.0L, 4, 4, "0.0000"},
        // Every negative value carries its sign, negative zero too.
        {-0.00003L, 4, 4, "-0.0000"},
        {-0.0L, 4, 4, "-0.0000"},
        {-SmallestDenormal, 4, 4, "-0.0000"},
        // Halves away from zero, judged on 18 digits: 103.3965L is 103.39649999999999999828.
        {103.3965L, 4, 3, "103.397"},
        {0.00025L, 4, 4, "0.0003"},
        {-0.00025L, 4, 4, "-0.0003"},
        {0.1234499999999999999L, 4, 4, "0.1235"},
        {0.123449999999999999L, 4, 4, "0.1234"},
        {0.99995L, 4, 4, "1.0000"},
        {2.5L, 4, 0, "   3"},
        {-2.5L, 4, 0, "  -3"},
        {0.5L, 0, 0, "1"},
        {0.4L, 0, 0, "0"},
        {0.00004L, 0, 4, "0.0000"},
        // Beyond 18 significant digits, zeros.
        {0xF.FFFFFFFFFFFFFFFp+116L, 4, 4, "1329227995784915870000000000000000000.0000"},
        {1e17L / 3.0L, 4, 3, "33333333333333333.300"},
        {0x1p64L, 4, 0, "18446744073709551600"},
        // From 2^120 up, the exponent form with two significant digits.
        {0x1p120L, 4, 4, " 1.3E+0036"},
        {-0x1p120L, 4, 4, "-1.3E+0036"},
        {9.95e40L, 4, 4, " 1.0E+0041"},
        {9.94e40L, 4, 4, " 9.9E+0040"},
        {-1e100L, 12, 4, "  -1.0E+0100"},
        {LargestExtended, 4, 3, " 1.2E+4932"},
        {Infinity, 4, 4, " INF"},
        {-Infinity, 6, 4, "  -INF"},
        {std::numeric_limits<long double>::quiet_NaN(), 4, 4, " NAN"},
    };
    for (const FileFormatCase& c : cases) {
        SCOPED_TRACE(DescribeExtended(c.Value));
        EXPECT_EQ(FileFixed(c.Value, c.Width, c.Decimals), c.Expected);
    }
}

// Wide fields and the longest numbers: blanks up to the width, whatever the two lengths.
TEST(AppendFileFixed, PadsAnyWidthAroundAnyLength) {
    // The largest value below the exponent form with the most decimals written: 37 integer
    // digits (18 significant), the point and 64 decimals.
    const std::string longest = "1329227995784915870000000000000000000." + std::string(64, '0');
    struct WideCase {
        long double Value;
        int Width;
        int Decimals;
        std::string Expected;
    };
    const WideCase cases[] = {
        {-30.50051L, 200, 4, std::string(192, ' ') + "-30.5005"},
        {2.5L, 144, 1, std::string(141, ' ') + "2.5"},
        {-2.5L, 145, 1, std::string(141, ' ') + "-2.5"},
        {2.5L, 160, 1, std::string(157, ' ') + "2.5"},
        {2.5L, 161, 1, std::string(158, ' ') + "2.5"},
        {Infinity, 1000, 4, std::string(996, ' ') + " INF"},
        {0xF.FFFFFFFFFFFFFFFp+116L, 0, 64, longest},
        {0xF.FFFFFFFFFFFFFFFp+116L, 102, 64, longest},
        {0xF.FFFFFFFFFFFFFFFp+116L, 103, 64, " " + longest},
        {0xF.FFFFFFFFFFFFFFFp+116L, 300, 64, std::string(198, ' ') + longest},
        {-0xF.FFFFFFFFFFFFFFFp+116L, 4, 70, "-" + longest},
    };
    for (const WideCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << DescribeExtended(c.Value) << " width " << c.Width);
        EXPECT_EQ(FileFixed(c.Value, c.Width, c.Decimals), c.Expected);
    }
}

TEST(AppendFileFixed, AppendsToWhatIsThere) {
    std::string line = "x";
    AppendFileFixed(line, -30.5L, 4, 4);
    line += ' ';
    AppendFileFixed(line, 103.3965L, 4, 3);
    EXPECT_EQ(line, "x-30.5000 103.397");
}

// The significant digits AppendFileFixed shows agree with the C library's correctly rounded
// 18 digits over the whole range of its integer arithmetic and beyond it.
TEST(AppendFileFixed, ShowsTheCorrectlyRounded18Digits) {
    std::mt19937_64 random(20240501);
    for (int i = 0; i < 20000; ++i) {
        // Random significand bits, magnitudes from about 1e-13 to 2^120.
        const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        const int binaryExponent = static_cast<int>(random() % 163) - 106;
        const long double value =
            std::ldexp(static_cast<long double>(significand), binaryExponent - 63);
        char reference[48];
        std::snprintf(reference, sizeof reference, "%.17Le", value);
        const int exponent = std::atoi(std::strchr(reference, 'e') + 1);
        std::string digits(reference, 1);
        digits.append(reference + 2, 17);
        std::string expected;
        if (exponent >= 17) {
            expected = digits + std::string(static_cast<std::size_t>(exponent - 17), '0');
        } else if (exponent >= 0) {
            const auto integerLength = static_cast<std::size_t>(exponent + 1);
            expected = digits.substr(0, integerLength) + "." + digits.substr(integerLength);
        } else {
            expected = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        const int decimals = exponent >= 17 ? 0 : 17 - exponent;
        ASSERT_EQ(FileFixed(value, 0, decimals), expected) << DescribeExtended(value);
    }
}

// Switches the process to a locale whose decimal mark is a comma, and back.
class CommaDecimalLocale : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, "pt_BR.UTF-8"), nullptr)
            << "the pt_BR.UTF-8 locale is missing (scripts/test generates it)";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

TEST_F(CommaDecimalLocale, ConversionsKeepThePoint) {
    EXPECT_TRUE(SameExtended(StrToFloat("-30.5005"), -0xF.4010624DD2F1AAp+1L));
    EXPECT_TRUE(SameExtended(StrToFloat("18446744073709551619"), 0x8.000000000000002p+61L));
    EXPECT_EQ(ConvertErrorOf("12,5"), "'12,5' is not a valid floating point value");
    EXPECT_TRUE(
        SameExtended(ReadFileNumber("0.1000000000000000000001").Value, 0xC.CCCCCCCCCCCCCCDp-7L));
    EXPECT_EQ(ReadFileNumber("1,5").Status, TFileNumberStatus::Invalid);
    EXPECT_EQ(FloatToStrF(-30.0005L, 8, 4), "-30.0005");
    EXPECT_EQ(FloatToStrF(1234567890.0L, 8, 4), "1.2345679E9");
    EXPECT_EQ(FileFixed(103.3965L, 4, 3), "103.397");
    // Below the integer arithmetic's range.
    EXPECT_EQ(FileFixed(1.5e-20L, 4, 21), "0.000000000000000000015");
    EXPECT_EQ(FileFixed(0x1p120L, 4, 4), " 1.3E+0036");
}

} // namespace
} // namespace geodatum
