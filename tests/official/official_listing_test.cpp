/*
 * Tests the text listings of named systems and of the operations PROJ offers between two systems,
 * and the report of how many points each operation converted. Each test builds a TProjContext from
 * the build tree's paths. It then formats the systems, passes ListOperations' result to
 * FormatOperations, or runs a TOfficialConverter whose Operations() and per-point operation
 * indices feed FormatReport. Whole texts are compared, so any change in padding, order or wording
 * of the formatted output fails them.
 */
#include "official/official_listing.h"

#include "official/official_converter.h"
#include "official/proj_context.h"
#include "official_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace geodatum {
namespace {

using testing::BuildTreePaths;

// PROJ's names as `projinfo EPSG:n` gives them: the six named systems, then the UTM zones that
// cover Brazil.
TEST(OfficialListing, SystemsWithTheirCodes) {
    // Each test builds its own context, so what it lists depends on the grids and PROJ data found
    // through BuildTreePaths().
    const TProjContext context(BuildTreePaths());
    // Fixed-width columns: the name is padded to 19 characters and the code to 12. For example,
    // "SAD69" is followed by 14 spaces and "EPSG:29188" by 2. For each datum the southern zones
    // 18S to 25S come before the northern ones 18N to 22N.
    const std::string expected = "SAD69              EPSG:4618   SAD69\n"
                                 "SAD69(96)          EPSG:5527   SAD69(96)\n"
                                 "CA1970-72          EPSG:4225   Corrego Alegre 1970-72\n"
                                 "CA1961             EPSG:5524   Corrego Alegre 1961\n"
                                 "WGS84              EPSG:4326   WGS 84\n"
                                 "SIRGAS2000         EPSG:4674   SIRGAS 2000\n"
                                 "SAD69/UTM18S       EPSG:29188  SAD69 / UTM zone 18S\n"
                                 "SAD69/UTM19S       EPSG:29189  SAD69 / UTM zone 19S\n"
                                 "SAD69/UTM20S       EPSG:29190  SAD69 / UTM zone 20S\n"
                                 "SAD69/UTM21S       EPSG:29191  SAD69 / UTM zone 21S\n"
                                 "SAD69/UTM22S       EPSG:29192  SAD69 / UTM zone 22S\n"
                                 "SAD69/UTM23S       EPSG:29193  SAD69 / UTM zone 23S\n"
                                 "SAD69/UTM24S       EPSG:29194  SAD69 / UTM zone 24S\n"
                                 "SAD69/UTM25S       EPSG:29195  SAD69 / UTM zone 25S\n"
                                 "SAD69/UTM18N       EPSG:29168  SAD69 / UTM zone 18N\n"
                                 "SAD69/UTM19N       EPSG:29169  SAD69 / UTM zone 19N\n"
                                 "SAD69/UTM20N       EPSG:29170  SAD69 / UTM zone 20N\n"
                                 "SAD69/UTM21N       EPSG:29171  SAD69 / UTM zone 21N\n"
                                 "SAD69/UTM22N       EPSG:29172  SAD69 / UTM zone 22N\n"
                                 "SIRGAS2000/UTM18S  EPSG:31978  SIRGAS 2000 / UTM zone 18S\n"
                                 "SIRGAS2000/UTM19S  EPSG:31979  SIRGAS 2000 / UTM zone 19S\n"
                                 "SIRGAS2000/UTM20S  EPSG:31980  SIRGAS 2000 / UTM zone 20S\n"
                                 "SIRGAS2000/UTM21S  EPSG:31981  SIRGAS 2000 / UTM zone 21S\n"
                                 "SIRGAS2000/UTM22S  EPSG:31982  SIRGAS 2000 / UTM zone 22S\n"
                                 "SIRGAS2000/UTM23S  EPSG:31983  SIRGAS 2000 / UTM zone 23S\n"
                                 "SIRGAS2000/UTM24S  EPSG:31984  SIRGAS 2000 / UTM zone 24S\n"
                                 "SIRGAS2000/UTM25S  EPSG:31985  SIRGAS 2000 / UTM zone 25S\n"
                                 "SIRGAS2000/UTM18N  EPSG:31972  SIRGAS 2000 / UTM zone 18N\n"
                                 "SIRGAS2000/UTM19N  EPSG:31973  SIRGAS 2000 / UTM zone 19N\n"
                                 "SIRGAS2000/UTM20N  EPSG:31974  SIRGAS 2000 / UTM zone 20N\n"
                                 "SIRGAS2000/UTM21N  EPSG:31975  SIRGAS 2000 / UTM zone 21N\n"
                                 "SIRGAS2000/UTM22N  EPSG:31976  SIRGAS 2000 / UTM zone 22N\n";
    EXPECT_EQ(FormatSystems(context), expected);
}

// From `projinfo -s EPSG:4618 -t EPSG:4674 --spatial-test intersects -o WKT2_2019` with the
// grids on PROJ_DATA: the grid first (1 m), then the resolution's parameters (5 m); the ballpark
// offset it also lists is left out.
TEST(OfficialListing, OperationsFromSad69ToSirgas) {
    const TProjContext context(BuildTreePaths());
    // Only the grid operation prints the "in the box but outside the description" line; the
    // parameters' operation has none, matching its empty OutsideDescription checked in the last
    // test.
    EXPECT_EQ(
        FormatOperations(ListOperations(context, "SAD69", "SIRGAS2000")),
        "1. DERIVED_FROM(EPSG):5528  SAD69 to SIRGAS 2000 (2)\n"
        "   accuracy: 1 m\n"
        "   method: HORIZONTAL_SHIFT_GTIFF\n"
        "   parameters: Latitude and longitude difference file = br_ibge_SAD69_003.tif\n"
        "   area of use (bounding box): west -60.58, south -33.78, east -34.74, north 4.43\n"
        "   described as: Brazil - onshore southeast of a line beginning at the intersection of "
        "the 53°W meridian with the northern national boundary then running southwards to 14°S, "
        "then westwards to the national boundary.\n"
        "   in the box but outside the description: north-west of the line through 53° W, "
        "14° S (counted apart by --report)\n"
        "2. EPSG:15485  SAD69 to SIRGAS 2000 (1)\n"
        "   accuracy: 5 m\n"
        "   method: Geocentric translations (geog2D domain)\n"
        "   parameters: X-axis translation = -67.35 metre, Y-axis translation = 3.88 metre, "
        "Z-axis translation = -38.22 metre\n"
        "   area of use (bounding box): west -74.01, south -35.71, east -25.28, north 7.04\n"
        "   described as: Brazil - onshore and offshore. Includes Rocas, Fernando de Noronha "
        "archipelago, Trindade, Ihlas Martim Vaz and Sao Pedro e Sao Paulo.\n");
}

TEST(OfficialListing, ConversionIsExactAndListsItsParameters) {
    const TProjContext context(BuildTreePaths());
    // A conversion prints its accuracy as "exact" rather than a distance, and its parameters with
    // their units.
    EXPECT_EQ(FormatOperations(ListOperations(context, "SIRGAS2000", "EPSG:31983")),
              "1. EPSG:16123  UTM zone 23S\n"
              "   accuracy: exact\n"
              "   method: Transverse Mercator\n"
              "   parameters: Latitude of natural origin = 0 degree, Longitude of natural origin "
              "= -45 degree, Scale factor at natural origin = 0.9996 unity, False easting = "
              "500000 metre, False northing = 10000000 metre\n"
              "   area of use (bounding box): west -48, south -80, east -42, north 0\n"
              "   described as: Between 48°W and 42°W, southern hemisphere between 80°S and "
              "equator, onshore and offshore.\n");
}

TEST(OfficialListing, NoOperationOtherThanABallparkOne) {
    const TProjContext context(BuildTreePaths());
    // When PROJ finds only the ballpark operation, the listing is this single line instead of an
    // empty text.
    EXPECT_EQ(FormatOperations(ListOperations(context, "SAD69", "EPSG:4277")),
              "no operation other than a ballpark one\n");
}

// PROJ offers twenty operations from SAD69 to WGS 84 in an order of its own; they are tried
// and listed most accurate first.
TEST(OfficialListing, MostAccurateFirst) {
    const TProjContext context(BuildTreePaths());
    const std::vector<TOperationInfo> operations = ListOperations(context, "SAD69", "WGS84");
    // ASSERT rather than EXPECT, so a wrong size stops the test before front() and the index loop
    // run.
    ASSERT_EQ(operations.size(), 19u); // the twentieth is the ballpark offset
    EXPECT_EQ(operations.front().Code, "DERIVED_FROM(EPSG):5542");
    for (std::size_t i = 1; i < operations.size(); ++i) {
        // Non-decreasing, not strictly increasing: equal accuracies are allowed, and the tie-break
        // checks below depend on them.
        EXPECT_LE(operations[i - 1].Accuracy, operations[i].Accuracy) << operations[i].Code;
    }
    // Equally accurate, the smaller area of use first: EPSG:6975 (4 m, Chile 32 to 36 S) before
    // EPSG:6974, EPSG:1874 (9 m, Peru) before EPSG:1865 (Argentina); accuracies and boxes as
    // PROJ's database gives them (geodatum-convert --operations SAD69 WGS84 prints them).
    const auto at = [&](std::string_view code) {
        // Records a failure on a miss but still returns end(); callers check it before
        // dereferencing.
        const auto found = std::find_if(operations.begin(), operations.end(),
                                        [&](const TOperationInfo& o) { return o.Code == code; });
        EXPECT_NE(found, operations.end()) << code;
        return found;
    };
    const auto area = [](const TOperationInfo& o) {
        // Bounding-box area in square degrees, with no allowance for latitude. The grid's box from
        // the listing above gives 25.84 × 38.21 ≈ 987.3.
        return (o.East - o.West) * (o.North - o.South);
    };
    for (const auto& [first, second] :
         {std::pair{"EPSG:6975", "EPSG:6974"}, std::pair{"EPSG:1874", "EPSG:1865"}}) {
        SCOPED_TRACE(first);
        const auto a = at(first);
        const auto b = at(second);
        ASSERT_NE(a, operations.end());
        ASSERT_NE(b, operations.end());
        EXPECT_EQ(a->Accuracy, b->Accuracy);
        EXPECT_LT(area(*a), area(*b));
        // Comparing iterators into the same vector checks the listing order: the smaller area
        // comes first.
        EXPECT_LT(a, b);
    }
}

TEST(OfficialListing, ReportCountsThePointsOfEachOperation) {
    // Converter for SAD69 to SIRGAS2000; its Operations() are the two listed in
    // OperationsFromSad69ToSirgas, with the grid first.
    TOfficialConverter converter(TProjContext(BuildTreePaths()), "SAD69", "SIRGAS2000");
    // Latitude, longitude, height. Two points fall in the grid's box, the Acre point (-67.81) lies
    // west of the box's -60.58, and the last lies outside both operations.
    std::vector<TOfficialPoint> points = {
        {-23.55, -46.63, 0}, {-9.97, -67.81, 0}, {-8.8, 13.2, 0}, {-3.1, -60.0, 0}};
    // Convert fills one entry per point: an index into Operations(), or NoOperation when no
    // operation covers the point.
    std::vector<std::uint16_t> used(points.size());
    converter.Convert(points, used);
    std::vector<std::uint64_t> counts(converter.Operations().size());
    for (const std::uint16_t u : used) {
        // Refused points are skipped, so the counts add up to 3 of the 4 points.
        if (u != NoOperation) {
            ++counts[u];
        }
    }
    // A count of 1 is written with "point" in the singular.
    EXPECT_EQ(FormatReport(converter.Operations(), counts),
              "2 points by DERIVED_FROM(EPSG):5528 (SAD69 to SIRGAS 2000 (2)), accuracy 1 m, "
              "chosen by its area of use (bounding box)\n"
              "1 point by EPSG:15485 (SAD69 to SIRGAS 2000 (1)), accuracy 5 m, chosen by its area "
              "of use (bounding box)\n");
}

// Where the described area is the line through 53 W, 14 S, the points north-west of it are
// known to the converter and counted apart. Boxes and descriptions as `projinfo -s EPSG:4618
// -t EPSG:4674 --spatial-test intersects` and `-s EPSG:5527 -t EPSG:4674` give them; the
// parameters' area (Brazil, onshore and offshore) has no such rule.
TEST(OfficialListing, PointsOutsideTheDescribedAreaAreCountedApart) {
    // Both source systems reach SIRGAS2000 through a grid operation described by the same line.
    for (const char* from : {"SAD69", "SAD69(96)"}) {
        SCOPED_TRACE(from);
        TOfficialConverter converter(TProjContext(BuildTreePaths()), from, "SIRGAS2000");
        // front() is the grid operation, because listing puts the most accurate first.
        const TOperationInfo& grid = converter.Operations().front();
        ASSERT_EQ(grid.OutsideDescription, "north-west of the line through 53° W, 14° S");
        // Manaus, and points each side of the line's two legs.
        const struct {
            TOfficialPoint Point;
            bool Outside;
        } cases[] = {{{-3.1, -60.0, 0}, true},
                     {{-13.9, -53.1, 0}, true},
                     {{-14.1, -53.1, 0}, false},
                     {{-13.9, -52.9, 0}, false},
                     {{-23.55, -46.63, 0}, false}};
        for (const auto& c : cases) {
            // Index 0 is the grid. The point (-13.9, -53.1) is north of 14° S and west of 53° W,
            // so it is outside. The point (-14.1, -53.1) is south of the line's westward leg, and
            // (-13.9, -52.9) is east of its southward leg, so both are inside.
            EXPECT_EQ(converter.OutsideDescribedArea(0, c.Point), c.Outside)
                << c.Point.First << " " << c.Point.Second;
        }
        EXPECT_TRUE(converter.Operations()[1].OutsideDescription.empty());
        // An operation with an empty OutsideDescription never reports a point as outside, even for
        // Manaus.
        EXPECT_FALSE(converter.OutsideDescribedArea(1, {-3.1, -60.0, 0}));
    }
    const TOfficialConverter converter(TProjContext(BuildTreePaths()), "SAD69", "SIRGAS2000");
    // Counts and outside counts are indexed by position in Operations(): 5 and 2 for the grid, 3
    // and 0 for the parameters.
    const std::uint64_t counts[] = {5, 3};
    const std::uint64_t outside[] = {2, 0};
    // The outside count is printed indented under its operation's line, and the second operation
    // gets no such line.
    EXPECT_EQ(FormatReport(converter.Operations(), counts, outside),
              "5 points by DERIVED_FROM(EPSG):5528 (SAD69 to SIRGAS 2000 (2)), accuracy 1 m, "
              "chosen by its area of use (bounding box)\n"
              "  2 of them north-west of the line through 53° W, 14° S: outside the area the "
              "operation describes, accuracy not stated there\n"
              "3 points by EPSG:15485 (SAD69 to SIRGAS 2000 (1)), accuracy 5 m, chosen by its area "
              "of use (bounding box)\n");
}

} // namespace
} // namespace geodatum
