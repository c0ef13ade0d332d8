// GIS layers through the batch command: datasets made here with GDAL's API, every output vertex
// against the official converter's answer for the same coordinates, fields, ids and names kept,
// refusals that write nothing, and an older output left untouched by a failure.
#include "fileconv/test_files.h"
#include "layers/layer_command.h"
#include "layers/layer_reading.h"
#include "official/geodesic_distance.h"
#include "official/official_converter.h"
#include "official/official_test_support.h"
#include "official/table_method.h"

#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <geodesic.h>
#include <ogrsf_frmts.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace geodatum {
namespace {

using testing::ReadBytes;

struct RunResult {
    int Status;
    std::string Err;
};

// One feature of a fixture: its geometry as WKT and its three fields.
struct FixtureFeature {
    std::int64_t Id;
    std::string Wkt;
    std::string Name;
    std::int64_t Code;
    double Area;
};

// A feature as read back: id, fields as text, vertices.
struct ReadFeature {
    std::int64_t Id;
    std::string Name;
    std::int64_t Code;
    double Area;
    std::vector<Vertex> Vertices;
    bool Is3D;
};

struct ReadLayer {
    std::string Name;
    int Epsg = 0;
    std::vector<std::pair<std::string, OGRFieldType>> Fields;
    std::vector<ReadFeature> Features;
};

class LayerConvert : public testing::ScratchFolderTest {
protected:
    static void SetUpTestSuite() { GDALAllRegister(); }

    // The command in a child process: a crash is this case's failure (status 128 plus the
    // signal), never the end of the test binary.
    RunResult Run(const std::vector<std::string>& arguments) {
        const testing::TCommandRun run =
            testing::RunConvert(arguments, Path("stderr"), Path("stdout"));
        return {run.Status, run.Err};
    }

    // Adds a layer to the dataset at path (created with driver when absent), in system epsg, with
    // the fields name (string), code (64-bit integer) and area (real), of geometry type type.
    void MakeLayer(const std::string& path, const char* driver, int epsg, const std::string& name,
                   const std::vector<FixtureFeature>& features,
                   OGRwkbGeometryType type = wkbUnknown) {
        GDALDataset* dataset = GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE);
        if (dataset == nullptr) {
            GDALDriver* maker = GetGDALDriverManager()->GetDriverByName(driver);
            ASSERT_NE(maker, nullptr) << driver;
            dataset = maker->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
        }
        ASSERT_NE(dataset, nullptr) << path;
        OGRSpatialReference system;
        ASSERT_EQ(system.importFromEPSG(epsg), OGRERR_NONE);
        system.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        OGRLayer* layer = dataset->CreateLayer(name.c_str(), &system, type, nullptr);
        ASSERT_NE(layer, nullptr);
        OGRFieldDefn nameField("name", OFTString);
        OGRFieldDefn codeField("code", OFTInteger64);
        OGRFieldDefn areaField("area", OFTReal);
        ASSERT_EQ(layer->CreateField(&nameField), OGRERR_NONE);
        ASSERT_EQ(layer->CreateField(&codeField), OGRERR_NONE);
        ASSERT_EQ(layer->CreateField(&areaField), OGRERR_NONE);
        for (const FixtureFeature& f : features) {
            OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
            feature->SetFID(f.Id);
            feature->SetField("name", f.Name.c_str());
            feature->SetField("code", static_cast<GIntBig>(f.Code));
            feature->SetField("area", f.Area);
            OGRGeometry* geometry = nullptr;
            ASSERT_EQ(OGRGeometryFactory::createFromWkt(f.Wkt.c_str(), nullptr, &geometry),
                      OGRERR_NONE)
                << f.Wkt;
            feature->SetGeometryDirectly(geometry);
            ASSERT_EQ(layer->CreateFeature(feature), OGRERR_NONE);
            OGRFeature::DestroyFeature(feature);
        }
        GDALClose(dataset);
    }

