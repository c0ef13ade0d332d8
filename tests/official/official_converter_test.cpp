#include "official/official_converter.h"

#include "official/geodesic_distance.h"
#include "official/number_text.h"
#include "official/official_error.h"
#include "official/proj_handles.h"
#include "official_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace geodatum {
namespace {

using testing::BuildTreePaths;
using testing::GoldenCase;
using testing::ReadGolden;

TOfficialConverter MakeConverter(std::string_view from, std::string_view to) {
    return TOfficialConverter(TProjContext(BuildTreePaths()), from, to);
}

// The code of the operation that converted a point, or "none".
std::string UsedCode(const TOfficialConverter& converter, std::uint16_t used) {
    return used == NoOperation ? "none" : converter.Operations().at(used).Code;
}

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// tests/data/official_golden.txt: PROJ's cs2cs with the same grids, printed to 10 decimals.
TEST(OfficialConverter, MatchesThePeerToolWithTheSameGrids) {
    const std::vector<GoldenCase> cases = ReadGolden();
    ASSERT_GE(cases.size(), 18u);
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        TOfficialConverter converter = MakeConverter(c.from, c.to);
        std::uint16_t used = NoOperation;
        const TOfficialPoint out = converter.ConvertPoint(c.in, &used);
        const double tolerance = converter.Target().Kind == TSystemKind::Geographic ? 1e-10 : 1e-9;
        EXPECT_NEAR(out.First, c.out.First, tolerance);
        EXPECT_NEAR(out.Second, c.out.Second, tolerance);
        // Every system here is 2D: the height passes through untouched.
        EXPECT_TRUE(SameBits(out.Height, c.in.Height)) << out.Height;
        EXPECT_EQ(out.Height, c.out.Height);
        if (c.operation == "-") {
            ASSERT_FALSE(converter.Operations().empty());
            EXPECT_TRUE(converter.Operations().size() == 1 ||
                        !converter.Operations()[1].Unusable.empty());
        } else {
            EXPECT_EQ(converter.Operations().at(used).Name, c.operation);
        }
    }
}

// Codes from `projinfo -s A -t B --spatial-test intersects --summary` with the grids installed.
TEST(OfficialConverter, GridInsideItsAreaParametersOutsideNothingBeyond) {
    struct Case {
        std::string_view from;
        std::string_view to;
        double latitude;
        double longitude;
        std::string_view code;
    };
    const Case cases[] = {
        {"SAD69", "SIRGAS2000", -23.55, -46.63, "DERIVED_FROM(EPSG):5528"},
        {"SAD69", "SIRGAS2000", -3.1, -60.0, "DERIVED_FROM(EPSG):5528"},
        {"SAD69", "SIRGAS2000", -9.97, -67.81, "EPSG:15485"},
        {"SAD69", "SIRGAS2000", -8.8, 13.2, "none"},
        {"SAD69(96)", "SIRGAS2000", -15.8, -47.9, "DERIVED_FROM(EPSG):5529"},
        {"SAD69(96)", "SIRGAS2000", -9.97, -67.81, "EPSG:5881"},
        {"SAD69(96)", "SIRGAS2000", 40.4, -3.7, "none"},
        {"CA1970-72", "SIRGAS2000", -20.0, -45.0, "DERIVED_FROM(EPSG):5526"},
        // Inside the area's box but outside the grid: the grid fails, the parameters take over.
        {"CA1970-72", "SIRGAS2000", -33.5, -58.1, "EPSG:6193"},
        {"CA1970-72", "SIRGAS2000", -1.0, -70.0, "none"},
        {"CA1961", "SIRGAS2000", -22.9, -43.2, "DERIVED_FROM(EPSG):5525"},
        {"CA1961", "SIRGAS2000", -10.0, -50.0, "none"},
        {"SAD69", "WGS84", -23.55, -46.63, "DERIVED_FROM(EPSG):5542"},
        {"SAD69", "WGS84", -12.05, -77.04, "EPSG:1874"},
    };
    for (const Case& c : cases) {
        TOfficialConverter converter = MakeConverter(c.from, c.to);
        TOfficialPoint point{c.latitude, c.longitude, 0.0};
        const TOfficialPoint before = point;
        std::uint16_t used = 0;
        const std::size_t converted = converter.Convert({&point, 1}, {&used, 1});
        EXPECT_EQ(UsedCode(converter, used), c.code) << c.from << " " << c.latitude;
        EXPECT_EQ(converted, c.code == "none" ? 0u : 1u);
        if (c.code == "none") {
            EXPECT_EQ(point.First, before.First);
            EXPECT_EQ(point.Second, before.Second);
        }
    }
}

