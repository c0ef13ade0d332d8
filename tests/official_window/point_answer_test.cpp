// One point's official answer: the peer tool's result with the operation it named, the
// refusal with the operations tried, and the distance to the table's answer.
#include "official/point_answer.h"

#include "official/official_test_support.h"
#include "official_window/window_test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace geodatum {
namespace {

using testing::BuildTreePaths;

// Expectations from tests/data/official_golden.txt, written by PROJ's cs2cs with the bundled
// grids (tests/official/make_golden.sh): the cases whose result does not depend on the height
// (a grid's shift, or a height of 0 as a typed pair has), e.g.
// echo '-23.55 -46.63 100' | PROJ_DATA=grids:/usr/share/proj PROJ_NETWORK=OFF PROJ_DEBUG=3
//     cs2cs --no-ballpark -d 10 EPSG:4618 EPSG:4674
TEST(PointAnswerer, GivesThePeerToolsPointAndOperation) {
    const struct {
        const char* From;
        const char* To;
        long double First;
        long double Second;
        double OutFirst;
        double OutSecond;
        const char* Operation;
    } cases[] = {
        {"SAD69", "SIRGAS2000", -23.55L, -46.63L, -23.5504466981, -46.6304568582,
         "SAD69 to SIRGAS 2000 (2)"},
        {"CA1970-72", "SIRGAS2000", -33.5L, -58.1L, -33.5005241978, -58.1009255593,
         "Corrego Alegre 1970-72 to SIRGAS 2000 (2)"},
        {"SIRGAS2000", "SAD69", -23.55L, -46.63L, -23.5495533048, -46.6295431485,
         "Inverse of SAD69 to SIRGAS 2000 (2)"},
        {"CA1970-72", "SIRGAS2000", -20.0L, -45.0L, -20.0003143889, -45.0002573944,
         "Corrego Alegre 1970-72 to SIRGAS 2000 (1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.From) + " " + std::to_string(static_cast<double>(c.First)));
        TPointAnswerer answerer(BuildTreePaths(), c.From, c.To);
        const TPointAnswer answer = answerer.Answer(c.First, c.Second);
        ASSERT_TRUE(answer.Converted) << answer.Refusal;
        EXPECT_NEAR(answer.Point.First, c.OutFirst, 1e-10);
        EXPECT_NEAR(answer.Point.Second, c.OutSecond, 1e-10);
        EXPECT_EQ(answerer.Operations().at(answer.Operation).Name, c.Operation);
        EXPECT_TRUE(answer.Refusal.empty());
    }
}

// The measure: in SAD69 the table's answer lies metres (a median 4.5 m, at most 35.8 m)
// from the official one. Between projected systems the table has no route.
TEST(PointAnswerer, TellsTheDistanceToTheTableWhereTheTableHasThePair) {
    TPointAnswerer answerer(BuildTreePaths(), "SAD69", "SIRGAS2000");
    ASSERT_TRUE(answerer.HasTable());
    const TPointAnswer answer = answerer.Answer(-23.55L, -46.63L);
    ASSERT_TRUE(answer.TableDistance.has_value());
    EXPECT_GT(*answer.TableDistance, 0.1);
    EXPECT_LT(*answer.TableDistance, 40.0);

    // The command's --compare column for the same point, written with 3 decimals.
    testing::ScratchFolder folder;
    const std::filesystem::path input = folder.Path() / "in.txt";
    const std::filesystem::path output = folder.Path() / "out.txt";
    testing::WriteFile(input, "-23.55 -46.63\n");
    ASSERT_EQ(testing::RunConvert("--from SAD69 --to SIRGAS2000 --compare " + input.string() + " " +
                                  output.string()),
              0);
    const std::string line = testing::ReadFile(output);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.3f\n", *answer.TableDistance);
    EXPECT_TRUE(line.ends_with(std::string(" ") + expected)) << line << " vs " << expected;

    TPointAnswerer projected(BuildTreePaths(), "EPSG:29193", "EPSG:31983"); // UTM zone 23S
    EXPECT_FALSE(projected.HasTable());
    const TPointAnswer utm = projected.Answer(333317.27L, 7394616.35L); // Sao Paulo
    ASSERT_TRUE(utm.Converted) << utm.Refusal;
    EXPECT_FALSE(utm.TableDistance.has_value());
}

TEST(PointAnswerer, RefusesAPointNoOperationCoversAndListsTheOperationsTried) {
    TPointAnswerer answerer(BuildTreePaths(), "SAD69", "SIRGAS2000");
    const TPointAnswer answer = answerer.Answer(-8.8L, 13.2L); // Luanda, Angola
    EXPECT_FALSE(answer.Converted);
    EXPECT_FALSE(answer.TableDistance.has_value());
    EXPECT_EQ(answer.Refusal, "no operation from SAD69 to SIRGAS2000 covers the point latitude "
                              "-8.8, longitude 13.2");
    // Both of PROJ's SAD69 to SIRGAS 2000 operations are tried, the grid first.
    ASSERT_GE(answerer.Operations().size(), 2u);
    EXPECT_EQ(answerer.Operations()[0].Name, "SAD69 to SIRGAS 2000 (2)");
    EXPECT_EQ(answerer.Operations()[1].Name, "SAD69 to SIRGAS 2000 (1)");
}

// Where the point is drawn: in the source's own geographic system, converted or refused, through
// PROJ's inverse of a projection. Expectations from GDAL's gdaltransform, e.g.
// echo '333317.27 7394616.35' | gdaltransform -s_srs EPSG:29193 -t_srs EPSG:4618 -output_xy
// (which prints the longitude first); "transformation failed" for 5e7 5e7.
TEST(PointAnswerer, PlacesThePointInTheSourcesGeographicSystem) {
    const struct {
        const char* From;
        const char* To;
        long double First;
        long double Second;
        bool Converted;
        double Longitude;
        double Latitude;
    } cases[] = {
        {"SAD69/UTM23S", "SIRGAS2000/UTM23S", 333317.27L, 7394616.35L, true, -46.6330024569744,
         -23.5501686726608},
        {"SAD69/UTM23S", "SIRGAS2000", 333317.27L, 7394616.35L, true, -46.6330024569744,
         -23.5501686726608},
        // South of every operation's area: refused, and still placed.
        {"SAD69/UTM23S", "SIRGAS2000", 500000.0L, 1000000.0L, false, -45.0, -81.0605945720127},
        // A geographic source: the point as typed, its longitude within [-180, 180).
        {"SAD69", "SIRGAS2000/UTM23S", -23.55L, 313.37L, true, -46.63, -23.55},
        {"SAD69", "SIRGAS2000", -8.8L, 13.2L, false, 13.2, -8.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.From) + " to " + c.To + ", " +
                     std::to_string(static_cast<double>(c.First)));
        TPointAnswerer answerer(BuildTreePaths(), c.From, c.To);
        const TPointAnswer answer = answerer.Answer(c.First, c.Second);
        EXPECT_EQ(answer.Converted, c.Converted) << answer.Refusal;
        ASSERT_TRUE(answer.SourcePosition.has_value());
        EXPECT_NEAR(answer.SourcePosition->first, c.Longitude, 1e-10);
        EXPECT_NEAR(answer.SourcePosition->second, c.Latitude, 1e-10);
    }

    // Far beyond the projection's domain it has no inverse: the point is refused and not placed.
    TPointAnswerer answerer(BuildTreePaths(), "SAD69/UTM23S", "SIRGAS2000");
    const TPointAnswer nowhere = answerer.Answer(5e7L, 5e7L);
    EXPECT_FALSE(nowhere.Converted);
    EXPECT_FALSE(nowhere.SourcePosition.has_value());
}

} // namespace
} // namespace geodatum
