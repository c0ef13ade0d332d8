// A GeoPackage layer's spatial index filled in one pass once its features are written, in place
// of the one R-tree insertion per feature that SQLite's trigger makes: on a million features that
// insertion costs ten times the rest of the conversion.
#pragma once

#include <gdal_priv.h>
#include <gdal_version.h>
#include <ogrsf_frmts.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace geodatum {

// From GDAL 3.8 on, a GeoPackage layer written with GDAL's default spatial index creation gets
// its R-tree built in bulk in memory when the layer is finished, as fast as the packed tree here;
// this index is then not needed, and the layer keeps GDAL's (not SPATIAL_INDEX=NO, no
// TGeoPackageIndex). Before 3.8 GDAL inserts each feature into SQLite's R-tree in turn.
inline constexpr bool GdalBuildsItsOwnIndex = GDAL_VERSION_NUM >= GDAL_COMPUTE_VERSION(3, 8, 0);

// One entry of the R-tree: the feature's id and its bounds as the R-tree keeps them (single
// precision, the minimum rounded down and the maximum up).
struct TIndexEntry {
    std::int64_t Id;
    float MinX;
    float MaxX;
    float MinY;
    float MaxY;
};

// The bounds of an envelope as SQLite's R-tree stores them for a double value: the nearest float
// when it does not cross the value, else one step beyond it.
TIndexEntry IndexEntry(std::int64_t id, const OGREnvelope& envelope);

// The R-tree of one new GeoPackage layer with its geometry column. Made on the empty layer (after
// its fields, before its first feature): GDAL creates the index, its triggers and its
// registration, and the triggers that keep the index are set aside until Finish (so that neither
// an insertion nor a change of id reaches SQLite's tree behind the packed one). Add takes each
// feature written; Finish, in the same transaction as the features, writes the tree's nodes in
// one pass and puts the triggers back. Packed, the tree holds the same entries as SQLite's own
// insertions would, in other nodes, in a time that grows as n log n.
//
// Memory stays bounded: past maxEntries entries, sorted runs of them go to a temporary file
// beside the dataset (unlinked as soon as it is made, so that nothing is left behind), and the
// tree is packed level by level from their merge. The building holds at most about maxEntries
// entries of 24 bytes and as many links of 16 bytes at once.
class TGeoPackageIndex {
public:
    static constexpr std::size_t MaxEntries = std::size_t{2} << 20; // 48 MiB of entries

    // Throws ELayerError when GDAL cannot make the index. maxEntries is MaxEntries but in tests,
    // where a few hundred features exercise the temporary file.
    TGeoPackageIndex(GDALDataset& dataset, OGRLayer& layer, std::size_t maxEntries = MaxEntries);
    ~TGeoPackageIndex();
    TGeoPackageIndex(const TGeoPackageIndex&) = delete;
    TGeoPackageIndex& operator=(const TGeoPackageIndex&) = delete;

    // A feature written, with the id its row has in the table, whose geometry, neither missing
    // nor empty, has this envelope; a feature without one is not added, as SQLite's trigger
    // leaves it out. Each id once. GDAL 3.6's GeoPackage writer hands back OGRNullFID (-1) as the
    // id of a feature it wrote with id 0: take the id from the feature before it is written.
    // Throws ELayerError when the temporary file cannot be written.
    void Add(std::int64_t id, const OGREnvelope& envelope);

    // Writes the index; throws ELayerError when SQLite refuses or the temporary file fails.
    void Finish();

private:
    class TEntries;

    GDALDataset& m_dataset;
    std::string m_table;                 // the layer's table
    std::string m_rtree;                 // the index's virtual table
    std::vector<std::string> m_triggers; // the SQL of the triggers set aside, put back by Finish
    std::unique_ptr<TEntries> m_entries;
    std::size_t m_maxEntries;
};

// Gives the row of a new GeoPackage layer written with id `written` the id `id`. OGR cannot ask
// for id -1 (its OGRNullFID): a feature whose input id is -1 is written without one and gets
// the next free id, which this puts right. Before the layer's TGeoPackageIndex (if any) is
// finished, so that the index sees the id the row ends with. Throws ELayerError when SQLite
// refuses (another row has that id).
void SetGeoPackageFeatureId(GDALDataset& dataset, OGRLayer& layer, std::int64_t written,
                            std::int64_t id);

} // namespace geodatum
