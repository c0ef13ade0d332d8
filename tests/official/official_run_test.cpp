// Column files converted between named systems as the batch command runs them: PROJ's results
// against the peer tool's through column mode, heights, located refusals, the report, the table's
// rows, the comparison of the two methods, projected systems, several workers and the errors at
// start.
#include "systems_run/official_run.h"

#include "../columns/exact_decimal.h"
#include "engine/molodensky.h"
#include "fileconv/convert_columns.h"
#include "fileconv/test_files.h"
#include "official/official_error.h"
#include "official/official_listing.h"
#include "official_test_support.h"
#include "support/layout_text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace geodatum {
namespace {

using testing::Split;

using testing::BuildTreePaths;
using testing::ExpectedFixed;
using testing::ExtendedFromBits;

struct RunResult {
    TColumnRun Run;
    std::string Out;
    std::vector<TLineError> Errors;
};

// The whole input through column mode with one worker's converter.
RunResult ConvertText(TSystemsRun& run, std::string_view input, int worker = 0) {
    RunResult result;
    std::size_t position = 0;
    result.Run = ConvertColumnStream(
        run.ColumnOptions(),
        [&](const TColumnLayout& layout) { return run.ChunkConverter(worker, layout); },
        [&](char* buffer, std::size_t capacity) {
            const std::size_t n = std::min(capacity, input.size() - position);
            std::memcpy(buffer, input.data() + position, n);
            position += n;
            return n;
        },
        [&](std::string_view bytes) { result.Out += bytes; },
        [&](const TLineError& error) { result.Errors.push_back(error); });
    return result;
}

TSystemsSettings Settings(std::string from, std::string to,
                          TSystemsMethod method = TSystemsMethod::Official, bool compare = false,
                          int workers = 1) {
    return {std::move(from), std::move(to), method, compare, workers};
}

TColumnOptions Options(int degreeDecimals = DefaultDegreeDecimals,
                       int metreDecimals = DefaultMetreDecimals, bool decimalComma = false) {
    TColumnOptions options;
    options.DegreeDecimals = degreeDecimals;
    options.MetreDecimals = metreDecimals;
    options.DecimalComma = decimalComma;
    return options;
}

std::size_t DecimalsOf(const std::string& number) {
    const std::size_t point = number.find('.');
    return point == std::string::npos ? 0 : number.size() - point - 1;
}

void ExpectError(const TLineError& error, std::int64_t line, int column, std::string_view message) {
    EXPECT_EQ(error.Line, line) << error.Message;
    EXPECT_EQ(error.Column, column) << error.Message;
    EXPECT_EQ(error.Message, message);
}

// tests/data/official_golden.txt (cs2cs with the same grids, command beside each case), every
// case of a pair in one CSV file with a header, IDs and an attribute: the coordinates as the peer
// gives them, in degrees or metres with their own decimals, and the height as typed.
TEST(SystemsRun, GoldenValuesThroughColumnMode) {
    std::map<std::pair<std::string, std::string>, std::vector<testing::GoldenCase>> pairs;
    for (const testing::GoldenCase& c : testing::ReadGolden()) {
        pairs[{c.from, c.to}].push_back(c);
    }
    ASSERT_GE(pairs.size(), 10u);
    for (const auto& [pair, cases] : pairs) {
        SCOPED_TRACE(pair.first + " -> " + pair.second);
        const bool projectedSource = pair.first.starts_with("EPSG:");
        std::string input = projectedSource ? "id,E,N,h,note\n" : "id,lat,lon,h,note\n";
        for (std::size_t i = 0; i < cases.size(); ++i) {
            input += "P" + std::to_string(i) + "," + cases[i].typed[0] + "," + cases[i].typed[1] +
                     "," + cases[i].typed[2] + ",x\n";
        }
        TSystemsRun run(Settings(pair.first, pair.second), Options(12, 10), BuildTreePaths());
        const bool projectedTarget = pair.second.starts_with("EPSG:");
        const RunResult result = ConvertText(run, input);
        ASSERT_TRUE(result.Errors.empty()) << result.Errors.front().Message;
        const std::vector<std::string> lines = Split(result.Out, '\n');
        ASSERT_EQ(lines.size(), cases.size() + 2); // and the empty rest after the last line end
        // The header found names what the columns hold after the conversion.
        EXPECT_EQ(lines[0], projectedTarget ? "id,E,N,h,note" : "id,lat,lon,h,note");
        const double tolerance = projectedTarget ? 1e-9 : 1e-10;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const std::vector<std::string> fields = Split(lines[i + 1], ',');
            ASSERT_EQ(fields.size(), 5u) << lines[i + 1];
            EXPECT_EQ(fields[0], "P" + std::to_string(i));
            EXPECT_NEAR(std::stod(fields[1]), cases[i].out.First, tolerance) << lines[i + 1];
            EXPECT_NEAR(std::stod(fields[2]), cases[i].out.Second, tolerance) << lines[i + 1];
            EXPECT_EQ(DecimalsOf(fields[1]), projectedTarget ? 10u : 12u) << lines[i + 1];
            // Operations between 2D systems: the height written back exactly as typed.
            EXPECT_EQ(fields[3], cases[i].typed[2]);
            EXPECT_EQ(fields[4], "x");
        }
    }
}

