// GIS layer conversions that do not finish: a stop signal and a full disk leave an older output
// and its folder as they were; and GPS exchange files, read into a GeoPackage and refused as an
// output in any system but WGS 84.
#include "fileconv/test_files.h"
#include "layers/layer_reading.h"
#include "official/official_converter.h"
#include "official/official_test_support.h"

#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace geodatum {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::ReadBytes;

// How long the command may take before the test gives up on it: far beyond any normal run.
constexpr auto Bound = std::chrono::seconds(40);

struct ReadFeature {
    std::vector<std::string> Fields; // every field as text
    std::vector<Vertex> Vertices;
    bool Is3D = false;
};

struct ReadLayer {
    std::string Name;
    int Epsg = 0;
    std::vector<std::pair<std::string, OGRFieldType>> Fields;
    std::vector<ReadFeature> Features;
};

std::vector<ReadLayer> ReadDataset(const std::string& path) {
    std::vector<ReadLayer> layers;
    GDALDataset* dataset = GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY);
    EXPECT_NE(dataset, nullptr) << path;
    for (int l = 0; dataset != nullptr && l < dataset->GetLayerCount(); ++l) {
        OGRLayer* layer = dataset->GetLayer(l);
        ReadLayer read{layer->GetName(), DeclaredEpsg(*layer), FieldTypes(*layer), {}};
        OGRFeatureDefn* definition = layer->GetLayerDefn();
        while (OGRFeature* feature = layer->GetNextFeature()) {
            ReadFeature f;
            for (int i = 0; i < definition->GetFieldCount(); ++i) {
                f.Fields.push_back(feature->IsFieldSetAndNotNull(i) ? feature->GetFieldAsString(i)
                                                                    : "(null)");
            }
            if (OGRGeometry* geometry = feature->GetGeometryRef()) {
                f.Is3D = geometry->Is3D() != 0;
                CollectVertices(OGRGeometry::ToHandle(geometry), f.Vertices);
            }
            read.Features.push_back(f);
            OGRFeature::DestroyFeature(feature);
        }
        layers.push_back(read);
    }
    GDALClose(dataset);
    return layers;
}

// Every file of a folder with its bytes; the command's standard error left out.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != "stderr") {
            files[entry.path().filename().string()] = ReadBytes(entry.path().string());
        }
    }
    return files;
}

// The names of the files that differ between two FolderBytes, or are in one only: a failure
// names them, never prints a dataset's bytes.
std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : before) {
        const auto found = after.find(name);
        if (found == after.end() || found->second != bytes) {
            names.push_back(name);
        }
    }
    for (const auto& [name, bytes] : after) {
        if (!before.contains(name)) {
            names.push_back(name);
        }
    }
    return names;
}

// Whether a folder holds a name that `before` has not: the command's temporary output.
bool HasNewName(const std::string& folder, const std::map<std::string, std::string>& before) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "stderr" && !before.contains(name)) {
            return true;
        }
    }
    return false;
}

// A tmpfs mounted for the test, unmounted at the end whatever happens.
class TMountedTmpfs {
public:
    explicit TMountedTmpfs(std::string path) : m_path(std::move(path)) {}
    ~TMountedTmpfs() { umount2(m_path.c_str(), MNT_DETACH); }
    TMountedTmpfs(const TMountedTmpfs&) = delete;
    TMountedTmpfs& operator=(const TMountedTmpfs&) = delete;

private:
    std::string m_path;
};

class LayerFailure : public testing::ScratchFolderTest {
protected:
    static void SetUpTestSuite() { GDALAllRegister(); }

