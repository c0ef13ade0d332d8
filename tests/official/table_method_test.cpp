/*
 * Tests the table method of the official transformations, which works in long double throughout.
 * TableSystemOf maps a typed name to one of four table systems, FindTableRoute picks one or two of
 * six rows with SAD69 as the hub, TransformPoint applies one row and TransformByTable applies a
 * whole route. Results are compared bit for bit with reference values rebuilt from hex by
 * FromBits, where SameBits compares only the 80 bits of the value. Points whose result after
 * either row is no coordinate are refused, as are pairs of systems the table does not hold or
 * holds as one system.
 */
#include "official/table_method.h"

#include "official/official_error.h"
#include "support/extended_expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace geodatum {
namespace {

// An extended value from its bit pattern: sign and exponent (4 hex digits), then the significand
// (16 hex digits).
long double FromBits(const std::string& hex) {
    // The first 4 hex digits give the sign and exponent, the next 16 the significand; the hex
    // string must hold 20 digits.
    const auto signExponent = static_cast<std::uint16_t>(std::stoul(hex.substr(0, 4), nullptr, 16));
    const std::uint64_t significand = std::stoull(hex.substr(4, 16), nullptr, 16);
    // Zeroed so that the bytes past the 10 that hold the value are defined.
    unsigned char bytes[sizeof(long double)] = {};
    // The significand takes the low 8 bytes and the sign and exponent the next 2, the layout of
    // the 80-bit extended type in little-endian memory.
    std::memcpy(bytes, &significand, sizeof significand);
    std::memcpy(bytes + sizeof significand, &signExponent, sizeof signExponent);
    long double value = 0.0L;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

bool SameBits(long double a, long double b) {
    // The 80 bits of the value; the padding beyond them is not part of it.
    return std::memcmp(&a, &b, 10) == 0;
}

TEST(TableMethod, SystemsOfTheTable) {
    struct Case {
        std::string_view text;
        std::optional<TTableSystem> system;
    };
    // CA1970-72 and CA1961 both map to the one Corrego Alegre system of the table; SAD69(96), a
    // projected code, a code with height and the unqualified Corrego Alegre name have no table
    // system.
    const Case cases[] = {
        {"SAD69", TTableSystem::SAD69},
        {"EPSG:4618", TTableSystem::SAD69},
        {"CA1970-72", TTableSystem::CorregoAlegre},
        {"CA1961", TTableSystem::CorregoAlegre},
        {"EPSG:5524", TTableSystem::CorregoAlegre},
        {"wgs84", TTableSystem::WGS84},
        {"SIRGAS2000", TTableSystem::SIRGAS},
        {"SAD69(96)", std::nullopt},
        {"EPSG:29192", std::nullopt},
        {"EPSG:4979", std::nullopt},
        {"Corrego Alegre", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TableSystemOf(c.text), c.system) << c.text;
    }
}

// The rows by their captions: 0 SAD/69 -> Córrego Alegre, 1 back; 2 SAD/69 -> WGS84, 3 back;
// 4 SAD/69 -> SIRGAS, 5 back. Pairs without a row go through SAD/69.
TEST(TableMethod, RoutesThroughSad69) {
    struct Case {
        std::string_view from;
        std::string_view to;
        int count;
        // Rows beyond Count hold -1 and are not checked.
        std::array<int, 2> rows;
    };
    // A pair without its own row takes two: CA1970-72 to WGS84 uses row 1 (Corrego Alegre to
    // SAD69), then row 2 (SAD69 to WGS84); EPSG codes route the same as names.
    const Case cases[] = {
        {"SAD69", "CA1970-72", 1, {0, -1}},     {"CA1961", "SAD69", 1, {1, -1}},
        {"SAD69", "WGS84", 1, {2, -1}},         {"WGS84", "SAD69", 1, {3, -1}},
        {"SAD69", "SIRGAS2000", 1, {4, -1}},    {"SIRGAS2000", "SAD69", 1, {5, -1}},
        {"EPSG:4618", "EPSG:5524", 1, {0, -1}}, {"CA1970-72", "WGS84", 2, {1, 2}},
        {"CA1961", "SIRGAS2000", 2, {1, 4}},    {"WGS84", "CA1961", 2, {3, 0}},
        {"SIRGAS2000", "CA1970-72", 2, {5, 0}}, {"WGS84", "SIRGAS2000", 2, {3, 4}},
        {"SIRGAS2000", "WGS84", 2, {5, 2}},
    };
    for (const Case& c : cases) {
        const TTableRoute route = FindTableRoute(c.from, c.to);
        // ASSERT so that a wrong count stops before the rows are read by index.
        ASSERT_EQ(route.Count, c.count) << c.from << " -> " << c.to;
        for (int step = 0; step < c.count; ++step) {
            EXPECT_EQ(route.Rows[static_cast<std::size_t>(step)],
                      c.rows[static_cast<std::size_t>(step)])
                << c.from << " -> " << c.to;
        }
    }
}

// Lines of ../shared/vectors/engine-sample.txt, an independent reference of the six rows.
TEST(TableMethod, OneRowGivesTheReferenceBits) {
    struct Case {
        std::string_view from;
        std::string_view to;
        const char* latitude;
        const char* longitude;
        const char* height;
        // Latitude, longitude and height, each as the 20 hex digits that FromBits reads.
        std::string expected[3];
    };
    const Case cases[] = {
        {"SAD69",
         "CA1970-72",
         "-29.18933",
         "-53.4781",
         "1552.26",
         {"C003E983CBE9B56FBEAF", "C004D5E96E537BF7F1A2", "4009C1C0E77D62ED9AB2"}},
        {"CA1961",
         "SAD69",
         "-9",
         "-60.57850",
         "1034",
         {"C0028FFEED5CE88F8F7B", "C004F250C1CA0B5A1D57", "400982B560FCC00A5420"}},
        {"SAD69",
         "WGS84",
         "-19",
         "-40.40311",
         "2623.1",
         {"C0039800FDA9C47E5711", "C004A19D2C7DDF135FD2", "400AA2FC092B4E8D116A"}},
        {"WGS84",
         "SAD69",
         "-6",
         "-38.0172",
         "1480.99",
         {"C001BFFCBE17B57BD5C2", "C004981143830D99C813", "4009BCA148A18D9484CE"}},
        {"SAD69",
         "SIRGAS2000",
         "-25.34885443",
         "-56.241813117",
         "1387.46",
         {"C003CACB666511DF39A2", "C004E0F8294903186022", "4009ADCDFBC28478F60C"}},
        {"SIRGAS2000",
         "SAD69",
         "-7",
         "-62.20331480",
         "2613",
         {"C001DFFCE58E48F515D7", "C004F8CFA989EE2ED982", "400AA3B6E575FAF202AC"}},
    };
    for (const Case& c : cases) {
        // The inputs are parsed with strtold from text, so they carry full extended precision
        // rather than a double's.
        const TGeoPoint in{std::strtold(c.latitude, nullptr), std::strtold(c.longitude, nullptr),
                           std::strtold(c.height, nullptr)};
        // Each pair here takes a single row, applied with height.
        const TGeoPoint out = TransformByTable(FindTableRoute(c.from, c.to), in, true);
        EXPECT_TRUE(SameBits(out.Latitude, FromBits(c.expected[0])))
            << c.from << " -> " << c.to << ": " << testing::DescribeExtended(out.Latitude);
        EXPECT_TRUE(SameBits(out.Longitude, FromBits(c.expected[1])))
            << c.from << " -> " << c.to << ": " << testing::DescribeExtended(out.Longitude);
        EXPECT_TRUE(SameBits(out.Height, FromBits(c.expected[2])))
            << c.from << " -> " << c.to << ": " << testing::DescribeExtended(out.Height);
    }
}

// Two rows chained with the first's extended result as the second's input, nothing rounded to
// double between them.
TEST(TableMethod, TwoStepsEqualTheRowsChainedInExtended) {
    const std::pair<std::string_view, std::string_view> pairs[] = {
        {"CA1970-72", "WGS84"},      {"CA1961", "SIRGAS2000"}, {"WGS84", "CA1961"},
        {"SIRGAS2000", "CA1970-72"}, {"WGS84", "SIRGAS2000"},  {"SIRGAS2000", "WGS84"},
    };
    // The points are long double literals, so nothing is rounded to double before the first row.
    const TGeoPoint points[] = {
        {-23.55052L, -46.633309L, 760.0L},
        {-3.71L, -52.0L, 1564.0L},
        {5.810898646L, -60.8373201L, 96.61L},
        {-33.4297L, -60.0L, 444.36L},
    };
    for (const auto& [from, to] : pairs) {
        const TTableRoute route = FindTableRoute(from, to);
        ASSERT_EQ(route.Count, 2);
        for (const TGeoPoint& point : points) {
            for (const bool withHeight : {true, false}) {
                // The first row's extended result goes straight into the second row;
                // TransformPoint's result is dereferenced, so every one of these points must give
                // one.
                const TGeoPoint first = *TransformPoint(route.Rows[0], point, withHeight);
                const TGeoPoint chained = *TransformPoint(route.Rows[1], first, withHeight);
                const TGeoPoint out = TransformByTable(route, point, withHeight);
                EXPECT_TRUE(SameBits(out.Latitude, chained.Latitude)) << from << " -> " << to;
                EXPECT_TRUE(SameBits(out.Longitude, chained.Longitude)) << from << " -> " << to;
                EXPECT_TRUE(SameBits(out.Height, chained.Height)) << from << " -> " << to;
                if (!withHeight) {
                    // Without height, the height comes out exactly as it went in, after both rows.
                    EXPECT_EQ(out.Height, point.Height);
                }
            }
        }
    }
}

// A result that is no coordinate is refused after the row that gives it: the second row would
// take it for a point, and may even bring it back within the ranges.
TEST(TableMethod, ResultsThatAreNoCoordinatesAreRefusedAfterEitherRow) {
    struct Case {
        std::string_view from;
        std::string_view to;
        TGeoPoint point;
        // Whether the single row's output already breaks the range test of the lambda below, so
        // each case is known to test the check after the intended row.
        bool rowsOut[2]; // whether the row's result is out of range, checked on the engine
    };
    const Case cases[] = {
        // Row 4 alone, both pole points of SAD69 -> SIRGAS.
        {"SAD69", "SIRGAS2000", {90.0L, -57.0L, 0.0L}, {true, false}},
        {"SAD69", "SIRGAS2000", {-90.0L, -46.6L, 0.0L}, {true, false}},
        // Rows 1 + 2: the first leaves the sphere (-90.00047), the second comes back
        // (-89.99992, 231.36); the point is refused all the same.
        {"CA1961", "WGS84", {-89.9995L, 10.0L, 0.0L}, {true, false}},
        // Rows 3 + 0: the first stays within (89.99954, 218.47), the second does not (458.82).
        {"WGS84", "CA1970-72", {89.9999L, -57.0L, 0.0L}, {false, true}},
    };
    // Out of range means a latitude beyond 90 or a longitude beyond 360 in absolute value; exactly
    // 90 counts as within.
    const auto out = [](const TGeoPoint& p) {
        return std::fabs(p.Latitude) > 90.0L || std::fabs(p.Longitude) > 360.0L;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + std::string(c.to));
        const TTableRoute route = FindTableRoute(c.from, c.to);
        const TGeoPoint first = *TransformPoint(route.Rows[0], c.point, true);
        EXPECT_EQ(out(first), c.rowsOut[0]);
        if (route.Count == 2) {
            EXPECT_EQ(out(*TransformPoint(route.Rows[1], first, true)), c.rowsOut[1]);
        }
        try {
            (void)TransformByTable(route, c.point, true);
            ADD_FAILURE() << "converted";
        } catch (const std::domain_error& error) {
            EXPECT_STREQ(error.what(), "the transformation is not defined at this point");
        }
    }
}

TEST(TableMethod, PairsOutsideTheTableAreRefused) {
    struct Case {
        std::string_view from;
        std::string_view to;
        std::string_view message;
    };
    // An unknown system is named whether it is the source or the target, and two names that map to
    // the same table system (CA1961 and CA1970-72, or the same name twice) have no route.
    const Case cases[] = {
        {"SAD69(96)", "SIRGAS2000",
         "the table has no system SAD69(96); it has SAD69, CA1970-72 or CA1961 (Corrego "
         "Alegre), WGS84 and SIRGAS2000"},
        {"SAD69", "EPSG:31983",
         "the table has no system EPSG:31983; it has SAD69, CA1970-72 or CA1961 (Corrego "
         "Alegre), WGS84 and SIRGAS2000"},
        {"CA1961", "CA1970-72",
         "the table has no transformation from CA1961 to CA1970-72: both are the same system "
         "there"},
        {"WGS84", "WGS84",
         "the table has no transformation from WGS84 to WGS84: both are the same system there"},
    };
    for (const Case& c : cases) {
        try {
            (void)FindTableRoute(c.from, c.to);
            ADD_FAILURE() << c.from << " -> " << c.to << " has a route";
        } catch (const EOfficialError& error) {
            EXPECT_EQ(std::string_view(error.what()), c.message);
        }
    }
}

} // namespace
} // namespace geodatum