    static std::vector<ReadLayer> ReadDataset(const std::string& path) {
        std::vector<ReadLayer> layers;
        GDALDataset* dataset = GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY);
        EXPECT_NE(dataset, nullptr) << path;
        if (dataset == nullptr) {
            return layers;
        }
        for (int l = 0; l < dataset->GetLayerCount(); ++l) {
            OGRLayer* layer = dataset->GetLayer(l);
            ReadLayer read;
            read.Name = layer->GetName();
            read.Epsg = DeclaredEpsg(*layer);
            read.Fields = FieldTypes(*layer);
            while (OGRFeature* feature = layer->GetNextFeature()) {
                ReadFeature f{feature->GetFID(),
                              feature->GetFieldAsString("name"),
                              feature->GetFieldAsInteger64("code"),
                              feature->GetFieldAsDouble("area"),
                              {},
                              false};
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

    // The parcels in SAD69 / UTM zone 23S: a point, a line with heights, a polygon with a hole, a
    // multi-polygon (21 vertices), a line reaching latitude -81, where no operation from SAD69
    // goes, and one crossing the SAD69 grid's edge eastwards into the Atlantic, where only the
    // published parameters apply; and two survey marks in a second layer.
    std::string MakeParcels(const std::string& name = "parcels.gpkg") {
        const std::string path = Path(name);
        MakeLayer(
            path, "GPKG", 29193, "parcels",
            {{1, "POINT (333000 7394000)", "marco", 17, 0.5},
             {2, "LINESTRING Z (330000 7390000 700,335000 7395000 760.25,340000 7391000 812.5)",
              "estrada", -3, 12.25},
             {3,
              "POLYGON ((330000 7390000,340000 7390000,340000 7400000,330000 7400000,330000 "
              "7390000),(333000 7393000,336000 7393000,336000 7396000,333000 7393000))",
              "lote", 4000000000, 1e8},
             {4,
              "MULTIPOLYGON (((300000 7300000,310000 7300000,310000 7310000,300000 "
              "7300000)),((320000 7320000,325000 7320000,325000 7325000,320000 7320000)))",
              "ilhas", 2, 3.75e7},
             {5, "LINESTRING (333000 7394000,500000 1000000)", "sul", 5, 0},
             {6, "LINESTRING (333000 7394000,2500000 7400000)", "leste", 6, 0}});
        MakeLayer(path, "GPKG", 29193, "marcos",
                  {{10, "POINT (331000.5 7391000.25)", "M-10", 10, 0},
                   {11, "POINT (339000 7399000)", "M-11", 11, 0}});
        return path;
    }

    // Expects every feature of output to be the input's with each vertex as the official
    // converter from `from` to SIRGAS 2000 gives it (x longitude, y latitude), fields and ids
    // as in the input unless ids are not kept, and the target system declared.
    static void ExpectConverted(const ReadLayer& input, const ReadLayer& output,
                                const std::string& from, bool idsKept) {
        TOfficialConverter converter(TProjContext(testing::BuildTreePaths()), from, "SIRGAS2000");
        const bool projected = converter.Source().Kind == TSystemKind::Projected;
        EXPECT_EQ(output.Epsg, 4674);
        ASSERT_EQ(output.Features.size(), input.Features.size());
        for (std::size_t f = 0; f < input.Features.size(); ++f) {
            const ReadFeature& in = input.Features[f];
            const ReadFeature& out = output.Features[f];
            SCOPED_TRACE("feature " + std::to_string(in.Id));
            if (idsKept) {
                EXPECT_EQ(out.Id, in.Id);
            }
            EXPECT_EQ(out.Name, in.Name);
            EXPECT_EQ(out.Code, in.Code);
            EXPECT_EQ(out.Area, in.Area);
            EXPECT_EQ(out.Is3D, in.Is3D);
            ASSERT_EQ(out.Vertices.size(), in.Vertices.size());
            for (std::size_t v = 0; v < in.Vertices.size(); ++v) {
                const Vertex& a = in.Vertices[v];
                const TOfficialPoint expected = converter.ConvertPoint(
                    projected ? TOfficialPoint{a.X, a.Y, a.Z} : TOfficialPoint{a.Y, a.X, a.Z});
                EXPECT_EQ(out.Vertices[v].Y, expected.First) << v;
                EXPECT_EQ(out.Vertices[v].X, expected.Second) << v;
                EXPECT_EQ(out.Vertices[v].Z, in.Is3D ? expected.Height : 0.0) << v;
            }
        }
    }

    // Every file of the scratch folder, but the command's standard error, with its bytes.
    std::map<std::string, std::string> FolderBytes() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : FolderNames()) {
            files[name] = ReadBytes(Path(name));
        }
        return files;
    }

