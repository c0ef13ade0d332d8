// The fast road of the coordinate-file number reader held against the general one and against
// the C library's correctly rounded reading: sampled plain decimals, decimals within 10^-19 of a
// tie between two extended values, the longest tokens, and the shapes the fast road must leave.
#include "platform/number_reading.h"

#include <gtest/gtest.h>

#include <locale.h> // newlocale, strtold_l (POSIX)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "support/extended_expect.h"

namespace geodatum {
namespace {

using testing::DescribeExtended;

// The ten bytes of an extended: the same value, the same sign of zero.
bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

// The C library's reading of the whole token, in the C locale.
long double LibraryReading(const std::string& token) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtold_l(token.c_str(), nullptr, c);
}

// Whenever the fast road answers, its value is the general road's and the C library's.
void ExpectFastAgrees(const std::string& token) {
    const std::optional<long double> fast = ReadFileNumberFast(token);
    if (!fast) {
        return;
    }
    const TFileNumber general = ReadFileNumberGeneral(token);
    ASSERT_EQ(general.Status, TFileNumberStatus::Ok) << token;
    ASSERT_TRUE(SameBits(*fast, general.Value)) << token << ": fast " << DescribeExtended(*fast)
                                                << ", general " << DescribeExtended(general.Value);
    ASSERT_TRUE(SameBits(*fast, LibraryReading(token)))
        << token << ": fast " << DescribeExtended(*fast) << ", C library "
        << DescribeExtended(LibraryReading(token));
}

std::string RandomDigits(std::mt19937_64& random, int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) {
        digits += static_cast<char>('0' + random() % 10);
    }
    return digits;
}

// Plain decimals of every length the shape allows and a little beyond it: a sign or none,
// padding zeros, up to 21 digits, a point anywhere or none. The fast road reads every one with
// at most 19 significant digits and 27 decimals, and leaves the others.
TEST(ReadFileNumberFast, AgreesOnSampledPlainDecimals) {
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 200'000; ++i) {
        const char* const signs[] = {"", "-", "+"};
        std::string token = signs[random() % 3];
        const auto leadingZeros = static_cast<std::size_t>(random() % 4 == 0 ? random() % 12 : 0);
        const std::string digits = std::string(leadingZeros, '0') +
                                   RandomDigits(random, 1 + static_cast<int>(random() % 21));
        const std::size_t point = random() % (digits.size() + 2); // past the end: no point
        if (point <= digits.size()) {
            token += digits.substr(0, point) + "." + digits.substr(point);
        } else {
            token += digits;
        }
        const std::size_t firstSignificant = std::min(digits.find_first_not_of('0'), digits.size());
        const std::size_t significant = digits.size() - firstSignificant;
        const std::size_t decimals = point <= digits.size() ? digits.size() - point : 0;
        ASSERT_EQ(ReadFileNumberFast(token).has_value(), significant <= 19 && decimals <= 27)
            << token;
        ExpectFastAgrees(token);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

// The exact decimal expansion of the midpoint between x and the next extended above it, x
// positive and below 2^64, as integer digits, ".", and fraction digits.
std::string MidpointText(long double x) {
    const long double next = std::nextafter(x, 2 * x);
    // Both expansions are exact with 100 decimals for magnitudes from 2^-36 up, and their sum
    // halves exactly with one decimal more.
    char low[160];
    char high[160];
    std::snprintf(low, sizeof low, "%.100Lf", x);
    std::snprintf(high, sizeof high, "%.100Lf", next);
    std::string a(low);
    std::string b(high);
    a.insert(0, b.size() - a.size(), '0');
    std::string sum(a.size() + 1, '0'); // a leading place for the carry
    int carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] == '.') {
            sum[i + 1] = '.';
            continue;
        }
        const int digit = (a[i] - '0') + (b[i] - '0') + carry;
        sum[i + 1] = static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    sum[0] = static_cast<char>('0' + carry);
    sum += '0';
    std::string half;
    int remainder = 0;
    for (const char c : sum) {
        if (c == '.') {
            half += '.';
            continue;
        }
        const int value = remainder * 10 + (c - '0');
        half += static_cast<char>('0' + value / 2);
        remainder = value % 2;
    }
    const std::size_t first = half.find_first_not_of('0');
    return half.substr(half[first] == '.' ? first - 1 : first);
}

