// The geodesic inverse problem of PROJ's geodesic routines on a system's ellipsoid.
#include "official/geodesic_distance.h"

#include "official/official_error.h"
#include "official/proj_handles.h"
#include "official/systems.h"

#include <geodesic.h>

namespace geodatum {

// Looks up the system's EPSG code, builds its CRS through PROJ, takes that CRS's ellipsoid and
// reads the semi-major axis and inverse flattening from it, then sets up the geodesic that Metres
// uses.
TGeodesicDistance::TGeodesicDistance(const TProjContext& context, std::string_view system)
    : m_geodesic(std::make_unique<geod_geodesic>()) {
    const TSystemInfo info = DescribeSystem(context, system);
    PJ_CONTEXT* native = proj::Native(context);
    const proj::TPj crs = proj::CreateCrs(context, info.EpsgCode);
    // When no CRS is built, the ellipsoid stays null, so both failures reach the single throw
    // below.
    const proj::TPj ellipsoid(crs ? proj_get_ellipsoid(native, crs.get()) : nullptr);
    if (!ellipsoid || !proj_ellipsoid_get_parameters(native, ellipsoid.get(), &m_semiMajorAxis,
                                                     nullptr, nullptr, &m_inverseFlattening)) {
        throw EOfficialError("cannot find the ellipsoid of " + info.Label + ": " +
                             context.TakeLastProjError());
    }
    // PROJ gives an inverse flattening of 0 for a sphere, which becomes flattening 0 rather than a
    // division by zero; 298.257223563 gives about 0.0033528.
    const double flattening = m_inverseFlattening != 0.0 ? 1.0 / m_inverseFlattening : 0.0;
    geod_init(m_geodesic.get(), m_semiMajorAxis, flattening);
}

TGeodesicDistance::~TGeodesicDistance() = default;
TGeodesicDistance::TGeodesicDistance(TGeodesicDistance&&) noexcept = default;
TGeodesicDistance& TGeodesicDistance::operator=(TGeodesicDistance&&) noexcept = default;

double TGeodesicDistance::SemiMajorAxis() const noexcept {
    return m_semiMajorAxis;
}

double TGeodesicDistance::InverseFlattening() const noexcept {
    return m_inverseFlattening;
}

double TGeodesicDistance::Metres(double latitude1, double longitude1, double latitude2,
                                 double longitude2) const noexcept {
    double distance = 0.0;
    // Only the distance is asked for: the two azimuth outputs are null, so geod_inverse skips
    // them.
    geod_inverse(m_geodesic.get(), latitude1, longitude1, latitude2, longitude2, &distance, nullptr,
                 nullptr);
    return distance;
}

} // namespace geodatum
