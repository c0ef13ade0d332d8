// The transformation table's method chosen by the systems' names: one row where the table has
// one, else two rows through SAD/69 with nothing rounded between them.
#pragma once

#include "engine/molodensky.h"

#include <array>
#include <optional>
#include <string_view>

namespace geodatum {

// The four systems of the table.
enum class TTableSystem { SAD69, CorregoAlegre, WGS84, SIRGAS };

// The table's system of a name or code: SAD69 (EPSG:4618); CA1970-72 (EPSG:4225) and CA1961
// (EPSG:5524), both the table's Córrego Alegre on the International 1924 ellipsoid, which the
// table does not tell apart; WGS84 (EPSG:4326); SIRGAS2000 (EPSG:4674). std::nullopt for any
// other system.
std::optional<TTableSystem> TableSystemOf(std::string_view text) noexcept;

// The rows of the table (transformation indices) to apply in order.
struct TTableRoute {
    std::array<int, 2> Rows;
    int Count; // 1 or 2
};

// The route from one system to another. Throws EOfficialError when a system has no place in the
// table ("the table has no system SAD69(96); it has SAD69, CA1970-72 or CA1961 (Corrego
// Alegre), WGS84 and SIRGAS2000") or both are the same system of the table.
TTableRoute FindTableRoute(std::string_view from, std::string_view to);

// The point through the route's rows in turn, each taking the extended result of the one
// before. Throws as TransformTableRow: a result of either row that is no coordinate throws
// std::domain_error ("the transformation is not defined at this point").
TGeoPoint TransformByTable(const TTableRoute& route, const TGeoPoint& point, bool withHeight);

} // namespace geodatum
