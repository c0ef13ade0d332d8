// Expectations on extended values: gtest's EXPECT_NEAR works in double, which would round
// away the last bits the tests care about.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace geodatum::testing {

// An extended value in hexfloat and with 21 significant decimal digits.
inline std::string DescribeExtended(long double value) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%La (%.21Lg)", value, value);
    return buffer;
}

inline ::testing::AssertionResult NearExtended(const char* actualText, const char* expectedText,
                                               const char*, long double actual,
                                               long double expected, long double tolerance) {
    if (std::fabs(actual - expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << actualText << " is " << DescribeExtended(actual) << ", expected " << expectedText
           << " = " << DescribeExtended(expected) << " within " << DescribeExtended(tolerance);
}

} // namespace geodatum::testing

#define EXPECT_NEAR_EXTENDED(actual, expected, tolerance)                                          \
    EXPECT_PRED_FORMAT3(::geodatum::testing::NearExtended, actual, expected, tolerance)
