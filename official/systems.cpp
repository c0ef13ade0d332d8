// Names and EPSG codes of the systems, and their description from PROJ's database.
#include "official/systems.h"

#include "official/official_error.h"
#include "official/proj_handles.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace geodatum {

namespace {

// Accepted in any letter case by FindSystemName, and always written in upper case in the labels it
// builds.
constexpr std::string_view EpsgPrefix = "EPSG:";

// Only ASCII a–z change. Other bytes, including parts of UTF-8 sequences, pass through as they
// are.
char AsciiUpper(char c) noexcept {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Texts of different lengths never match. Otherwise the bytes are compared after AsciiUpper, so
// "epsg:" equals "EPSG:".
bool EqualIgnoringCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

// The names and their EPSG codes in the form FindSystemName compares: lower-case letters and
// digits only.
struct TNameKey {
    std::string_view Key;
    std::string_view Name; // of NamedSystems
};
// Each Key is compared whole with NameKeyOf's output, and several keys may lead to one Name.
// "ca197072" and "corregoalegre197072" both give "CA1970-72". A Name missing from NamedSystems
// matches nothing here, and the search goes on to FindUtmZone.
constexpr TNameKey NameKeys[] = {
    {"sad69", "SAD69"},        {"sad6996", "SAD69(96)"},
    {"ca197072", "CA1970-72"}, {"corregoalegre197072", "CA1970-72"},
    {"ca1961", "CA1961"},      {"corregoalegre1961", "CA1961"},
    {"wgs84", "WGS84"},        {"sirgas2000", "SIRGAS2000"},
};

// The UTM series of a datum: its name, and the EPSG codes of zone z as base + z.
struct TUtmSeries {
    std::string_view Datum;
    std::string_view Key;
    int SouthBase; // zone z south is SouthBase + z
    int NorthBase; // zone z north is NorthBase + z
};
// The code of a zone is the base plus the zone number. SIRGAS2000 zone 23 south is 31960 + 23 =
// 31983.
constexpr TUtmSeries UtmSeries[] = {
    {"SAD69", "sad69", 29170, 29150},           // 29188 = SAD69 / UTM zone 18S
    {"SIRGAS2000", "sirgas2000", 31960, 31954}, // 31978 = SIRGAS 2000 / UTM zone 18S
};
// Both BrazilUtmZones and FindUtmZone use these bounds: zones 18 to 25 south and 18 to 22 north.
constexpr int FirstZone = 18;
constexpr int LastSouthZone = 25;
constexpr int LastNorthZone = 22;

// Lower-case ASCII letters and digits of text, "ó" and "Ó" (UTF-8 or Windows-1252) read as "o",
// the separators people put in names dropped; false for any other byte.
bool NameKeyOf(std::string_view text, std::string& key) {
    // The key is cleared first, so a reused string never keeps an earlier key.
    key.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z')) {
            key += static_cast<char>(byte);
        } else if (byte >= 'A' && byte <= 'Z') {
            key += static_cast<char>(byte - 'A' + 'a');
        } else if (byte == 0xF3 || byte == 0xD3) {
            key += 'o';
        } else if (byte == 0xC3 && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) == 0xB3 ||
                    static_cast<unsigned char>(text[i + 1]) == 0x93)) {
            key += 'o';
            ++i;
        } else if (std::string_view(" \t-_/.()").find(static_cast<char>(byte)) ==
                   std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// "sad69utm22s", "sirgas2000utmzone23s": the zone of BrazilUtmZones it names.
std::optional<TSystemName> FindUtmZone(std::string_view key) {
    for (const TUtmSeries& series : UtmSeries) {
        if (!key.starts_with(series.Key) || !key.substr(series.Key.size()).starts_with("utm")) {
            continue;
        }
        // After the datum's key and "utm", an optional "zone" is skipped, so "sad69utm22s" and
        // "sad69utmzone22s" read alike.
        std::string_view zone = key.substr(series.Key.size() + 3);
        if (zone.starts_with("zone")) {
            zone.remove_prefix(4);
        }
        int number = 0;
        // from_chars reads the leading digits, and what follows them must be a single character.
        const auto [end, error] = std::from_chars(zone.data(), zone.data() + zone.size(), number);
        const std::string_view rest(end, static_cast<std::size_t>(zone.data() + zone.size() - end));
        // The error is checked first, so front() is never reached on an empty zone. Leading zeros
        // are refused ("utm023s"). Returning here instead of continuing means no later series is
        // tried once a prefix has matched.
        if (error != std::errc() || rest.size() != 1 || zone.front() == '0') {
            return std::nullopt;
        }
        const bool south = rest == "s";
        if (!south && rest != "n") {
            return std::nullopt;
        }
        // "sad69utm23n" is refused, since 23 lies above LastNorthZone.
        if (number < FirstZone || number > (south ? LastSouthZone : LastNorthZone)) {
            return std::nullopt;
        }
        // "sirgas2000utmzone23s" gives code 31960 + 23 = 31983 and the label "SIRGAS2000/UTM23S".
        return TSystemName{(south ? series.SouthBase : series.NorthBase) + number,
                           std::string(series.Datum) + "/UTM" + std::to_string(number) +
                               (south ? "S" : "N")};
    }
    return std::nullopt;
}

// A whole positive number of decimal digits, no sign.
std::optional<int> PositiveCode(std::string_view digits) noexcept {
    // from_chars never accepts '+'. A '-' parses to a negative number, which code <= 0 rejects.
    // Trailing characters, out-of-range values and 0 all give no code.
    int code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        code <= 0 || digits.front() == '+' || digits.front() == '-') {
        return std::nullopt;
    }
    return code;
}