// Between 2D systems a height typed oddly comes back byte for byte, but PROJ computes the
// resolution's parameters with it (the height 0 when the file has none); a 3D pair gets PROJ's
// height:
// echo '-9.97 -67.81 100' | PROJ_DATA=grids:/usr/share/proj PROJ_NETWORK=OFF cs2cs
//     --no-ballpark -d 10 EPSG:4618 EPSG:4674  => -9.9703839314 -67.8105553659
// echo '-9.97 -67.81 0' | ... (the same)  => -9.9703839374 -67.8105553746
// echo '38.9 -77.0 1000' | ... cs2cs --no-ballpark -d 10 EPSG:4957 EPSG:4979
//     => 38.9000077710 -77.0000021438 998.6995609263
// echo '38.9 -77.0 0' | ... (the same)  => 38.9000077734 -77.0000021448 -1.3004390802
TEST(SystemsRun, HeightsAsTypedBetween2DSystemsAndPassedToProj) {
    TSystemsRun flat(Settings("SAD69", "SIRGAS2000"), Options(10, 3, true), BuildTreePaths());
    EXPECT_TRUE(flat.ColumnOptions().KeepHeightText);
    EXPECT_EQ(ConvertText(flat, "-9,97;-67,81; 0100,00 \r\n").Out,
              "-9,9703839314;-67,8105553659; 0100,00 \r\n");
    EXPECT_EQ(ConvertText(flat, "-9,97;-67,81\r\n").Out, "-9,9703839374;-67,8105553746\r\n");

    TSystemsRun solid(Settings("EPSG:4957", "EPSG:4979"), Options(12, 10), BuildTreePaths());
    EXPECT_FALSE(solid.ColumnOptions().KeepHeightText);
    const std::vector<std::string> withHeight =
        Split(ConvertText(solid, "38.9,-77.0,1000\n38.9,-77.0,0\n").Out, '\n');
    ASSERT_EQ(withHeight.size(), 3u);
    const struct {
        double latitude, longitude, height;
    } expected[] = {{38.9000077710, -77.0000021438, 998.6995609263},
                    {38.9000077734, -77.0000021448, -1.3004390802}};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::vector<std::string> fields = Split(withHeight[i], ',');
        ASSERT_EQ(fields.size(), 3u);
        EXPECT_NEAR(std::stod(fields[0]), expected[i].latitude, 1e-10);
        EXPECT_NEAR(std::stod(fields[1]), expected[i].longitude, 1e-10);
        EXPECT_NEAR(std::stod(fields[2]), expected[i].height, 1e-9);
    }
    const std::vector<std::string> flatFile =
        Split(Split(ConvertText(solid, "38.9,-77.0\n").Out, '\n')[0], ',');
    ASSERT_EQ(flatFile.size(), 2u);
    EXPECT_NEAR(std::stod(flatFile[0]), expected[1].latitude, 1e-10);
    EXPECT_NEAR(std::stod(flatFile[1]), expected[1].longitude, 1e-10);
}