    // Starts the command with standard error in the file "stderr", SIGINT and SIGTERM at their
    // default disposition whatever the test runner's, and with fileSize, writes beyond that many
    // bytes failing as on a full disk (SIGXFSZ at its default too, as a shell's ulimit -f leaves
    // it: the command ignores it itself, so that the write fails with EFBIG).
    pid_t Start(std::vector<std::string> arguments, std::optional<rlim_t> fileSize = {}) {
        const std::string errPath = Path("stderr");
        std::vector<std::string> words{GEODATUM_CONVERT_PATH, "-q"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        if (fileSize) {
            limit.rlim_cur = *fileSize;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            // Only calls safe between fork and exec.
            struct sigaction action {};
            sigemptyset(&action.sa_mask);
            action.sa_handler = SIG_DFL;
            sigaction(SIGINT, &action, nullptr);
            sigaction(SIGTERM, &action, nullptr);
            sigaction(SIGXFSZ, &action, nullptr);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            const int null = open("/dev/null", O_RDWR);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (null < 0 || err < 0 || dup2(null, 0) < 0 || dup2(null, 1) < 0 || dup2(err, 2) < 0 ||
                setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(126);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        EXPECT_GT(pid, 0) << std::strerror(errno);
        return pid;
    }

    // The command's exit status, or minus the signal that ended it; a command still running
    // after Bound is killed and fails the test.
    static int Wait(pid_t pid) {
        const auto deadline = Clock::now() + Bound;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "the command did not end";
                return -SIGKILL;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    int Run(const std::vector<std::string>& arguments, std::optional<rlim_t> fileSize = {}) {
        return Wait(Start(arguments, fileSize));
    }

    std::string Err() const { return ReadBytes(Path("stderr")); }

    // A GeoPackage of count SAD69 points on a grid around São Paulo, each with a name.
    static void MakePoints(const std::string& path, int count) {
        GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
        ASSERT_NE(driver, nullptr);
        GDALDataset* dataset = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
        ASSERT_NE(dataset, nullptr) << path;
        OGRSpatialReference system;
        ASSERT_EQ(system.importFromEPSG(4618), OGRERR_NONE);
        system.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        OGRLayer* layer = dataset->CreateLayer("pontos", &system, wkbPoint, nullptr);
        ASSERT_NE(layer, nullptr);
        OGRFieldDefn name("nome", OFTString);
        ASSERT_EQ(layer->CreateField(&name), OGRERR_NONE);
        ASSERT_EQ(dataset->StartTransaction(), OGRERR_NONE);
        for (int i = 0; i < count; ++i) {
            OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
            feature->SetField("nome", ("P" + std::to_string(i)).c_str());
            feature->SetGeometryDirectly(
                new OGRPoint(-47.0 + (i % 400) * 0.004, -24.5 + (i / 400) * 0.004));
            ASSERT_EQ(layer->CreateFeature(feature), OGRERR_NONE);
            OGRFeature::DestroyFeature(feature);
        }
        ASSERT_EQ(dataset->CommitTransaction(), OGRERR_NONE);
        GDALClose(dataset);
    }

    // An older dataset at path: one SIRGAS 2000 point, in the given driver (a Shapefile with
    // its side files).
    static void MakeOlder(const std::string& path, const char* driverName) {
        GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName);
        ASSERT_NE(driver, nullptr) << driverName;
        GDALDataset* dataset = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
        ASSERT_NE(dataset, nullptr) << path;
        OGRSpatialReference system;
        ASSERT_EQ(system.importFromEPSG(4674), OGRERR_NONE);
        OGRLayer* layer = dataset->CreateLayer("antigo", &system, wkbPoint, nullptr);
        ASSERT_NE(layer, nullptr);
        OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
        feature->SetGeometryDirectly(new OGRPoint(-46, -23));
        ASSERT_EQ(layer->CreateFeature(feature), OGRERR_NONE);
        OGRFeature::DestroyFeature(feature);
        GDALClose(dataset);
    }

    // Converts 20,000 points into an older GeoPackage and an older Shapefile in folder, where
    // writes fail past fileSize bytes (or the folder's room): the command fails, names OUTPUT as
    // not written, and leaves every file of the folder as it was.
    void ExpectFullDiskFails(const std::string& folder, std::optional<rlim_t> fileSize) {
        const std::string input = Path("points.gpkg");
        MakePoints(input, 20000);
        // GeoJSON, KML and GPX writers do not report a failed write: the written file is read
        // back and counted before it replaces anything.
        const struct {
            const char* Name;
            const char* Driver;
            const char* To;
        } outputs[] = {
            {"old.gpkg", "GPKG", "SIRGAS2000"},
            {"old.shp", "ESRI Shapefile", "SIRGAS2000"},
            {"old.geojson", "GeoJSON", "SIRGAS2000"},
            {"old.fgb", "FlatGeobuf", "SIRGAS2000"},
            {"old.kml", "KML", "WGS84"},
            {"old.gpx", "GPX", "WGS84"},
        };
        for (const auto& [name, driver, to] : outputs) {
            SCOPED_TRACE(name);
            const std::string output = (fs::path(folder) / name).string();
            MakeOlder(output, driver);
            const std::map<std::string, std::string> before = FolderBytes(folder);
            const int status = Run({"--from", "SAD69", "--to", to, input, output}, fileSize);
            EXPECT_EQ(status, 1);
            const std::string err = Err();
            EXPECT_TRUE(err.starts_with("geodatum-convert: cannot write ")) << err;
            EXPECT_NE(err.find("'" + output + "'"), std::string::npos) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_EQ(Changed(before, FolderBytes(folder)), std::vector<std::string>{});
        }
    }
};

// A stop while the layers are written, or while the written dataset is closed (the slow
// building of a GeoPackage's spatial index), ends the command with 128 plus the signal and
// leaves the older output and its folder as they were. The command is frozen (SIGSTOP) at the
// chosen moment, the signal queued and the command woken: it handles the signal before it runs
// on, so whenever its temporary output is still there at the freeze, it has not replaced the
// older output and must not.
TEST_F(LayerFailure, AStopSignalLeavesTheOlderOutputAndNoTemporaryFile) {
    const std::string input = Path("points.gpkg");
    MakePoints(input, 100000);
    const std::string output = Path("old.gpkg");

    // When the temporary output appears and when the command ends, on a run left alone: the
    // moments of the stops are shares of that span.
    MakeOlder(output, "GPKG");
    std::map<std::string, std::string> before = FolderBytes(Path(""));
    const std::vector<std::string> arguments{"--from",     "SAD69", "--to",
                                             "SIRGAS2000", input,   output};
    const pid_t whole = Start(arguments);
    const auto deadline = Clock::now() + Bound;
    while (!HasNewName(Path(""), before) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto begun = Clock::now();
    ASSERT_EQ(Wait(whole), 0) << Err();
    const auto span = Clock::now() - begun;

    struct Case {
        int Signal;
        double Share; // of the span, after the temporary output appeared
    };
    const Case cases[] = {{SIGTERM, 0.0}, {SIGINT, 0.0}, {SIGTERM, 0.5}, {SIGINT, 0.8}};
    int stopped = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("signal " + std::to_string(c.Signal) + " at " + std::to_string(c.Share));
        fs::remove(output);
        MakeOlder(output, "GPKG");
        before = FolderBytes(Path(""));
        const pid_t pid = Start(arguments);
        const auto limit = Clock::now() + Bound;
        while (!HasNewName(Path(""), before) && Clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(span * c.Share));
        ASSERT_EQ(kill(pid, SIGSTOP), 0);
        int state = 0;
        ASSERT_EQ(waitpid(pid, &state, WUNTRACED), pid);
        if (!WIFSTOPPED(state)) {
            continue; // ended sooner than the run left alone: nothing left to stop
        }
        const bool running = HasNewName(Path(""), before);
        ASSERT_EQ(kill(pid, c.Signal), 0);
        ASSERT_EQ(kill(pid, SIGCONT), 0);
        const int status = Wait(pid);
        if (!running) {
            continue;
        }
        ++stopped;
        EXPECT_EQ(status, 128 + c.Signal) << Err();
        EXPECT_EQ(Err(), "geodatum-convert: interrupted; " + output + " not written.\n");
        EXPECT_EQ(Changed(before, FolderBytes(Path(""))), std::vector<std::string>{});
    }
    // The stops at the temporary output's appearance always come while the command runs.
    EXPECT_GE(stopped, 2);
}

TEST_F(LayerFailure, AFullDiskUnderAFileSizeLimit) {
    ExpectFullDiskFails(Path(""), 300000);
}

// The same on a small tmpfs (ENOSPC), mounted in a mount namespace of the test's own, where the
// test may mount one.
TEST_F(LayerFailure, AFullDiskOnASmallTmpfs) {
    const std::string folder = Path("full");
    fs::create_directory(folder);
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=512k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    const TMountedTmpfs mounted(folder);
    ExpectFullDiskFails(folder, std::nullopt);
}

// A GPX made here: waypoints with names, elevations and times, a route and a track with
// elevations. GDAL reads the elevations as the field ele, the geometries in 2D.
std::string MakeGpx(const std::string& path) {
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPX");
    EXPECT_NE(driver, nullptr);
    GDALDataset* dataset = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    EXPECT_NE(dataset, nullptr) << path;
    const auto add = [&](const char* layerName, OGRwkbGeometryType type,
                         const std::vector<std::pair<std::string, std::string>>& features) {
        OGRLayer* layer = dataset->CreateLayer(layerName, nullptr, type, nullptr);
        ASSERT_NE(layer, nullptr) << layerName;
        for (const auto& [wkt, name] : features) {
            OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
            feature->SetField("name", name.c_str());
            OGRGeometry* geometry = nullptr;
            ASSERT_EQ(OGRGeometryFactory::createFromWkt(wkt.c_str(), nullptr, &geometry),
                      OGRERR_NONE)
                << wkt;
            // GDAL writes a waypoint's elevation from the field, a route's or track's from z.
            if (type == wkbPoint) {
                feature->SetField("time", 2024, 5, 1, 12, 30, 15.0F, 100);
                if (geometry->Is3D()) {
                    feature->SetField("ele", geometry->toPoint()->getZ());
                }
            }
            feature->SetGeometryDirectly(geometry);
            ASSERT_EQ(layer->CreateFeature(feature), OGRERR_NONE) << wkt;
            OGRFeature::DestroyFeature(feature);
        }
    };
    add("waypoints", wkbPoint,
        {{"POINT Z (-46.633308 -23.550520 760.5)", "Sé"},
         {"POINT Z (-43.210487 -22.951916 704.25)", "Corcovado"},
         {"POINT (-47.882166 -15.794229)", "Brasília"}});
    add("routes", wkbLineString,
        {{"LINESTRING Z (-46.63 -23.55 760,-46.9 -23.2 740,-47.06 -22.9 685)", "SP-Campinas"}});
    add("tracks", wkbMultiLineString,
        {{"MULTILINESTRING Z ((-43.2 -22.95 10,-43.18 -22.97 12.5),(-43.17 -22.98 3,-43.16 "
          "-22.99 0))",
          "Rio"}});
    GDALClose(dataset);
    return path;
}

TEST_F(LayerFailure, GpxToGeoPackageInSirgas2000) {
    const std::string input = MakeGpx(Path("trip.gpx"));
    const std::string output = Path("trip.gpkg");
    ASSERT_EQ(Run({"--from", "WGS84", "--to", "SIRGAS2000", input, output}), 0) << Err();
    const std::vector<ReadLayer> in = ReadDataset(input);
    const std::vector<ReadLayer> out = ReadDataset(output);
    // GDAL reads five layers from a GPX: the route's and track's points apart too.
    ASSERT_EQ(in.size(), 5U);
    ASSERT_EQ(out.size(), in.size());
    TOfficialConverter converter(TProjContext(testing::BuildTreePaths()), "WGS84", "SIRGAS2000");
    for (std::size_t l = 0; l < in.size(); ++l) {
        SCOPED_TRACE(in[l].Name);
        EXPECT_EQ(out[l].Name, in[l].Name);
        EXPECT_EQ(out[l].Epsg, 4674);
        EXPECT_EQ(out[l].Fields, in[l].Fields);
        ASSERT_EQ(out[l].Features.size(), in[l].Features.size());
        for (std::size_t f = 0; f < in[l].Features.size(); ++f) {
            const ReadFeature& a = in[l].Features[f];
            const ReadFeature& b = out[l].Features[f];
            EXPECT_EQ(b.Fields, a.Fields) << f;
            EXPECT_EQ(b.Is3D, a.Is3D) << f;
            ASSERT_EQ(b.Vertices.size(), a.Vertices.size()) << f;
            for (std::size_t v = 0; v < a.Vertices.size(); ++v) {
                const Vertex& p = a.Vertices[v];
                const TOfficialPoint expected = converter.ConvertPoint({p.Y, p.X, p.Z});
                EXPECT_EQ(b.Vertices[v].Y, expected.First) << f << " " << v;
                EXPECT_EQ(b.Vertices[v].X, expected.Second) << f << " " << v;
                EXPECT_EQ(b.Vertices[v].Z, a.Is3D ? expected.Height : 0.0) << f << " " << v;
            }
        }
    }
    // The elevations the GPX was made with stay in the field ele of the waypoints and of the
    // route's and track's points.
    const std::pair<std::string, OGRFieldType> eleField{"ele", OFTReal};
    const std::vector<std::pair<std::size_t, std::vector<std::string>>> elevations = {
        {0, {"760.5", "704.25", "(null)"}},
        {3, {"760", "740", "685"}},
        {4, {"10", "12.5", "3", "0"}},
    };
    for (const auto& [l, expected] : elevations) {
        SCOPED_TRACE(out[l].Name);
        const auto ele = std::find(out[l].Fields.begin(), out[l].Fields.end(), eleField);
        ASSERT_NE(ele, out[l].Fields.end());
        const auto column = static_cast<std::size_t>(ele - out[l].Fields.begin());
        std::vector<std::string> got;
        for (const ReadFeature& feature : out[l].Features) {
            got.push_back(feature.Fields[column]);
        }
        EXPECT_EQ(got, expected);
    }
}

// A GPX holds WGS 84 alone: another target is refused before anything is written, an older GPX
// kept; WGS 84 is written, the routes and tracks once each.
TEST_F(LayerFailure, GpxOutputTakesWgs84Only) {
    const std::string input = MakeGpx(Path("trip.gpx"));
    const std::string output = Path("old.gpx");
    fs::copy_file(input, output);
    const std::map<std::string, std::string> before = FolderBytes(Path(""));
    EXPECT_EQ(Run({"--to", "SIRGAS2000", input, output}), 1);
    EXPECT_EQ(Err(), "geodatum-convert: GPX holds WGS 84 coordinates only (EPSG:4326): convert "
                     "to WGS84 with --to, not to SIRGAS2000\n");
    EXPECT_EQ(Changed(before, FolderBytes(Path(""))), std::vector<std::string>{});

    ASSERT_EQ(Run({"--to", "WGS84", input, Path("new.gpx")}), 0) << Err();
    const std::vector<ReadLayer> in = ReadDataset(input);
    const std::vector<ReadLayer> out = ReadDataset(Path("new.gpx"));
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t l = 0; l < in.size(); ++l) {
        SCOPED_TRACE(in[l].Name);
        EXPECT_EQ(out[l].Features.size(), in[l].Features.size());
    }
    // Each route and track point keeps its elevation and time, each route and track its name:
    // a GPX as a receiver writes it.
    testing::WriteBytes(
        Path("timed.gpx"),
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"receiver\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
        "<rte><name>R1</name><rtept lat=\"-23.55\" lon=\"-46.63\"><ele>760</ele>"
        "<time>2024-05-01T12:30:15Z</time></rtept><rtept lat=\"-23.2\" lon=\"-46.9\">"
        "<ele>740</ele></rtept></rte>\n"
        "<trk><name>Rio</name><trkseg><trkpt lat=\"-22.95\" lon=\"-43.2\"><ele>10</ele>"
        "<time>2024-05-01T12:30:15Z</time></trkpt><trkpt lat=\"-22.97\" lon=\"-43.18\">"
        "<ele>12.5</ele><time>2024-05-01T12:31:15Z</time></trkpt></trkseg><trkseg><trkpt "
        "lat=\"-22.98\" lon=\"-43.17\"><ele>3</ele><time>2024-05-01T12:40:15Z</time></trkpt>"
        "</trkseg></trk>\n</gpx>\n");
    ASSERT_EQ(Run({"--to", "WGS84", Path("timed.gpx"), Path("timed-out.gpx")}), 0) << Err();
    const auto values = [](const std::string& path, const char* layerName,
                           const std::vector<const char*>& fields) {
        std::vector<std::string> found;
        GDALDataset* dataset = GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR);
        EXPECT_NE(dataset, nullptr) << path;
        OGRLayer* layer = dataset != nullptr ? dataset->GetLayerByName(layerName) : nullptr;
        while (OGRFeature* feature = layer != nullptr ? layer->GetNextFeature() : nullptr) {
            for (const char* field : fields) {
                found.emplace_back(feature->GetFieldAsString(field));
            }
            OGRFeature::DestroyFeature(feature);
        }
        GDALClose(dataset);
        return found;
    };
    for (const auto& [layer, fields] :
         {std::pair{"track_points", std::vector<const char*>{"ele", "time"}},
          std::pair{"route_points", std::vector<const char*>{"ele", "time"}},
          std::pair{"tracks", std::vector<const char*>{"name"}},
          std::pair{"routes", std::vector<const char*>{"name"}}}) {
        SCOPED_TRACE(layer);
        const std::vector<std::string> expected = values(Path("timed.gpx"), layer, fields);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(values(Path("timed-out.gpx"), layer, fields), expected);
    }
}

} // namespace
} // namespace geodatum
