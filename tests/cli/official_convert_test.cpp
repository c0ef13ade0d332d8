// The batch command between named systems end to end: PROJ's results against the peer tool's,
// points no operation covers, the report, the table's rows by name against INDEX, the distance
// between the two methods, the listings, refusals at start, the threads, longitudes past 180
// degrees and the module that holds PROJ, loaded for these conversions only.
#include "fileconv/test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace geodatum {
namespace {

using testing::GoldenPath;
using testing::ReadBytes;
using testing::Split;

struct RunResult {
    int Status;
    std::string Out;
    std::string Err;
};

class OfficialConvert : public testing::ScratchFolderTest {
protected:
    // Runs the program (the built command unless told otherwise) with standard input from
    // /dev/null and standard output and error caught in files, the environment's variables and
    // those given; the child's resource use goes to usage when asked for.
    RunResult Run(std::vector<std::string> arguments,
                  const std::string& program = GEODATUM_CONVERT_PATH,
                  const std::vector<std::string>& variables = {}, rusage* usage = nullptr) {
        const std::string outPath = Path("stdout");
        const std::string errPath = Path("stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> settings(variables);
        std::vector<char*> environment;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            environment.push_back(*variable);
        }
        for (std::string& variable : settings) {
            environment.push_back(variable.data());
        }
        environment.push_back(nullptr);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data()),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        rusage ignored{};
        EXPECT_EQ(wait4(pid, &status, 0, usage != nullptr ? usage : &ignored), pid);
        EXPECT_TRUE(WIFEXITED(status));
        return {WEXITSTATUS(status), ReadBytes(outPath), ReadBytes(errPath)};
    }

    // An installation of the program in the scratch folder, under PREFIX: bin/geodatum-convert,
    // the module of the official transformations where an installation has it (unless without
    // it; the file standIn in its place when given, as the GIS layers' module too), and the
    // bundled grids as the build has them, the grid NAME damaged by damage (given the file's
    // path), none at all without a name.
    std::string InstallCopy(const std::string& prefix, const std::string& name = "",
                            void (*damage)(const std::filesystem::path&) = nullptr,
                            bool withModule = true, const std::string& standIn = "") {
        const std::filesystem::path program = Path(prefix + "/bin/geodatum-convert");
        std::filesystem::create_directories(program.parent_path());
        std::filesystem::copy_file(GEODATUM_CONVERT_PATH, program);
        if (withModule) {
            const std::filesystem::path module =
                (program.parent_path() / GEODATUM_MODULE_FROM_BINDIR).lexically_normal();
            std::filesystem::create_directories(module.parent_path());
            std::filesystem::copy_file(
                standIn.empty() ? std::string(GEODATUM_OFFICIAL_MODULE_PATH) : standIn, module);
            if (!standIn.empty()) {
                std::filesystem::copy_file(standIn, module.parent_path() / "geodatum-layers.so");
            }
        }
        if (!name.empty()) {
            const std::filesystem::path built =
                std::filesystem::path(GEODATUM_CONVERT_PATH).parent_path().parent_path() /
                "share/geodatum/grids";
            const std::filesystem::path grids = Path(prefix + "/share/geodatum/grids");
            std::filesystem::create_directories(grids);
            for (const char* grid : {"br_ibge_SAD69_003.tif", "br_ibge_SAD96_003.tif",
                                     "br_ibge_CA61_003.tif", "br_ibge_CA7072_003.tif"}) {
                std::filesystem::copy_file(built / grid, grids / grid);
            }
            damage(grids / name);
        }
        return program.string();
    }
};

// A line of tests/data/official_golden.txt (cs2cs with the bundled grids, command beside each).
struct GoldenCase {
    std::string From;
    std::string To;
    std::string Typed[3];
    double Out[2];
};

std::vector<GoldenCase> ReadGolden() {
    std::ifstream in(GoldenPath("official_golden.txt"));
    EXPECT_TRUE(in.is_open());
    std::vector<GoldenCase> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        GoldenCase c;
        std::string bar;
        fields >> c.From >> c.To >> c.Typed[0] >> c.Typed[1] >> c.Typed[2] >> bar >> c.Out[0] >>
            c.Out[1];
        EXPECT_EQ(bar, "|") << line;
        cases.push_back(c);
    }
    return cases;
}