// Luanda: outside every SAD69 -> SIRGAS2000 operation. The other lines, without heights, by
// cs2cs with the height 0, rounded to 8 decimals:
// echo '-23.55 -46.63 0' | PROJ_DATA=grids:/usr/share/proj PROJ_NETWORK=OFF cs2cs --no-ballpark
//     -d 10 EPSG:4618 EPSG:4674  => -23.5504466981 -46.6304568582
// echo '-9.97 -67.81 0' | ... (the same)  => -9.9703839374 -67.8105553746
TEST(SystemsRun, PointInAfricaFailsOnItsLine) {
    const std::string input = "id;lat;lon\n1;-23,55;-46,63\n2;-8,8;13,2\n3;-9,97;-67,81\n";
    const std::string_view message =
        "no operation from SAD69 to SIRGAS2000 covers the point latitude -8.8, longitude 13.2";
    TColumnOptions options = Options(8, 3, true);
    TSystemsRun stopping(Settings("SAD69", "SIRGAS2000"), options, BuildTreePaths());
    const RunResult stopped = ConvertText(stopping, input);
    EXPECT_EQ(stopped.Out, "id;lat;lon\n1;-23,55044670;-46,63045686\n");
    EXPECT_TRUE(stopped.Run.Stopped);
    ASSERT_EQ(stopped.Errors.size(), 1u);
    ExpectError(stopped.Errors[0], 3, 0, message);

    options.KeepGoing = true;
    TSystemsRun going(Settings("SAD69", "SIRGAS2000"), options, BuildTreePaths());
    const RunResult kept = ConvertText(going, input);
    EXPECT_EQ(kept.Out, "id;lat;lon\n1;-23,55044670;-46,63045686\n3;-9,97038394;-67,81055537\n");
    EXPECT_FALSE(kept.Run.Stopped);
    EXPECT_EQ(kept.Run.LeftOut, 1);
    ASSERT_EQ(kept.Errors.size(), 1u);
    ExpectError(kept.Errors[0], 3, 0, message);
}

