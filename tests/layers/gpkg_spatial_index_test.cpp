// The packed spatial index of a new GeoPackage layer, against SQLite's own: the same entries as
// SQLite's R-tree makes from the same envelopes, a tree SQLite's rtreecheck accepts, spatial
// queries that find what a scan finds, and the insert trigger back for later edits.
#include "fileconv/test_files.h"
#include "layers/gpkg_spatial_index.h"

#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>
#include <sqlite3.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace geodatum {
namespace {

using Entry = std::tuple<std::int64_t, double, double, double, double>;

struct IndexCase {
    const char* Name;
    int Features;
    std::size_t MaxEntries; // the packed tree, or SQLite's insertions past it
};

void PrintTo(const IndexCase& sized, std::ostream* out) {
    *out << sized.Features << " features, at most " << sized.MaxEntries << " packed";
}

class GeoPackageIndex : public testing::ScratchFolderTest,
                        public ::testing::WithParamInterface<IndexCase> {
protected:
    static void SetUpTestSuite() { GDALAllRegister(); }
};

// Rows of an SQL query, five columns each.
std::vector<Entry> Rows(sqlite3* db, const std::string& sql) {
    std::vector<Entry> rows;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        rows.emplace_back(sqlite3_column_int64(statement, 0), sqlite3_column_double(statement, 1),
                          sqlite3_column_double(statement, 2), sqlite3_column_double(statement, 3),
                          sqlite3_column_double(statement, 4));
    }
    sqlite3_finalize(statement);
    return rows;
}

std::string Text(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    } else {
        text = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return text;
}

// Random points, small polygons, lines across the country, empty and missing geometries, with
// coordinates that floats cannot hold (so the rounding of the bounds matters).
OGRGeometry* RandomGeometry(std::mt19937_64& random, int i) {
    std::uniform_real_distribution<double> x(-74.0, -34.0);
    std::uniform_real_distribution<double> y(-34.0, 5.0);
    std::uniform_real_distribution<double> size(1e-7, 0.3);
    switch (i % 7) {
    case 0: {
        auto* line = new OGRLineString();
        for (int k = 0; k < 4; ++k) {
            line->addPoint(x(random), y(random));
        }
        return line;
    }
    case 1: {
        const double left = x(random);
        const double bottom = y(random);
        const double side = size(random);
        auto* ring = new OGRLinearRing();
        ring->addPoint(left, bottom);
        ring->addPoint(left + side, bottom);
        ring->addPoint(left + side, bottom + side);
        ring->addPoint(left, bottom);
        auto* polygon = new OGRPolygon();
        polygon->addRingDirectly(ring);
        return polygon;
    }
    case 2:
        return i % 3 == 0 ? nullptr : new OGRPoint(); // missing, or empty
    default:
        return new OGRPoint(x(random), y(random));
    }
}

