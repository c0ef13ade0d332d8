#include "engine/molodensky.h"

#include "platform/float_errors.h"
#include "support/extended_expect.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <numbers>

namespace geodatum {
namespace {

constexpr long double DegreeTolerance = 1e-12L;
constexpr long double MetreTolerance = 1e-9L;

TEST(Molodensky, PiIsBuiltFromItsBits) {
    // One unit in the last place below the correctly rounded extended pi.
    EXPECT_EQ(Pi, 0xc.90fdaa22168c234p-2L);
    EXPECT_EQ(std::nextafter(Pi, 4.0L), 0xc.90fdaa22168c235p-2L);
}

TEST(Molodensky, SineAndCosineOfHugeArgumentsAreZero) {
    EXPECT_EQ(SinExtended(0x1p63L), 0.0L);
    EXPECT_EQ(CosExtended(-0x1p63L), 0.0L);
    EXPECT_EQ(SinExtended(1e300L), 0.0L);
    EXPECT_NE(SinExtended(std::nextafter(0x1p63L, 0.0L)), 0.0L);
}

TEST(Molodensky, WorkedExampleSad69ToWgs84) {
    const TGeoChange change = MolodenskyTransform(*FindTransformation(2), -30.0L, -51.0L, true);
    EXPECT_NEAR_EXTENDED(change.DeltaLatitude, -0.000501415790L, DegreeTolerance);
    EXPECT_NEAR_EXTENDED(change.DeltaLongitude, -0.000510097827L, DegreeTolerance);
    EXPECT_NEAR_EXTENDED(change.DeltaLatitude * 3600.0L, -1.8051L, 5e-5L);
    EXPECT_NEAR_EXTENDED(change.DeltaLongitude * 3600.0L, -1.8364L, 5e-5L);
    EXPECT_NEAR_EXTENDED(change.DeltaHeight, 2.7255L, 5e-5L);
    // The height change is a double's value.
    EXPECT_EQ(change.DeltaHeight,
              static_cast<long double>(static_cast<double>(change.DeltaHeight)));

    const auto point = TransformPoint(2, {-30.0L, -51.0L, 0.0L}, true);
    ASSERT_TRUE(point.has_value());
    EXPECT_NEAR_EXTENDED(point->Latitude, -30.000501415790L, DegreeTolerance);
    EXPECT_NEAR_EXTENDED(point->Longitude, -51.000510097827L, DegreeTolerance);
    EXPECT_EQ(point->Height, change.DeltaHeight);
}

// Closed forms at phi = lambda = 0: sin phi = 0 and cos phi = cos lambda = 1.
TEST(Molodensky, ClosedFormsAtTheOrigin) {
    for (int index = 0; index < TransformationCount; ++index) {
        const TTransformation& row = *FindTransformation(index);
        const long double a = row.Source.A;
        const long double f = row.Source.F;
        const long double e2 = 2 * f - f * f;
        const long double da = row.Target.A - a;
        const long double m = a * (1 - e2);
        const TGeoChange change = MolodenskyTransform(row, 0.0L, 0.0L, true);
        EXPECT_NEAR_EXTENDED(change.DeltaLatitude, row.Shift.DZ / m * 180 / Pi, DegreeTolerance)
            << index;
        EXPECT_NEAR_EXTENDED(change.DeltaLongitude, row.Shift.DY / a * 180 / Pi, DegreeTolerance)
            << index;
        EXPECT_NEAR_EXTENDED(change.DeltaHeight, row.Shift.DX - da, MetreTolerance) << index;
    }
}

TEST(Molodensky, PointsOfTheWorkedExamples) {
    struct Case {
        int index;
        TGeoPoint in;
        long double latitude, longitude, height; // to the printed decimals
    };
    const Case cases[] = {
        {2, {-30.5L, -51.25L, 100.0L}, -30.5005L, -51.2505L, 103.397L},
        {0, {-30.5L, -51.25L, 100.0L}, -30.5000L, -51.2499L, 98.116L},
        {4, {-30.5L, -51.25L, 100.0L}, -30.5005L, -51.2505L, 103.766L},
        {0, {0.0L, 0.0L, 0.0L}, -0.0003L, -0.0015L, -89.300L},
        {3, {0.0L, 0.0L, 0.0L}, 0.0003L, -0.0000L, 43.870L},
        {2, {-30.0L, -51.0L, 0.0L}, -30.0005L, -51.0005L, 2.725L},
    };
    for (const Case& c : cases) {
        const auto out = TransformPoint(c.index, c.in, true);
        ASSERT_TRUE(out.has_value());
        EXPECT_NEAR_EXTENDED(out->Latitude, c.latitude, 0.00005L) << c.index;
        EXPECT_NEAR_EXTENDED(out->Longitude, c.longitude, 0.00005L) << c.index;
        EXPECT_NEAR_EXTENDED(out->Height, c.height, 0.0005L) << c.index;
    }
}

TEST(Molodensky, HeightTakesNoPartInLatitudeAndLongitude) {
    const auto low = TransformPoint(4, {-15.7L, -47.9L, 0.0L}, true);
    const auto high = TransformPoint(4, {-15.7L, -47.9L, 1000.0L}, true);
    EXPECT_EQ(low->Latitude, high->Latitude);
    EXPECT_EQ(low->Longitude, high->Longitude);
    EXPECT_EQ(high->Height - low->Height, 1000.0L);
}

TEST(Molodensky, WithoutHeightReturnsTheInputHeight) {
    const auto withHeight = TransformPoint(2, {-30.0L, -51.0L, 123.25L}, true);
    const auto without = TransformPoint(2, {-30.0L, -51.0L, 123.25L}, false);
    EXPECT_EQ(without->Height, 123.25L);
    EXPECT_EQ(without->Latitude, withHeight->Latitude);
    EXPECT_EQ(without->Longitude, withHeight->Longitude);
}

TEST(Molodensky, PolesRaiseNoError) {
    for (const long double latitude : {90.0L, -90.0L}) {
        const auto out = TransformPoint(2, {latitude, -51.0L, 0.0L}, true);
        ASSERT_TRUE(out.has_value());
        EXPECT_TRUE(std::isfinite(out->Longitude));
        EXPECT_GT(std::fabs(out->Longitude - -51.0L), 1.0L); // N cos phi is tiny there
    }
}

TEST(Molodensky, PairRowsAreNotExactInverses) {
    const TGeoPoint start{-22.9L, -43.2L, 10.0L};
    const auto there = TransformPoint(0, start, true);
    const auto back = TransformPoint(1, *there, true);
    EXPECT_NEAR_EXTENDED(back->Latitude, start.Latitude, 1e-7L);
    EXPECT_NEAR_EXTENDED(back->Longitude, start.Longitude, 1e-7L);
    EXPECT_NEAR_EXTENDED(back->Height, start.Height, 1e-2L);
    EXPECT_TRUE(back->Latitude != start.Latitude || back->Longitude != start.Longitude ||
                back->Height != start.Height);
}

TEST(Molodensky, IndexOutsideTheTableTransformsNothing) {
    EXPECT_FALSE(TransformPoint(-1, {1.0L, 2.0L, 3.0L}, true).has_value());
    EXPECT_FALSE(TransformPoint(6, {1.0L, 2.0L, 3.0L}, true).has_value());
}

void ExpectFloatError(const TGeoPoint& point, const char* message) {
    try {
        (void)TransformPoint(2, point, true);
        ADD_FAILURE() << "no error for " << static_cast<double>(point.Latitude) << ", expected "
                      << message;
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), message);
    }
}