// The workers' counts added up: the grid inside its area, the resolution's parameters in Acre,
// nothing for the point refused. Codes and accuracies from `projinfo -s EPSG:4618 -t EPSG:4674
// --spatial-test intersects --summary` with the grids installed. Manaus (-3.1, -60) is inside
// the grid's bounding box but north-west of 53 W, 14 S, outside the area the grid's operation
// describes ("Brazil - onshore southeast of a line beginning at the intersection of the 53°W
// meridian ... southwards to 14°S, then westwards"): counted apart, with worker 1's.
TEST(SystemsRun, ReportAddsUpTheWorkersCounts) {
    const std::string input = "lat,lon\n-23.55,-46.63\n-9.97,-67.81\n-3.1,-60.0\n"
                              "-8.8,13.2\n-23.0,-47.0\n";
    TColumnOptions options = Options();
    options.KeepGoing = true;
    TSystemsRun run(Settings("SAD69", "SIRGAS2000", TSystemsMethod::Official, false, 2), options,
                    BuildTreePaths());
    EXPECT_EQ(run.Report(), "no point converted\n");
    const TLayoutResult layout = FindLayout(input, true, run.ColumnOptions());
    ASSERT_EQ(layout.Status, TLayoutStatus::Ready);
    // Worker 0 takes the first two records, worker 1 the rest.
    const std::string_view data = std::string_view(input).substr(layout.Preamble);
    const std::size_t cut = data.find('\n', data.find('\n') + 1) + 1;
    std::string out;
    std::vector<TLineError> errors;
    run.ChunkConverter(0, layout.Layout)(data.substr(0, cut), 2, out, errors);
    run.ChunkConverter(1, layout.Layout)(data.substr(cut), 4, out, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Line, 5);
    EXPECT_EQ(run.Report(), "3 points by DERIVED_FROM(EPSG):5528 (SAD69 to SIRGAS 2000 (2)), "
                            "accuracy 1 m, chosen by its area of use (bounding box)\n"
                            "  1 of them north-west of the line through 53° W, 14° S: outside "
                            "the area the operation describes, accuracy not stated there\n"
                            "1 point by EPSG:15485 (SAD69 to SIRGAS 2000 (1)), accuracy 5 m, "
                            "chosen by its area of use (bounding box)\n");

    TSystemsRun table(Settings("CA1970-72", "SIRGAS2000", TSystemsMethod::Table), Options(),
                      BuildTreePaths());
    ConvertText(table, "-20,-45\n-21,-44\n");
    EXPECT_EQ(table.Report(), "2 points by the table's rows 1 + 4 (abridged Molodensky)\n");

    TSystemsRun both(Settings("SAD69", "SIRGAS2000", TSystemsMethod::Official, true), Options(),
                     BuildTreePaths());
    ConvertText(both, "-9.97,-67.81\n");
    EXPECT_EQ(both.Report(), "1 point by EPSG:15485 (SAD69 to SIRGAS 2000 (1)), accuracy 5 m, "
                             "chosen by its area of use (bounding box)\n"
                             "1 point by the table's row 4 (abridged Molodensky)\n");
}

// Rows of ../shared/vectors/engine-sample.txt: the input as typed and the engine's results'
// bits.
struct VectorRow {
    const char* From;
    const char* To;
    const char* Latitude;
    const char* Longitude;
    const char* Height;
    const char* LatitudeBits;
    const char* LongitudeBits;
    const char* HeightBits;
};

constexpr VectorRow TableRows[] = {
    {"SAD69", "CA1970-72", "-3.71", "-52.0", "1564", "C000ED7566FEB5F29588", "C004CFFFECED6B26F090",
     "4009C22318557C762A20"},
    {"CA1961", "SAD69", "-9", "-60.57850", "1034", "C0028FFEED5CE88F8F7B", "C004F250C1CA0B5A1D57",
     "400982B560FCC00A5420"},
    {"CA1970-72", "SAD69", "-7.15582", "-62", "1076.325", "C001E4FA3A2A513CC440",
     "C004F8006B770777D0BA", "4009883FE585D5E98B66"},
    {"SAD69", "WGS84", "-19", "-40.40311", "2623.1", "C0039800FDA9C47E5711", "C004A19D2C7DDF135FD2",
     "400AA2FC092B4E8D116A"},
    {"WGS84", "SAD69", "-6", "-38.0172", "1480.99", "C001BFFCBE17B57BD5C2", "C004981143830D99C813",
     "4009BCA148A18D9484CE"},
    {"SAD69", "SIRGAS2000", "-25.34885443", "-56.241813117", "1387.46", "C003CACB666511DF39A2",
     "C004E0F8294903186022", "4009ADCDFBC28478F60C"},
    {"EPSG:4618", "EPSG:4674", "-33.4297", "-60", "444.360", "C00485B87CBFF5EDDF94",
     "C004F0009E0156BCDF43", "4007E4DC796940D91714"},
    {"SIRGAS2000", "SAD69", "-23.0650", "-64", "1560.700", "C003B8843E54CF5C42A2",
     "C004FFFF6A708A643EF6", "4009C2184F37EC0865EE"},
};