// The first `count` significant digits of a decimal text, cut there (a point before the cut
// kept).
std::string CutToSignificant(const std::string& text, int count) {
    std::string cut;
    int kept = 0;
    bool started = false;
    for (const char c : text) {
        if (c != '.') {
            started = started || c != '0';
            if (started && kept == count) {
                break;
            }
            kept += started ? 1 : 0;
        }
        cut += c;
    }
    return cut;
}

// Decimals of 19 significant digits as near a tie between two extended values as that many
// digits come, within a unit of their last digit, on either side: where a second rounding or a
// division rounded to fewer bits would show. Magnitudes from 10^-8 (26 decimals) to below 2^63
// (19 integer digits).
TEST(ReadFileNumberFast, AgreesNextToTies) {
    std::mt19937_64 random(20240612);
    std::uniform_real_distribution<double> exponent(-8.0, 18.9);
    for (int i = 0; i < 20'000; ++i) {
        const long double x = std::pow(10.0L, static_cast<long double>(exponent(random)));
        const std::string below = CutToSignificant(MidpointText(x), 19);
        std::string above = below;
        const std::size_t last = above.find_last_of("012345678");
        if (last == above.size() - 1) {
            ++above[last];
        }
        // The two lie on either side of the tie: the C library reads one at most x, the other
        // at least the extended above it.
        ASSERT_LE(LibraryReading(below), x) << below;
        ASSERT_TRUE(above == below || LibraryReading(above) >= std::nextafter(x, 2 * x)) << above;
        for (const std::string& token : {below, above, "-" + below}) {
            ASSERT_TRUE(ReadFileNumberFast(token).has_value()) << token;
            ExpectFastAgrees(token);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

// 64 bytes is the longest token: a longer one is no number, however few its digits.
TEST(ReadFileNumberFast, ReadsUpToTheLongestToken) {
    for (const int length : {62, 63, 64, 65, 66}) {
        for (const char* number :
             {"1234567890123456789", "-12.5", "+.000000000000000000000000001"}) {
            std::string token = number;
            const std::size_t start = token[0] == '-' || token[0] == '+' ? 1 : 0;
            token.insert(start, static_cast<std::size_t>(length) - token.size(), '0');
            SCOPED_TRACE(token);
            EXPECT_EQ(ReadFileNumberFast(token).has_value(), token.size() <= FileNumberMaxLength);
            ExpectFastAgrees(token);
        }
    }
}

TEST(ReadFileNumberFast, LeavesOtherShapesToTheGeneralRoad) {
    const char* const tokens[] = {
        // Exponents, and no digit at all.
        "1e5", "1E-3", "5.e3", "", "+", "-", ".", "-.",
        // 20 significant digits, also behind zeros and with trailing zeros.
        "18446744073709551617", "0.00012345678901234567890", "1.0000000000000000000",
        // 28 decimals.
        "0.0000000000000000000000000001",
        // Not numbers at all.
        "1.2.3", "1,5", "--1", "0x10", " 1", "1 "};
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        EXPECT_FALSE(ReadFileNumberFast(token).has_value());
    }
}

// Sets the x87 control word for a test and puts the caller's back.
class X87ControlWord : public ::testing::Test {
protected:
    void SetUp() override { asm volatile("fnstcw %0" : "=m"(m_saved)); }
    void TearDown() override { asm volatile("fldcw %0" ::"m"(m_saved)); }
    void Load(unsigned short control) { asm volatile("fldcw %0" ::"m"(control)); }

    unsigned short m_saved = 0;
};

// Under another precision or rounding the division would not be the one correct rounding: the
// fast road leaves the token to the general one.
TEST_F(X87ControlWord, FastRoadAnswersOnlyInExtendedPrecisionToNearest) {
    const std::string token = "-30.12345678901234567";
    ASSERT_TRUE(ReadFileNumberFast(token).has_value());
    const unsigned short precisionAndRounding = 0x0F00;
    const unsigned short others[] = {
        0x0200, // 53-bit precision, to nearest
        0x0000, // 24-bit precision
        0x0B00, // extended, toward zero
        0x0700, // extended, downward
    };
    for (const unsigned short other : others) {
        SCOPED_TRACE(other);
        Load(static_cast<unsigned short>((m_saved & ~precisionAndRounding) | other));
        const bool answered = ReadFileNumberFast(token).has_value();
        Load(m_saved);
        EXPECT_FALSE(answered);
    }
}

} // namespace
} // namespace geodatum