std::string NameList() {
    std::string list;
    for (const TNamedSystem& system : NamedSystems) {
        list += system.Name;
        list += ", ";
    }
    return list;
}

// "EPSG:n (PROJ's name)" for messages.
std::string Describe(int code, const char* projName) {
    // With no name from PROJ the text is just "EPSG:31983". Otherwise the name follows in
    // parentheses.
    std::string text = std::string(EpsgPrefix) + std::to_string(code);
    if (projName != nullptr) {
        text += " (";
        text += projName;
        text += ")";
    }
    return text;
}

// The first two axes of the CRS in east, north order must point east and north and measure in
// degrees (geographic) or metres (projected). Returns the number of axes.
int CheckAxes(PJ_CONTEXT* context, const PJ* crs, TSystemKind kind, const std::string& label) {
    // Normalizing for visualization puts the east axis first, so axis 0 must point east and axis 1
    // north, even when the database lists latitude first. If either step yields an empty handle,
    // count is 0 and the error below is thrown.
    const proj::TPj normalized(proj_normalize_for_visualization(context, crs));
    const proj::TPj cs(normalized ? proj_crs_get_coordinate_system(context, normalized.get())
                                  : nullptr);
    const int count = cs ? proj_cs_get_axis_count(context, cs.get()) : 0;
    if (count < 2) {
        throw EOfficialError(label + " has no usable coordinate system");
    }
    constexpr std::string_view expected[] = {"east", "north"};
    for (int axis = 0; axis < 2; ++axis) {
        const char* direction = nullptr;
        const char* unitName = nullptr;
        double factor = 0.0;
        // factor is the axis unit's size in SI units: radians for angles, metres for lengths.
        proj_cs_get_axis_info(context, cs.get(), axis, nullptr, nullptr, &direction, &factor,
                              &unitName, nullptr, nullptr);
        if (direction == nullptr || !EqualIgnoringCase(direction, expected[axis])) {
            throw EOfficialError(label + " has axes other than east and north; geodatum reads only "
                                         "those");
        }
        // A degree is pi/180 radians; PROJ stores the factor as that double.
        const double wanted = kind == TSystemKind::Geographic ? std::numbers::pi / 180.0 : 1.0;
        // The relative tolerance of 1e-12 absorbs only rounding. Any other unit, such as grads or
        // feet, is refused.
        if (std::fabs(factor - wanted) > 1e-12 * wanted) {
            throw EOfficialError(label + " measures in " + (unitName ? unitName : "other units") +
                                 "; geodatum reads degrees and metres");
        }
    }
    // A third axis is allowed. DescribeSystem reads a count of 3 or more as having a height.
    return count;
}

} // namespace

namespace proj {

TPj CreateCrs(const TProjContext& context, int epsgCode) {
    const std::string code = std::to_string(epsgCode);
    return TPj(proj_create_from_database(Native(context), "EPSG", code.c_str(), PJ_CATEGORY_CRS, 0,
                                         nullptr));
}

} // namespace proj