// --method table gives the engine's own bits, written as the program writes them.
TEST(SystemsRun, TableMethodIsTheEnginesRows) {
    for (const VectorRow& row : TableRows) {
        TSystemsRun run(Settings(row.From, row.To, TSystemsMethod::Table), Options(9, 4),
                        BuildTreePaths());
        const std::string input = std::string("id,lat,lon,h,note\nP,") + row.Latitude + "," +
                                  row.Longitude + "," + row.Height + ",x\n";
        EXPECT_EQ(ConvertText(run, input).Out,
                  "id,lat,lon,h,note\nP," + ExpectedFixed(ExtendedFromBits(row.LatitudeBits), 9) +
                      "," + ExpectedFixed(ExtendedFromBits(row.LongitudeBits), 9) + "," +
                      ExpectedFixed(ExtendedFromBits(row.HeightBits), 4) + ",x\n")
            << row.From << " -> " << row.To;
    }
}

// A pair without a row: the two rows through SAD/69, the first's extended result going on
// unrounded; with no height column the height stays 0 through both.
TEST(SystemsRun, TableMethodChainsTwoRowsInExtendedPrecision) {
    struct Case {
        const char* From;
        const char* To;
        int First;
        int Second;
    };
    const Case cases[] = {
        {"CA1970-72", "SIRGAS2000", 1, 4},
        {"WGS84", "CA1961", 3, 0},
        {"SIRGAS2000", "WGS84", 5, 2},
    };
    const TGeoPoint point{-23.5L, -46.625L, 760.25L};
    for (const Case& c : cases) {
        for (const bool withHeight : {true, false}) {
            TSystemsRun run(Settings(c.From, c.To, TSystemsMethod::Table), Options(18, 18),
                            BuildTreePaths());
            const TGeoPoint typed{point.Latitude, point.Longitude, withHeight ? point.Height : 0};
            const TGeoPoint expected =
                *TransformPoint(c.Second, *TransformPoint(c.First, typed, withHeight), withHeight);
            std::string line =
                ExpectedFixed(expected.Latitude, 18) + " " + ExpectedFixed(expected.Longitude, 18);
            if (withHeight) {
                line += " " + ExpectedFixed(expected.Height, 18);
            }
            EXPECT_EQ(ConvertText(run, withHeight ? "-23.5 -46.625 760.25" : "-23.5 -46.625").Out,
                      line)
                << c.From << " -> " << c.To;
        }
    }
}

// The distance between the table's and the official result of one point of the reference
// vectors (index 4), 7.397991445 m by PROJ's geod on GRS80 (see the geodesic distance test for
// both commands); the official result -25.3492532441 -56.2423210910 by cs2cs.
TEST(SystemsRun, CompareAppendsTheDistanceBetweenTheTwoMethods) {
    struct Case {
        TSystemsMethod Method;
        TColumnOptions Columns;
        const char* Input;
        std::string Expected;
    };
    // Quoted fields with a decimal comma: the delimiter and the columns given.
    TColumnOptions quoted = Options(8, 3, true);
    quoted.Delimiter = TDelimiter::Comma;
    quoted.Columns = TColumnSelection{2, 3, 4};
    const std::string tableLatitude = ExpectedFixed(ExtendedFromBits("C003CACB666511DF39A2"), 8);
    const std::string tableLongitude = ExpectedFixed(ExtendedFromBits("C004E0F8294903186022"), 8);
    const std::string tableHeight = ExpectedFixed(ExtendedFromBits("4009ADCDFBC28478F60C"), 3);
    const Case cases[] = {
        {TSystemsMethod::Official, Options(8, 3),
         "id,lat,lon,h\n# sample\n\nP1,-25.34885443,-56.241813117,1387.46\n",
         "id,lat,lon,h,distance_m\n# sample\n\nP1,-25.34925324,-56.24232109,1387.46,7.398\n"},
        {TSystemsMethod::Official, Options(8, 3, true),
         "id;lat;lon;h\r\nP1;-25,34885443;-56,241813117;1387,46\r\n",
         "id;lat;lon;h;distance_m\r\nP1;-25,34925324;-56,24232109;1387,46;7,398\r\n"},
        {TSystemsMethod::Official, quoted, "P1,\"-25,34885443\",\"-56,241813117\",\"1387,46\"",
         "P1,\"-25,34925324\",\"-56,24232109\",\"1387,46\",\"7,398\""},
        // The table's result in the coordinate columns, with its height.
        {TSystemsMethod::Table, Options(8, 3), "lat lon h\n-25.34885443 -56.241813117 1387.46\n",
         "lat lon h distance_m\n" + tableLatitude + " " + tableLongitude + " " + tableHeight +
             " 7.398\n"},
    };
    for (const Case& c : cases) {
        TSystemsRun run(Settings("SAD69", "SIRGAS2000", c.Method, true), c.Columns,
                        BuildTreePaths());
        const RunResult result = ConvertText(run, c.Input);
        EXPECT_EQ(result.Out, c.Expected) << c.Input;
        EXPECT_TRUE(result.Errors.empty());
    }
}