    // The names in the scratch folder, but the command's standard error.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(Path("stderr")).parent_path())) {
            if (entry.path().filename() != "stderr" && entry.path().filename() != "stdout") {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(LayerConvert, EveryVertexIsTheConvertersAndEverythingElseIsKept) {
    const std::string input = MakeParcels();
    const std::string output = Path("out.gpkg");
    // No --from: the layers declare SAD69 / UTM zone 23S.
    const RunResult run = Run({"--to", "SIRGAS2000", "--keep-going", "--report", input, output});
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_NE(run.Err.find("layer 'parcels', feature 5: no operation from EPSG:29193 to "
                           "SIRGAS2000 covers the point easting 500000, northing 1000000\n"),
              std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find("geodatum-convert: 1 of 8 features left out.\n"), std::string::npos)
        << run.Err;
    // Counted by hand from the fixture: 1 + 3 + 5 + 4 + 4 + 4 + 2 vertices, all but the one far
    // east inside the SAD69 grid (column mode's --report puts that one on EPSG:15485 too), and
    // 2 marks.
    // The lines are column mode's --report lines for the same points.
    EXPECT_NE(run.Err.find("layer 'parcels': 23 vertices\n"
                           "  22 points by DERIVED_FROM(EPSG):5528 (Inverse of UTM zone 23S + "
                           "SAD69 to SIRGAS 2000 (2)), accuracy 1 m, chosen by its area of use "
                           "(bounding box)\n"
                           "  1 point by EPSG:15485 (Inverse of UTM zone 23S + SAD69 to SIRGAS "
                           "2000 (1)), accuracy 5 m, chosen by its area of use (bounding box)\n"),
              std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find("layer 'marcos': 2 vertices\n"), std::string::npos) << run.Err;

    std::vector<ReadLayer> in = ReadDataset(input);
    const std::vector<ReadLayer> out = ReadDataset(output);
    ASSERT_EQ(in.size(), 2U);
    ASSERT_EQ(out.size(), 2U);
    std::erase_if(in[0].Features, [](const ReadFeature& f) { return f.Id == 5; }); // left out
    for (std::size_t l = 0; l < 2; ++l) {
        SCOPED_TRACE(in[l].Name);
        EXPECT_EQ(out[l].Name, in[l].Name);
        EXPECT_EQ(out[l].Fields, in[l].Fields);
        ExpectConverted(in[l], out[l], "EPSG:29193", true);
    }
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"out.gpkg", "parcels.gpkg"}));
}

TEST_F(LayerConvert, ARefusedVertexWritesNothingAndLeavesAnOlderOutputUntouched) {
    const std::string input = MakeParcels();
    MakeLayer(input, "GPKG", 29193, "pontos",
              {{20, "POINT (333000 7394000)", "bom", 20, 0},
               {21, "POINT (500000 1000000)", "fora", 21, 0}},
              wkbPoint);
    struct Case {
        std::string Output;
        std::vector<std::string> Layers;
        bool Older; // an older dataset at OUTPUT
        std::string Refused;
    };
    const std::string parcels = "layer 'parcels', feature 5";
    const std::vector<Case> cases = {
        {"new.gpkg", {}, false, parcels},
        {"old.gpkg", {}, true, parcels},
        {"old.shp", {"--layer", "pontos"}, true, "layer 'pontos', feature 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Output);
        const std::string output = Path(c.Output);
        if (c.Older) {
            MakeLayer(output, c.Output.ends_with(".shp") ? "ESRI Shapefile" : "GPKG", 4674, "old",
                      {{1, "POINT (-46 -23)", "x", 1, 1}}, wkbPoint);
        }
        const std::map<std::string, std::string> before = FolderBytes();
        std::vector<std::string> arguments{"--from", "SAD69/UTM23S", "--to", "SIRGAS2000"};
        arguments.insert(arguments.end(), c.Layers.begin(), c.Layers.end());
        arguments.insert(arguments.end(), {input, output});
        const RunResult run = Run(arguments);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, "geodatum-convert: " + c.Refused +
                               ": no operation from SAD69/UTM23S to SIRGAS2000 covers the point "
                               "easting 500000, northing 1000000\n");
        // The features before the refused one were written under a temporary name: every file
        // of the folder, a Shapefile's side files among them, is as it was.
        EXPECT_EQ(FolderBytes(), before);
    }
}

