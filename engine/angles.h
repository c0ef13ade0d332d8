// Angles in decimal degrees: the range a coordinate may hold on each axis, and degrees, minutes
// and seconds summed into one value as manual entry and column files take them.
#pragma once

namespace geodatum {

enum class TAxis { Latitude, Longitude };

// Whether degrees lie within the range of a coordinate of the axis: +-90 for a latitude, +-360
// for a longitude, both limits included; false for NaN.
bool IsWithinRange(long double degrees, TAxis axis) noexcept;

// Decimal degrees of degrees, minutes and seconds: d + m/60 + s/3600 when the sign bit of d is
// clear, d - m/60 - s/3600 when it is set (negative zero included: "-0" degrees and 30 minutes
// is -0.5), in extended, the two quotients formed first and then applied to d left to right.
// Minutes and seconds are not checked for range or sign. Throws EOverflow ("Floating point
// overflow") when the sum leaves the extended range.
long double DmsToDegrees(long double degrees, long double minutes, long double seconds);

} // namespace geodatum
