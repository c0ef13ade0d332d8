// The engine's point transformation with results that are no coordinate refused.
#include "engine/table_row.h"

#include "engine/angles.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace geodatum {

// Refuses what the exact engine gives when the result is not a coordinate, so callers get either a
// point within range or an exception, never a point to check.
TGeoPoint TransformTableRow(int index, const TGeoPoint& point, bool withHeight) {
    const std::optional<TGeoPoint> result = TransformPoint(index, point, withHeight);
    if (!result) {
        throw std::out_of_range("no transformation with index " + std::to_string(index));
    }
    // This is tested on the result, not the input: a point within range near a pole can still come
    // out with a latitude past 90.
    if (!IsWithinRange(result->Latitude, TAxis::Latitude) ||
        !IsWithinRange(result->Longitude, TAxis::Longitude)) {
        throw std::domain_error(std::string(UndefinedPointMessage));
    }
    return *result;
}

} // namespace geodatum
