// The coordinate ranges and the degrees-minutes-seconds sum, in extended precision.
#include "engine/angles.h"

#include "platform/float_errors.h"

#include <cmath>

namespace geodatum {
namespace {

constexpr long double LatitudeLimit = 90.0L;
constexpr long double LongitudeLimit = 360.0L;

} // namespace

bool IsWithinRange(long double degrees, TAxis axis) noexcept {
    return std::fabs(degrees) <= (axis == TAxis::Latitude ? LatitudeLimit : LongitudeLimit);
}

long double DmsToDegrees(long double degrees, long double minutes, long double seconds) {
    const TFloatGuard guard;
    // Read through memory so that no arithmetic on them runs before the guard cleared the flags.
    const long double d = Settle(degrees);
    const long double minutePart = Settle(minutes) / 60.0L;
    const long double secondPart = Settle(seconds) / 3600.0L;
    // The sign bit decides, not d >= 0: "-0" typed for a point less than a degree south or west
    // of the origin is negative, and its minutes and seconds are taken away.
    if (!std::signbit(d)) {
        return Checked(d + minutePart + secondPart);
    }
    return Checked(d - minutePart - secondPart);
}

} // namespace geodatum