// For each series in turn, the south zones 18 to 25 come first, then the north zones 18 to 22: 13
// zones per series and 26 in all.
std::vector<TUtmZone> BrazilUtmZones() {
    std::vector<TUtmZone> zones;
    for (const TUtmSeries& series : UtmSeries) {
        for (int zone = FirstZone; zone <= LastSouthZone; ++zone) {
            zones.push_back({std::string(series.Datum) + "/UTM" + std::to_string(zone) + "S",
                             series.SouthBase + zone});
        }
        for (int zone = FirstZone; zone <= LastNorthZone; ++zone) {
            zones.push_back({std::string(series.Datum) + "/UTM" + std::to_string(zone) + "N",
                             series.NorthBase + zone});
        }
    }
    return zones;
}

// The checks run in order: "EPSG:n", a bare number, a name key, then a UTM zone. Text starting
// with "EPSG:" but holding no valid code returns none without trying names. "EPSG:" alone is not
// longer than the prefix, so it falls through, and NameKeyOf rejects its ':'.
std::optional<TSystemName> FindSystemName(std::string_view text) {
    if (text.size() > EpsgPrefix.size() &&
        EqualIgnoringCase(text.substr(0, EpsgPrefix.size()), EpsgPrefix)) {
        if (const std::optional<int> code = PositiveCode(text.substr(EpsgPrefix.size()))) {
            return TSystemName{*code, std::string(EpsgPrefix) + std::to_string(*code)};
        }
        return std::nullopt;
    }
    // A bare number is taken as an EPSG code, with the label normalized: "31983" gives
    // "EPSG:31983".
    if (const std::optional<int> code = PositiveCode(text)) {
        return TSystemName{*code, std::string(EpsgPrefix) + std::to_string(*code)};
    }
    std::string key;
    if (!NameKeyOf(text, key)) {
        return std::nullopt;
    }
    for (const TNameKey& name : NameKeys) {
        if (key == name.Key) {
            for (const TNamedSystem& system : NamedSystems) {
                if (system.Name == name.Name) {
                    return TSystemName{system.EpsgCode, std::string(system.Name)};
                }
            }
        }
    }
    return FindUtmZone(key);
}

std::optional<int> EpsgCodeOf(std::string_view text) {
    if (const std::optional<TSystemName> name = FindSystemName(text)) {
        return name->EpsgCode;
    }
    return std::nullopt;
}

std::array<std::string_view, 2> AxisNames(TSystemKind kind) noexcept {
    if (kind == TSystemKind::Projected) {
        return {"easting", "northing"};
    }
    return {"latitude", "longitude"};
}

TSystemInfo DescribeSystem(const TProjContext& context, std::string_view text) {
    const std::optional<TSystemName> name = FindSystemName(text);
    if (!name) {
        throw EOfficialError(
            TMessage(TMessageCode::UnknownSystemName, {std::string(text), NameList()}));
    }
    TSystemInfo info;
    info.EpsgCode = name->EpsgCode;
    info.Label = name->Label;

    PJ_CONTEXT* native = proj::Native(context);
    // An unknown code may leave an error in PROJ's log. Taking it here keeps it out of later
    // messages.
    const proj::TPj crs = proj::CreateCrs(context, info.EpsgCode);
    context.TakeLastProjError();
    if (!crs) {
        throw EOfficialError(TMessage(TMessageCode::NotCoordinateSystem, {info.Label}));
    }
    const char* projName = proj_get_name(crs.get());
    info.ProjName = projName != nullptr ? projName : "";
    const std::string described = Describe(info.EpsgCode, projName);
    // 2D and 3D geographic systems are both Geographic. The axis count below tells them apart
    // through HasHeight. Every other CRS type is refused.
    switch (proj_get_type(crs.get())) {
    case PJ_TYPE_GEOGRAPHIC_2D_CRS:
        info.Kind = TSystemKind::Geographic;
        break;
    case PJ_TYPE_GEOGRAPHIC_3D_CRS:
        info.Kind = TSystemKind::Geographic;
        break;
    case PJ_TYPE_PROJECTED_CRS:
        info.Kind = TSystemKind::Projected;
        break;
    default:
        throw EOfficialError(TMessage(TMessageCode::NotGeographicOrProjected, {described}));
    }
    info.HasHeight = CheckAxes(native, crs.get(), info.Kind, described) >= 3;
    return info;
}

} // namespace geodatum