TEST_F(LayerConvert, CorregoAlegre1961FromAShapefileMovesAbout54Metres) {
    const std::string input = Path("ca61.shp");
    MakeLayer(input, "ESRI Shapefile", 5524, "ca61",
              {{0, "LINESTRING (-46.63 -23.55,-46.6 -23.5)", "se", 1, 0},
               {1, "LINESTRING (-47.06 -22.9,-46.9 -23.0)", "campinas", 2, 0}},
              wkbLineString);
    const std::string output = Path("ca61.gpkg");
    // No --from: the system is the one the .prj describes.
    const RunResult run = Run({"--to", "SIRGAS2000", input, output});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<ReadLayer> in = ReadDataset(input);
    const std::vector<ReadLayer> out = ReadDataset(output);
    ASSERT_EQ(in.size(), 1U);
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0].Name, "ca61");
    ExpectConverted(in[0], out[0], "CA1961", false);
    // The shift the naive tools leave out: about 54 metres, on the SIRGAS 2000 ellipsoid.
    const TGeodesicDistance distance(TProjContext(testing::BuildTreePaths()), "SIRGAS2000");
    for (std::size_t f = 0; f < in[0].Features.size(); ++f) {
        for (std::size_t v = 0; v < in[0].Features[f].Vertices.size(); ++v) {
            const Vertex& a = in[0].Features[f].Vertices[v];
            const Vertex& b = out[0].Features[f].Vertices[v];
            const double metres = distance.Metres(a.Y, a.X, b.Y, b.X);
            EXPECT_GT(metres, 45.0) << f << " " << v;
            EXPECT_LT(metres, 65.0) << f << " " << v;
        }
    }
}

// --method table: the table's rows by name, heights and all, for the vertices of a 3D layer.
TEST_F(LayerConvert, TheTablesRowsByName) {
    const std::string input = Path("sad69.gpkg");
    MakeLayer(input, "GPKG", 4618, "sad69",
              {{1, "LINESTRING Z (-46.63 -23.55 760,-51.25 -30.5 100)", "a", 1, 0},
               {2, "POINT (-47.9 -15.8)", "b", 2, 0}});
    const std::string output = Path("table.gpkg");
    const RunResult run = Run({"--to", "SIRGAS2000", "--method", "table", input, output});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<ReadLayer> in = ReadDataset(input);
    const std::vector<ReadLayer> out = ReadDataset(output);
    ASSERT_EQ(in.size(), 1U);
    ASSERT_EQ(out.size(), 1U);
    ASSERT_EQ(out[0].Features.size(), 2U);
    const TTableRoute route = FindTableRoute("SAD69", "SIRGAS2000");
    for (std::size_t f = 0; f < 2; ++f) {
        const ReadFeature& a = in[0].Features[f];
        const ReadFeature& b = out[0].Features[f];
        ASSERT_EQ(b.Vertices.size(), a.Vertices.size());
        for (std::size_t v = 0; v < a.Vertices.size(); ++v) {
            const TGeoPoint expected = TransformByTable(
                route, {a.Vertices[v].Y, a.Vertices[v].X, a.Vertices[v].Z}, a.Is3D);
            EXPECT_EQ(b.Vertices[v].Y, static_cast<double>(expected.Latitude)) << f << v;
            EXPECT_EQ(b.Vertices[v].X, static_cast<double>(expected.Longitude)) << f << v;
            EXPECT_EQ(b.Vertices[v].Z, a.Is3D ? static_cast<double>(expected.Height) : 0.0);
        }
    }
    // The heights changed: the rows move them, unlike the official 2D operations.
    EXPECT_NE(out[0].Features[0].Vertices[0].Z, 760.0);
}

TEST_F(LayerConvert, GeoPackageLayerToShapefile) {
    const std::string input = MakeParcels();
    const std::string output = Path("marcos.shp");
    // --from as the layer declares it, by another name.
    const RunResult run =
        Run({"--from", "SAD69/UTM23S", "--to", "SIRGAS2000", "--layer", "marcos", input, output});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<ReadLayer> in = ReadDataset(input);
    const std::vector<ReadLayer> out = ReadDataset(output);
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0].Fields.size(), 3U);
    ExpectConverted(in[1], out[0], "EPSG:29193", false);
    EXPECT_TRUE(std::filesystem::exists(Path("marcos.dbf")));
    EXPECT_TRUE(std::filesystem::exists(Path("marcos.prj")));

    // GeoJSON writes each feature's id: the GeoPackage's are kept (10 and 11).
    const RunResult json =
        Run({"--to", "SIRGAS2000", "--layer", "marcos", input, Path("marcos.geojson")});
    ASSERT_EQ(json.Status, 0) << json.Err;
    ExpectConverted(in[1], ReadDataset(Path("marcos.geojson")).at(0), "EPSG:29193", true);
    EXPECT_NE(ReadBytes(Path("marcos.geojson")).find("\"id\": 11"), std::string::npos);
}

