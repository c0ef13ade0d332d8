// The packed spatial index of a new GeoPackage layer, against SQLite's own and GDAL's: the same
// entries as SQLite's R-tree makes from the same envelopes and as GDAL's index of the same
// features, each under its feature's id (0 and negative ids too), a tree SQLite's rtreecheck
// accepts, spatial queries that find what a scan finds, GDAL's triggers back for later edits, and
// the same answers when the entries pass the memory limit and go through temporary files.
#include "fileconv/test_files.h"
#include "layers/gpkg_spatial_index.h"

#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace geodatum {
namespace {

using Entry = std::tuple<std::int64_t, double, double, double, double>;

struct IndexCase {
    const char* Name;
    int Features;
    std::size_t MaxEntries; // held in memory, past which sorted runs go to temporary files
};

void PrintTo(const IndexCase& sized, std::ostream* out) {
    *out << sized.Features << " features, at most " << sized.MaxEntries << " in memory";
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
        text = std::string("SQL error: ") + sqlite3_errmsg(db);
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

// A feature's id by its place: every id once, out of order, from -features/3 on (so 0 and -1
// among them once there are a few features).
std::int64_t FeatureId(int place, int features) {
    return static_cast<std::int64_t>((static_cast<long long>(place) * 7919) % features) -
           features / 3;
}

// Writes the layer "marks" of the case's features into a new GeoPackage at path, its index packed
// by TGeoPackageIndex, or made by GDAL itself (peer); returns the features' ids and envelopes as
// GDAL gives them, those with a geometry neither missing nor empty.
std::vector<Entry> WriteLayer(const std::string& path, const IndexCase& param, bool packed) {
    std::vector<Entry> written;
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
    GDALDataset* dataset = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    EXPECT_NE(dataset, nullptr);
    if (dataset == nullptr) {
        return written;
    }
    OGRSpatialReference system;
    system.importFromEPSG(4674);
    const char* options[] = {"SPATIAL_INDEX=NO", nullptr};
    OGRLayer* layer = dataset->CreateLayer("marks", &system, wkbUnknown,
                                           packed ? const_cast<char**>(options) : nullptr);
    EXPECT_NE(layer, nullptr);
    OGRFieldDefn name("name", OFTString);
    EXPECT_EQ(layer->CreateField(&name), OGRERR_NONE);
    std::optional<TGeoPackageIndex> index;
    if (packed) {
        index.emplace(*dataset, *layer, param.MaxEntries);
    }
    EXPECT_EQ(dataset->StartTransaction(), OGRERR_NONE);
    std::mt19937_64 random(20261215);
    for (int i = 0; i < param.Features; ++i) {
        OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
        const std::int64_t id = FeatureId(i, param.Features);
        // -1 is OGR's "no id": written without one, then given it.
        feature->SetFID(id);
        feature->SetField("name", ("M" + std::to_string(i)).c_str());
        feature->SetGeometryDirectly(RandomGeometry(random, i));
        EXPECT_EQ(layer->CreateFeature(feature), OGRERR_NONE);
        if (id == OGRNullFID) {
            SetGeoPackageFeatureId(*dataset, *layer, feature->GetFID(), id);
        }
        const OGRGeometry* geometry = feature->GetGeometryRef();
        if (geometry != nullptr && !geometry->IsEmpty()) {
            OGREnvelope envelope;
            geometry->getEnvelope(&envelope);
            // The id asked for: GDAL hands back -1 for a feature it wrote with id 0.
            if (index) {
                index->Add(id, envelope);
            }
            written.emplace_back(id, envelope.MinX, envelope.MaxX, envelope.MinY, envelope.MaxY);
        }
        OGRFeature::DestroyFeature(feature);
    }
    if (index) {
        index->Finish();
    }
    EXPECT_EQ(dataset->CommitTransaction(), OGRERR_NONE);
    GDALClose(dataset);
    return written;
}

TEST_P(GeoPackageIndex, HoldsWhatSqliteWouldAndAnswersQueries) {
    const IndexCase& param = GetParam();
    const std::string path = Path("index.gpkg");
    const std::string peerPath = Path("peer.gpkg");
    // The envelopes as GDAL gives them, for SQLite to round.
    const std::vector<Entry> expected = WriteLayer(path, param, true);
    ASSERT_EQ(WriteLayer(peerPath, param, false), expected);
    // The temporary files went with the index.
    std::set<std::string> files;
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        files.insert(file.path().filename().string());
    }
    EXPECT_EQ(files, (std::set<std::string>{"index.gpkg", "peer.gpkg"}));

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(Text(db, "SELECT rtreecheck('rtree_marks_geom')"), "ok");
    // GDAL's own index of the same features, and SQLite's own R-tree of the same envelopes: its
    // rounding to floats is the reference.
    sqlite3* peer = nullptr;
    ASSERT_EQ(sqlite3_open_v2(peerPath.c_str(), &peer, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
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
    EXPECT_TRUE(made == Rows(peer, "SELECT * FROM rtree_marks_geom ORDER BY id"));
    // Every feature with a geometry is in the index under the id of its row, 0 and -1 included.
    std::set<std::int64_t> indexed;
    for (const auto& [id, a, b, c, d] : made) {
        indexed.insert(id);
    }
    std::set<std::int64_t> rows;
    for (const auto& [id, a, b, c, d] : expected) {
        rows.insert(id);
    }
    EXPECT_EQ(indexed, rows);
    if (param.Features >= 4) {
        EXPECT_EQ(rows.count(0) + rows.count(-1), 2U) << "0 and -1 have geometries";
        EXPECT_EQ(Text(db, "SELECT count(*) FROM marks WHERE fid IN (0, -1)"), "2");
    }
    // Window queries through the tree find what a scan of the entries finds: a corner, a band
    // across the country, a box around no feature, and everything.
    const char* windows[][4] = {{"-50", "-45", "-20", "-15"},
                                {"-74", "-34", "-10.5", "-10"},
                                {"10", "11", "10", "11"},
                                {"-180", "180", "-90", "90"}};
    for (const auto& [left, right, bottom, top] : windows) {
        const std::string inTree = std::string(" WHERE maxx >= ") + left + " AND minx <= " + right +
                                   " AND maxy >= " + bottom + " AND miny <= " + top +
                                   " ORDER BY id";
        const std::string inScan = std::string(" WHERE +b >= ") + left + " AND +a <= " + right +
                                   " AND +d >= " + bottom + " AND +c <= " + top + " ORDER BY id";
        const std::vector<Entry> found = Rows(db, "SELECT * FROM rtree_marks_geom" + inTree);
        EXPECT_TRUE(found == Rows(reference, "SELECT * FROM r" + inScan)) << left << " " << bottom;
        EXPECT_TRUE(found == Rows(peer, "SELECT * FROM rtree_marks_geom" + inTree))
            << left << " " << bottom;
    }
    // Through temporary files, the very tree that packing in memory makes.
    if (param.MaxEntries < TGeoPackageIndex::MaxEntries) {
        const std::string inMemory = Path("memory.gpkg");
        IndexCase whole = param;
        whole.MaxEntries = TGeoPackageIndex::MaxEntries;
        ASSERT_EQ(WriteLayer(inMemory, whole, true), expected);
        sqlite3* memory = nullptr;
        ASSERT_EQ(sqlite3_open_v2(inMemory.c_str(), &memory, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        for (const auto& [table, key, value] :
             {std::tuple{"node", "nodeno", "data"}, std::tuple{"rowid", "rowid", "nodeno"},
              std::tuple{"parent", "nodeno", "parentnode"}}) {
            const std::string all = std::string("SELECT group_concat(") + key + " || ':' || hex(" +
                                    value + ")) FROM (SELECT * FROM rtree_marks_geom_" + table +
                                    " ORDER BY " + key + ")";
            const std::string tree = Text(db, all);
            EXPECT_EQ(tree.rfind("SQL error", 0), std::string::npos) << tree;
            EXPECT_EQ(tree, Text(memory, all)) << table;
        }
        sqlite3_close(memory);
    }
    // GDAL's triggers are all back, as GDAL writes them.
    const std::string triggers =
        "SELECT group_concat(name || ': ' || sql, ';') FROM (SELECT name, sql FROM sqlite_master "
        "WHERE type = 'trigger' AND tbl_name = 'marks' ORDER BY name)";
    EXPECT_NE(Text(db, triggers).find("rtree_marks_geom_update3: CREATE TRIGGER"),
              std::string::npos);
    EXPECT_EQ(Text(db, triggers), Text(peer, triggers));
    sqlite3_close(reference);
    sqlite3_close(peer);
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

// Names are quoted by SQLite's own printf: a layer, a geometry column and an id column whose
// names hold both kinds of quote get their tree packed, their triggers back and an id of -1 set.
class GeoPackageIndexNames : public testing::ScratchFolderTest {};

TEST_F(GeoPackageIndexNames, QuotedBySqlite) {
    GDALAllRegister();
    const std::string path = Path("quoted.gpkg");
    const std::string table = "o'brien \"marks\"";
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
    GDALDataset* dataset = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    ASSERT_NE(dataset, nullptr);
    OGRSpatialReference system;
    system.importFromEPSG(4674);
    const char* options[] = {"SPATIAL_INDEX=NO", "GEOMETRY_NAME=g'eom\"", "FID=f\"i'd", nullptr};
    OGRLayer* layer =
        dataset->CreateLayer(table.c_str(), &system, wkbPoint, const_cast<char**>(options));
    ASSERT_NE(layer, nullptr);
    {
        TGeoPackageIndex index(*dataset, *layer);
        ASSERT_EQ(dataset->StartTransaction(), OGRERR_NONE);
        for (const std::int64_t id : {std::int64_t{5}, std::int64_t{-1}}) {
            OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
            feature->SetFID(id);
            feature->SetGeometryDirectly(new OGRPoint(-47.0 - static_cast<double>(id), -15.0));
            ASSERT_EQ(layer->CreateFeature(feature), OGRERR_NONE);
            if (id == OGRNullFID) {
                SetGeoPackageFeatureId(*dataset, *layer, feature->GetFID(), id);
            }
            OGREnvelope envelope;
            feature->GetGeometryRef()->getEnvelope(&envelope);
            index.Add(id, envelope);
            OGRFeature::DestroyFeature(feature);
        }
        index.Finish();
        ASSERT_EQ(dataset->CommitTransaction(), OGRERR_NONE);
    }
    GDALClose(dataset);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // The names written out by hand, each quote doubled.
    EXPECT_EQ(Text(db, "SELECT rtreecheck('rtree_o''brien \"marks\"_g''eom\"')"), "ok");
    EXPECT_TRUE(
        Rows(db, "SELECT * FROM \"rtree_o'brien \"\"marks\"\"_g'eom\"\"\" ORDER BY id") ==
        (std::vector<Entry>{{-1, -46.0, -46.0, -15.0, -15.0}, {5, -52.0, -52.0, -15.0, -15.0}}));
    EXPECT_EQ(Text(db, "SELECT group_concat(\"f\"\"i'd\") FROM (SELECT * FROM \"o'brien "
                       "\"\"marks\"\"\" ORDER BY 1)"),
              "-1,5");
    EXPECT_EQ(Text(db, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name = "
                       "'rtree_o''brien \"marks\"_g''eom\"_insert'"),
              "1");
    sqlite3_close(db);
}

// Nodes of the default 4096-byte page hold 51 entries: one node, a root over two leaves, three
// levels, in memory; then through temporary files: the leaves' level in a few runs, in more runs
// than one merge takes (86 of 40 entries, merged 64 at a time), and every level in runs of 3.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GeoPackageIndex,
    ::testing::Values(IndexCase{"Empty", 0, TGeoPackageIndex::MaxEntries},
                      IndexCase{"OneFeature", 1, TGeoPackageIndex::MaxEntries},
                      IndexCase{"OneFullNode", 60, TGeoPackageIndex::MaxEntries},
                      IndexCase{"TwoLevels", 70, TGeoPackageIndex::MaxEntries},
                      IndexCase{"ThreeLevels", 4000, TGeoPackageIndex::MaxEntries},
                      IndexCase{"PastTheLimit", 700, 100}, IndexCase{"ManyRuns", 4000, 40},
                      IndexCase{"TinyRuns", 700, 3}),
    [](const ::testing::TestParamInfo<IndexCase>& sized) { return sized.param.Name; });

} // namespace
} // namespace geodatum