TEST(Molodensky, OutOfRangeAnglesRaiseTheNamedErrors) {
    // 2^63 radians or more: sin = cos = 0, so N cos phi is 0 in the longitude change.
    ExpectFloatError({1e21L, 0.0L, 0.0L}, "Floating point division by zero");
    // The radian value does not fit a double; overflow is the first error, before the division
    // by zero that the zero sine and cosine would cause.
    ExpectFloatError({1e311L, 0.0L, 0.0L}, "Floating point overflow");
    ExpectFloatError({0.0L, 1e311L, 0.0L}, "Floating point overflow");
    ExpectFloatError({std::numeric_limits<long double>::infinity(), 0.0L, 0.0L},
                     "Invalid floating point operation");
    ExpectFloatError({0.0L, -std::numeric_limits<long double>::infinity(), 0.0L},
                     "Invalid floating point operation");
    EXPECT_THROW((void)TransformPoint(0, {1e21L, 0.0L, 0.0L}, false), EZeroDivide);
    EXPECT_THROW((void)TransformPoint(0, {1e311L, 0.0L, 0.0L}, false), EOverflow);
}

// An infinity or a NaN that no step meets as an error would come out as a non-finite
// coordinate; the point fails as an invalid operation instead, after any earlier error.
TEST(Molodensky, NonFiniteResultsAreInvalidOperations) {
    constexpr long double Inf = std::numeric_limits<long double>::infinity();
    constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
    struct Case {
        TGeoPoint point;
        const char* message;
    };
    const Case cases[] = {
        // A decimal exponent of 5120 or more reads as an infinity of its sign.
        {{0.0L, 0.0L, Inf}, "Invalid floating point operation"},
        {{0.0L, 0.0L, -Inf}, "Invalid floating point operation"},
        {{-30.0L, -51.0L, Inf}, "Invalid floating point operation"},
        {{0.0L, 0.0L, NaN}, "Invalid floating point operation"},
        {{NaN, -51.0L, 0.0L}, "Invalid floating point operation"},
        {{-30.0L, NaN, 0.0L}, "Invalid floating point operation"},
        // The division by zero of step 7 comes before the sum of the height.
        {{1e21L, 0.0L, Inf}, "Floating point division by zero"},
    };
    for (const Case& c : cases) {
        for (int index = 0; index < TransformationCount; ++index) {
            try {
                const auto out = TransformPoint(index, c.point, true);
                ADD_FAILURE() << "index " << index << ": no error, height "
                              << static_cast<double>(out->Height) << ", expected " << c.message;
            } catch (const EMathError& error) {
                EXPECT_STREQ(error.what(), c.message) << "index " << index;
            }
        }
    }
    EXPECT_THROW((void)TransformPoint(2, {0.0L, 0.0L, -Inf}, true), EInvalidOp);
    EXPECT_THROW((void)TransformPoint(2, {NaN, 0.0L, 0.0L}, false), EInvalidOp);
}

