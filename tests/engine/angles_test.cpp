// The coordinate ranges and the degrees-minutes-seconds sum, to the bit.
#include "engine/angles.h"

#include "platform/float_errors.h"
#include "support/extended_expect.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace geodatum {
namespace {

struct DmsCase {
    const char* Rule;
    long double Degrees;
    long double Minutes;
    long double Seconds;
    long double Expected;
};

TEST(DmsToDegrees, SignRuleAndExtendedLeftToRightSum) {
    const DmsCase cases[] = {
        {"negative degrees take minutes away", -30.0L, 15.0L, 0.0L, -30.25L},
        {"negative minutes are not checked", 30.0L, -15.0L, 0.0L, 29.75L},
        // "-0" typed for a point within a degree south or west: its minutes are taken away.
        {"negative zero degrees count as negative", -0.0L, 30.0L, 0.0L, -0.5L},
        {"the sign of a zero degrees value is kept", -0.0L, 0.0L, 0.0L, -0.0L},
        {"positive zero degrees add the minutes", 0.0L, 30.0L, 0.0L, 0.5L},
        {"zero degrees with negative minutes", 0.0L, -30.0L, 0.0L, -0.5L},
        // d + (m/60 + s/3600) would give ...a96.
        {"quotients added to d left to right", 45.0L, 59.0L, 59.9999L, 0xb.7fffffe22c80a97p+2L},
        // d - (m/60 + s/3600) would give ...c05.
        {"quotients taken from d left to right", -51.0L, 1.0L, 1.0L, -0xc.c1159e26af37c04p+2L},
        // In double the sum would be 0x1.456c16c16c16cp+3.
        {"extended throughout", 10.0L, 10.0L, 10.0L, 0xa.2b60b60b60b60b6p+0L},
    };
    for (const DmsCase& c : cases) {
        const long double result = DmsToDegrees(c.Degrees, c.Minutes, c.Seconds);
        EXPECT_EQ(result, c.Expected) << c.Rule << ": got " << testing::DescribeExtended(result);
        EXPECT_EQ(std::signbit(result), std::signbit(c.Expected)) << c.Rule;
    }
}

TEST(DmsToDegrees, OverflowIsAnError) {
    EXPECT_THROW(DmsToDegrees(LDBL_MAX, LDBL_MAX, 0.0L), EOverflow);
    EXPECT_THROW(DmsToDegrees(-LDBL_MAX, 0.0L, LDBL_MAX), EOverflow);
}

TEST(IsWithinRange, LimitsIncludedNaNRefused) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_TRUE(IsWithinRange(-90.0L, TAxis::Latitude));
    EXPECT_FALSE(IsWithinRange(std::nextafter(90.0L, 91.0L), TAxis::Latitude));
    EXPECT_TRUE(IsWithinRange(360.0L, TAxis::Longitude));
    EXPECT_FALSE(IsWithinRange(std::nextafter(-360.0L, -361.0L), TAxis::Longitude));
    EXPECT_FALSE(IsWithinRange(nan, TAxis::Latitude));
    EXPECT_FALSE(IsWithinRange(nan, TAxis::Longitude));
}

} // namespace
} // namespace geodatum
