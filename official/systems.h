// The systems the official transformations accept: six names users mean, each tied to its EPSG
// code, and any geographic or projected system of PROJ's database as EPSG:code.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The UTM zones that cover Brazil, named "SAD69/UTM22S" or "SIRGAS2000/UTM23S": zones 18 to 25
// south and 18 to 22 north of SAD69 and of SIRGAS 2000.
struct TUtmZone {
    std::string Name;
    int EpsgCode;
};
std::vector<TUtmZone> BrazilUtmZones();

// A system as the user named it: its EPSG code and the label messages show (the name of
// NamedSystems, "SAD69/UTM22S" for a zone, or EPSG:n).
struct TSystemName {
    int EpsgCode;
    std::string Label;
};

// Reads a system's name as users type it:
// - one of NamedSystems or a UTM zone of BrazilUtmZones, with letters in any case, "ó" or "o",
//   and blanks, "-", "_", "/", "." and parentheses anywhere ignored: "SIRGAS 2000", "sad-69",
//   "SAD69/96", "Córrego Alegre 1961" (also "Corrego Alegre 1970-72" for CA1970-72), "WGS 84",
//   "SIRGAS2000/UTM23S", "SAD69 UTM zone 22S";
// - EPSG:n, or n alone: "EPSG:4674", "4674".
// std::nullopt for anything else.
std::optional<TSystemName> FindSystemName(std::string_view text);

// The EPSG code of FindSystemName.
std::optional<int> EpsgCodeOf(std::string_view text);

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