TEST(OfficialConverter, PointInAfricaIsRefusedForSad69ToSirgas) {
    TOfficialConverter converter = MakeConverter("SAD69", "SIRGAS2000");
    try {
        (void)converter.ConvertPoint({-8.8, 13.2, 0.0});
        ADD_FAILURE() << "Luanda converted";
    } catch (const EOutsideArea& error) {
        EXPECT_STREQ(error.what(), "no operation from SAD69 to SIRGAS2000 covers the point "
                                   "latitude -8.8, longitude 13.2");
    }
}

TEST(OfficialConverter, OutsideMessageNamesProjectedCoordinates) {
    TOfficialConverter converter = MakeConverter("EPSG:29192", "SIRGAS2000");
    EXPECT_EQ(converter.OutsideMessage({674000.5, 7186000, 0}),
              "no operation from EPSG:29192 to SIRGAS2000 covers the point easting 674000.5, "
              "northing 7186000");
}

TEST(OfficialConverter, NonFiniteCoordinatesAreNotConverted) {
    TOfficialConverter converter = MakeConverter("SAD69", "SIRGAS2000");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<TOfficialPoint> points = {{nan, -46.63, 0}, {-23.55, inf, 0}, {-inf, nan, 0}};
    std::vector<std::uint16_t> used(points.size(), 0);
    EXPECT_EQ(converter.Convert(points, used), 0u);
    for (const std::uint16_t u : used) {
        EXPECT_EQ(u, NoOperation);
    }
}

// A batch that mixes operations, failures and refusals gives each point what it gets alone.
TEST(OfficialConverter, BatchEqualsOnePointAtATime) {
    for (const auto& [from, to] :
         {std::pair{"SAD69", "WGS84"}, std::pair{"CA1970-72", "SIRGAS2000"},
          std::pair{"EPSG:29192", "SIRGAS2000"}}) {
        TOfficialConverter converter = MakeConverter(from, to);
        // Places from Lima across Brazil to Africa, the CA1970-72 grid's edge near -58.1 among
        // them, each taken twice, interleaved, and with heights.
        const TOfficialPoint places[] = {
            {-12.05, -77.04, 150}, {-23.55, -46.63, 760}, {-9.97, -67.81, 150}, {-3.1, -60.0, 40},
            {-20.0, -45.0, 800},   {-33.5, -58.1, 5},     {-1.0, -70.0, 90},    {-8.8, 13.2, 70},
            {40.4, -3.7, 650},     {-25.43, -49.27, 900}, {-33.6, -58.16, 2},   {-29.3, -51.1, 300},
        };
        std::vector<TOfficialPoint> points;
        for (int round = 0; round < 2; ++round) {
            for (const TOfficialPoint& place : places) {
                points.push_back({place.First + 0.01 * round, place.Second, place.Height});
            }
        }
        if (converter.Source().Kind == TSystemKind::Projected) {
            // The same places in the source's projection, by PROJ itself: a converter to the
            // projection refuses the places outside its zone, which are wanted here.
            const TProjContext context(BuildTreePaths());
            PJ_CONTEXT* native = proj::Native(context);
            const proj::TPj raw(proj_create_crs_to_crs(native, "EPSG:4618", from, nullptr));
            const proj::TPj projection(proj_normalize_for_visualization(native, raw.get()));
            ASSERT_TRUE(projection);
            for (TOfficialPoint& point : points) {
                const PJ_COORD xy = proj_trans(projection.get(), PJ_FWD,
                                               proj_coord(point.Second, point.First, 0.0, 0.0));
                point.First = xy.xy.x;
                point.Second = xy.xy.y;
            }
        }
        std::vector<TOfficialPoint> batch = points;
        std::vector<std::uint16_t> used(points.size(), 0);
        const std::size_t converted = converter.Convert(batch, used);

        std::size_t alone = 0;
        std::vector<int> operationsSeen(converter.Operations().size() + 1, 0);
        for (std::size_t i = 0; i < points.size(); ++i) {
            TOfficialPoint single = points[i];
            std::uint16_t singleUsed = 0;
            alone += converter.Convert({&single, 1}, {&singleUsed, 1});
            EXPECT_EQ(used[i], singleUsed) << from << " point " << i;
            EXPECT_TRUE(SameBits(batch[i].First, single.First)) << from << " point " << i;
            EXPECT_TRUE(SameBits(batch[i].Second, single.Second)) << from << " point " << i;
            EXPECT_TRUE(SameBits(batch[i].Height, single.Height)) << from << " point " << i;
            ++operationsSeen[used[i] == NoOperation ? converter.Operations().size() : used[i]];
        }
        EXPECT_EQ(converted, alone) << from;
        // The batch really mixes: more than one operation, and some points refused.
        EXPECT_GE(std::count_if(operationsSeen.begin(), operationsSeen.end() - 1,
                                [](int n) { return n > 0; }),
                  2)
            << from;
        EXPECT_GT(operationsSeen.back(), 0) << from;
    }
}

