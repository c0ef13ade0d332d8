// The R-tree of a new GeoPackage layer packed in one pass: nodes written straight into SQLite's
// R-tree tables, in the layout of its R-tree module (big-endian cells of an id and four floats).
#include "layers/gpkg_spatial_index.h"

#include "layers/layer_conversion.h"

#include <cpl_error.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace geodatum {

namespace {

// The rounding of SQLite's R-tree when a double does not fit a float: one part in 2^23 further.
constexpr double RoundTowards = 1.0 - 1.0 / 8388608.0;
constexpr double RoundAway = 1.0 + 1.0 / 8388608.0;

float ValueDown(double value) {
    float rounded = static_cast<float>(value);
    if (static_cast<double>(rounded) > value) {
        rounded = static_cast<float>(value * (value < 0 ? RoundAway : RoundTowards));
    }
    return rounded;
}

float ValueUp(double value) {
    float rounded = static_cast<float>(value);
    if (static_cast<double>(rounded) < value) {
        rounded = static_cast<float>(value * (value < 0 ? RoundTowards : RoundAway));
    }
    return rounded;
}

// An SQL identifier in double quotes.
std::string Identifier(const std::string& name) {
    std::string quoted = "\"";
    for (const char c : name) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// An SQL text literal in single quotes.
std::string Literal(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c;
        if (c == '\'') {
            quoted += '\'';
        }
    }
    return quoted + "'";
}

struct TStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using TStatement = std::unique_ptr<sqlite3_stmt, TStatementFinalizer>;

class TDatabase {
public:
    TDatabase(GDALDataset& dataset, const std::string& rtree)
        : m_db(static_cast<sqlite3*>(dataset.GetInternalHandle("SQLITE_HANDLE"))), m_rtree(rtree) {
        if (m_db == nullptr) {
            throw ELayerError("the GeoPackage's database cannot be reached for its spatial index");
        }
    }

    TStatement Prepare(const std::string& sql) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            Fail();
        }
        return TStatement(statement);
    }

    // Runs a prepared statement to its end.
    void Run(sqlite3_stmt* statement) const {
        int status = SQLITE_ROW;
        while (status == SQLITE_ROW) {
            status = sqlite3_step(statement);
        }
        if (status != SQLITE_DONE) {
            Fail();
        }
        sqlite3_reset(statement);
    }

    void Execute(const std::string& sql) const {
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            Fail();
        }
    }

    sqlite3* Handle() const { return m_db; }

    [[noreturn]] void Fail() const {
        throw ELayerError("cannot write the spatial index " + m_rtree + ": " +
                          sqlite3_errmsg(m_db));
    }

private:
    sqlite3* m_db;
    std::string m_rtree;
};

void PutInt16(unsigned char* at, unsigned value) {
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value);
}

void PutInt64(unsigned char* at, std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        at[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    }
}

void PutFloat(unsigned char* at, float value) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<unsigned char>(bits >> (24 - 8 * i));
    }
}

constexpr std::size_t CellSize = 8 + 4 * 4;

// The sort-tile-recursive groups of one level: slices by x, each slice by y, runs of capacity.
void SortTiles(std::vector<TIndexEntry>& level, std::size_t capacity) {
    const auto centreX = [](const TIndexEntry& e) {
        return static_cast<double>(e.MinX) + static_cast<double>(e.MaxX);
    };
    const auto centreY = [](const TIndexEntry& e) {
        return static_cast<double>(e.MinY) + static_cast<double>(e.MaxY);
    };
    // Ties broken by the id: the same features always make the same tree.
    std::sort(level.begin(), level.end(), [&](const TIndexEntry& a, const TIndexEntry& b) {
        return centreX(a) < centreX(b) || (centreX(a) == centreX(b) && a.Id < b.Id);
    });
    const std::size_t nodes = (level.size() + capacity - 1) / capacity;
    const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(nodes))));
    const std::size_t sliceSize = slices * capacity;
    for (std::size_t begin = 0; begin < level.size(); begin += sliceSize) {
        const auto first = level.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last =
            level.begin() + static_cast<std::ptrdiff_t>(std::min(level.size(), begin + sliceSize));
        std::sort(first, last, [&](const TIndexEntry& a, const TIndexEntry& b) {
            return centreY(a) < centreY(b) || (centreY(a) == centreY(b) && a.Id < b.Id);
        });
    }
}