TEST(Molodensky, HugeLongitudeRaisesNothing) {
    const auto out = TransformPoint(2, {-30.0L, 1e21L, 0.0L}, true);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->Longitude, 1e21L); // sin and cos are 0, so the change is 0
}

TEST(Molodensky, CallersFloatingPointEnvironmentIsLeftAsFound) {
    std::feclearexcept(FE_ALL_EXCEPT);
    (void)TransformPoint(2, {-30.0L, -51.0L, 0.0L}, true);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);

    std::feraiseexcept(FE_OVERFLOW);
    (void)TransformPoint(2, {-30.0L, -51.0L, 0.0L}, true);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_OVERFLOW);
    std::feclearexcept(FE_ALL_EXCEPT);

    EXPECT_THROW((void)TransformPoint(2, {1e21L, 0.0L, 0.0L}, true), EZeroDivide);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);

    // A caller's inexact flag survives; a caller's rounding mode is put back after an error.
    std::feraiseexcept(FE_INEXACT);
    (void)TransformPoint(2, {-30.0L, -51.0L, 0.0L}, true);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
    std::feclearexcept(FE_ALL_EXCEPT);

    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    EXPECT_THROW((void)TransformPoint(2, {1e311L, 0.0L, 0.0L}, true), EOverflow);
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    std::fesetround(FE_TONEAREST);
}

TEST(Molodensky, ResultDoesNotDependOnTheCallersEnvironment) {
    // The short road (no error flag raised before) and the full save of the environment give
    // the same bits.
    std::feclearexcept(FE_ALL_EXCEPT);
    const auto quiet = TransformPoint(4, {-15.7L, -47.9L, 1100.0L}, true);
    std::feraiseexcept(FE_OVERFLOW);
    const auto flagged = TransformPoint(4, {-15.7L, -47.9L, 1100.0L}, true);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT) & FE_OVERFLOW, FE_OVERFLOW);
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(quiet->Latitude, flagged->Latitude);
    EXPECT_EQ(quiet->Longitude, flagged->Longitude);
    EXPECT_EQ(quiet->Height, flagged->Height);

    // A caller's raised invalid-operation flag (Qt leaves it raised in a window's threads) is
    // neither taken for an error of the computation nor lost.
    std::feraiseexcept(FE_INVALID);
    const auto invalidBefore = TransformPoint(4, {-15.7L, -47.9L, 1100.0L}, true);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT) & FE_INVALID, FE_INVALID);
    EXPECT_THROW((void)TransformPoint(2, {1e21L, 0.0L, 0.0L}, true), EZeroDivide);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT) & FE_INVALID, FE_INVALID);
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(quiet->Latitude, invalidBefore->Latitude);
    EXPECT_EQ(quiet->Longitude, invalidBefore->Longitude);
    EXPECT_EQ(quiet->Height, invalidBefore->Height);

    // A caller's other rounding mode does not reach the computation.
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    const auto upward = TransformPoint(4, {-15.7L, -47.9L, 1100.0L}, true);
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(quiet->Latitude, upward->Latitude);
    EXPECT_EQ(quiet->Longitude, upward->Longitude);
    EXPECT_EQ(quiet->Height, upward->Height);
}

} // namespace
} // namespace geodatum
