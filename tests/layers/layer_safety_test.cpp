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
        fs::resize_file(path, static_cast<std::uintmax_t>(
                                  static_cast<double>(fs::file_size(path)) * share));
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
        ExpectRefused({"--to", "SIRGAS2000", "--threads", "2", input, Path("out.gpkg")},
                      c.Message);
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

} // namespace
} // namespace geodatum
