// Distances on the ellipsoid of a system, for telling how far apart two conversions of one point
// are.
#pragma once

#include <memory>
#include <string_view>

struct geod_geodesic;

namespace geodatum {

class TProjContext;

class TGeodesicDistance {
public:
    // The ellipsoid of the system's datum as PROJ's database gives it. Throws as DescribeSystem.
    TGeodesicDistance(const TProjContext& context, std::string_view system);
    ~TGeodesicDistance();
    TGeodesicDistance(TGeodesicDistance&&) noexcept;
    TGeodesicDistance& operator=(TGeodesicDistance&&) noexcept;

    double SemiMajorAxis() const noexcept;     // metres
    double InverseFlattening() const noexcept; // 0 for a sphere

    // The length in metres of the shortest path on the ellipsoid between two points given by
    // latitude and longitude in degrees. Safe to call from several threads at once.
    double Metres(double latitude1, double longitude1, double latitude2,
                  double longitude2) const noexcept;

private:
    std::unique_ptr<geod_geodesic> m_geodesic;
    double m_semiMajorAxis = 0.0;
    double m_inverseFlattening = 0.0;
};

} // namespace geodatum