// Thousands of features go through in many batches, read and converted on a thread of their own
// with more than one thread: the same output, in the input's order, as on one thread; a refusal
// deep in the layer stops the reading thread and writes nothing, however many batches wait.
TEST_F(LayerConvert, ManyBatchesOnOneThreadOrSeveral) {
    std::vector<FixtureFeature> marks;
    for (std::int64_t i = 1; i <= 3000; ++i) {
        const bool outside = i == 2500; // latitude -81: no operation from SAD69 reaches it
        marks.push_back({i,
                         outside ? "POINT (-46 -81)"
                                 : "POINT (" + std::to_string(-60.0 + 0.01 * double(i % 1500)) +
                                       " " + std::to_string(-20.0 + 0.001 * double(i)) + ")",
                         "M" + std::to_string(i), i, 0});
    }
    const std::string input = Path("marks.gpkg");
    MakeLayer(input, "GPKG", 4618, "marks", marks, wkbPoint);
    ReadLayer expected = ReadDataset(input).at(0);
    std::erase_if(expected.Features, [](const ReadFeature& f) { return f.Id == 2500; });
    for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(std::string("--threads ") + threads);
        const std::string output = Path(std::string("out") + threads + ".gpkg");
        RunResult run =
            Run({"--threads", threads, "--to", "SIRGAS2000", "--keep-going", input, output});
        EXPECT_EQ(run.Status, 1) << run.Err;
        EXPECT_NE(run.Err.find("geodatum-convert: 1 of 3,000 features left out.\n"),
                  std::string::npos)
            << run.Err;
        const std::vector<ReadLayer> out = ReadDataset(output);
        ASSERT_EQ(out.size(), 1U);
        ExpectConverted(expected, out[0], "SAD69", true);

        const std::string refused = Path(std::string("refused") + threads + ".gpkg");
        run = Run({"--threads", threads, "--to", "SIRGAS2000", input, refused});
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Err.find("layer 'marks', feature 2500: no operation"), std::string::npos)
            << run.Err;
        EXPECT_FALSE(std::filesystem::exists(refused));
    }
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"marks.gpkg", "out1.gpkg", "out3.gpkg"}));
}