// Every golden case, one run a pair of systems, in a CSV with IDs and an attribute: the
// coordinates as the peer gives them at the printed decimals, the height as typed (every pair
// of the file is between 2D systems), the other fields kept.
TEST_F(OfficialConvert, GoldenValuesOfThePeerTool) {
    std::map<std::pair<std::string, std::string>, std::vector<GoldenCase>> pairs;
    for (const GoldenCase& c : ReadGolden()) {
        pairs[{c.From, c.To}].push_back(c);
    }
    ASSERT_GE(pairs.size(), 10u);
    for (const auto& [pair, cases] : pairs) {
        SCOPED_TRACE(pair.first + " -> " + pair.second);
        std::string input = "id,a,b,h,note\n";
        for (std::size_t i = 0; i < cases.size(); ++i) {
            input += "P" + std::to_string(i) + "," + cases[i].Typed[0] + "," + cases[i].Typed[1] +
                     "," + cases[i].Typed[2] + ",x\n";
        }
        const RunResult result = Run({"--from", pair.first, "--to", pair.second, "--columns",
                                      "2,3,4", "--decimals", "10,10", Write("in.csv", input), "-"});
        ASSERT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(result.Err, "");
        const std::vector<std::string> lines = Split(result.Out, '\n');
        ASSERT_EQ(lines.size(), cases.size() + 2) << result.Out;
        EXPECT_EQ(lines[0], "id,a,b,h,note");
        const double tolerance = pair.second.starts_with("EPSG:") ? 1e-8 : 1e-10;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const std::vector<std::string> fields = Split(lines[i + 1], ',');
            ASSERT_EQ(fields.size(), 5u) << lines[i + 1];
            EXPECT_EQ(fields[0], "P" + std::to_string(i));
            EXPECT_NEAR(std::stod(fields[1]), cases[i].Out[0], tolerance) << lines[i + 1];
            EXPECT_NEAR(std::stod(fields[2]), cases[i].Out[1], tolerance) << lines[i + 1];
            EXPECT_EQ(fields[3], cases[i].Typed[2]);
            EXPECT_EQ(fields[4], "x");
        }
    }
}

// Luanda is outside every SAD69 -> SIRGAS2000 operation: the line stops the conversion with the
// lines before it written and no report, or with --keep-going is left out and counted. The other
// results, by cs2cs with the same grids and the height 0 (the file has none):
// echo '-23.55 -46.63 0' | PROJ_DATA=grids:/usr/share/proj PROJ_NETWORK=OFF cs2cs --no-ballpark
//     -d 10 EPSG:4618 EPSG:4674  => -23.5504466981 -46.6304568582
// echo '-9.97 -67.81 0' | ... (the same)  => -9.9703839374 -67.8105553746
TEST_F(OfficialConvert, PointNoOperationCoversFailsOnItsLine) {
    const std::string input = Write("in.csv", "lat,lon\n-23.55,-46.63\n-8.8,13.2\n-9.97,-67.81\n");
    const std::string refused = "geodatum-convert: line 3: no operation from SAD69 to SIRGAS2000 "
                                "covers the point latitude -8.8, longitude 13.2\n";
    RunResult result = Run({"--from", "SAD69", "--to", "SIRGAS2000", "--report", input, "-"});
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Out, "lat,lon\n-23.55044670,-46.63045686\n");
    EXPECT_EQ(result.Err, refused);

    result = Run({"--from", "SAD69", "--to", "SIRGAS2000", "--keep-going", input, "-"});
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Out, "lat,lon\n-23.55044670,-46.63045686\n-9.97038394,-67.81055537\n");
    EXPECT_EQ(result.Err, refused + "geodatum-convert: 1 of 3 lines left out.\n");
}

