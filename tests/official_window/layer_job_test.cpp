// GIS layers converted for the window, through a stand-in for the layers' module: what the
// module is asked, how each of its answers and refusals is summed up, and the output proposed.
#include "layers/layer_job.h"

#include "official/official_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace geodatum {
namespace {

using testing::ScratchFolder;

// What the stand-in module does when asked, and what it was asked.
std::function<TLayerRun(const TLayerSettings&)> ModuleBehaviour;
struct {
    int Calls = 0;
    std::string Input;
    std::string Output;
    std::optional<std::string> From;
    std::string To;
    bool KeepGoing = false;
    const std::atomic<int>* Stop = nullptr;
    std::vector<std::string> Layers;
    std::string Format;
    TSystemsMethod Method = TSystemsMethod::Table;
    std::optional<TProjPaths> Paths;
} Asked;

TLayerRun StandInConvert(const std::string& input, const std::string& output,
                         const TLayerSettings& settings, const TProjPaths* paths) {
    ++Asked.Calls;
    Asked.Paths = paths != nullptr ? std::optional<TProjPaths>(*paths) : std::nullopt;
    Asked.Input = input;
    Asked.Output = output;
    Asked.From = settings.From;
    Asked.To = settings.To;
    Asked.KeepGoing = settings.KeepGoing;
    Asked.Stop = settings.Stop;
    Asked.Layers = settings.Layers;
    Asked.Format = settings.Format;
    Asked.Method = settings.Method;
    return ModuleBehaviour(settings);
}

// As the module's entry does: what the conversion throws returned as data.
TModuleError StandInEntry(const std::string& input, const std::string& output,
                          const TLayerSettings& settings, const TProjPaths* paths,
                          TLayerRun& run) noexcept {
    return CatchModuleError([&] { run = StandInConvert(input, output, settings, paths); });
}

constexpr TLayersModuleTable StandInTable{StandInEntry};
constexpr TLayersModule StandIn(StandInTable);

const TLayersModule& StandInSource() {
    return StandIn;
}

TLayerJob Job(const std::string& output = "/data/out.gpkg") {
    TLayerJob job;
    job.Input = "/data/parcels.gpkg";
    job.Output = output;
    job.From = "SAD69";
    job.To = "SIRGAS2000";
    return job;
}

// The module gets the job's files and systems, the window's From (never the layers' own), every
// layer, the format from the extension and the official operations; the features it leaves
// out, its counts and its report come back in the summary.
TEST(LayerJob, AsksTheModuleWithTheWindowsSettingsAndSumsUpItsRun) {
    std::atomic<int> stop{0};
    TLayerJob job = Job();
    job.KeepGoing = true;
    job.Stop = &stop;
    job.Paths = TProjPaths{"/opt/grids", "/opt/proj"};
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    job.Progress = [&progress](std::int64_t done, std::int64_t total) {
        progress.emplace_back(done, total);
    };
    Asked = {};
    ModuleBehaviour = [](const TLayerSettings& settings) {
        settings.Progress(2, 5);
        settings.Message("layer 'parcels', feature 5: no operation covers the point");
        settings.Message("layer 'parcels', feature 6: no operation covers the point");
        TLayerRun run;
        run.Features = 5;
        run.LeftOut = 2;
        run.Report = "layer 'parcels': 9 vertices\n";
        return run;
    };
    const TLayerJobSummary summary = ConvertLayerJob(job, StandInSource);
    EXPECT_EQ(Asked.Calls, 1);
    EXPECT_EQ(Asked.Input, "/data/parcels.gpkg");
    EXPECT_EQ(Asked.Output, "/data/out.gpkg");
    EXPECT_EQ(Asked.From, std::optional<std::string>("SAD69"));
    EXPECT_EQ(Asked.To, "SIRGAS2000");
    EXPECT_TRUE(Asked.KeepGoing);
    EXPECT_EQ(Asked.Stop, &stop);
    EXPECT_TRUE(Asked.Layers.empty());
    EXPECT_EQ(Asked.Format, "");
    EXPECT_EQ(Asked.Method, TSystemsMethod::Official);
    ASSERT_TRUE(Asked.Paths.has_value());
    EXPECT_EQ(Asked.Paths->GridDirectory, "/opt/grids");
    EXPECT_EQ(Asked.Paths->ProjDataDirectory, "/opt/proj");
    EXPECT_EQ(progress, (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 5}}));

    EXPECT_EQ(summary.Outcome, TLayerOutcome::Converted);
    EXPECT_EQ(summary.Features, 5);
    EXPECT_EQ(summary.LeftOut,
              (std::vector<TMessage>{"layer 'parcels', feature 5: no operation covers the point",
                                     "layer 'parcels', feature 6: no operation covers the point"}));
    EXPECT_EQ(summary.Report, "layer 'parcels': 9 vertices\n");
    EXPECT_EQ(summary.Problem, "");
}

