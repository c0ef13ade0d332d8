// One point through the official converter, and through the table's route for the distance
// between the two answers.
#include "official/point_answer.h"

#include "official/geodesic_distance.h"
#include "official/official_error.h"
#include "official/table_method.h"

#include <exception>

namespace geodatum {

// Route and Geodesic are set together or not at all. If emplacing Geodesic throws, the whole
// constructor throws, so Answer may use Geodesic whenever Route is set.
struct TPointAnswerer::TImpl {
    TOfficialConverter Official;
    std::optional<TTableRoute> Route;
    std::optional<TGeodesicDistance> Geodesic;

    explicit TImpl(TOfficialConverter official) : Official(std::move(official)) {}
};

// The official converter and the geodesic each get their own TProjContext, built from the same
// paths and owned by the object that uses it.
TPointAnswerer::TPointAnswerer(const TProjPaths& paths, std::string_view from, std::string_view to)
    : m_impl(std::make_unique<TImpl>(TOfficialConverter(TProjContext(paths), from, to))) {
    if (TableSystemOf(from) && TableSystemOf(to)) {
        try {
            m_impl->Route = FindTableRoute(from, to);
        } catch (const EOfficialError&) {
            // Both Route and Geodesic stay unset, so HasTable is false and Answer skips the
            // comparison.
            return; // both the same system of the table: nothing to compare
        }
        m_impl->Geodesic.emplace(TProjContext(paths), to);
    }
}

TPointAnswerer::~TPointAnswerer() = default;
TPointAnswerer::TPointAnswerer(TPointAnswerer&&) noexcept = default;
TPointAnswerer& TPointAnswerer::operator=(TPointAnswerer&&) noexcept = default;

const TSystemInfo& TPointAnswerer::Source() const noexcept {
    return m_impl->Official.Source();
}

const TSystemInfo& TPointAnswerer::Target() const noexcept {
    return m_impl->Official.Target();
}

const std::vector<TOperationInfo>& TPointAnswerer::Operations() const noexcept {
    return m_impl->Official.Operations();
}

bool TPointAnswerer::HasTable() const noexcept {
    return m_impl->Route.has_value();
}

// Answer converts one point through the official converter and, where a table route exists,
// measures the table's answer against it.
TPointAnswer TPointAnswerer::Answer(long double first, long double second, long double height) {
    TPointAnswer answer;
    // As column mode hands a record to PROJ: each value rounded to double once.
    const TOfficialPoint point{static_cast<double>(first), static_cast<double>(second),
                               static_cast<double>(height)};
    // Convert writes into used the index of the operation that converted the point, and leaves
    // NoOperation there when none did.
    std::uint16_t used = NoOperation;
    TOfficialPoint converted = point;
    // Convert works on spans of one point and one index, and changes converted in place.
    m_impl->Official.Convert({&converted, 1}, {&used, 1});
    // Taken from the unconverted point before checking success, so a refused point can still be
    // drawn.
    answer.SourcePosition = m_impl->Official.SourcePosition(point);
    if (used == NoOperation) {
        // Index 0 is the point's place in the one-point span just converted.
        answer.Refusal = m_impl->Official.FailureReason(0, point);
        return answer;
    }
    answer.Converted = true;
    answer.Point = converted;
    answer.Operation = used;
    // Tested with the point as rounded to double, the same values the operation received.
    if (m_impl->Official.OutsideDescribedArea(used, point)) {
        answer.OutsideDescription = m_impl->Official.Operations().at(used).OutsideDescription;
    }
    if (m_impl->Route) {
        try {
            // The table gets the long double values as entered, with height 0, not the rounded
            // ones.
            const TGeoPoint table =
                TransformByTable(*m_impl->Route, TGeoPoint{first, second, 0.0L}, false);
            // The table's latitude and longitude are compared with the official First and Second
            // on the target's ellipsoid.
            answer.TableDistance = m_impl->Geodesic->Metres(static_cast<double>(table.Latitude),
                                                            static_cast<double>(table.Longitude),
                                                            converted.First, converted.Second);
        } catch (const std::exception&) {
            // The table cannot convert the point (near a pole): no distance to show.
        }
    }
    return answer;
}

} // namespace geodatum