// Between a geographic and a projected system the header found gets the target's names, and
// --columns 2,1 reads a file with the second coordinate first, for a projected source too:
// echo '674000 7186000' | PROJ_DATA=grids:/usr/share/proj PROJ_NETWORK=OFF cs2cs --no-ballpark
//     -d 10 EPSG:29192 EPSG:4674  => -25.4331214926 -49.2702408159
// echo '-23.55 -46.63 760' | ... cs2cs --no-ballpark -d 10 EPSG:4674 EPSG:31983
//     => 333624.1812438332 7394647.5221324060 (tests/data/official_golden.txt)
TEST_F(OfficialConvert, HeadersRenamedAndColumnsInEitherOrder) {
    struct Case {
        std::vector<std::string> Options;
        std::string Input;
        std::string Output;
    };
    const std::vector<std::string> toDegrees = {"--from", "EPSG:29192", "--to", "SIRGAS2000"};
    const std::vector<std::string> toMetres = {"--from",     "SIRGAS2000", "--to",
                                               "EPSG:31983", "--decimals", "8,2"};
    const auto with = [](std::vector<std::string> options, std::vector<std::string> more) {
        options.insert(options.end(), more.begin(), more.end());
        return options;
    };
    const Case cases[] = {
        {toDegrees, "id,E,N\nP1,674000,7186000\n", "id,lat,lon\nP1,-25.43312149,-49.27024082\n"},
        {toDegrees, "id;Este;Norte\nP1;674000;7186000\n",
         "id;Latitude;Longitude\nP1;-25.43312149;-49.27024082\n"},
        // Northing first, by its name or by --columns.
        {toDegrees, "id,N,E\nP1,7186000,674000\n", "id,lon,lat\nP1,-49.27024082,-25.43312149\n"},
        {with(toDegrees, {"--columns", "2,1"}), "7186000,674000\n", "-49.27024082,-25.43312149\n"},
        {with(toDegrees, {"--columns", "3,2"}), "id,N,E\nP1,7186000,674000\n",
         "id,lon,lat\nP1,-49.27024082,-25.43312149\n"},
        {toMetres, "lat,lon\n-23.55,-46.63\n", "E,N\n333624.18,7394647.52\n"},
        {toMetres, "id,latitude,longitude\n1,-23.55,-46.63\n",
         "id,easting,northing\n1,333624.18,7394647.52\n"},
        // A header given is copied as it is.
        {with(toMetres, {"--header", "1"}), "lat,lon\n-23.55,-46.63\n",
         "lat,lon\n333624.18,7394647.52\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Input);
        std::vector<std::string> arguments = c.Options;
        arguments.insert(arguments.end(), {Write("in.csv", c.Input), "-"});
        const RunResult result = Run(arguments);
        EXPECT_EQ(result.Status, 0);
        EXPECT_EQ(result.Err, "");
        EXPECT_EQ(result.Out, c.Output);
    }
}

// A point refused says what may be wrong: latitude and longitude swapped (São Paulo typed the
// other way round), the table's legacy rows where Córrego Alegre's grids do not reach; a frame
// whose points move with time is refused at start for want of an epoch.
TEST_F(OfficialConvert, RefusedPointsSayWhatMayBeWrong) {
    struct Case {
        const char* From;
        std::string Input;
        std::string Message;
    };
    const Case cases[] = {
        {"SAD69", "lat,lon\n-46.63,-23.55\n",
         "no operation from SAD69 to SIRGAS2000 covers the point latitude -46.63, longitude "
         "-23.55; latitude and longitude may be swapped: give --columns 2,1"},
        {"SAD69", "id,lon,lat,h\nP,-23.55,-46.63,0\n",
         "no operation from SAD69 to SIRGAS2000 covers the point latitude -46.63, longitude "
         "-23.55; latitude and longitude may be swapped: give --columns 2,3,4"},
        {"CA1961", "lat,lon\n-3.5,-70\n",
         "no operation from CA1961 to SIRGAS2000 covers the point latitude -3.5, longitude -70; "
         "the table's rows (the legacy method) convert it with --method table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.From);
        const RunResult result =
            Run({"--from", c.From, "--to", "SIRGAS2000", Write("in.csv", c.Input), "-"});
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Err, "geodatum-convert: line 2: " + c.Message + "\n");
    }
    // PROJ cannot set the operations of an ITRF up without an epoch: refused at start, saying
    // so, in place of naming the operation that could not be set up.
    const RunResult epoch = Run({"--from", "EPSG:7912", "--to", "SIRGAS2000",
                                 Write("in.csv", "lat,lon\n-23.5,-46.6\n"), "-"});
    EXPECT_EQ(epoch.Status, 1);
    EXPECT_EQ(epoch.Out, "");
    EXPECT_EQ(epoch.Err,
              "geodatum-convert: EPSG:7912 to SIRGAS2000 needs an epoch: EPSG:7912 is a frame "
              "whose points move with time (an ITRF or a WGS 84 realisation) and its operations "
              "need the date of the coordinates, which column mode does not take\n");
}

// The grid inside its area (Sao Paulo, Manaus), the resolution's parameters in Acre; codes and
// accuracies as `PROJ_DATA=grids:/usr/share/proj projinfo -s EPSG:4618 -t EPSG:4674
// --spatial-test intersects --summary` lists them (DERIVED_FROM(EPSG):5528 1.0 m, EPSG:15485
// 5.0 m). The point refused under --keep-going is counted by no operation.
TEST_F(OfficialConvert, ReportCountsThePointsOfEachOperation) {
    const std::string input =
        Write("in.csv", "lat,lon\n-23.55,-46.63\n-9.97,-67.81\n-3.1,-60.0\n-8.8,13.2\n");
    const RunResult result =
        Run({"--from", "SAD69", "--to", "SIRGAS2000", "--report", "--keep-going", input, "-"});
    EXPECT_EQ(result.Status, 1);
    // Manaus (-3.1, -60) is inside the grid's bounding box, north-west of the line through
    // 53 W, 14 S that bounds the area the grid's operation describes.
    EXPECT_TRUE(result.Err.ends_with(
        "geodatum-convert: 1 of 4 lines left out.\n"
        "2 points by DERIVED_FROM(EPSG):5528 (SAD69 to SIRGAS 2000 (2)), accuracy 1 m, chosen by "
        "its area of use (bounding box)\n"
        "  1 of them north-west of the line through 53° W, 14° S: outside the area the operation "
        "describes, accuracy not stated there\n"
        "1 point by EPSG:15485 (SAD69 to SIRGAS 2000 (1)), accuracy 5 m, chosen by its area of "
        "use (bounding box)\n"))
        << result.Err;

    // Without --report nothing but the line error and the count.
    const RunResult quiet =
        Run({"--from", "SAD69", "--to", "SIRGAS2000", "--keep-going", input, "-"});
    EXPECT_EQ(std::count(quiet.Err.begin(), quiet.Err.end(), '\n'), 2) << quiet.Err;
}

// The table's rows by name write what INDEX writes in column mode, byte for byte at the printed
// decimals; the reference vectors' inputs (../shared/vectors/engine-sample.txt) in one file.
TEST_F(OfficialConvert, TableMethodWritesWhatIndexWrites) {
    const std::string input =
        Write("in.csv", "id,lat,lon,h\nA,-3.71,-52.0,1564\nB,-9,-60.57850,1034\n"
                        "C,-19,-40.40311,2623.1\nD,-25.34885443,-56.241813117,1387.46\n"
                        "E,-23.0650,-64,1560.700\n");
    const struct {
        const char* Index;
        const char* From;
        const char* To;
    } rows[] = {{"0", "SAD69", "CA1970-72"},  {"1", "CA1961", "SAD69"},
                {"2", "SAD69", "WGS84"},      {"3", "WGS84", "SAD69"},
                {"4", "SAD69", "SIRGAS2000"}, {"5", "SIRGAS2000", "SAD69"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Index);
        for (const char* decimals : {"8,3", "12,6"}) {
            const RunResult byIndex =
                Run({"--delimiter", ",", "--decimals", decimals, row.Index, input, "-"});
            ASSERT_EQ(byIndex.Status, 0) << byIndex.Err;
            const RunResult byName = Run({"--from", row.From, "--to", row.To, "--method", "table",
                                          "--decimals", decimals, input, "-"});
            EXPECT_EQ(byName.Status, 0) << byName.Err;
            EXPECT_EQ(byName.Out, byIndex.Out);
            EXPECT_EQ(byName.Err, "");
        }
    }
}

// A point of the reference vectors: the table's and the official result 7.397991445 m apart by
// PROJ's geod on GRS80; the official result -25.3492532441 -56.2423210910 by
// echo '-25.34885443 -56.241813117 1387.46' | PROJ_DATA=grids:/usr/share/proj PROJ_NETWORK=OFF
//     cs2cs --no-ballpark -d 10 EPSG:4618 EPSG:4674
TEST_F(OfficialConvert, CompareAppendsTheDistance) {
    const std::string input =
        Write("in.csv", "id;lat;lon;h\r\nP1;-25,34885443;-56,241813117;1387,46\r\n");
    RunResult result = Run({"--from", "SAD69", "--to", "SIRGAS2000", "--compare", "--decimal-comma",
                            "--report", input, "-"});
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out,
              "id;lat;lon;h;distance_m\r\nP1;-25,34925324;-56,24232109;1387,46;7,398\r\n");
    // Inside the grid's area (south of 14 degrees S, east of -60.58).
    EXPECT_EQ(result.Err, "1 point by DERIVED_FROM(EPSG):5528 (SAD69 to SIRGAS 2000 (2)), "
                          "accuracy 1 m, chosen by its area of use (bounding box)\n"
                          "1 point by the table's row 4 (abridged Molodensky)\n");

    // With the table's method the coordinates are the table's, as INDEX 4 writes them.
    result = Run({"--from", "SAD69", "--to", "SIRGAS2000", "--method", "table", "--compare",
                  "--decimal-comma", input, "-"});
    const RunResult byIndex = Run({"--decimal-comma", "4", input, "-"});
    const std::vector<std::string> lines = Split(byIndex.Out, '\n');
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(result.Out, "id;lat;lon;h;distance_m\r\n" + lines[1].substr(0, lines[1].size() - 1) +
                              ";7,398\r\n");
}