// Lays out a node of count cells in node, of the tree's node size; depth only for the root.
void Node(const TIndexEntry* cells, std::size_t count, unsigned depth,
          std::vector<unsigned char>& node) {
    std::fill(node.begin(), node.end(), 0);
    PutInt16(node.data(), depth);
    PutInt16(node.data() + 2, static_cast<unsigned>(count));
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char* cell = node.data() + 4 + i * CellSize;
        PutInt64(cell, cells[i].Id);
        PutFloat(cell + 8, cells[i].MinX);
        PutFloat(cell + 12, cells[i].MaxX);
        PutFloat(cell + 16, cells[i].MinY);
        PutFloat(cell + 20, cells[i].MaxY);
    }
}

// The links of a packed tree: each feature id with its leaf, each node below the root with its
// parent.
struct TTreeLinks {
    std::vector<std::pair<std::int64_t, std::int64_t>> Leaves;
    std::vector<std::pair<std::int64_t, std::int64_t>> Parents;
};

// Packs entries into the nodes of an SQLite R-tree of nodeSize-byte nodes with the
// sort-tile-recursive order (leaves hold features close together), handing each node to
// write(number, bytes) as it is made; node 1, the root, comes last.
template <typename TWrite>
TTreeLinks PackTree(std::vector<TIndexEntry> entries, std::size_t nodeSize, TWrite write) {
    const std::size_t capacity = (nodeSize - 4) / CellSize;
    TTreeLinks links;
    std::vector<unsigned char> bytes(nodeSize);
    std::int64_t made = 1; // the root's number, made last
    std::vector<TIndexEntry> level = std::move(entries);
    unsigned depth = 0;
    while (level.size() > capacity) {
        SortTiles(level, capacity);
        std::vector<TIndexEntry> parents;
        parents.reserve(level.size() / capacity + 1);
        for (std::size_t begin = 0; begin < level.size(); begin += capacity) {
            const std::size_t count = std::min(capacity, level.size() - begin);
            const std::int64_t node = ++made;
            Node(level.data() + begin, count, 0, bytes);
            write(node, bytes);
            TIndexEntry bounds = level[begin];
            for (std::size_t i = begin; i < begin + count; ++i) {
                (depth == 0 ? links.Leaves : links.Parents).emplace_back(level[i].Id, node);
                bounds.MinX = std::min(bounds.MinX, level[i].MinX);
                bounds.MaxX = std::max(bounds.MaxX, level[i].MaxX);
                bounds.MinY = std::min(bounds.MinY, level[i].MinY);
                bounds.MaxY = std::max(bounds.MaxY, level[i].MaxY);
            }
            bounds.Id = node;
            parents.push_back(bounds);
        }
        level = std::move(parents);
        ++depth;
    }
    for (const TIndexEntry& child : level) {
        (depth == 0 ? links.Leaves : links.Parents).emplace_back(child.Id, 1);
    }
    Node(level.data(), level.size(), depth, bytes);
    write(1, bytes);
    return links;
}

} // namespace

TIndexEntry IndexEntry(std::int64_t id, const OGREnvelope& envelope) {
    return {id, ValueDown(envelope.MinX), ValueUp(envelope.MaxX), ValueDown(envelope.MinY),
            ValueUp(envelope.MaxY)};
}

TGeoPackageIndex::TGeoPackageIndex(GDALDataset& dataset, OGRLayer& layer, std::size_t maxEntries)
    : m_dataset(dataset), m_table(layer.GetName()), m_geometry(layer.GetGeometryColumn()),
      m_rtree("rtree_" + m_table + "_" + m_geometry), m_maxEntries(maxEntries) {
    // GDAL makes the index of the empty table: the virtual table, the triggers that keep it, and
    // its line in gpkg_extensions, as it does for any layer.
    CPLErrorReset();
    OGRLayer* made = m_dataset.ExecuteSQL(
        ("SELECT CreateSpatialIndex(" + Literal(m_table) + ", " + Literal(m_geometry) + ")")
            .c_str(),
        nullptr, nullptr);
    if (made != nullptr) {
        m_dataset.ReleaseResultSet(made);
    }
    if (CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal) {
        throw ELayerError("cannot make the spatial index of layer '" + m_table +
                          "': " + CPLGetLastErrorMsg());
    }
    const TDatabase db(m_dataset, m_rtree);
    const TStatement find =
        db.Prepare("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?");
    const std::string name = m_rtree + "_insert";
    sqlite3_bind_text(find.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(find.get()) == SQLITE_ROW) {
        m_trigger = reinterpret_cast<const char*>(sqlite3_column_text(find.get(), 0));
    }
    if (!m_trigger.empty()) {
        db.Execute("DROP TRIGGER " + Identifier(name));
    }
}

