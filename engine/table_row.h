// One row of the table applied to a point whose result must be a coordinate: the form column
// mode, the batch command and the table's method by name take the engine in.
#pragma once

#include "engine/molodensky.h"

#include <string_view>

namespace geodatum {

// The message of a point whose result is not a coordinate.
inline constexpr std::string_view UndefinedPointMessage =
    "the transformation is not defined at this point";

// The exact engine's TransformPoint with the row of index (0 to 5): a result whose latitude lies
// beyond +-90 degrees or whose longitude lies beyond +-360 (IsWithinRange) is no coordinate, and
// throws std::domain_error with UndefinedPointMessage. Near the poles the abridged formulas give
// such results (latitude 90, longitude -57 through row 4 gives a latitude past 90). Throws
// EMathError as TransformPoint does, std::out_of_range for an index outside 0 to 5.
TGeoPoint TransformTableRow(int index, const TGeoPoint& point, bool withHeight);

} // namespace geodatum