// The named systems and their codes as they are defined; the candidate operations between two,
// most accurate first and no ballpark one (projinfo as above lists the same two besides the
// ballpark offset).
TEST_F(OfficialConvert, SystemsAndOperations) {
    RunResult result = Run({"--systems"});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Err, "");
    const std::vector<std::string> lines = Split(result.Out, '\n');
    const std::pair<const char*, const char*> systems[] = {
        {"SAD69", "EPSG:4618"},  {"SAD69(96)", "EPSG:5527"}, {"CA1970-72", "EPSG:4225"},
        {"CA1961", "EPSG:5524"}, {"WGS84", "EPSG:4326"},     {"SIRGAS2000", "EPSG:4674"}};
    // Then the UTM zones that cover Brazil, 18 to 25 south and 18 to 22 north of each datum
    // (`projinfo EPSG:29188` is "SAD69 / UTM zone 18S", `projinfo EPSG:31976` "SIRGAS 2000 /
    // UTM zone 22N").
    ASSERT_EQ(lines.size(), std::size(systems) + 2 * (8 + 5) + 1) << result.Out;
    for (std::size_t i = 0; i < std::size(systems); ++i) {
        std::istringstream fields(lines[i]);
        std::string name;
        std::string code;
        fields >> name >> code;
        EXPECT_EQ(name, systems[i].first);
        EXPECT_EQ(code, systems[i].second);
    }
    EXPECT_EQ(lines[6], "SAD69/UTM18S       EPSG:29188  SAD69 / UTM zone 18S");
    EXPECT_EQ(lines[31], "SIRGAS2000/UTM22N  EPSG:31976  SIRGAS 2000 / UTM zone 22N");

    result = Run({"--operations", "SAD69", "SIRGAS2000"});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Err, "");
    const std::size_t grid = result.Out.find("1. DERIVED_FROM(EPSG):5528");
    const std::size_t parameters = result.Out.find("2. EPSG:15485");
    ASSERT_NE(grid, std::string::npos) << result.Out;
    ASSERT_NE(parameters, std::string::npos) << result.Out;
    EXPECT_LT(grid, parameters);
    for (const char* text :
         {"br_ibge_SAD69_003.tif", "accuracy: 1 m", "accuracy: 5 m",
          "X-axis translation = -67.35 metre",
          "area of use (bounding box): west -60.58, south -33.78, east -34.74, north 4.43\n",
          "in the box but outside the description: north-west of the line through 53° W, 14° S"}) {
        EXPECT_NE(result.Out.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(result.Out.find("allpark"), std::string::npos);

    result = Run({"--operations", "SAD69", "SAD96"});
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_TRUE(result.Err.starts_with("geodatum-convert: unknown system 'SAD96'")) << result.Err;
}

// Every refusal at start comes before any file is opened: an existing output keeps its bytes,
// a missing one is not created. A copy of the program with no grids beside it, or with the
// SAD69 grid emptied or cut short (to 20,000 of its 378,703 bytes), refuses to fall back to the
// parameters, naming the grid.
TEST_F(OfficialConvert, RefusalAtStartLeavesTheOutputAlone) {
    const std::string input = Write("in.csv", "-23.55,-46.63\n");
    const std::string lonely = InstallCopy("lonely");
    const std::string emptied =
        InstallCopy("emptied", "br_ibge_SAD69_003.tif", [](const std::filesystem::path& grid) {
            std::filesystem::resize_file(grid, 0);
        });
    const std::string truncated =
        InstallCopy("truncated", "br_ibge_SAD69_003.tif", [](const std::filesystem::path& grid) {
            std::filesystem::resize_file(grid, 20000);
        });
    const std::string withoutModule = InstallCopy("bare", "", nullptr, false);
    const struct {
        std::vector<std::string> Options;
        std::string Program;
        std::string Message;
    } cases[] = {
        {{"--from", "SAD96", "--to", "SIRGAS2000"},
         GEODATUM_CONVERT_PATH,
         "unknown system 'SAD96': use SAD69, SAD69(96), CA1970-72, CA1961, WGS84, SIRGAS2000, "
         "a UTM zone such as SIRGAS2000/UTM23S, or EPSG:code"},
        {{"--from", "SAD69(96)", "--to", "SIRGAS2000", "--method", "table"},
         GEODATUM_CONVERT_PATH,
         "the table has no system SAD69(96); it has SAD69, CA1970-72 or CA1961 (Corrego Alegre), "
         "WGS84 and SIRGAS2000"},
        {{"--from", "SAD69", "--to", "EPSG:31983", "--dms"},
         GEODATUM_CONVERT_PATH,
         "--dms needs a target system in degrees; EPSG:31983 has easting and northing in metres"},
        {{"--from", "SAD69", "--to", "SIRGAS2000"},
         lonely,
         "grid br_ibge_SAD69_003.tif not found in "},
        {{"--from", "SAD69", "--to", "SIRGAS2000"},
         emptied,
         "grid br_ibge_SAD69_003.tif could not be read: the file is empty ("},
        {{"--from", "SAD69", "--to", "WGS84", "--report"},
         truncated,
         "grid br_ibge_SAD69_003.tif could not be read: the file ends at byte 20000, inside its "
         "data ("},
        {{"--from", "SAD69", "--to", "SIRGAS2000"},
         withoutModule,
         "the official transformations cannot be loaded: " +
             (std::filesystem::path(withoutModule).parent_path() / GEODATUM_MODULE_FROM_BINDIR)
                 .lexically_normal()
                 .string() +
             ": "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Options));
        for (const bool exists : {true, false}) {
            const std::string output = Path("out.csv");
            if (exists) {
                Write("out.csv", "kept\n");
            } else {
                std::filesystem::remove(output);
            }
            std::vector<std::string> arguments = c.Options;
            arguments.insert(arguments.end(), {input, output});
            const RunResult result = Run(arguments, c.Program);
            EXPECT_EQ(result.Status, 1);
            EXPECT_TRUE(result.Err.starts_with("geodatum-convert: " + c.Message)) << result.Err;
            EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 1) << result.Err;
            EXPECT_EQ(std::filesystem::exists(output), exists);
            if (exists) {
                EXPECT_EQ(ReadBytes(output), "kept\n");
            }
        }
    }
}

