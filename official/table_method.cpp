// Routes through the transformation table by system name.
#include "official/table_method.h"

#include "engine/table_row.h"
#include "official/official_error.h"
#include "official/systems.h"

#include <string>

namespace geodatum {

namespace {

constexpr int SystemCount = 4;

// The rows from SAD/69 to each system and from each system to SAD/69, by TTableSystem; -1 for
// SAD/69 itself.
constexpr std::array<int, SystemCount> RowFromSad69 = {-1, 0, 2, 4};
constexpr std::array<int, SystemCount> RowToSad69 = {-1, 1, 3, 5};

TTableSystem TableSystemOrThrow(std::string_view text) {
    const std::optional<TTableSystem> system = TableSystemOf(text);
    if (!system) {
        throw EOfficialError("the table has no system " + std::string(text) +
                             "; it has SAD69, CA1970-72 or CA1961 (Corrego Alegre), WGS84 and "
                             "SIRGAS2000");
    }
    return *system;
}

} // namespace

std::optional<TTableSystem> TableSystemOf(std::string_view text) noexcept {
    const std::optional<int> code = EpsgCodeOf(text);
    if (!code) {
        return std::nullopt;
    }
    switch (*code) {
    case 4618:
        return TTableSystem::SAD69;
    case 4225:
    case 5524:
        return TTableSystem::CorregoAlegre;
    case 4326:
        return TTableSystem::WGS84;
    case 4674:
        return TTableSystem::SIRGAS;
    default:
        return std::nullopt;
    }
}

TTableRoute FindTableRoute(std::string_view from, std::string_view to) {
    const TTableSystem source = TableSystemOrThrow(from);
    const TTableSystem target = TableSystemOrThrow(to);
    if (source == target) {
        throw EOfficialError("the table has no transformation from " + std::string(from) + " to " +
                             std::string(to) + ": both are the same system there");
    }
    const auto s = static_cast<std::size_t>(source);
    const auto t = static_cast<std::size_t>(target);
    if (source == TTableSystem::SAD69) {
        return {{RowFromSad69[t], -1}, 1};
    }
    if (target == TTableSystem::SAD69) {
        return {{RowToSad69[s], -1}, 1};
    }
    return {{RowToSad69[s], RowFromSad69[t]}, 2};
}

TGeoPoint TransformByTable(const TTableRoute& route, const TGeoPoint& point, bool withHeight) {
    TGeoPoint result = point;
    for (int step = 0; step < route.Count; ++step) {
        // The row's extended result goes on unrounded; one that is no coordinate stops here, as
        // the next row would take it for one.
        result = TransformTableRow(route.Rows[static_cast<std::size_t>(step)], result, withHeight);
    }
    return result;
}

} // namespace geodatum
