// The systems the official transformations accept: six names users mean, each tied to its EPSG
// code, and any geographic or projected system of PROJ's database as EPSG:code.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace geodatum {

class TProjContext;

struct TNamedSystem {
    std::string_view Name;
    int EpsgCode;
};

inline constexpr std::array<TNamedSystem, 6> NamedSystems = {{
    {"SAD69", 4618},
    {"SAD69(96)", 5527},
    {"CA1970-72", 4225},
    {"CA1961", 5524},
    {"WGS84", 4326},
    {"SIRGAS2000", 4674},
}};

// The EPSG code of a system written as one of the names (letters in any case) or as EPSG:n;
// std::nullopt for anything else.
std::optional<int> EpsgCodeOf(std::string_view text) noexcept;

enum class TSystemKind {
    Geographic, // coordinates: latitude, longitude in degrees (south and west negative)
    Projected,  // coordinates: easting, northing in metres
};

// A system as PROJ's database describes it.
struct TSystemInfo {
    std::string Label; // the name given, or EPSG:n
    int EpsgCode = 0;
    std::string ProjName; // PROJ's name, e.g. "SAD69 / UTM zone 22S"
    TSystemKind Kind = TSystemKind::Geographic;
    bool HasHeight = false; // a third axis (ellipsoidal height), which an operation may change
};

// Looks a system up in PROJ's database. Throws EOfficialError for an unknown name or code
// ("unknown system 'X': use SAD69, ..."; "EPSG:n is not a coordinate reference system in
// PROJ's database") and for a system that is not geographic in degrees or projected in metres
// with east and north axes.
TSystemInfo DescribeSystem(const TProjContext& context, std::string_view text);

// The coordinate names of a kind: "latitude", "longitude" or "easting", "northing".
std::array<std::string_view, 2> AxisNames(TSystemKind kind) noexcept;

} // namespace geodatum