// A point far outside a projected target's zone is refused on its line, naming the zone's area
// (`projinfo EPSG:32723`: AREA and BBOX[-80,-48,0,-42]); the line before it converts:
// echo '-23.55 -46.63' | cs2cs -d 3 EPSG:4326 EPSG:32723 => 333624.181 7394647.522
TEST_F(OfficialConvert, PointOutsideTheProjectedTargetsAreaFailsOnItsLine) {
    const std::string input = Write("in.csv", "lat,lon\n-23.55,-46.63\n10,100\n");
    const RunResult result =
        Run({"--from", "WGS84", "--to", "EPSG:32723", "--keep-going", input, "-"});
    EXPECT_EQ(result.Status, 1);
    // The header found is renamed for the projected target.
    EXPECT_EQ(result.Out, "E,N\n333624.181,7394647.522\n");
    EXPECT_EQ(result.Err,
              "geodatum-convert: line 3: the point latitude 10, longitude 100 is outside the area "
              "of use of EPSG:32723 (WGS 84 / UTM zone 23S): Between 48°W and 42°W, southern "
              "hemisphere between 80°S and equator, onshore and offshore. Brazil. (bounding box "
              "west -48, south -80, east -42, north 0)\n"
              "geodatum-convert: 1 of 2 lines left out.\n");
}