// Easting and northing: named by the header, read as plain metres (no letters), written with
// the metres' decimals; the coordinates keep their columns, the first taking the latitude.
// echo '674000 7186000 900' | PROJ_DATA=grids:/usr/share/proj PROJ_NETWORK=OFF cs2cs
//     --no-ballpark -d 10 EPSG:29192 EPSG:4674  => -25.4331214926 -49.2702408159
// echo '-25.4331214926 -49.2702408159 900' | ... cs2cs --no-ballpark -d 10 EPSG:4674 EPSG:31982
//     => 673949.4202851868 7185964.0417701900 900.0000000000
TEST(SystemsRun, UtmInAndOut) {
    TSystemsRun toDegrees(Settings("EPSG:29192", "SIRGAS2000"), Options(8, 2), BuildTreePaths());
    const RunResult degrees =
        ConvertText(toDegrees, "id;N;E\nP1;7186000;674000\nP2;7186000;674000E\n");
    // The northing's column receives the longitude, the easting's the latitude: renamed.
    EXPECT_EQ(degrees.Out, "id;lon;lat\nP1;-49.27024082;-25.43312149\n");
    ASSERT_EQ(degrees.Errors.size(), 1u);
    ExpectError(degrees.Errors[0], 3, 3, "Invalid numeric input: '674000E'");

    TSystemsRun toMetres(Settings("SIRGAS2000", "EPSG:31982"), Options(8, 2), BuildTreePaths());
    EXPECT_EQ(ConvertText(toMetres, "-25.4331214926,-49.2702408159,900\n").Out,
              "673949.42,7185964.04,900\n");
    // A latitude beyond 90 degrees is refused only when the source is in degrees.
    EXPECT_EQ(ConvertText(toMetres, "95,1\n").Errors.at(0).Message, "latitude out of range: 95");
}