// Each way a run ends other than converted: a stop, and every failure as a line to show, never
// an exception out of the job.
TEST(LayerJob, AStopAndEveryFailureAreTheSummarys) {
    const auto loaderFails = []() -> const TLayersModule& {
        throw ELayerError("GIS layers cannot be loaded: /usr/lib/geodatum/geodatum-layers.so: "
                          "cannot open shared object file");
    };
    const struct {
        const char* Name;
        std::string Output;
        TLayersModuleSource Source;
        std::function<TLayerRun(const TLayerSettings&)> Behaviour;
        TLayerOutcome Outcome;
        std::string Problem;
        int Calls;
    } cases[] = {
        {"stopped", "/data/out.gpkg", StandInSource,
         [](const TLayerSettings&) {
             TLayerRun run;
             run.Features = 3;
             run.Interrupted = true;
             return run;
         },
         TLayerOutcome::Stopped, "", 1},
        {"refused", "/data/out.gpkg", StandInSource,
         [](const TLayerSettings&) -> TLayerRun {
             throw ELayerError("layer 'roads' declares EPSG:4326 (WGS 84), not SAD69 (EPSG:4618) "
                               "given with --from");
         },
         TLayerOutcome::Failed,
         "layer 'roads' declares EPSG:4326 (WGS 84), not SAD69 (EPSG:4618) given with --from", 1},
        {"no memory", "/data/out.gpkg", StandInSource,
         [](const TLayerSettings&) -> TLayerRun { throw std::bad_alloc(); }, TLayerOutcome::Failed,
         "out of memory", 1},
        {"not loaded", "/data/out.gpkg", loaderFails, nullptr, TLayerOutcome::Failed,
         "GIS layers cannot be loaded: /usr/lib/geodatum/geodatum-layers.so: cannot open shared "
         "object file",
         0},
        {"no format", "/data/out.csv", StandInSource, nullptr, TLayerOutcome::Failed,
         "cannot tell the format of '/data/out.csv' from its extension: use .gpkg, .shp, "
         ".geojson, .json, .kml, .gpx or .fgb",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Asked = {};
        ModuleBehaviour = c.Behaviour;
        TLayerJobSummary summary;
        EXPECT_NO_THROW(summary = ConvertLayerJob(Job(c.Output), c.Source));
        EXPECT_EQ(summary.Outcome, c.Outcome);
        EXPECT_EQ(summary.Problem, c.Problem);
        EXPECT_EQ(summary.Report, "");
        EXPECT_EQ(Asked.Calls, c.Calls);
    }
}

// Beside the input, with the target system and the input's extension; a folder of Shapefiles
// gets a GeoPackage.
TEST(ProposedLayerOutput, KeepsTheExtensionAndNamesTheSystem) {
    ScratchFolder folder;
    const std::filesystem::path shapes = folder.Path() / "shapes";
    std::filesystem::create_directory(shapes);
    const struct {
        std::string Input;
        const char* To;
        std::string Expected;
    } cases[] = {
        {"/data/parcels.gpkg", "SIRGAS2000", "/data/parcels-SIRGAS2000.gpkg"},
        {"/data/lotes.v2.GeoJSON", "EPSG:31983", "/data/lotes.v2-EPSG_31983.GeoJSON"},
        {"/data/roads.shp", "SAD69/UTM23S", "/data/roads-SAD69_UTM23S.shp"},
        {"trilhas.gpx", "WGS84", "trilhas-WGS84.gpx"},
        {shapes.string(), "SIRGAS2000", (folder.Path() / "shapes-SIRGAS2000.gpkg").string()},
        {shapes.string() + "/", "SIRGAS2000", (folder.Path() / "shapes-SIRGAS2000.gpkg").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input);
        EXPECT_EQ(ProposedLayerOutput(c.Input, c.To), c.Expected);
    }
}

} // namespace
} // namespace geodatum