// What a module returns as an error, in place of throwing it, is what the command prints, as
// the real modules' refusals are (RefusalAtStartLeavesTheOutputAlone): a stand-in for both
// modules refuses each call; a module of another build is refused whole, named by its path.
TEST_F(OfficialConvert, ModuleErrorsAreSaidAsTheCommandsOwn) {
    const std::string standIn =
        InstallCopy("stand-in", "", nullptr, true, GEODATUM_STAND_IN_MODULE_PATH);
    const std::string other =
        InstallCopy("other", "", nullptr, true, GEODATUM_OTHER_BUILD_MODULE_PATH);
    const std::filesystem::path otherModules =
        (std::filesystem::path(other).parent_path() / GEODATUM_MODULE_FROM_BINDIR)
            .lexically_normal()
            .parent_path();
    const std::string input = Write("in.csv", "lat,lon\n-23.55,-46.63\n");
    const std::string roads = Write("roads.gpkg", "");
    const std::string noMemory = Write("no memory.gpkg", "");
    const struct {
        std::vector<std::string> Options;
        std::string Program;
        std::string Err;
    } cases[] = {
        {{"--systems"}, standIn, "geodatum-convert: out of memory\n"},
        {{"--operations", "FOO", "SIRGAS2000"},
         standIn,
         "geodatum-convert: unknown system 'FOO'\n"},
        {{"--from", "SAD96", "--to", "SIRGAS2000", input, Path("out.csv")},
         standIn,
         "geodatum-convert: unknown system 'SAD96'\n"},
        {{"--from", "SAD69", "--to", "SIRGAS2000", input, Path("out.csv")},
         standIn,
         // A chunk failing whole has no line to name: a conversion error, in the default
         // error text.
         "geodatum-convert: grid br_ibge_SAD69_003.tif could not be read: PROJ cannot open "
         "it.\n"},
        {{"--from", "SAD69", "--to", "SIRGAS2000", roads, Path("out.gpkg")},
         standIn,
         "geodatum-convert: layer 'roads' declares EPSG:4326 (WGS 84), not SAD69 (EPSG:4618) "
         "given with --from\n"},
        {{"--from", "SAD69", "--to", "SIRGAS2000", noMemory, Path("out.gpkg")},
         standIn,
         "geodatum-convert: out of memory\n"},
        {{"--systems"},
         other,
         "geodatum-convert: the official transformations cannot be loaded: " +
             (otherModules / "geodatum-official.so").string() +
             ": the module belongs to another build of geodatum\n"},
        {{"--from", "SAD69", "--to", "SIRGAS2000", roads, Path("out.gpkg")},
         other,
         "geodatum-convert: GIS layers cannot be loaded: " +
             (otherModules / "geodatum-layers.so").string() +
             ": the module belongs to another build of geodatum\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Options));
        const RunResult result = Run(c.Options, c.Program);
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Err, c.Err);
        EXPECT_EQ(result.Out, "");
        EXPECT_FALSE(std::filesystem::exists(Path("out.gpkg")));
        std::filesystem::remove(Path("out.csv"));
    }
}

