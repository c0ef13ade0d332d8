// The abridged Molodensky transformation of one point by one row of the transformation table.
#pragma once

#include "engine/transformation_table.h"

#include <optional>

namespace geodatum {

// A point: latitude and longitude in decimal degrees (south and west negative), ellipsoidal
// height in metres.
struct TGeoPoint {
    long double Latitude;
    long double Longitude;
    long double Height;
};

// The intermediate terms of one computation, all of the source ellipsoid.
struct TMolodenskyTerms {
    long double E2; // first eccentricity squared, 2f - f^2
    long double DA; // a_t - a, metres
    long double DF; // f_t - f
    long double N;  // radius of curvature in the prime vertical at the latitude, metres
    long double M;  // radius of curvature in the meridian at the latitude, metres
};

// The changes of one point: latitude and longitude in decimal degrees, height in metres.
struct TGeoChange {
    long double DeltaLatitude;
    long double DeltaLongitude;
    long double DeltaHeight; // a double's value; 0 unless the height was wanted
};

// The extended constant pi used for every conversion between degrees and radians. It is one unit
// in the last place below the correctly rounded value (significand C90FDAA22168C234, where the
// decimal literal of pi would round to ...C235), as the x87 constant used by the original
// computation is.
inline constexpr long double Pi = 0xC.90FDAA22168C234p-2L;

// Sine and cosine in extended precision; for a finite argument of magnitude 2^63 or more they
// are 0. An infinite argument raises the invalid-operation flag.
long double SinExtended(long double x) noexcept;
long double CosExtended(long double x) noexcept;

// Changes of latitude and longitude (degrees) at (latitude, longitude) in degrees, and of the
// height (metres) when withHeight is true, for one row of the table.
// Throws EInvalidOp, EZeroDivide or EOverflow (what(): "Invalid floating point operation",
// "Floating point division by zero", "Floating point overflow") for the first floating-point
// error raised; underflow and inexact pass. The caller's floating-point environment is restored.
TGeoChange MolodenskyTransform(const TTransformation& row, long double latitude,
                               long double longitude, bool withHeight);

// The point transformed by the row of the transformation index, or std::nullopt when the index
// is outside 0 to 5. With withHeight false the returned Height is the input Height unchanged.
// Throws as MolodenskyTransform; a result that is not a finite number (an infinite height, a NaN
// coordinate) throws EInvalidOp, so every returned coordinate is finite.
std::optional<TGeoPoint> TransformPoint(int index, const TGeoPoint& point, bool withHeight);

} // namespace geodatum
