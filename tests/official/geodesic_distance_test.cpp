#include "official/geodesic_distance.h"

#include "official/official_converter.h"
#include "official/proj_context.h"
#include "official/table_method.h"
#include "official_test_support.h"

#include <gtest/gtest.h>

namespace geodatum {
namespace {

// The ellipsoids of the datums in the EPSG dataset: GRS 1967 Modified, International 1924,
// WGS 84, GRS 1980.
TEST(GeodesicDistance, EllipsoidOfTheSystemsDatum) {
    struct Case {
        std::string_view system;
        double a;
        double inverseFlattening;
    };
    const Case cases[] = {
        {"SAD69", 6378160.0, 298.25},
        {"CA1961", 6378388.0, 297.0},
        {"CA1970-72", 6378388.0, 297.0},
        {"WGS84", 6378137.0, 298.257223563},
        {"SIRGAS2000", 6378137.0, 298.257222101},
        {"EPSG:31983", 6378137.0, 298.257222101},
    };
    const TProjContext context(testing::BuildTreePaths());
    for (const Case& c : cases) {
        const TGeodesicDistance geodesic(context, c.system);
        EXPECT_EQ(geodesic.SemiMajorAxis(), c.a) << c.system;
        EXPECT_EQ(geodesic.InverseFlattening(), c.inverseFlattening) << c.system;
    }
}

// Expected distances from PROJ's geod, run once with the command beside each.
TEST(GeodesicDistance, MatchesThePeerTool) {
    struct Case {
        std::string_view system;
        double lat1, lon1, lat2, lon2;
        double metres;
    };
    const Case cases[] = {
        // echo '-23.55 -46.63 -23.5504466981 -46.6304568582' | geod -I +ellps=GRS80 -f %.10f
        //     -F %.9f  => 67.995682444
        {"SIRGAS2000", -23.55, -46.63, -23.5504466981, -46.6304568582, 67.995682444},
        // echo '-23.55 -46.63 -23.55000001 -46.63' | geod -I +ellps=GRS80 -f %.10f -F %.9f
        //     => 0.001107518
        {"SIRGAS2000", -23.55, -46.63, -23.55000001, -46.63, 0.001107518},
        // echo '-30 -51 -33 -58' | geod -I +a=6378160 +rf=298.25 -f %.10f -F %.9f
        //     => 743324.347119123
        {"SAD69", -30, -51, -33, -58, 743324.347119123},
        // echo '-20 -45 -20.0003143889 -45.0002573944' | geod -I +a=6378388 +rf=297 -f %.10f
        //     -F %.9f  => 44.010838705
        {"CA1970-72", -20, -45, -20.0003143889, -45.0002573944, 44.010838705},
        // Nearly antipodal: echo '0 0 0.5 179.5' | geod -I +ellps=WGS84 -f %.10f -F %.9f
        //     => 19936288.578965314
        {"WGS84", 0, 0, 0.5, 179.5, 19936288.578965314},
    };
    const TProjContext context(testing::BuildTreePaths());
    for (const Case& c : cases) {
        const TGeodesicDistance geodesic(context, c.system);
        EXPECT_NEAR(geodesic.Metres(c.lat1, c.lon1, c.lat2, c.lon2), c.metres, 2e-9)
            << c.system << " " << c.lat2;
        EXPECT_EQ(geodesic.Metres(c.lat1, c.lon1, c.lat1, c.lon1), 0.0);
    }
}

// How far the table's SAD/69 -> SIRGAS result lies from the official one, at a point of the
// reference vectors (../shared/vectors/engine-sample.txt, index 4: -25.34885443 -56.241813117
// 1387.46 gives -25.349316396339330 -56.242344990552823 from its bits). The official result:
//   echo '-25.34885443 -56.241813117 1387.46' | PROJ_DATA=grids:/usr/share/proj PROJ_NETWORK=OFF
//       cs2cs --no-ballpark -d 10 EPSG:4618 EPSG:4674  => -25.3492532441 -56.2423210910
// and their distance:
//   echo '-25.349316396339330 -56.242344990552823 -25.3492532441 -56.2423210910' |
//       geod -I +ellps=GRS80 -f %.10f -F %.9f  => 7.397991445
TEST(GeodesicDistance, TableAgainstOfficialToTheMillimetre) {
    const TProjContext context(testing::BuildTreePaths());
    const TGeoPoint table = TransformByTable(FindTableRoute("SAD69", "SIRGAS2000"),
                                             {-25.34885443L, -56.241813117L, 1387.46L}, true);
    TOfficialConverter converter(TProjContext(testing::BuildTreePaths()), "SAD69", "SIRGAS2000");
    const TOfficialPoint official = converter.ConvertPoint({-25.34885443, -56.241813117, 1387.46});
    const TGeodesicDistance geodesic(context, "SIRGAS2000");
    EXPECT_NEAR(geodesic.Metres(static_cast<double>(table.Latitude),
                                static_cast<double>(table.Longitude), official.First,
                                official.Second),
                7.397991445, 0.0005);
}

} // namespace
} // namespace geodatum
