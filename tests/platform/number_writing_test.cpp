// The fast road of the coordinate-file format held against the general one, byte for byte:
// sampled coordinates, values next to a half at the last decimal (where the 18-digit rounding
// decides), the edge of the fast road's range, and arbitrary bit patterns.
#include "platform/number_writing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/extended_expect.h"

namespace geodatum {
namespace {

using testing::DescribeExtended;

// Whenever the fast road answers, it appends what the general road does; tells whether it
// answered.
bool ExpectFastAgrees(long double value, int width, int decimals) {
    std::string fast = "x";
    const bool answered = AppendFileFixedFast(fast, value, width, decimals);
    if (!answered) {
        EXPECT_EQ(fast, "x") << "appended although it did not answer";
        return false;
    }
    std::string general = "x";
    AppendFileFixedGeneral(general, value, width, decimals);
    EXPECT_EQ(fast, general) << DescribeExtended(value) << " width " << width << " decimals "
                             << decimals;
    return true;
}

// Coordinates and heights in every sign with 0 to 9 decimals: the fast road answers all but
// those next to a half at the last decimal, a few in ten thousand at the most.
TEST(AppendFileFixedFast, AgreesOnSampledCoordinates) {
    std::mt19937_64 random(20240613);
    std::uniform_real_distribution<double> coordinate(-180.0, 180.0);
    std::uniform_real_distribution<double> height(-500.0, 9000.0);
    int answered = 0;
    constexpr int Samples = 200'000;
    for (int i = 0; i < Samples; ++i) {
        const long double value =
            static_cast<long double>(i % 3 == 2 ? height(random) : coordinate(random)) *
            (1.0L + 0x1p-60L * static_cast<long double>(random() % 1024));
        const int decimals = static_cast<int>(random() % 10);
        answered += ExpectFastAgrees(value, static_cast<int>(random() % 14), decimals) ? 1 : 0;
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    EXPECT_GE(answered, Samples - Samples / 1000);
}

// n + 1/2 at the last decimal, written as a decimal and read (the nearest extended), and values
// up to a hundred units in the last place from it: the 18-digit form of the nearest ones is the
// half itself, which rounds away from zero, while the value may lie below it; farther ones
// reach the edge of what the 18-digit rounding takes to the half. Also values up to 2^-14 of a
// decimal unit from the half, across the fast road's margin for small values.
TEST(AppendFileFixedFast, AgreesNextToHalves) {
    std::mt19937_64 random(20240614);
    std::uniform_real_distribution<long double> offset(-0x1p-14L, 0x1p-14L);
    int tiesLeft = 0;
    int ties = 0;
    for (int i = 0; i < 20'000; ++i) {
        const int decimals = static_cast<int>(random() % 8);
        const int integerDigits = static_cast<int>(random() % 9);
        const auto whole = static_cast<long double>(
            random() % static_cast<std::uint64_t>(std::pow(10.0, integerDigits + decimals)));
        const long double scale = std::pow(10.0L, static_cast<long double>(decimals));
        const long double half = (2 * whole + 1) / (2 * scale);
        const long double unit = std::nextafter(half, 1e30L) - half;
        for (const int units : {-100, -30, -10, -3, -2, -1, 0, 1, 2, 3, 10, 30, 100}) {
            const long double value = half + units * unit;
            const bool answered = ExpectFastAgrees(value, 4, decimals);
            ExpectFastAgrees(-value, 4, decimals);
            if (std::abs(units) <= 3) {
                ++ties;
                tiesLeft += answered ? 0 : 1;
            }
        }
        const long double near = (whole + 0.5L + offset(random)) / scale;
        ExpectFastAgrees(near, 0, decimals);
        ExpectFastAgrees(-near, 0, decimals);
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    // Whatever side of the half the nearest ones lie on, the fast road cannot tell how the
    // 18-digit form rounds them and leaves them.
    EXPECT_EQ(tiesLeft, ties);
}

// The fast road stops where the value scaled reaches 2^53; on both sides of the edge it agrees.
// (Dividing by 10^decimals moves the value scaled by far less than the quarters used here.)
TEST(AppendFileFixedFast, AgreesAtTheEdgeOfItsRange) {
    const long double edge = 0x1p53L;
    for (int decimals = 0; decimals <= 6; ++decimals) {
        const long double scale = std::pow(10.0L, static_cast<long double>(decimals));
        for (const long double scaled :
             {edge - 1.25L, edge - 0.75L, edge - 0.25L, edge + 0.25L, edge + 0.75L}) {
            const long double value = scaled / scale;
            const bool answered = ExpectFastAgrees(value, 4, decimals);
            EXPECT_EQ(answered, scaled < edge) << DescribeExtended(value);
        }
    }
}

// Values scaled (magnitude times 10^decimals) around the powers of ten up to 10^9, where the
// number of integer digits, leading zeros after the point and the way eight digits are laid out
// change: zeros of both signs, values rounding to zero, one digit, all nine. A quarter off the
// integer keeps every one of them far from a half, so the fast road answers each.
TEST(AppendFileFixedFast, AgreesAcrossDigitCounts) {
    std::vector<long double> scaledValues{0.0L, 0.25L};
    for (long double power = 1; power <= 1e9L; power *= 10) {
        for (const long double offset : {-1.25L, -0.75L, -0.25L, 0.25L, 0.75L, 1.25L}) {
            if (power + offset > 0) {
                scaledValues.push_back(power + offset);
            }
        }
    }
    for (int decimals = 0; decimals <= 9; ++decimals) {
        const long double scale = std::pow(10.0L, static_cast<long double>(decimals));
        for (const long double scaled : scaledValues) {
            for (const long double value : {scaled / scale, -scaled / scale}) {
                for (const int width : {0, 4, 13}) {
                    EXPECT_TRUE(ExpectFastAgrees(value, width, decimals))
                        << "left " << DescribeExtended(value) << " decimals " << decimals;
                }
            }
        }
    }
}

// Any bits: zeros of both signs, denormals, the whole exponent range, infinities and NaN, with
// any decimals and width, including those out of range.
TEST(AppendFileFixedFast, AgreesOnArbitraryValues) {
    std::mt19937_64 random(20240615);
    for (int i = 0; i < 100'000; ++i) {
        const auto kind = random() % 8;
        std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        std::uint16_t signAndExponent = 0;
        if (kind == 0) {
            significand = random() % 2 == 0 ? 0 : significand >> (1 + random() % 63);
        } else if (kind == 1) {
            significand = random() % 2 == 0 ? std::uint64_t{1} << 63 : significand;
            signAndExponent = 0x7FFF;
        } else {
            // Mostly the exponents of the fast road's range, 2^-80 to 2^60.
            const int exponent = kind < 6 ? static_cast<int>(random() % 141) - 80
                                          : static_cast<int>(random() % 32766) - 16382;
            signAndExponent = static_cast<std::uint16_t>(exponent + 16383);
        }
        signAndExponent = static_cast<std::uint16_t>(signAndExponent | (random() % 2) << 15);
        long double value = 0;
        std::memcpy(&value, &significand, sizeof significand);
        std::memcpy(reinterpret_cast<char*>(&value) + 8, &signAndExponent, sizeof signAndExponent);
        const int decimals = static_cast<int>(random() % 74) - 3;
        const int width = static_cast<int>(random() % 40) - 4;
        ExpectFastAgrees(value, width, decimals);
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace geodatum
