// The reference ellipsoids of the four reference systems and the six transformations the user
// can choose, as fixed constants.
#pragma once

#include <array>
#include <limits>
#include <string_view>

namespace geodatum {

static_assert(std::numeric_limits<long double>::digits == 64,
              "geodatum needs long double to be the x87 80-bit extended format");

// One reference ellipsoid.
struct TEllipsoid {
    long double A; // semi-major axis, metres
    long double F; // flattening (not its reciprocal)
};

// Translation from the origin of the source datum to that of the target datum, metres.
struct TDatumShift {
    long double DX;
    long double DY;
    long double DZ;
};

// One row of the table; Caption is Windows-1252 text.
struct TTransformation {
    std::string_view Caption;
    TEllipsoid Source;
    TEllipsoid Target;
    TDatumShift Shift;
};

// Each flattening is 1 divided by its reciprocal, both in extended precision: 1.0L / 298.25L,
// never 1.0 / 298.25, which would be computed in double.
inline constexpr TEllipsoid SAD69Ellipsoid{6378160.0L, 1.0L / 298.25L};
inline constexpr TEllipsoid CorregoAlegreEllipsoid{6378388.0L, 1.0L / 297.0L};
inline constexpr TEllipsoid WGS84Ellipsoid{6378137.0L, 1.0L / 298.257223563L};
// SIRGAS is taken with exactly the WGS84 values, flattening included.
inline constexpr TEllipsoid SIRGASEllipsoid{6378137.0L, 1.0L / 298.257223563L};

inline constexpr int TransformationCount = 6;

// The six transformations in list order; the position is the transformation index.
extern const std::array<TTransformation, TransformationCount> TransformationTable;

// The row of a transformation index, or nullptr when the index is outside 0 to 5 (-1 when no
// entry is chosen).
const TTransformation* FindTransformation(int index) noexcept;

// The captions in table order, Windows-1252, for filling the list of transformations.
std::array<std::string_view, TransformationCount> TransformationCaptions() noexcept;

} // namespace geodatum