void TGeoPackageIndex::Add(std::int64_t id, const OGREnvelope& envelope) {
    if (m_trigger.empty() || m_overflow) {
        return;
    }
    if (m_entries.size() == m_maxEntries) {
        m_overflow = true;
        std::vector<TIndexEntry>().swap(m_entries);
        return;
    }
    m_entries.push_back(IndexEntry(id, envelope));
}

void TGeoPackageIndex::Finish() {
    if (m_trigger.empty()) {
        return; // GDAL keeps the index itself
    }
    const TDatabase db(m_dataset, m_rtree);
    if (m_overflow) {
        const std::string geometry = Identifier(m_geometry);
        db.Execute("INSERT INTO " + Identifier(m_rtree) + " SELECT fid, ST_MinX(" + geometry +
                   "), ST_MaxX(" + geometry + "), ST_MinY(" + geometry + "), ST_MaxY(" + geometry +
                   ") FROM " + Identifier(m_table) + " WHERE " + geometry + " NOT NULL AND NOT " +
                   "ST_IsEmpty(" + geometry + ")");
    } else if (!m_entries.empty()) {
        // The empty tree's root tells the node size the R-tree module chose for this database.
        std::size_t nodeSize = 0;
        {
            const TStatement root = db.Prepare("SELECT length(data) FROM " +
                                               Identifier(m_rtree + "_node") + " WHERE nodeno = 1");
            if (sqlite3_step(root.get()) != SQLITE_ROW) {
                db.Fail();
            }
            nodeSize = static_cast<std::size_t>(sqlite3_column_int64(root.get(), 0));
        }
        if (nodeSize < 4 + 2 * CellSize) {
            throw ELayerError("the spatial index " + m_rtree + " has nodes of " +
                              std::to_string(nodeSize) + " bytes");
        }
        const TStatement node = db.Prepare("INSERT OR REPLACE INTO " +
                                           Identifier(m_rtree + "_node") + " VALUES (?, ?)");
        TTreeLinks links =
            PackTree(std::move(m_entries), nodeSize,
                     [&](std::int64_t number, const std::vector<unsigned char>& bytes) {
                         sqlite3_bind_int64(node.get(), 1, number);
                         sqlite3_bind_blob(node.get(), 2, bytes.data(),
                                           static_cast<int>(bytes.size()), SQLITE_STATIC);
                         db.Run(node.get());
                     });
        m_entries = {};
        const auto fill = [&](const std::string& table,
                              std::vector<std::pair<std::int64_t, std::int64_t>>& rows) {
            std::sort(rows.begin(), rows.end()); // appended in key order
            // Many rows a statement: a million single-row steps cost more than the tree.
            constexpr std::size_t RowsPerStatement = 500;
            std::string values;
            for (std::size_t i = 0; i < RowsPerStatement; ++i) {
                values += i == 0 ? "(?, ?)" : ", (?, ?)";
            }
            const TStatement full =
                db.Prepare("INSERT INTO " + Identifier(table) + " VALUES " + values);
            std::size_t done = 0;
            for (; rows.size() - done >= RowsPerStatement; done += RowsPerStatement) {
                for (std::size_t i = 0; i < RowsPerStatement; ++i) {
                    sqlite3_bind_int64(full.get(), static_cast<int>(2 * i + 1),
                                       rows[done + i].first);
                    sqlite3_bind_int64(full.get(), static_cast<int>(2 * i + 2),
                                       rows[done + i].second);
                }
                db.Run(full.get());
            }
            const TStatement one =
                db.Prepare("INSERT INTO " + Identifier(table) + " VALUES (?, ?)");
            for (; done < rows.size(); ++done) {
                sqlite3_bind_int64(one.get(), 1, rows[done].first);
                sqlite3_bind_int64(one.get(), 2, rows[done].second);
                db.Run(one.get());
            }
        };
        fill(m_rtree + "_rowid", links.Leaves);
        fill(m_rtree + "_parent", links.Parents);
    }
    db.Execute(m_trigger);
    m_trigger.clear();
}

} // namespace geodatum