// Converts the points on four threads side by side, each with the converter `converterOf` gives
// it (made in `own` when it is the thread's own), in batches of 500 so that the threads
// interleave, and checks that every thread gets the expected results, bit for bit, and the same
// operations.
void ExpectThreadsAgree(
    const std::vector<TOfficialPoint>& points, const std::vector<TOfficialPoint>& expected,
    const std::vector<std::uint16_t>& expectedUsed,
    const std::function<TOfficialConverter&(int, std::optional<TOfficialConverter>&)>&
        converterOf) {
    constexpr int Threads = 4;
    std::vector<std::vector<TOfficialPoint>> results(Threads, points);
    std::vector<std::vector<std::uint16_t>> used(Threads,
                                                 std::vector<std::uint16_t>(points.size()));
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([&, t] {
            std::optional<TOfficialConverter> own;
            TOfficialConverter& converter = converterOf(t, own);
            for (std::size_t start = 0; start < points.size(); start += 500) {
                const std::size_t count = std::min<std::size_t>(500, points.size() - start);
                converter.Convert(std::span(results[t]).subspan(start, count),
                                  std::span(used[t]).subspan(start, count));
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (int t = 0; t < Threads; ++t) {
        EXPECT_EQ(used[t], expectedUsed) << "thread " << t;
        for (std::size_t i = 0; i < points.size(); ++i) {
            ASSERT_TRUE(SameBits(results[t][i].First, expected[i].First) &&
                        SameBits(results[t][i].Second, expected[i].Second))
                << "thread " << t << ", point " << i;
        }
    }
}

// One converter per thread, as the workers of the batch command have: nothing is shared, so
// converting side by side gives exactly what one thread gives.
TEST(OfficialConverter, ConvertersOnSeveralThreadsAgreeWithOne) {
    std::vector<TOfficialPoint> points;
    for (int i = 0; i < 20000; ++i) {
        points.push_back({-33.0 + 0.0017 * i, -74.0 + 0.0025 * i, 0.5 * i});
    }
    std::vector<TOfficialPoint> expected = points;
    std::vector<std::uint16_t> expectedUsed(points.size());
    MakeConverter("SAD69", "WGS84").Convert(expected, expectedUsed);
    ExpectThreadsAgree(points, expected, expectedUsed,
                       [](int, std::optional<TOfficialConverter>& own) -> TOfficialConverter& {
                           return own.emplace(MakeConverter("SAD69", "WGS84"));
                       });
}

// A clone has its model's operations without a new search: in a context of its own, on a thread
// of its own, while the model converts on another, it gives the model's results bit for bit,
// from a geographic source and from a projected one (whose geographic position, for the areas
// and the grids, comes from an operation cloned too). The points run out of the areas, so that
// every operation and the failures are met.
TEST(OfficialConverter, ClonesConvertAsTheirModel) {
    const struct {
        std::string_view From;
        std::string_view To;
        TOfficialPoint Start;
        TOfficialPoint Step;
    } cases[] = {
        {"SAD69", "WGS84", {-33.0, -74.0, 0.0}, {0.0017, 0.0025, 0.5}},
        {"EPSG:29193", "SIRGAS2000", {150000.0, 6900000.0, 0.0}, {400.0, 60.0, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.From) + " to " + std::string(c.To));
        std::vector<TOfficialPoint> points;
        for (int i = 0; i < 20000; ++i) {
            points.push_back({c.Start.First + c.Step.First * i, c.Start.Second + c.Step.Second * i,
                              c.Start.Height + c.Step.Height * i});
        }
        TOfficialConverter model = MakeConverter(c.From, c.To);
        std::vector<TOfficialPoint> expected = points;
        std::vector<std::uint16_t> expectedUsed(points.size());
        model.Convert(expected, expectedUsed);
        ASSERT_GT(std::count(expectedUsed.begin(), expectedUsed.end(), NoOperation), 0);
        ASSERT_LT(std::count(expectedUsed.begin(), expectedUsed.end(), NoOperation), 20000);

        // The model on the first thread, a clone on each other.
        std::mutex cloning;
        ExpectThreadsAgree(
            points, expected, expectedUsed,
            [&](int t, std::optional<TOfficialConverter>& own) -> TOfficialConverter& {
                if (t == 0) {
                    return model;
                }
                const std::lock_guard<std::mutex> hold(cloning);
                return own.emplace(model.Clone(TProjContext(BuildTreePaths())));
            });
    }
}

TEST(OfficialConverter, RoundTripWithinAMillimetre) {
    struct Case {
        std::string_view a;
        std::string_view b;
        TOfficialPoint point;
    };
    const Case cases[] = {
        {"SAD69", "SIRGAS2000", {-23.55, -46.63, 760}}, // grid
        {"SAD69", "SIRGAS2000", {-9.97, -67.81, 150}},  // parameters
        {"SAD69(96)", "SIRGAS2000", {-15.8, -47.9, 1100}},
        {"CA1970-72", "SIRGAS2000", {-20.0, -45.0, 800}},
        {"CA1961", "SIRGAS2000", {-22.9, -43.2, 10}},
        {"SAD69", "WGS84", {-12.05, -77.04, 150}},
        {"EPSG:29192", "EPSG:31982", {674000, 7186000, 900}},
        {"EPSG:29192", "SIRGAS2000", {674000, 7186000, 900}},
    };
    const TProjContext context(BuildTreePaths());
    for (const Case& c : cases) {
        TOfficialConverter forward = MakeConverter(c.a, c.b);
        TOfficialConverter backward = MakeConverter(c.b, c.a);
        const TOfficialPoint back = backward.ConvertPoint(forward.ConvertPoint(c.point));
        double metres = 0.0;
        if (forward.Source().Kind == TSystemKind::Geographic) {
            metres = TGeodesicDistance(context, c.a)
                         .Metres(c.point.First, c.point.Second, back.First, back.Second);
        } else {
            metres = std::hypot(back.First - c.point.First, back.Second - c.point.Second);
        }
        EXPECT_LT(metres, 0.001) << c.a << " <-> " << c.b;
        EXPECT_EQ(back.Height, c.point.Height) << c.a << " <-> " << c.b;
    }
}

// DHDN / 3-degree Gauss-Kruger zone 3 lists northing before easting; ours stay easting first.
// echo '50 9 0' | PROJ_DATA=grids:/usr/share/proj PROJ_NETWORK=OFF cs2cs --no-ballpark -d 10
//     EPSG:4314 EPSG:31467
//   -> 5540279.5419560671 3500000.0000000000 (northing, easting)
// echo '5540000 3500000 0' | ... cs2cs --no-ballpark -d 10 EPSG:31467 EPSG:4314
//   -> 49.9974865044 9.0000000000
TEST(OfficialConverter, AxisOrderIsOursWhateverTheDatabaseOrder) {
    TOfficialConverter toProjected = MakeConverter("EPSG:4314", "EPSG:31467");
    const TOfficialPoint projected = toProjected.ConvertPoint({50.0, 9.0, 0.0});
    EXPECT_NEAR(projected.First, 3500000.0, 1e-9);
    EXPECT_NEAR(projected.Second, 5540279.5419560671, 1e-9);

    TOfficialConverter toGeographic = MakeConverter("EPSG:31467", "EPSG:4314");
    const TOfficialPoint geographic = toGeographic.ConvertPoint({3500000.0, 5540000.0, 0.0});
    EXPECT_NEAR(geographic.First, 49.9974865044, 1e-10);
    EXPECT_NEAR(geographic.Second, 9.0, 1e-10);
}

TEST(OfficialConverter, OnlyABallparkOperationIsAnErrorAtStart) {
    try {
        (void)MakeConverter("SAD69", "EPSG:4277");
        ADD_FAILURE() << "SAD69 to OSGB36 set up";
    } catch (const EOfficialError& error) {
        EXPECT_STREQ(error.what(),
                     "no operation from SAD69 to EPSG:4277 other than a ballpark one");
    }
}

// AGD66 to GDA94 (11) needs a grid Debian's proj-data does not ship (`projinfo -s EPSG:4202
// -t EPSG:4283 --grid-check none -o PROJ`: au_icsm_A66_National_13_09_01.tif).
TEST(OfficialConverter, OperationWithAGridNotInstalledIsListedLastAndNeverUsed) {
    TOfficialConverter converter = MakeConverter("EPSG:4202", "EPSG:4283");
    const std::vector<TOperationInfo>& operations = converter.Operations();
    const auto missing = std::find_if(operations.begin(), operations.end(), [](const auto& op) {
        return op.Code == "DERIVED_FROM(EPSG):1803";
    });
    ASSERT_NE(missing, operations.end());
    EXPECT_EQ(missing->Unusable, "needs grid au_icsm_A66_National_13_09_01.tif, which is not "
                                 "installed");
    for (auto op = missing; op != operations.end(); ++op) {
        EXPECT_FALSE(op->Unusable.empty()) << op->Code << " after an unusable operation";
    }
    // Canberra: the ACT's own 0.5 m operation, not the missing national grid.
    std::uint16_t used = NoOperation;
    (void)converter.ConvertPoint({-35.3, 149.1, 0.0}, &used);
    EXPECT_EQ(UsedCode(converter, used), "EPSG:5827");
}

using testing::CopyOfTheGrids;
using testing::ScratchFolder;

// The damages a grid file suffers, each made on a copy of the bundled grids.
void Damage(const std::filesystem::path& grid, std::string_view damage) {
    if (damage == "emptied") {
        std::filesystem::resize_file(grid, 0);
    } else if (damage == "cut in its data") {
        std::filesystem::resize_file(grid, 20000);
    } else if (damage == "cut near its end") {
        // Inside the last band, the accuracies, which a shift never reads.
        std::filesystem::resize_file(grid, std::filesystem::file_size(grid) - 100);
    } else if (damage == "first strip too long") {
        // The first strip's byte count (byte 1678: StripByteCounts of the first image, read with
        // a hex dump of the published file) made 400,000: past the end from its offset 1694.
        std::fstream file(grid, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(1678);
        const char count[4] = {'\x80', '\x1A', '\x06', '\x00'};
        file.write(count, sizeof count);
    } else if (damage == "cut in its directory") {
        std::filesystem::resize_file(grid, 200);
    } else if (damage == "replaced by text") {
        std::ofstream(grid, std::ios::binary | std::ios::trunc) << "not a grid\n";
    }
}

// An emptied or truncated grid is refused when the converter is made, with its name, however
// the file is damaged; a damaged grid no operation of the pair reads is no obstacle. The sizes
// in the reasons are the damaged files' (the bundled SAD69 grid has 378,703 bytes, its first
// image directory at byte 86, 20 entries long).
TEST(OfficialConverter, DamagedGridIsRefusedAtStartWithItsName) {
    struct Case {
        std::string_view Grid;
        std::string_view Damage;
        std::string_view From;
        std::string Reason; // empty: the converter is made
    };
    const Case cases[] = {
        {"br_ibge_SAD69_003.tif", "emptied", "SAD69", "the file is empty"},
        {"br_ibge_SAD69_003.tif", "cut in its data", "SAD69",
         "the file ends at byte 20000, inside its data"},
        {"br_ibge_SAD69_003.tif", "cut near its end", "SAD69",
         "the file ends at byte 378603, inside its data"},
        {"br_ibge_SAD69_003.tif", "first strip too long", "SAD69",
         "the file ends at byte 378703, inside its data"},
        {"br_ibge_SAD69_003.tif", "cut in its directory", "SAD69",
         "the file ends at byte 200, inside an image directory"},
        {"br_ibge_SAD69_003.tif", "replaced by text", "SAD69", "not a TIFF file"},
        {"br_ibge_CA61_003.tif", "emptied", "CA1961", "the file is empty"},
        {"br_ibge_SAD96_003.tif", "emptied", "SAD69", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Grid) + " " + std::string(c.Damage));
        const ScratchFolder folder;
        const TProjPaths paths = CopyOfTheGrids(folder);
        Damage(folder.Path() / c.Grid, c.Damage);
        if (c.Reason.empty()) {
            EXPECT_NO_THROW(TOfficialConverter(TProjContext(paths), c.From, "SIRGAS2000"));
            continue;
        }
        try {
            TOfficialConverter converter(TProjContext(paths), c.From, "SIRGAS2000");
            ADD_FAILURE() << "converter made";
        } catch (const EOfficialError& error) {
            EXPECT_EQ(error.what(), "grid " + std::string(c.Grid) + " could not be read: " +
                                        c.Reason + " (" + (folder.Path() / c.Grid).string() + ")");
        }
    }
}

// A grid that stops being readable once the converter is made (cut short under it: PROJ reads
// the data at the first point, and reports the failed read as a point outside the grid) fails
// the points inside it, each on its own; it never hands them to the 5 m parameters. The point
// in Acre, outside the grid, still goes to the parameters, Luanda to none.
TEST(OfficialConverter, GridUnreadableDuringTheRunFailsItsPoints) {
    const ScratchFolder folder;
    const TProjPaths paths = CopyOfTheGrids(folder);
    TOfficialConverter converter(TProjContext(paths), "SAD69", "SIRGAS2000");
    std::filesystem::resize_file(folder.Path() / "br_ibge_SAD69_003.tif", 20000);

    std::vector<TOfficialPoint> points = {
        {-23.55, -46.63, 0}, {-9.97, -67.81, 0}, {-3.1, -60.0, 0}, {-8.8, 13.2, 0}};
    const std::vector<TOfficialPoint> read = points;
    std::vector<std::uint16_t> used(points.size());
    EXPECT_EQ(converter.Convert(points, used), 1u);
    EXPECT_EQ(UsedCode(converter, used[1]), "EPSG:15485");
    const TOfficialPoint acre = MakeConverter("SAD69", "SIRGAS2000").ConvertPoint(read[1]);
    EXPECT_TRUE(SameBits(points[1].First, acre.First) && SameBits(points[1].Second, acre.Second));
    for (const std::size_t i : {0u, 2u}) {
        EXPECT_EQ(used[i], NoOperation) << i;
        EXPECT_EQ(converter.FailureMessage(i, points[i]),
                  "grid br_ibge_SAD69_003.tif could not be read");
        EXPECT_EQ(points[i].First, read[i].First);
    }
    EXPECT_EQ(used[3], NoOperation);
    EXPECT_EQ(converter.FailureMessage(3, points[3]), converter.OutsideMessage(read[3]));
    EXPECT_THROW((void)converter.ConvertPoint(read[0]), EOfficialError);
}

// A projected target holds only the points inside its area of use (PROJ's bounding box of it,
// `projinfo EPSG:32723`: BBOX[-80,-48,0,-42]); a point outside fails alone, naming the area.
// Inside: echo '-23.55 -46.63' | cs2cs -d 3 EPSG:4326 EPSG:32723 => 333624.181 7394647.522
TEST(OfficialConverter, ProjectedTargetRefusesPointsOutsideItsArea) {
    TOfficialConverter converter = MakeConverter("WGS84", "EPSG:32723");
    const TOfficialPoint inside = converter.ConvertPoint({-23.55, -46.63, 0});
    EXPECT_NEAR(inside.First, 333624.181, 0.0005);
    EXPECT_NEAR(inside.Second, 7394647.522, 0.0005);
    const std::string area =
        " is outside the area of use of EPSG:32723 (WGS 84 / UTM zone 23S): Between 48°W and "
        "42°W, southern hemisphere between 80°S and equator, onshore and offshore. Brazil. "
        "(bounding box west -48, south -80, east -42, north 0)";
    for (const TOfficialPoint& point :
         {TOfficialPoint{10, 100, 0}, TOfficialPoint{-23.55, -48.2, 0},
          TOfficialPoint{0.5, -45, 0}}) {
        try {
            (void)converter.ConvertPoint(point);
            ADD_FAILURE() << point.First << " " << point.Second << " converted";
        } catch (const EOutsideArea& error) {
            EXPECT_EQ(error.what(), "the point latitude " + ShortestText(point.First) +
                                        ", longitude " + ShortestText(point.Second) + area);
        }
    }
    // From a projected source, the point's place is found through its own projection:
    // SAD69 / UTM 22S 674000 7186000 is near Curitiba, -49.27 (see the golden file).
    TOfficialConverter fromZone22 = MakeConverter("EPSG:29192", "EPSG:31983");
    EXPECT_THROW((void)fromZone22.ConvertPoint({674000, 7186000, 0}), EOutsideArea);
    EXPECT_NO_THROW(
        (void)MakeConverter("EPSG:29192", "EPSG:31982").ConvertPoint({674000, 7186000, 0}));
}

} // namespace
} // namespace geodatum
