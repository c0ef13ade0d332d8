// The transformation table: every parameter of the system, as plain constant data.
#include "engine/transformation_table.h"

#include "platform/cp1252.h"

namespace geodatum {

// Rows come in inverse pairs. Rows 2k and 2k+1 swap the source and target ellipsoids and negate
// the shift. For example, row 0 shifts by (138.70, -164.40, -34.40) and row 1 by (-138.70, 164.40,
// 34.40).
const std::array<TTransformation, TransformationCount> TransformationTable{{
    {"SAD/69 ——› CÓRREGO ALEGRE"_cp1252,
     SAD69Ellipsoid,
     CorregoAlegreEllipsoid,
     {138.70L, -164.40L, -34.40L}},
    {"CÓRREGO ALEGRE   —› SAD/69"_cp1252,
     CorregoAlegreEllipsoid,
     SAD69Ellipsoid,
     {-138.70L, 164.40L, 34.40L}},
    {"SAD/69 ———————› WGS84"_cp1252, SAD69Ellipsoid, WGS84Ellipsoid, {-66.87L, 4.37L, -38.52L}},
    {"WGS84 ———————›  SAD/69"_cp1252, WGS84Ellipsoid, SAD69Ellipsoid, {66.87L, -4.37L, 38.52L}},
    {"SAD/69-------------›SIRGAS"_cp1252,
     SAD69Ellipsoid,
     SIRGASEllipsoid,
     {-66.798L, 3.59L, -38.139L}},
    {"SIRGAS-------------›SAD/69"_cp1252,
     SIRGASEllipsoid,
     SAD69Ellipsoid,
     {66.798L, -3.59L, 38.139L}},
}};

const TTransformation* FindTransformation(int index) noexcept {
    // Any index outside 0 to TransformationCount - 1 yields nullptr rather than reading past the
    // array. TransformPoint turns that into std::nullopt.
    if (index < 0 || index >= TransformationCount) {
        return nullptr;
    }
    return &TransformationTable[static_cast<std::size_t>(index)];
}

// The views refer to the captions of the table, in row order. So the position of a caption is the
// index FindTransformation and TransformPoint take.
std::array<std::string_view, TransformationCount> TransformationCaptions() noexcept {
    std::array<std::string_view, TransformationCount> captions{};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        captions[i] = TransformationTable[i].Caption;
    }
    return captions;
}

} // namespace geodatum