TEST_P(GeoPackageIndex, HoldsWhatSqliteWouldAndAnswersQueries) {
    const IndexCase& param = GetParam();
    const std::string path = Path("index.gpkg");
    std::vector<Entry> expected; // the envelopes as GDAL gives them, for SQLite to round
    {
        GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
        GDALDataset* dataset = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
        ASSERT_NE(dataset, nullptr);
        OGRSpatialReference system;
        system.importFromEPSG(4674);
        const char* options[] = {"SPATIAL_INDEX=NO", nullptr};
        OGRLayer* layer =
            dataset->CreateLayer("marks", &system, wkbUnknown, const_cast<char**>(options));
        ASSERT_NE(layer, nullptr);
        OGRFieldDefn name("name", OFTString);
        ASSERT_EQ(layer->CreateField(&name), OGRERR_NONE);
        TGeoPackageIndex index(*dataset, *layer, param.MaxEntries);
        ASSERT_EQ(dataset->StartTransaction(), OGRERR_NONE);
        std::mt19937_64 random(20261215);
        for (int i = 0; i < param.Features; ++i) {
            OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
            feature->SetField("name", ("M" + std::to_string(i)).c_str());
            feature->SetGeometryDirectly(RandomGeometry(random, i));
            ASSERT_EQ(layer->CreateFeature(feature), OGRERR_NONE);
            const OGRGeometry* geometry = feature->GetGeometryRef();
            if (geometry != nullptr && !geometry->IsEmpty()) {
                OGREnvelope envelope;
                geometry->getEnvelope(&envelope);
                index.Add(feature->GetFID(), envelope);
                expected.emplace_back(feature->GetFID(), envelope.MinX, envelope.MaxX,
                                      envelope.MinY, envelope.MaxY);
            }
            OGRFeature::DestroyFeature(feature);
        }
        index.Finish();
        ASSERT_EQ(dataset->CommitTransaction(), OGRERR_NONE);
        GDALClose(dataset);
    }

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(Text(db, "SELECT rtreecheck('rtree_marks_geom')"), "ok");
    // SQLite's own R-tree of the same envelopes: its rounding to floats is the reference.
    sqlite3* reference = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &reference), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reference, "CREATE VIRTUAL TABLE r USING rtree(id, a, b, c, d)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(reference, "INSERT INTO r VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
    for (const auto& [id, a, b, c, d] : expected) {
        sqlite3_bind_int64(insert, 1, id);
        sqlite3_bind_double(insert, 2, a);
        sqlite3_bind_double(insert, 3, b);
        sqlite3_bind_double(insert, 4, c);
        sqlite3_bind_double(insert, 5, d);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    const std::vector<Entry> made = Rows(db, "SELECT * FROM rtree_marks_geom ORDER BY id");
    EXPECT_EQ(made.size(), expected.size());
    EXPECT_TRUE(made == Rows(reference, "SELECT * FROM r ORDER BY id"));
    // A window query through the tree finds what a scan of the entries finds.
    const char* window = " WHERE b >= -50 AND a <= -45 AND d >= -20 AND c <= -15 ORDER BY id";
    const std::vector<Entry> found =
        Rows(db, "SELECT * FROM rtree_marks_geom WHERE maxx >= -50 AND minx <= -45 AND maxy >= -20 "
                 "AND miny <= -15 ORDER BY id");
    EXPECT_TRUE(found == Rows(reference, std::string("SELECT * FROM r") + window));
    sqlite3_close(reference);
    sqlite3_close(db);

    // The insert trigger is back: a feature added later is indexed, and the tree stays sound.
    GDALDataset* dataset = GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE);
    ASSERT_NE(dataset, nullptr);
    OGRLayer* layer = dataset->GetLayer(0);
    OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
    feature->SetGeometryDirectly(new OGRPoint(-47.5, -17.5));
    ASSERT_EQ(layer->CreateFeature(feature), OGRERR_NONE);
    const GIntBig added = feature->GetFID();
    OGRFeature::DestroyFeature(feature);
    layer->SetSpatialFilterRect(-47.6, -17.6, -47.4, -17.4);
    bool seen = false;
    while (OGRFeature* near = layer->GetNextFeature()) {
        seen = seen || near->GetFID() == added;
        OGRFeature::DestroyFeature(near);
    }
    EXPECT_TRUE(seen);
    GDALClose(dataset);
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(Text(db, "SELECT rtreecheck('rtree_marks_geom')"), "ok");
    EXPECT_EQ(Text(db, "SELECT count(*) FROM rtree_marks_geom"),
              std::to_string(expected.size() + 1));
    sqlite3_close(db);
}

// Nodes of the default 4096-byte page hold 51 entries: one node, a root over two leaves, three
// levels; and SQLite's own insertions once the entries pass the limit.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GeoPackageIndex,
    ::testing::Values(IndexCase{"Empty", 0, TGeoPackageIndex::MaxEntries},
                      IndexCase{"OneFeature", 1, TGeoPackageIndex::MaxEntries},
                      IndexCase{"OneFullNode", 60, TGeoPackageIndex::MaxEntries},
                      IndexCase{"TwoLevels", 70, TGeoPackageIndex::MaxEntries},
                      IndexCase{"ThreeLevels", 4000, TGeoPackageIndex::MaxEntries},
                      IndexCase{"PastTheLimit", 700, 100}),
    [](const ::testing::TestParamInfo<IndexCase>& sized) { return sized.param.Name; });

} // namespace
} // namespace geodatum