// Memory running out is said as such, wherever it runs out: under a range of address-space
// limits (prlimit, from util-linux) the program either fails to load its libraries, or converts
// with the same digits as without a limit, or says "out of memory"; never that PROJ's database is
// missing or that a grid could not be read. Where the limit falls depends on the build's memory
// layout: the range is wide enough for any of ours (a Release build ran out inside the grid
// reader at 58 MB).
TEST_F(OfficialConvert, MemoryRunningOutIsSaidAsSuch) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under an address-space limit";
#endif
    const std::string input = Write("in.csv", "lat,lon\n-23.55,-46.63\n-9.97,-67.81\n");
    const RunResult free = Run({"--from", "SAD69", "--to", "SIRGAS2000", input, "-"});
    ASSERT_EQ(free.Status, 0) << free.Err;
    const std::regex outOfMemory("geodatum-convert: (line [0-9]+: )?out of memory\\.?\n");
    int said = 0;
    for (int megabytes = 24; megabytes <= 96; megabytes += 2) {
        SCOPED_TRACE(megabytes);
        const RunResult result =
            Run({"--as=" + std::to_string(megabytes << 20), GEODATUM_CONVERT_PATH, "--from",
                 "SAD69", "--to", "SIRGAS2000", "--threads", "2", input, "-"},
                "/usr/bin/prlimit");
        if (result.Status == 127) {
            // The loader's words: a library not mapped, or its thread-local data not allocated.
            EXPECT_TRUE(result.Err.find("error while loading shared libraries") !=
                            std::string::npos ||
                        result.Err.find("cannot allocate memory for thread-local data") !=
                            std::string::npos)
                << result.Err;
        } else if (result.Status != 0) {
            EXPECT_EQ(result.Status, 1);
            EXPECT_TRUE(std::regex_match(result.Err, outOfMemory)) << result.Err;
            ++said;
        } else {
            EXPECT_EQ(result.Out, free.Out);
        }
    }
    // Some limit lets the program load and then fails an allocation.
    EXPECT_GT(said, 0);
}

// Chunks on three threads give the bytes, the errors, the count and the report of one: a file of
// many pieces from the Pacific across Brazil to Africa, some points refused.
TEST_F(OfficialConvert, ThreeThreadsAgreeWithOne) {
    std::string text = "id,lat,lon,h\n";
    for (int i = 0; i < 40000; ++i) {
        text += "P" + std::to_string(i) + "," + std::to_string(-33.0 + 0.00091 * i) + "," +
                std::to_string(-80.0 + 0.0024 * i) + "," + std::to_string(i % 977) + "\n";
    }
    const std::string input = Write("in.csv", text);
    std::vector<RunResult> results;
    for (const char* threads : {"1", "3"}) {
        results.push_back(Run({"--from", "SAD69", "--to", "WGS84", "--compare", "--report",
                               "--keep-going", "--threads", threads, input, "-"}));
    }
    EXPECT_EQ(results[0].Status, 1);
    EXPECT_GT(results[0].Out.size(), 8u << 16); // many pieces of 64 KiB
    EXPECT_NE(results[0].Err.find(" lines left out.\n"), std::string::npos) << results[0].Err;
    EXPECT_NE(results[0].Err.find("accuracy"), std::string::npos) << results[0].Err;
    EXPECT_EQ(results[1].Status, results[0].Status);
    EXPECT_TRUE(results[1].Out == results[0].Out);
    EXPECT_EQ(results[1].Err, results[0].Err);
}