// --compare: the official answer written, and distance_m the largest distance of the feature's
// vertices between the table's answer and the official one, here measured with PROJ's geodesic
// on GRS 80 (SIRGAS 2000's ellipsoid); a layer with such a field already is refused.
TEST_F(LayerConvert, CompareAddsTheLargestDistanceOfAFeaturesVertices) {
    const std::string input = Path("sad69.gpkg");
    MakeLayer(input, "GPKG", 4618, "roads",
              {{1, "POINT (-46.6 -23.5)", "a", 1, 0},
               {2, "LINESTRING (-60 -3,-50 -15,-40 -20,-51.5 0.5)", "b", 2, 0}});
    const std::string output = Path("out.gpkg");
    const RunResult run = Run({"--to", "SIRGAS2000", "--compare", input, output});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const ReadLayer in = ReadDataset(input).at(0);
    ExpectConverted(in, ReadDataset(output).at(0), "SAD69", true);

    GDALDataset* dataset = GDALDataset::Open(output.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY);
    ASSERT_NE(dataset, nullptr);
    OGRLayer* layer = dataset->GetLayer(0);
    ASSERT_EQ(layer->GetLayerDefn()->GetFieldIndex("distance_m"), 3);
    EXPECT_EQ(layer->GetLayerDefn()->GetFieldDefn(3)->GetType(), OFTReal);
    TOfficialConverter official(TProjContext(testing::BuildTreePaths()), "SAD69", "SIRGAS2000");
    const TTableRoute route = FindTableRoute("SAD69", "SIRGAS2000");
    geod_geodesic grs80{};
    geod_init(&grs80, 6378137.0, 1.0 / 298.257222101);
    std::size_t f = 0;
    while (OGRFeature* feature = layer->GetNextFeature()) {
        double largest = 0.0;
        for (const Vertex& v : in.Features.at(f).Vertices) {
            const TOfficialPoint byOperation = official.ConvertPoint({v.Y, v.X, 0.0});
            const TGeoPoint byTable = TransformByTable(route, TGeoPoint{v.Y, v.X, 0.0L}, false);
            double metres = 0.0;
            geod_inverse(&grs80, static_cast<double>(byTable.Latitude),
                         static_cast<double>(byTable.Longitude), byOperation.First,
                         byOperation.Second, &metres, nullptr, nullptr);
            largest = std::max(largest, metres);
        }
        EXPECT_GT(largest, 0.1);
        EXPECT_NEAR(feature->GetFieldAsDouble("distance_m"), largest, 1e-6) << f;
        OGRFeature::DestroyFeature(feature);
        ++f;
    }
    EXPECT_EQ(f, 2U);
    GDALClose(dataset);

    MakeLayer(Path("twice.gpkg"), "GPKG", 4618, "distance_m", {}); // fields added below
    GDALDataset* twice =
        GDALDataset::Open(Path("twice.gpkg").c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE);
    OGRFieldDefn distance("distance_m", OFTReal);
    ASSERT_EQ(twice->GetLayer(0)->CreateField(&distance), OGRERR_NONE);
    GDALClose(twice);
    const RunResult refused =
        Run({"--to", "SIRGAS2000", "--compare", Path("twice.gpkg"), Path("again.gpkg")});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_NE(refused.Err.find("layer 'distance_m' already has a field 'distance_m', which "
                               "--compare adds"),
              std::string::npos)
        << refused.Err;
    EXPECT_FALSE(std::filesystem::exists(Path("again.gpkg")));
}

