// A GeoPackage layer's spatial index filled in one pass once its features are written, in place
// of the one R-tree insertion per feature that SQLite's trigger makes: on a million features that
// insertion costs ten times the rest of the conversion.
#pragma once

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace geodatum {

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
// registration, and the trigger that inserts each new feature is set aside. Add takes each
// feature written; Finish, in the same transaction as the features, writes the tree's nodes in
// one pass and puts the trigger back. Past MaxEntries features the entries are dropped and Finish
// lets SQLite insert them one by one, as the trigger would have: memory stays bounded. Packed,
// the tree holds the same entries as SQLite's own insertions would, in other nodes.
class TGeoPackageIndex {
public:
    static constexpr std::size_t MaxEntries = std::size_t{2} << 20; // 48 MiB of entries

    // Throws ELayerError when GDAL cannot make the index. maxEntries is MaxEntries but in tests.
    TGeoPackageIndex(GDALDataset& dataset, OGRLayer& layer, std::size_t maxEntries = MaxEntries);

    // A feature written whose geometry, neither missing nor empty, has this envelope; a feature
    // without one is not added, as SQLite's trigger leaves it out.
    void Add(std::int64_t id, const OGREnvelope& envelope);

    // Writes the index; throws ELayerError when SQLite refuses.
    void Finish();

private:
    GDALDataset& m_dataset;
    std::string m_table;    // the layer's table
    std::string m_geometry; // its geometry column
    std::string m_rtree;    // the index's virtual table
    std::string m_trigger;  // the insert trigger's SQL, put back by Finish
    std::vector<TIndexEntry> m_entries;
    std::size_t m_maxEntries;
    bool m_overflow = false; // more than MaxEntries features
};

} // namespace geodatum