// A longitude past 180 degrees is the same meridian: converted as its value in [-180, 180) and
// written back by the same whole turn, so that a file in 0 to 360 stays in it; the latitude and
// a projected target's metres are those of the reduced point. The peer tool, with the bundled
// grids (PROJ_DATA=build/share/geodatum/grids:/usr/share/proj):
// echo -23.55 -46.63 | cs2cs -d 8 EPSG:4618 EPSG:4674 => -23.55044670 -46.63045686
// echo -23.55 -46.63 | cs2cs -d 3 EPSG:4618 EPSG:31983 => 333578.103 7394597.525
// and 360 - 46.63045686 = 313.36954314, -46.63045686 - 360 = -406.63045686 (not read: past 360).
TEST_F(OfficialConvert, LongitudesPastTheAntimeridianKeepTheirRange) {
    const struct {
        std::string To;
        std::string Typed;
        std::string Written;
    } cases[] = {
        {"SIRGAS2000", "-23.55,313.37", "-23.55044670,313.36954314"},
        {"SIRGAS2000", "-23.55,-46.63", "-23.55044670,-46.63045686"},
        {"EPSG:31983", "-23.55,313.37", "333578.103,7394597.525"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed + " to " + c.To);
        const std::string input = Write("in.csv", c.Typed + "\n");
        for (const char* threads : {"1", "2"}) {
            const RunResult result =
                Run({"--from", "SAD69", "--to", c.To, "--threads", threads, input, "-"});
            EXPECT_EQ(result.Status, 0) << result.Err;
            EXPECT_EQ(result.Out, c.Written + "\n");
            EXPECT_EQ(result.Err, "");
        }
    }
}

// Only a conversion between named systems loads PROJ, through the module: the dynamic loader's
// list of the files it maps (LD_DEBUG=files) names neither for the program's own format nor
// for the table by INDEX in column mode, and names both for --from and --to, which shows that
// the list is read.
TEST_F(OfficialConvert, OnlyNamedSystemsLoadProj) {
    const std::string own = Write("in.txt", "-30.5 -51.25 100\n");
    const std::string columns = Write("in.csv", "-23.55,-46.63\n");
    const struct {
        std::vector<std::string> Arguments;
        bool LoadsProj;
    } cases[] = {
        {{"--threads", "1", "2", own, Path("out.txt")}, false},
        {{"--threads", "3", "2", own, Path("out.txt")}, false},
        {{"--delimiter", ",", "2", columns, Path("out.csv")}, false},
        {{"--from", "SAD69", "--to", "SIRGAS2000", columns, Path("out.csv")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Arguments));
        const RunResult result = Run(c.Arguments, GEODATUM_CONVERT_PATH, {"LD_DEBUG=files"});
        EXPECT_EQ(result.Status, 0) << result.Err;
        EXPECT_NE(result.Err.find("file=libstdc++"), std::string::npos) << result.Err;
        EXPECT_EQ(result.Err.find("file=libproj") != std::string::npos, c.LoadsProj);
        EXPECT_EQ(result.Err.find("geodatum-official") != std::string::npos, c.LoadsProj);
    }
}

// More threads than a file has pieces cost neither memory nor PROJ objects: 256 asked for on a
// one-point file peak under 32 MB (the child's maximum resident set, from wait4), and convert it.
TEST_F(OfficialConvert, ManyThreadsOnAFewPointsStayLight) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory and quarantine are not the program's";
#endif
    const std::string input = Write("in.csv", "-23.55,-46.63\n");
    rusage usage{};
    const RunResult result =
        Run({"--from", "SAD69", "--to", "SIRGAS2000", "--threads", "256", input, "-"},
            GEODATUM_CONVERT_PATH, {}, &usage);
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out, "-23.55044670,-46.63045686\n");
    EXPECT_LT(usage.ru_maxrss, 32 * 1024) << "kilobytes";
}

} // namespace
} // namespace geodatum