// A table without geometry among the layers (the styles a GIS keeps in a GeoPackage) is copied
// as it is into a GeoPackage and named as not copied into a format without tables; named with
// --layer, or alone, it is refused.
TEST_F(LayerConvert, TablesWithoutGeometryAreCopiedWhereTheOutputHoldsThem) {
    const std::string input = Path("styled.gpkg");
    MakeLayer(input, "GPKG", 4618, "marks", {{1, "POINT (-46.6 -23.5)", "a", 1, 0}}, wkbPoint);
    const auto addTable = [&](const std::string& path) {
        GDALDataset* dataset = GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE);
        ASSERT_NE(dataset, nullptr);
        OGRLayer* table = dataset->CreateLayer("layer_styles", nullptr, wkbNone, nullptr);
        ASSERT_NE(table, nullptr);
        OGRFieldDefn style("styleQML", OFTString);
        ASSERT_EQ(table->CreateField(&style), OGRERR_NONE);
        for (const char* text : {"<qgis a/>", "<qgis b/>"}) {
            OGRFeature* row = OGRFeature::CreateFeature(table->GetLayerDefn());
            row->SetField("styleQML", text);
            ASSERT_EQ(table->CreateFeature(row), OGRERR_NONE);
            OGRFeature::DestroyFeature(row);
        }
        GDALClose(dataset);
    };
    addTable(input);
    const auto rows = [](const std::string& path) {
        std::vector<std::string> texts;
        GDALDataset* dataset = GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY);
        if (dataset == nullptr) {
            return texts;
        }
        if (OGRLayer* table = dataset->GetLayerByName("layer_styles")) {
            while (OGRFeature* row = table->GetNextFeature()) {
                texts.emplace_back(row->GetFieldAsString("styleQML"));
                OGRFeature::DestroyFeature(row);
            }
        }
        GDALClose(dataset);
        return texts;
    };

    RunResult run = Run({"--to", "SIRGAS2000", "--report", input, Path("out.gpkg")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(rows(Path("out.gpkg")), (std::vector<std::string>{"<qgis a/>", "<qgis b/>"}));
    EXPECT_NE(run.Err.find("table 'layer_styles': 2 rows copied\n"), std::string::npos) << run.Err;
    ExpectConverted(ReadDataset(input).at(0), ReadDataset(Path("out.gpkg")).at(0), "SAD69", true);

    run = Run({"--to", "SIRGAS2000", input, Path("out.geojson")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Err.find("table 'layer_styles' has no geometry: not copied, GeoJSON holds no "
                           "tables"),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(ReadDataset(Path("out.geojson")).size(), 1U);

    run = Run({"--to", "SIRGAS2000", "--layer", "layer_styles", input, Path("named.gpkg")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("layer 'layer_styles' has no geometry"), std::string::npos) << run.Err;
    const std::string tablesOnly = Path("tables.gpkg");
    GDALDataset* empty = GetGDALDriverManager()->GetDriverByName("GPKG")->Create(
        tablesOnly.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    GDALClose(empty);
    addTable(tablesOnly);
    run = Run({"--from", "SAD69", "--to", "SIRGAS2000", tablesOnly, Path("none.gpkg")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("holds no layer with geometry"), std::string::npos) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(Path("named.gpkg")));
    EXPECT_FALSE(std::filesystem::exists(Path("none.gpkg")));
}

// A GPX holds only its own fields, but for extensions: a layer's fields go there, not refused.
TEST_F(LayerConvert, FieldsOfItsOwnGoIntoAGpxAsExtensions) {
    const std::string input = Path("marks.gpkg");
    MakeLayer(input, "GPKG", 4618, "marks", {{1, "POINT (-46.6 -23.5)", "M-1", 17, 0.5}}, wkbPoint);
    const RunResult run = Run({"--to", "WGS84", input, Path("marks.gpx")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string gpx = ReadBytes(Path("marks.gpx"));
    EXPECT_NE(gpx.find("<ogr:code>17</ogr:code>"), std::string::npos) << gpx;
    EXPECT_NE(gpx.find("M-1"), std::string::npos) << gpx;
    EXPECT_NE(gpx.find("<ogr:area>0.5"), std::string::npos) << gpx;
}

// A folder of Shapefiles converts into a folder of Shapefiles named without an extension; an
// older such folder is replaced whole, but never a folder that holds anything else.
TEST_F(LayerConvert, AFolderOfShapefilesIntoAFolder) {
    std::filesystem::create_directory(Path("in"));
    MakeLayer(Path("in/a.shp"), "ESRI Shapefile", 4618, "a",
              {{0, "POINT (-46.6 -23.5)", "a", 1, 0}}, wkbPoint);
    MakeLayer(Path("in/b.shp"), "ESRI Shapefile", 4618, "b",
              {{0, "POINT (-43.2 -22.9)", "b", 2, 0}}, wkbPoint);
    for (int run = 0; run < 2; ++run) { // the second replaces the first
        const RunResult result = Run({"--to", "SIRGAS2000", Path("in"), Path("out")});
        ASSERT_EQ(result.Status, 0) << result.Err;
    }
    const std::vector<ReadLayer> in = ReadDataset(Path("in"));
    const std::vector<ReadLayer> out = ReadDataset(Path("out"));
    ASSERT_EQ(out.size(), 2U);
    for (std::size_t l = 0; l < 2; ++l) {
        const auto same = std::find_if(out.begin(), out.end(), [&](const ReadLayer& layer) {
            return layer.Name == in[l].Name;
        });
        ASSERT_NE(same, out.end()) << in[l].Name;
        ExpectConverted(in[l], *same, "SAD69", false);
    }

    testing::WriteBytes(Path("out/notes.txt"), "mine\n");
    const RunResult refused = Run({"--to", "SIRGAS2000", Path("in"), Path("out")});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_NE(refused.Err.find("is a folder that holds 'notes.txt', which is no Shapefile's: it "
                               "is not replaced"),
              std::string::npos)
        << refused.Err;
    EXPECT_EQ(ReadBytes(Path("out/notes.txt")), "mine\n");
    EXPECT_EQ(ReadDataset(Path("out")).size(), 2U);
}

// A curve keeps its control points, converted, where the format holds curves; a Shapefile gets
// the vertices of GDAL's linearisation of the curve as read, each converted.
TEST_F(LayerConvert, CurvesKeptOrLinearisedAsTheFormatNeeds) {
    const std::string input = Path("curves.gpkg");
    const std::string arc = "CIRCULARSTRING (-46.6 -23.5,-46.5 -23.4,-46.4 -23.5)";
    MakeLayer(input, "GPKG", 4618, "arcs", {{1, arc, "arc", 1, 0}}, wkbCircularString);
    const RunResult kept = Run({"--to", "SIRGAS2000", input, Path("out.gpkg")});
    ASSERT_EQ(kept.Status, 0);
    EXPECT_EQ(kept.Err, "");
    const ReadLayer in = ReadDataset(input).at(0);
    ASSERT_EQ(in.Features.at(0).Vertices.size(), 3U);
    ExpectConverted(in, ReadDataset(Path("out.gpkg")).at(0), "SAD69", true);

    // Said once for the layer, not once a feature.
    const RunResult cut = Run({"--to", "SIRGAS2000", input, Path("out.shp")});
    ASSERT_EQ(cut.Status, 0);
    EXPECT_EQ(cut.Err,
              "geodatum-convert: layer 'arcs': curves linearised, ESRI Shapefile holds none\n");
    OGRGeometry* curve = nullptr;
    ASSERT_EQ(OGRGeometryFactory::createFromWkt(arc.c_str(), nullptr, &curve), OGRERR_NONE);
    OGRGeometry* linear = curve->getLinearGeometry();
    ReadLayer linearised = in;
    linearised.Features[0].Vertices.clear();
    CollectVertices(OGRGeometry::ToHandle(linear), linearised.Features[0].Vertices);
    OGRGeometryFactory::destroyGeometry(linear);
    OGRGeometryFactory::destroyGeometry(curve);
    EXPECT_GT(linearised.Features[0].Vertices.size(), 3U);
    ExpectConverted(linearised, ReadDataset(Path("out.shp")).at(0), "SAD69", false);
}

TEST_F(LayerConvert, RefusedAtStartWithNothingWritten) {
    const std::string input = MakeParcels();
    std::filesystem::create_symlink(input, Path("same.gpkg"));
    testing::WriteBytes(Path("text.gpkg"), "not a dataset\n");
    struct Case {
        std::vector<std::string> Arguments;
        std::string Output;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {{"--to", "SIRGAS2000", input},
         "out.kml",
         "KML holds WGS 84 coordinates only (EPSG:4326): convert to WGS84 with --to, not to "
         "SIRGAS2000"},
        {{"--from", "SAD69", "--to", "SIRGAS2000", input},
         "out.gpkg",
         "layer 'parcels' declares EPSG:29193 (SAD69 / UTM zone 23S), not SAD69 (EPSG:4618) "
         "given with --from"},
        {{"--to", "SIRGAS2000", "--layer", "nada", input},
         "out.gpkg",
         "has no layer 'nada'; its layers: 'parcels', 'marcos'"},
        {{"--to", "SIRGAS2000", input}, "same.gpkg", "is INPUT"},
        {{"--to", "SIRGAS2000", Path("text.gpkg")}, "out.gpkg", "as a vector dataset"},
        {{"--to", "SIRGAS2000", input}, "out.txt", "cannot tell the format of"},
    };
    const std::string bytes = ReadBytes(input);
    const std::vector<std::string> namesBefore = FolderNames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        std::vector<std::string> arguments = c.Arguments;
        arguments.push_back(Path(c.Output));
        const RunResult run = Run(arguments);
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(FolderNames(), namesBefore);
    }
    EXPECT_EQ(ReadBytes(input), bytes);
}

// Usage errors (status 2): the layer options without a GIS dataset, what layers do not take.
TEST_F(LayerConvert, LayerOptionsNeedAVectorInput) {
    testing::WriteBytes(Path("in.csv"), "lat,lon\n-23,-46\n");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--from", "SAD69", "--to", "SIRGAS2000", "--layer", "x", Path("in.csv"), Path("o.csv")},
         "--layer needs --to and a vector dataset as INPUT"},
        {{"--from", "SAD69", "--to", "SIRGAS2000", "--format", "GPKG", Path("in.csv"),
          Path("o.gpkg")},
         "--format needs --to and a vector dataset as INPUT"},
        {{"--to", "SIRGAS2000", Path("in.csv"), Path("o.csv")}, "--to needs --from"},
    };
    for (const auto& [arguments, message] : cases) {
        const RunResult run = Run(arguments);
        EXPECT_EQ(run.Status, 2) << message;
        EXPECT_EQ(run.Err.rfind("geodatum-convert: " + message, 0), 0U) << run.Err;
        EXPECT_FALSE(std::filesystem::exists(arguments.back())) << message;
    }
}

} // namespace
} // namespace geodatum
