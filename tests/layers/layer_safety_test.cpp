// GIS layers never silently wrong: the input's files never written, damaged inputs refused
// rather than read as shorter layers, values a format would cut or drop refused with their
// feature, text in another encoding refused or recoded, a declared system --from cannot stand
// for refused, and outputs that are streams or links written whole. Datasets are made here with
// GDAL's API and damaged byte by byte; the command runs in a child process.
#include "fileconv/test_files.h"
#include "layers/layer_command.h"
#include "layers/layer_reading.h"

#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>
#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace geodatum {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

class LayerSafety : public testing::ScratchFolderTest {
protected:
    static void SetUpTestSuite() { GDALAllRegister(); }

    testing::TCommandRun Run(const std::vector<std::string>& arguments) {
        return testing::RunConvert(arguments, Path("stderr"), Path("stdout"));
    }

    // A layer of count SAD69 lines near São Paulo, three vertices each, with the field nome, in
    // driver's format at path (a Shapefile's layer takes the file's name).
    static void MakeLines(const std::string& path, const char* driverName, int count,
                          const char* layerName = "linhas") {
        GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName);
        ASSERT_NE(driver, nullptr) << driverName;
        GDALDataset* dataset = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
        ASSERT_NE(dataset, nullptr) << path;
        OGRSpatialReference system;
        ASSERT_EQ(system.importFromEPSG(4618), OGRERR_NONE);
        system.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        OGRLayer* layer = dataset->CreateLayer(layerName, &system, wkbLineString, nullptr);
        ASSERT_NE(layer, nullptr);
        OGRFieldDefn name("nome", OFTString);
        ASSERT_EQ(layer->CreateField(&name), OGRERR_NONE);
        dataset->StartTransaction();
        for (int i = 0; i < count; ++i) {
            OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
            feature->SetField("nome", ("L" + std::to_string(i)).c_str());
            OGRLineString line;
            const double x = -47.0 + (i % 100) * 0.01;
            const double y = -24.0 + (i / 100) * 0.01;
            line.addPoint(x, y);
            line.addPoint(x + 0.005, y + 0.002);
            line.addPoint(x + 0.009, y - 0.003);
            feature->SetGeometry(&line);
            ASSERT_EQ(layer->CreateFeature(feature), OGRERR_NONE);
            OGRFeature::DestroyFeature(feature);
        }
        dataset->CommitTransaction();
        GDALClose(dataset);
    }

    // Every file under the scratch folder but the command's standard streams, with its bytes.
    std::map<std::string, std::string> FolderBytes() const {
        std::map<std::string, std::string> files;
        const fs::path top = fs::path(Path("stderr")).parent_path();
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            const std::string name = fs::relative(entry.path(), top).string();
            if (name != "stderr" && name != "stdout") {
                files[name] = entry.is_regular_file() ? ReadBytes(entry.path().string()) : "/";
            }
        }
        return files;
    }

    // Expects the command to refuse with status 1 and a message holding `message`, leaving every
    // file of the scratch folder as it was.
    void ExpectRefused(const std::vector<std::string>& arguments, const std::string& message) {
        const std::map<std::string, std::string> before = FolderBytes();
        const testing::TCommandRun run = Run(arguments);
        EXPECT_EQ(run.Status, 1) << run.Err;
        EXPECT_NE(run.Err.find(message), std::string::npos) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        const std::map<std::string, std::string> after = FolderBytes();
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [name, bytes] : before) {
            EXPECT_TRUE(after.contains(name) && after.at(name) == bytes) << name << " changed";
        }
    }

    // Runs SQL on a SQLite database (a GeoPackage) with its triggers gone, as damage that GDAL
    // has no part in.
    static void Sql(const std::string& path, const std::string& statements) {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
        std::vector<std::string> triggers;
        const auto collect = [](void* names, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(names)->emplace_back(values[0]);
            return 0;
        };
        ASSERT_EQ(sqlite3_exec(database, "SELECT name FROM sqlite_master WHERE type = 'trigger'",
                               collect, &triggers, nullptr),
                  SQLITE_OK);
        std::string all;
        for (const std::string& trigger : triggers) {
            all += "DROP TRIGGER \"" + trigger + "\";";
        }
        all += statements;
        char* error = nullptr;
        const int result = sqlite3_exec(database, all.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(result, SQLITE_OK) << (error != nullptr ? error : "");
        sqlite3_free(error);
        sqlite3_close(database);
    }

    static void Truncate(const std::string& path, double share) {
        fs::resize_file(
            path, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(path)) * share));
    }
};