// One converter set per worker: chunks converted side by side give the bytes, errors and report
// one worker gives.
TEST(SystemsRun, SeveralWorkersAgreeWithOne) {
    std::string input = "id,lat,lon,h\n";
    for (int i = 0; i < 6000; ++i) {
        // From the Pacific across Brazil to Africa: many operations, some points refused.
        input += "P" + std::to_string(i) + "," + std::to_string(-33.0 + 0.0061 * i) + "," +
                 std::to_string(-80.0 + 0.0157 * i) + "," + std::to_string(i % 977) + "\n";
    }
    TColumnOptions options;
    options.KeepGoing = true;
    TSystemsRun single(Settings("SAD69", "WGS84"), options, BuildTreePaths());
    const RunResult expected = ConvertText(single, input);
    ASSERT_GT(expected.Errors.size(), 0u);
    ASSERT_LT(expected.Errors.size(), 6000u);

    constexpr int Workers = 3;
    TSystemsRun run(Settings("SAD69", "WGS84", TSystemsMethod::Official, false, Workers), options,
                    BuildTreePaths());
    ASSERT_EQ(run.Workers(), Workers);
    const TLayoutResult layout = FindLayout(input, true, run.ColumnOptions());
    ASSERT_EQ(layout.Status, TLayoutStatus::Ready);
    // Pieces cut at line ends, several a worker, each worker taking every third.
    std::vector<std::string_view> pieces;
    std::vector<std::int64_t> firstLines;
    std::string_view rest = std::string_view(input).substr(layout.Preamble);
    std::int64_t line = layout.FirstLine;
    while (!rest.empty()) {
        const std::size_t cut = rest.size() <= 10000 ? rest.size() : rest.find('\n', 10000) + 1;
        pieces.push_back(rest.substr(0, cut));
        firstLines.push_back(line);
        line += std::count(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(cut), '\n');
        rest.remove_prefix(cut);
    }
    ASSERT_GE(pieces.size(), 6u);
    std::vector<std::string> outs(pieces.size());
    std::vector<std::vector<TLineError>> errors(pieces.size());
    std::vector<std::thread> threads;
    for (int worker = 0; worker < Workers; ++worker) {
        threads.emplace_back([&, worker] {
            const TChunkConverter convert = run.ChunkConverter(worker, layout.Layout);
            for (std::size_t i = static_cast<std::size_t>(worker); i < pieces.size();
                 i += Workers) {
                convert(pieces[i], firstLines[i], outs[i], errors[i]);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::string out(input.substr(0, layout.Preamble));
    std::vector<TLineError> allErrors;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        out += outs[i];
        allErrors.insert(allErrors.end(), errors[i].begin(), errors[i].end());
    }
    EXPECT_EQ(out, expected.Out);
    ASSERT_EQ(allErrors.size(), expected.Errors.size());
    for (std::size_t i = 0; i < allErrors.size(); ++i) {
        ExpectError(allErrors[i], expected.Errors[i].Line, expected.Errors[i].Column,
                    EnglishText(expected.Errors[i].Message));
    }
    EXPECT_EQ(run.Report(), single.Report());
}

TEST(SystemsRun, ErrorsAtStart) {
    const testing::ScratchFolder emptyGrids;
    const TProjPaths noGrids{emptyGrids.Path(), BuildTreePaths().ProjDataDirectory};
    TColumnOptions dms;
    dms.SecondsDecimals = 4;
    struct Case {
        TSystemsSettings Settings;
        TColumnOptions Columns;
        TProjPaths Paths;
        std::string Message;
    };
    const std::string tableSystems =
        "; it has SAD69, CA1970-72 or CA1961 (Corrego Alegre), WGS84 and SIRGAS2000";
    const Case cases[] = {
        {Settings("SAD70", "SIRGAS2000"), Options(), BuildTreePaths(),
         "unknown system 'SAD70': use SAD69, SAD69(96), CA1970-72, CA1961, WGS84, SIRGAS2000, a "
         "UTM zone such as SIRGAS2000/UTM23S, or EPSG:code"},
        {Settings("SAD69", "SIRGAS2000"), Options(), noGrids,
         "grid br_ibge_SAD69_003.tif not found in " + emptyGrids.Path().string() + ":" +
             noGrids.ProjDataDirectory.string()},
        {Settings("SAD69", "EPSG:4277"), Options(), BuildTreePaths(),
         "no operation from SAD69 to EPSG:4277 other than a ballpark one"},
        {Settings("SAD69", "EPSG:31983"), dms, BuildTreePaths(),
         "--dms needs a target system in degrees; EPSG:31983 has easting and northing in metres"},
        {Settings("SAD69(96)", "SIRGAS2000", TSystemsMethod::Table), Options(), BuildTreePaths(),
         "the table has no system SAD69(96)" + tableSystems},
        {Settings("SAD69", "EPSG:31983", TSystemsMethod::Official, true), Options(),
         BuildTreePaths(), "the table has no system EPSG:31983" + tableSystems},
        {Settings("CA1961", "CA1970-72", TSystemsMethod::Official, true), Options(),
         BuildTreePaths(),
         "the table has no transformation from CA1961 to CA1970-72: both are the same system "
         "there"},
    };
    for (const Case& c : cases) {
        try {
            const TSystemsRun run(c.Settings, c.Columns, c.Paths);
            ADD_FAILURE() << c.Settings.From << " -> " << c.Settings.To << " set up";
        } catch (const EOfficialError& error) {
            EXPECT_EQ(error.what(), c.Message);
        }
    }
    // The table's method alone needs no PROJ object.
    EXPECT_NO_THROW(
        TSystemsRun(Settings("SAD69", "SIRGAS2000", TSystemsMethod::Table), dms, noGrids));
}

// A grid damaged at start is refused before any line; one cut short under a running conversion
// fails each line inside it with the grid's name, and the lines outside it still convert by
// the parameters (Acre). Output digits as in PointNoOperationCoversFailsOnItsLine of the batch
// command's tests (cs2cs --no-ballpark EPSG:4618 EPSG:4674: -9.9703839374 -67.8105553746).
TEST(SystemsRun, UnreadableGridFailsAtStartOrOnItsLines) {
    const testing::ScratchFolder folder;
    const TProjPaths paths = testing::CopyOfTheGrids(folder);
    const std::filesystem::path grid = folder.Path() / "br_ibge_SAD69_003.tif";
    const std::uintmax_t size = std::filesystem::file_size(grid);
    std::filesystem::resize_file(grid, size - 100);
    try {
        const TSystemsRun run(Settings("SAD69", "WGS84"), Options(), paths);
        ADD_FAILURE() << "set up with a grid cut short";
    } catch (const EOfficialError& error) {
        EXPECT_EQ(error.what(), "grid br_ibge_SAD69_003.tif could not be read: the file ends at "
                                "byte " +
                                    std::to_string(size - 100) + ", inside its data (" +
                                    grid.string() + ")");
    }
    std::filesystem::copy_file(BuildTreePaths().GridDirectory / "br_ibge_SAD69_003.tif", grid,
                               std::filesystem::copy_options::overwrite_existing);

    TColumnOptions options = Options();
    options.KeepGoing = true;
    TSystemsRun run(Settings("SAD69", "SIRGAS2000"), options, paths);
    std::filesystem::resize_file(grid, 20000);
    const RunResult result = ConvertText(run, "lat,lon\n-23.55,-46.63\n-9.97,-67.81\n-3.1,-60\n");
    EXPECT_EQ(result.Out, "lat,lon\n-9.97038394,-67.81055537\n");
    ASSERT_EQ(result.Errors.size(), 2u);
    ExpectError(result.Errors[0], 2, 0, "grid br_ibge_SAD69_003.tif could not be read");
    ExpectError(result.Errors[1], 4, 0, "grid br_ibge_SAD69_003.tif could not be read");
    EXPECT_EQ(run.Report(), "1 point by EPSG:15485 (SAD69 to SIRGAS 2000 (1)), accuracy 5 m, "
                            "chosen by its area of use (bounding box)\n");
}

TEST(SystemsRun, ListingTexts) {
    EXPECT_EQ(SystemsText(BuildTreePaths()), FormatSystems(TProjContext(BuildTreePaths())));
    const std::string operations = OperationsText("SAD69", "EPSG:31983", BuildTreePaths());
    EXPECT_TRUE(operations.starts_with("from SAD69 (EPSG:4618, SAD69) to EPSG:31983 (SIRGAS 2000 / "
                                       "UTM zone 23S), in the order tried:\n1. "))
        << operations;
    EXPECT_EQ(
        operations.substr(operations.find('\n') + 1),
        FormatOperations(ListOperations(TProjContext(BuildTreePaths()), "SAD69", "EPSG:31983")));
    EXPECT_THROW(OperationsText("SAD69", "SAD70", BuildTreePaths()), EOfficialError);
}

} // namespace
} // namespace geodatum
