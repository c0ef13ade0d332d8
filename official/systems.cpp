// Names and EPSG codes of the systems, and their description from PROJ's database.
#include "official/systems.h"

#include "official/official_error.h"
#include "official/proj_handles.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace geodatum {

namespace {

constexpr std::string_view EpsgPrefix = "EPSG:";

char AsciiUpper(char c) noexcept {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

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
        proj_cs_get_axis_info(context, cs.get(), axis, nullptr, nullptr, &direction, &factor,
                              &unitName, nullptr, nullptr);
        if (direction == nullptr || !EqualIgnoringCase(direction, expected[axis])) {
            throw EOfficialError(label + " has axes other than east and north; geodatum reads only "
                                         "those");
        }
        // A degree is pi/180 radians; PROJ stores the factor as that double.
        const double wanted = kind == TSystemKind::Geographic ? std::numbers::pi / 180.0 : 1.0;
        if (std::fabs(factor - wanted) > 1e-12 * wanted) {
            throw EOfficialError(label + " measures in " + (unitName ? unitName : "other units") +
                                 "; geodatum reads degrees and metres");
        }
    }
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

std::optional<int> EpsgCodeOf(std::string_view text) noexcept {
    for (const TNamedSystem& system : NamedSystems) {
        if (EqualIgnoringCase(text, system.Name)) {
            return system.EpsgCode;
        }
    }
    if (text.size() <= EpsgPrefix.size() ||
        !EqualIgnoringCase(text.substr(0, EpsgPrefix.size()), EpsgPrefix)) {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(EpsgPrefix.size());
    int code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    if (error != std::errc() || end != digits.data() + digits.size() || code <= 0 ||
        digits.front() == '+') {
        return std::nullopt;
    }
    return code;
}

std::array<std::string_view, 2> AxisNames(TSystemKind kind) noexcept {
    if (kind == TSystemKind::Projected) {
        return {"easting", "northing"};
    }
    return {"latitude", "longitude"};
}

TSystemInfo DescribeSystem(const TProjContext& context, std::string_view text) {
    const std::optional<int> code = EpsgCodeOf(text);
    if (!code) {
        throw EOfficialError("unknown system '" + std::string(text) + "': use " + NameList() +
                             "or EPSG:code");
    }
    TSystemInfo info;
    info.EpsgCode = *code;
    info.Label = std::string(EpsgPrefix) + std::to_string(*code);
    for (const TNamedSystem& system : NamedSystems) {
        if (EqualIgnoringCase(text, system.Name)) {
            info.Label = system.Name;
        }
    }

    PJ_CONTEXT* native = proj::Native(context);
    const proj::TPj crs = proj::CreateCrs(context, *code);
    context.TakeLastProjError();
    if (!crs) {
        throw EOfficialError(info.Label + " is not a coordinate reference system in PROJ's "
                                          "database");
    }
    const char* name = proj_get_name(crs.get());
    info.ProjName = name != nullptr ? name : "";
    const std::string described = Describe(*code, name);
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
        throw EOfficialError(described + " is neither a geographic nor a projected system");
    }
    info.HasHeight = CheckAxes(native, crs.get(), info.Kind, described) >= 3;
    return info;
}

} // namespace geodatum