// OUTPUT is refused when it is, or would write beside it, any file of the input, under any name,
// or a folder holding the input, or a place inside an input folder; the input stays byte for byte.
TEST_F(LayerSafety, OutputNeverLandsOnTheInput) {
    fs::create_directory(Path("d"));
    MakeLines(Path("d/a.shp"), "ESRI Shapefile", 3);
    MakeLines(Path("d/b.shp"), "ESRI Shapefile", 3);
    MakeLines(Path("lines.shp"), "ESRI Shapefile", 3);
    fs::create_directory(Path("other"));
    fs::create_symlink(Path("lines.prj"), Path("other/link.json"));
    struct Case {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {{"--format", "GPKG", Path("lines.shp"), Path("lines.dbf")},
         "would write 'lines.dbf', a file of INPUT"},
        {{Path("lines.shp"), Path("other/../lines.shx")}, "a file of INPUT"},
        {{Path("lines.shp"), Path("other/link.json")}, "a file of INPUT"},
        // Side files a GIS may add, not there yet: the input would read them as its own.
        {{"--format", "GPKG", Path("lines.shp"), Path("lines.qix")}, "a file of INPUT"},
        {{"--format", "GPKG", Path("lines.shp"), Path("lines.shp.xml")}, "a file of INPUT"},
        {{Path("d/a.shp"), Path("d")}, "is the folder that holds INPUT"},
        {{Path("d/a.shp"), "./" + fs::relative(Path("d"), fs::current_path()).string()},
         "is the folder that holds INPUT"},
        {{"--layer", "a", Path("d"), Path("d/a.shp")}, "lies in the folder INPUT"},
        {{Path("d"), Path("d/sub")}, "lies in the folder INPUT"},
        {{Path("d"), Path("d")}, "is INPUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments.back());
        std::vector<std::string> arguments{"--to", "SIRGAS2000"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        ExpectRefused(arguments, c.Message);
    }
}

// A damaged input is refused naming the dataset, the layer and where the reading failed, before
// anything is written; a geometry that is really NULL is no damage.
TEST_F(LayerSafety, DamagedInputsAreRefusedNeverReadShort) {
    struct Case {
        std::string Name;
        std::function<std::string()> Make; // makes the damaged dataset, gives its path
        std::string Message;
    };
    const std::vector<Case> cases = {
        {"a .shp cut in half",
         [&] {
             MakeLines(Path("cut.shp"), "ESRI Shapefile", 1000);
             Truncate(Path("cut.shp"), 0.5);
             return Path("cut.shp");
         },
         "', layer 'cut', feature "},
        {"a .dbf cut",
         [&] {
             MakeLines(Path("cutdbf.shp"), "ESRI Shapefile", 1000);
             Truncate(Path("cutdbf.dbf"), 0.6);
             return Path("cutdbf.shp");
         },
         "', layer 'cutdbf', "},
        {"a GeoPackage geometry that does not decode",
         [&] {
             MakeLines(Path("blob.gpkg"), "GPKG", 20);
             Sql(Path("blob.gpkg"),
                 "UPDATE linhas SET geom = X'47500001E6100000DEADBEEF' WHERE fid = 5;");
             return Path("blob.gpkg");
         },
         "', layer 'linhas', feature 5: Unable to read geometry"},
        {"a GeoPackage page of zeros",
         [&] {
             MakeLines(Path("zeros.gpkg"), "GPKG", 20000);
             const std::string path = Path("zeros.gpkg");
             std::string bytes = ReadBytes(path);
             const std::size_t page = bytes.size() / 4096 / 3 * 4096;
             bytes.replace(page, 4096, std::string(4096, '\0'));
             WriteBytes(path, bytes);
             return path;
         },
         "', layer 'linhas', "},
        {"a FlatGeobuf cut",
         [&] {
             MakeLines(Path("cut.fgb"), "FlatGeobuf", 1000);
             Truncate(Path("cut.fgb"), 0.5);
             return Path("cut.fgb");
         },
         "', layer 'linhas', "},
        {"a folder with a Shapefile GDAL cannot open",
         [&] {
             fs::create_directory(Path("folder"));
             MakeLines(Path("folder/good.shp"), "ESRI Shapefile", 3);
             WriteBytes(Path("folder/bad.shp"), std::string(300, 'x'));
             WriteBytes(Path("folder/bad.dbf"), std::string(300, 'x'));
             return Path("folder");
         },
         "/bad.shp' of the folder INPUT '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string input = c.Make();
        ExpectRefused({"--to", "SIRGAS2000", input, Path("out.gpkg")}, "cannot read '" + input);
        ExpectRefused({"--to", "SIRGAS2000", "--threads", "2", input, Path("out.gpkg")}, c.Message);
    }

    // A feature whose geometry is NULL in the file keeps it NULL.
    MakeLines(Path("null.gpkg"), "GPKG", 4);
    Sql(Path("null.gpkg"), "UPDATE linhas SET geom = NULL WHERE fid = 2;");
    const testing::TCommandRun run = Run({"--to", "SIRGAS2000", Path("null.gpkg"), Path("n.gpkg")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    GDALDataset* dataset = GDALDataset::Open(Path("n.gpkg").c_str(), GDAL_OF_VECTOR);
    ASSERT_NE(dataset, nullptr);
    OGRLayer* layer = dataset->GetLayer(0);
    EXPECT_EQ(layer->GetFeatureCount(), 4);
    OGRFeature* feature = layer->GetFeature(2);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->GetGeometryRef(), nullptr);
    OGRFeature::DestroyFeature(feature);
    GDALClose(dataset);
}

// A layer "valores" of two SAD69 points at path in driver's format: the first with a value
// every format holds, the second with the value the case sets; field is made with type.
void MakeValues(const std::string& path, const char* driverName, OGRFieldType type,
                const std::function<void(OGRFeature&)>& set, bool secondHasGeometry = true,
                const char* tinWkt = nullptr) {
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName);
    ASSERT_NE(driver, nullptr);
    GDALDataset* dataset = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    ASSERT_NE(dataset, nullptr) << path;
    OGRSpatialReference system;
    ASSERT_EQ(system.importFromEPSG(4618), OGRERR_NONE);
    system.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRLayer* layer = dataset->CreateLayer("valores", &system, wkbUnknown, nullptr);
    ASSERT_NE(layer, nullptr);
    OGRFieldDefn field("campo", type);
    ASSERT_EQ(layer->CreateField(&field), OGRERR_NONE);
    for (int i = 1; i <= 2; ++i) {
        OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
        feature->SetFID(i);
        if (i == 2) {
            set(*feature);
        }
        OGRGeometry* geometry = nullptr;
        const char* wkt = i == 2 && tinWkt != nullptr ? tinWkt : "POINT (-46.63 -23.55)";
        ASSERT_EQ(OGRGeometryFactory::createFromWkt(wkt, nullptr, &geometry), OGRERR_NONE);
        if (i == 2 && !secondHasGeometry) {
            delete geometry;
            geometry = nullptr;
        }
        feature->SetGeometryDirectly(geometry);
        ASSERT_EQ(layer->CreateFeature(feature), OGRERR_NONE);
        OGRFeature::DestroyFeature(feature);
    }
    GDALClose(dataset);
}

// A value the output's format would cut, round, drop or write as '?' fails its feature, naming
// layer, feature and field: nothing is written, and with --keep-going the feature is left out.
TEST_F(LayerSafety, AValueTheFormatCannotHoldFailsItsFeature) {
    struct Case {
        std::string Name;
        OGRFieldType Type;
        std::function<void(OGRFeature&)> Set;
        std::string Output;
        std::string Message;
        bool Geometry = true;
        const char* Wkt = nullptr;
    };
    const auto text = [](std::string value) {
        return [value](OGRFeature& feature) { feature.SetField("campo", value.c_str()); };
    };
    const std::vector<Case> cases = {
        {"a text of 300 bytes", OFTString, text(std::string(300, 'x')), "out.shp",
         "field 'campo': 300 bytes, and an ESRI Shapefile field holds at most 254"},
        {"a character outside ISO-8859-1", OFTString, text("Preço 10 €"), "out.shp",
         "field 'campo': '€' (U+20AC) is not in ISO-8859-1"},
        {"a date-time", OFTDateTime,
         [](OGRFeature& feature) { feature.SetField("campo", 2024, 5, 1, 12, 30, 15.0F, 100); },
         "out.shp", "field 'campo': 2024/05/01 12:30:15+00 has a time"},
        {"a number wider than its field", OFTReal,
         [](OGRFeature& feature) { feature.SetField("campo", 1.5e30); }, "out.shp",
         "field 'campo': 1499999999999999889089448902656 is wider than its ESRI Shapefile "
         "field (24 characters)"},
        {"an integer beyond 2^53", OFTInteger64,
         [](OGRFeature& feature) {
             feature.SetField("campo", static_cast<GIntBig>((GIntBig{1} << 60) + 1));
         },
         "out.shp", "1152921504606846977 is beyond the integers"},
        {"no geometry into FlatGeobuf", OFTString, text("sem"), "out.fgb",
         "no geometry, and FlatGeobuf holds no feature without one", false},
        {"a TIN into GeoJSON", OFTString, text("tin"), "out.geojson",
         "a TIN geometry, which GeoJSON cannot hold", true,
         "TIN Z (((-46 -23 0,-46 -23.1 0,-46.1 -23 0,-46 -23 0)))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string input = Path("values.gpkg");
        fs::remove(input);
        MakeValues(input, "GPKG", c.Type, c.Set, c.Geometry, c.Wkt);
        ExpectRefused({"--to", "SIRGAS2000", input, Path(c.Output)},
                      "layer 'valores', feature 2: ");
        const testing::TCommandRun kept =
            Run({"--to", "SIRGAS2000", "--keep-going", input, Path(c.Output)});
        EXPECT_EQ(kept.Status, 1);
        EXPECT_NE(kept.Err.find(c.Message), std::string::npos) << kept.Err;
        EXPECT_NE(kept.Err.find("1 of 2 features left out."), std::string::npos) << kept.Err;
        GDALDataset* written = GDALDataset::Open(Path(c.Output).c_str(), GDAL_OF_VECTOR);
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->GetLayer(0)->GetFeatureCount(), 1);
        GDALClose(written);
        for (const char* suffix : {"", ".shx", ".dbf", ".prj", ".cpg"}) {
            fs::remove(Path(c.Output) + suffix);
        }
    }
    // A format that holds no geometry would write the fields alone.
    MakeLines(Path("lines.gpkg"), "GPKG", 3);
    ExpectRefused({"--to", "SIRGAS2000", "--format", "CSV", Path("lines.gpkg"), Path("out.csv")},
                  "CSV holds no geometry: only the layers' fields would be written; to convert a "
                  "table of coordinates use column mode");
}

// Text that is not UTF-8 is refused naming the bytes and the likely encoding; --input-encoding
// recodes it, for a Shapefile through its own encoding (over a .cpg that says otherwise).
TEST_F(LayerSafety, TextInAnotherEncodingIsRefusedOrRecoded) {
    // A GeoJSON in Latin-1, as older tools write it: "Córrego" with the byte F3.
    WriteBytes(Path("latin1.geojson"),
               "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\","
               "\"properties\":{\"nome\":\"C\xF3rrego\"},\"geometry\":{\"type\":\"Point\","
               "\"coordinates\":[-46.6,-23.5]}}]}");
    // A Shapefile written in Windows-1252 under a .cpg that says UTF-8.
    {
        GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
        GDALDataset* dataset =
            driver->Create(Path("cp.shp").c_str(), 0, 0, 0, GDT_Unknown, nullptr);
        ASSERT_NE(dataset, nullptr);
        OGRSpatialReference system;
        system.importFromEPSG(4326);
        const char* options[] = {"ENCODING=CP1252", nullptr};
        OGRLayer* layer =
            dataset->CreateLayer("cp", &system, wkbPoint, const_cast<char**>(options));
        OGRFieldDefn field("nome", OFTString);
        ASSERT_EQ(layer->CreateField(&field), OGRERR_NONE);
        OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
        feature->SetField("nome", "Córrego – Sé");
        OGRPoint point(-46.6, -23.5);
        feature->SetGeometry(&point);
        ASSERT_EQ(layer->CreateFeature(feature), OGRERR_NONE);
        OGRFeature::DestroyFeature(feature);
        GDALClose(dataset);
        WriteBytes(Path("cp.cpg"), "UTF-8");
    }
    ExpectRefused({"--to", "SIRGAS2000", Path("latin1.geojson"), Path("out.gpkg")},
                  "feature 0: field 'nome': byte F3 at byte 2 is not UTF-8; it reads as "
                  "Windows-1252 or ISO-8859-1: 'Córrego' (give --input-encoding CP1252)");
    ExpectRefused({"--to", "WGS84", Path("cp.shp"), Path("out.kml")},
                  "field 'nome': byte F3 at byte 2 is not UTF-8");
    ExpectRefused(
        {"--to", "WGS84", "--input-encoding", "NO-SUCH-CODE", Path("cp.shp"), Path("out.kml")},
        "unknown encoding 'NO-SUCH-CODE' given with --input-encoding");
    const struct {
        std::string Input;
        std::string Encoding;
        std::string Output;
        std::string Text;
    } recoded[] = {
        {Path("latin1.geojson"), "ISO-8859-1", Path("out.gpkg"), "Córrego"},
        {Path("cp.shp"), "CP1252", Path("out.kml"), "Córrego – Sé"},
    };
    for (const auto& c : recoded) {
        SCOPED_TRACE(c.Input);
        const testing::TCommandRun run =
            Run({"--to", "WGS84", "--input-encoding", c.Encoding, c.Input, c.Output});
        EXPECT_EQ(run.Status, 0) << run.Err;
        GDALDataset* written = GDALDataset::Open(c.Output.c_str(), GDAL_OF_VECTOR);
        ASSERT_NE(written, nullptr);
        OGRFeature* feature = written->GetLayer(0)->GetNextFeature();
        ASSERT_NE(feature, nullptr);
        EXPECT_STREQ(feature->GetFieldAsString("nome"), c.Text.c_str());
        OGRFeature::DestroyFeature(feature);
        GDALClose(written);
    }
}

// --from may stand for a declared system without an EPSG code only where they agree in all but
// the datum: a .prj in grads or from the Paris meridian is refused, and --from is never advised
// where it cannot help; a nameless datum in degrees from Greenwich is what --from is for.
TEST_F(LayerSafety, FromMustAgreeWithTheDeclaredSystemButForItsDatum) {
    const std::string spheroid =
        R"(DATUM["D_Unknown",SPHEROID["GRS_1967_Truncated",6378160.0,298.25]])";
    const struct {
        std::string Name;
        std::string Prj;
        std::string WithFrom;    // the refusal under --from SAD69, or empty: converted
        std::string WithoutFrom; // the refusal without --from
    } cases[] = {
        {"grads",
         R"(GEOGCS["GCS_Unknown_grad",)" + spheroid +
             R"(,PRIMEM["Greenwich",0.0],UNIT["Grad",0.015707963267948967]])",
         "cannot stand for: its angles are in Grad, not in degree",
         "and no system geodatum converts is it: its angles are in Grad"},
        {"paris",
         R"(GEOGCS["GCS_Unknown_Paris",)" + spheroid +
             R"(,PRIMEM["Paris",2.33722917],UNIT["Degree",0.0174532925199433]])",
         "cannot stand for: its prime meridian is Paris, 2.33722917° from Greenwich",
         "and no system geodatum converts is it: its prime meridian is Paris"},
        {"nameless",
         R"(GEOGCS["GCS_Unknown",)" + spheroid +
             R"(,PRIMEM["Greenwich",0.0],UNIT["Degree",0.0174532925199433]])",
         "", "): give it with --from"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string input = Path(c.Name + ".shp");
        {
            GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
            GDALDataset* dataset = driver->Create(input.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
            ASSERT_NE(dataset, nullptr);
            OGRLayer* layer = dataset->CreateLayer(c.Name.c_str(), nullptr, wkbPoint, nullptr);
            OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
            OGRPoint point(-46.63, -23.55);
            feature->SetGeometry(&point);
            ASSERT_EQ(layer->CreateFeature(feature), OGRERR_NONE);
            OGRFeature::DestroyFeature(feature);
            GDALClose(dataset);
            WriteBytes(Path(c.Name + ".prj"), c.Prj);
        }
        ExpectRefused({"--to", "SIRGAS2000", input, Path("out.gpkg")}, c.WithoutFrom);
        if (!c.WithFrom.empty()) {
            ExpectRefused({"--from", "SAD69", "--to", "SIRGAS2000", input, Path("out.gpkg")},
                          c.WithFrom);
        } else {
            const testing::TCommandRun run =
                Run({"--from", "SAD69", "--to", "SIRGAS2000", input, Path("out.gpkg")});
            EXPECT_EQ(run.Status, 0) << run.Err;
        }
    }
}

// OUTPUT "-" is standard output for a format that streams, written whole; a format that cannot
// stream is refused; a symbolic link's target is replaced and the link stays.
TEST_F(LayerSafety, StreamsAndLinksAsOutput) {
    MakeLines(Path("lines.gpkg"), "GPKG", 30);
    const testing::TCommandRun streamed =
        Run({"--to", "SIRGAS2000", "--format", "GeoJSON", Path("lines.gpkg"), "-"});
    EXPECT_EQ(streamed.Status, 0) << streamed.Err;
    EXPECT_FALSE(fs::exists(Path("-")));
    WriteBytes(Path("read.geojson"), streamed.Out);
    GDALDataset* read = GDALDataset::Open(Path("read.geojson").c_str(), GDAL_OF_VECTOR);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetLayer(0)->GetFeatureCount(), 30);
    GDALClose(read);

    ExpectRefused({"--to", "SIRGAS2000", "--format", "GPKG", Path("lines.gpkg"), "-"},
                  "OUTPUT '-' is standard output, and GPKG cannot be written as a stream");
    ExpectRefused({"--to", "SIRGAS2000", Path("lines.gpkg"), "-"},
                  "OUTPUT '-' is standard output: give its format with --format");

    fs::create_directory(Path("real"));
    WriteBytes(Path("real/target.geojson"), "older");
    fs::create_symlink(Path("real/target.geojson"), Path("link.geojson"));
    const testing::TCommandRun linked =
        Run({"--to", "SIRGAS2000", Path("lines.gpkg"), Path("link.geojson")});
    EXPECT_EQ(linked.Status, 0) << linked.Err;
    EXPECT_TRUE(fs::is_symlink(Path("link.geojson")));
    EXPECT_NE(ReadBytes(Path("real/target.geojson")), "older");
    EXPECT_EQ(fs::directory_iterator(Path("real")) == fs::directory_iterator(), false);
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("real")), fs::directory_iterator()), 1);
}

// A Shapefile's polygon layer holds polygons and multipolygons alike: into a GeoPackage, which
// declares one type a layer, the layer is MultiPolygon and every polygon becomes one.
TEST_F(LayerSafety, AShapefilesPolygonsAndMultipolygonsBecomeOneMultiType) {
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
    GDALDataset* dataset = driver->Create(Path("lotes.shp").c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    ASSERT_NE(dataset, nullptr);
    OGRSpatialReference system;
    system.importFromEPSG(4618);
    OGRLayer* layer = dataset->CreateLayer("lotes", &system, wkbPolygon, nullptr);
    for (const char* wkt :
         {"POLYGON ((-46.6 -23.5,-46.5 -23.5,-46.5 -23.4,-46.6 -23.5))",
          "MULTIPOLYGON (((-46.6 -23.5,-46.5 -23.5,-46.5 -23.4,-46.6 -23.5)),((-46.4 -23.5,-46.3 "
          "-23.5,-46.3 -23.4,-46.4 -23.5)))"}) {
        OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
        OGRGeometry* geometry = nullptr;
        ASSERT_EQ(OGRGeometryFactory::createFromWkt(wkt, nullptr, &geometry), OGRERR_NONE);
        feature->SetGeometryDirectly(geometry);
        ASSERT_EQ(layer->CreateFeature(feature), OGRERR_NONE);
        OGRFeature::DestroyFeature(feature);
    }
    GDALClose(dataset);
    const testing::TCommandRun run =
        Run({"--to", "SIRGAS2000", Path("lotes.shp"), Path("lotes.gpkg")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    GDALDataset* written = GDALDataset::Open(Path("lotes.gpkg").c_str(), GDAL_OF_VECTOR);
    ASSERT_NE(written, nullptr);
    OGRLayer* out = written->GetLayer(0);
    EXPECT_EQ(out->GetGeomType(), wkbMultiPolygon);
    std::vector<int> parts;
    while (OGRFeature* feature = out->GetNextFeature()) {
        const OGRGeometry* geometry = feature->GetGeometryRef();
        EXPECT_EQ(geometry->getGeometryType(), wkbMultiPolygon);
        parts.push_back(geometry->toMultiPolygon()->getNumGeometries());
        OGRFeature::DestroyFeature(feature);
    }
    EXPECT_EQ(parts, (std::vector<int>{1, 2}));
    GDALClose(written);
}

// A GeoPackage's ids 0 and -1 are kept into a GeoPackage, each indexed under its own id.
TEST_F(LayerSafety, FeatureIdsZeroAndMinusOneAreKeptAndIndexed) {
    MakeLines(Path("ids.gpkg"), "GPKG", 3);
    Sql(Path("ids.gpkg"), "UPDATE linhas SET fid = -1 WHERE fid = 1;"
                          "UPDATE linhas SET fid = 0 WHERE fid = 2;");
    for (const char* threads : {"1", "2"}) {
        SCOPED_TRACE(threads);
        const testing::TCommandRun run =
            Run({"--to", "SIRGAS2000", "--threads", threads, Path("ids.gpkg"), Path("out.gpkg")});
        EXPECT_EQ(run.Status, 0) << run.Err;
        std::vector<std::string> ids;
        std::vector<std::string> indexed;
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(Path("out.gpkg").c_str(), &database), SQLITE_OK);
        const auto collect = [](void* found, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(found)->emplace_back(values[0]);
            return 0;
        };
        EXPECT_EQ(
            sqlite3_exec(database, "SELECT fid FROM linhas ORDER BY fid", collect, &ids, nullptr),
            SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database, "SELECT id FROM rtree_linhas_geom ORDER BY id", collect,
                               &indexed, nullptr),
                  SQLITE_OK);
        sqlite3_close(database);
        EXPECT_EQ(ids, (std::vector<std::string>{"-1", "0", "3"}));
        EXPECT_EQ(indexed, ids);
    }
}

// An older GeoPackage is replaced with its journal: a stale -wal left beside it (a crash, a GIS
// in WAL mode) never joins the new dataset; while another program holds it open in WAL mode it is
// not replaced at all.
TEST_F(LayerSafety, AnOlderGeoPackageGoesWithItsWriteAheadLog) {
    MakeLines(Path("lines.gpkg"), "GPKG", 5);
    MakeLines(Path("out.gpkg"), "GPKG", 40, "antigas");
    // Another program holds it open in WAL mode, with changes still in its -wal: a child process,
    // since a process's own locks go with any descriptor of the file it closes.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        sqlite3* database = nullptr;
        const bool opened =
            sqlite3_open(Path("out.gpkg").c_str(), &database) == SQLITE_OK &&
            sqlite3_exec(database,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; DROP TRIGGER IF "
                         "EXISTS rtree_antigas_geom_delete; DELETE FROM antigas WHERE fid > 2;",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
        const char state = opened ? 'y' : 'n';
        (void)!write(ready[1], &state, 1);
        for (;;) {
            pause();
        }
    }
    ASSERT_GT(holder, 0);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(state, 'y');
    ASSERT_TRUE(fs::exists(Path("out.gpkg-wal")));
    ExpectRefused({"--to", "SIRGAS2000", Path("lines.gpkg"), Path("out.gpkg")},
                  "OUTPUT '" + Path("out.gpkg") + "' is open in another program");

    // The program ends without a checkpoint, as in a crash: its -wal stays behind.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    ASSERT_GT(fs::file_size(Path("out.gpkg-wal")), 0U);
    const testing::TCommandRun run =
        Run({"--to", "SIRGAS2000", Path("lines.gpkg"), Path("out.gpkg")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_FALSE(fs::exists(Path("out.gpkg-wal")));
    EXPECT_FALSE(fs::exists(Path("out.gpkg-shm")));
    GDALDataset* written = GDALDataset::Open(Path("out.gpkg").c_str(), GDAL_OF_VECTOR);
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(written->GetLayerCount(), 1);
    EXPECT_STREQ(written->GetLayer(0)->GetName(), "linhas");
    EXPECT_EQ(written->GetLayer(0)->GetFeatureCount(), 5);
    GDALClose(written);
}

// An older Shapefile's side files go with it: an index (.qix, .sbn, .sbx), a .cpg or a .shp.xml
// that belonged to the older data would make a GIS read the new one wrong. The files left are
// those the same conversion writes into an empty folder.
TEST_F(LayerSafety, AnOlderShapefilesSideFilesGoWithIt) {
    MakeLines(Path("lines.gpkg"), "GPKG", 5);
    fs::create_directory(Path("clean"));
    fs::create_directory(Path("older"));
    ASSERT_EQ(Run({"--to", "SIRGAS2000", Path("lines.gpkg"), Path("clean/out.shp")}).Status, 0);
    MakeLines(Path("older/out.shp"), "ESRI Shapefile", 50);
    for (const char* side : {".qix", ".sbn", ".sbx", ".cpg", ".shp.xml"}) {
        WriteBytes(Path("older/out") + side, "older");
    }
    WriteBytes(Path("older/outro.qix"), "another dataset's");
    const testing::TCommandRun run =
        Run({"--to", "SIRGAS2000", Path("lines.gpkg"), Path("older/out.shp")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    const auto names = [](const std::string& folder) {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    std::vector<std::string> expected = names(Path("clean"));
    expected.push_back("outro.qix");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(Path("older")), expected);
    for (const std::string& name : names(Path("clean"))) {
        EXPECT_EQ(ReadBytes(Path("older/" + name)).size(), ReadBytes(Path("clean/" + name)).size())
            << name;
    }
}

} // namespace
} // namespace geodatum
