// The R-tree of a new GeoPackage layer packed in one pass: nodes written straight into SQLite's
// R-tree tables, in the layout of its R-tree module (big-endian cells of an id and four floats),
// from entries sorted in bounded memory (sorted runs in a temporary file, merged).
#include "layers/gpkg_spatial_index.h"

#include "layers/layer_error.h"

#include <cpl_error.h>
#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>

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

struct TSqliteFree {
    void operator()(char* text) const { sqlite3_free(text); }
};

// SQL text made by SQLite's own printf: "%w" in the format doubles the double quotes of an
// identifier, "%q" the single quotes of a text literal (the format holds the quotes around them).
template <typename... TTexts> std::string Sql(const char* format, const TTexts&... texts) {
    const std::unique_ptr<char, TSqliteFree> sql(sqlite3_mprintf(format, texts.c_str()...));
    if (!sql) {
        throw std::bad_alloc();
    }
    return sql.get();
}

struct TStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using TStatement = std::unique_ptr<sqlite3_stmt, TStatementFinalizer>;

// The GeoPackage's SQLite connection; what names what is written, for the messages. The handle
// is GDAL's own connection, used here through our sqlite3_* calls: that holds because GDAL and
// this module share one SQLite, the system's libsqlite3.so.0, which both link dynamically (never
// a copy of SQLite linked into either), so one library owns the connection, its locks and its
// memory.
class TDatabase {
public:
    TDatabase(GDALDataset& dataset, const std::string& what)
        : m_db(static_cast<sqlite3*>(dataset.GetInternalHandle("SQLITE_HANDLE"))), m_what(what) {
        if (m_db == nullptr) {
            throw ELayerError("the GeoPackage's database cannot be reached to write " + m_what);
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
        throw ELayerError("cannot write " + m_what + ": " + sqlite3_errmsg(m_db));
    }

private:
    sqlite3* m_db;
    std::string m_what;
};

// A temporary file beside the dataset (on the disk that holds the output, not in a memory-backed
// /tmp), unlinked as soon as it is open: it goes with the process, whatever ends it.
class TScratchFile {
public:
    explicit TScratchFile(const std::string& beside) {
        std::string path = beside + ".index-XXXXXX";
        m_fd = mkstemp(path.data());
        if (m_fd < 0) {
            Fail("cannot make");
        }
        unlink(path.c_str());
    }
    ~TScratchFile() { close(m_fd); }
    TScratchFile(const TScratchFile&) = delete;
    TScratchFile& operator=(const TScratchFile&) = delete;

    std::uint64_t Size() const { return m_size; }

    void Append(const void* data, std::size_t bytes) {
        const auto* from = static_cast<const char*>(data);
        while (bytes > 0) {
            const ssize_t done = pwrite(m_fd, from, bytes, static_cast<off_t>(m_size));
            if (done < 0 && errno == EINTR) {
                continue;
            }
            if (done <= 0) {
                Fail("cannot write"); // a full disk
            }
            from += done;
            bytes -= static_cast<std::size_t>(done);
            m_size += static_cast<std::uint64_t>(done);
        }
    }

    void Read(std::uint64_t offset, void* data, std::size_t bytes) const {
        auto* to = static_cast<char*>(data);
        while (bytes > 0) {
            const ssize_t done = pread(m_fd, to, bytes, static_cast<off_t>(offset));
            if (done < 0 && errno == EINTR) {
                continue;
            }
            if (done <= 0) {
                Fail("cannot read");
            }
            to += done;
            bytes -= static_cast<std::size_t>(done);
            offset += static_cast<std::uint64_t>(done);
        }
    }

private:
    [[noreturn]] static void Fail(const char* what) {
        throw ELayerError(std::string(what) +
                          " the spatial index's temporary file: " + std::strerror(errno));
    }

    int m_fd = -1;
    std::uint64_t m_size = 0;
};

// Records given one by one and handed back sorted by TLess. Up to maxRecords are held in memory;
// past them each full buffer goes, sorted, to a temporary file as a run, and the runs are merged
// at the end, at most MaxWays at a time, through read buffers of MergeBytes in all.
template <typename TRecord, typename TLess> class TSortedRuns {
public:
    static constexpr std::size_t MaxWays = 64;
    static constexpr std::size_t MergeBytes = std::size_t{16} << 20;

    TSortedRuns(std::size_t maxRecords, std::string beside)
        : m_maxRecords(std::max<std::size_t>(maxRecords, 1)), m_beside(std::move(beside)) {}

    std::uint64_t Size() const { return m_size; }

    void Add(const TRecord& record) {
        m_buffer.push_back(record);
        ++m_size;
        if (m_buffer.size() >= m_maxRecords) {
            Spill();
        }
    }

    // Hands each record to visit(const TRecord&) in order, and leaves this empty.
    template <typename TVisit> void Drain(TVisit&& visit) {
        if (m_runs.empty()) {
            std::sort(m_buffer.begin(), m_buffer.end(), TLess{});
            for (const TRecord& record : m_buffer) {
                visit(record);
            }
        } else {
            if (!m_buffer.empty()) {
                Spill();
            }
            std::vector<TRecord>().swap(m_buffer);
            // Too many runs for one merge: the first ones merged into one more run at the end.
            while (m_runs.size() > MaxWays) {
                const TRun merged{m_file->Size() / sizeof(TRecord), 0};
                std::vector<TRecord> out;
                out.reserve(MergeBytes / sizeof(TRecord) / MaxWays);
                std::uint64_t count = 0;
                Merge(0, MaxWays, [&](const TRecord& record) {
                    out.push_back(record);
                    if (out.size() == out.capacity()) {
                        m_file->Append(out.data(), out.size() * sizeof(TRecord));
                        count += out.size();
                        out.clear();
                    }
                });
                m_file->Append(out.data(), out.size() * sizeof(TRecord));
                count += out.size();
                m_runs.erase(m_runs.begin(), m_runs.begin() + MaxWays);
                m_runs.push_back({merged.First, count});
            }
            Merge(0, m_runs.size(), visit);
        }
        std::vector<TRecord>().swap(m_buffer);
        m_runs.clear();
        m_file.reset();
        m_size = 0;
    }

private:
    struct TRun {
        std::uint64_t First; // in records from the file's start
        std::uint64_t Count;
    };

    void Spill() {
        std::sort(m_buffer.begin(), m_buffer.end(), TLess{});
        if (!m_file) {
            m_file = std::make_unique<TScratchFile>(m_beside);
        }
        m_runs.push_back({m_file->Size() / sizeof(TRecord), m_buffer.size()});
        m_file->Append(m_buffer.data(), m_buffer.size() * sizeof(TRecord));
        m_buffer.clear();
    }

    // The merge of runs [first, last) handed to visit in order.
    template <typename TVisit> void Merge(std::size_t first, std::size_t last, TVisit&& visit) {
        struct TCursor {
            std::vector<TRecord> Buffer;
            std::size_t At = 0;
            std::uint64_t Next = 0; // the next record of the run to read
            std::uint64_t Left = 0; // records of the run not read yet
        };
        const std::size_t ways = last - first;
        const std::size_t chunk = std::max<std::size_t>(1, MergeBytes / sizeof(TRecord) / ways);
        std::vector<TCursor> cursors(ways);
        const auto refill = [&](TCursor& cursor) {
            const auto count =
                static_cast<std::size_t>(std::min<std::uint64_t>(chunk, cursor.Left));
            cursor.Buffer.resize(count);
            m_file->Read(cursor.Next * sizeof(TRecord), cursor.Buffer.data(),
                         count * sizeof(TRecord));
            cursor.Next += count;
            cursor.Left -= count;
            cursor.At = 0;
        };
        // A heap of the runs by their current record, the smallest on top; ties by run.
        const auto later = [&](std::size_t a, std::size_t b) {
            const TRecord& x = cursors[a].Buffer[cursors[a].At];
            const TRecord& y = cursors[b].Buffer[cursors[b].At];
            return TLess{}(y, x) || (!TLess{}(x, y) && a > b);
        };
        std::vector<std::size_t> heap;
        for (std::size_t i = 0; i < ways; ++i) {
            cursors[i].Next = m_runs[first + i].First;
            cursors[i].Left = m_runs[first + i].Count;
            if (cursors[i].Left > 0) {
                refill(cursors[i]);
                heap.push_back(i);
            }
        }
        std::make_heap(heap.begin(), heap.end(), later);
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), later);
            TCursor& cursor = cursors[heap.back()];
            visit(cursor.Buffer[cursor.At]);
            if (++cursor.At == cursor.Buffer.size()) {
                if (cursor.Left == 0) {
                    std::vector<TRecord>().swap(cursor.Buffer);
                    heap.pop_back();
                    continue;
                }
                refill(cursor);
            }
            std::push_heap(heap.begin(), heap.end(), later);
        }
    }

    std::size_t m_maxRecords;
    std::string m_beside;
    std::vector<TRecord> m_buffer;
    std::unique_ptr<TScratchFile> m_file; // made at the first run
    std::vector<TRun> m_runs;
    std::uint64_t m_size = 0;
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

// The orders of the sort-tile-recursive packing: a level by the centres' x, each slice of it by
// their y; ties broken by the id, so that the same features always make the same tree.
struct TByCentreX {
    bool operator()(const TIndexEntry& a, const TIndexEntry& b) const {
        const double x = static_cast<double>(a.MinX) + static_cast<double>(a.MaxX);
        const double y = static_cast<double>(b.MinX) + static_cast<double>(b.MaxX);
        return x < y || (x == y && a.Id < b.Id);
    }
};

struct TByCentreY {
    bool operator()(const TIndexEntry& a, const TIndexEntry& b) const {
        const double x = static_cast<double>(a.MinY) + static_cast<double>(a.MaxY);
        const double y = static_cast<double>(b.MinY) + static_cast<double>(b.MaxY);
        return x < y || (x == y && a.Id < b.Id);
    }
};

// A row of the tree's _rowid table (a feature's id and its leaf) or _parent table (a node and
// its parent), sorted by the first, the tables' key, so that SQLite appends them.
struct TLink {
    std::int64_t Key;
    std::int64_t Node;
};

struct TByKey {
    bool operator()(const TLink& a, const TLink& b) const { return a.Key < b.Key; }
};

using TLevel = TSortedRuns<TIndexEntry, TByCentreX>;
using TLinks = TSortedRuns<TLink, TByKey>;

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

// Packs the entries of level into the nodes of an SQLite R-tree of nodeSize-byte nodes with the
// sort-tile-recursive order (leaves hold features close together), level by level, each level
// streamed in x order and tiled one slice at a time; hands each node to write(number, bytes) as
// it is made (node 1, the root, last) and each link to leaves or parents.
template <typename TWrite>
void PackTree(TLevel level, std::size_t nodeSize, std::size_t maxEntries, const std::string& beside,
              TWrite write, TLinks& leaves, TLinks& parents) {
    const std::size_t capacity = (nodeSize - 4) / CellSize;
    std::vector<unsigned char> bytes(nodeSize);
    std::int64_t made = 1; // the root's number, made last
    unsigned depth = 0;
    while (level.Size() > capacity) {
        // Slices of whole nodes, as many slices as nodes in a slice.
        const std::uint64_t nodes = (level.Size() + capacity - 1) / capacity;
        const auto slices =
            static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(nodes))));
        const std::size_t sliceSize = slices * capacity;
        TLinks& links = depth == 0 ? leaves : parents;
        TLevel upper(maxEntries, beside);
        std::vector<TIndexEntry> slice;
        slice.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(sliceSize, level.Size())));
        const auto tile = [&] {
            std::sort(slice.begin(), slice.end(), TByCentreY{});
            for (std::size_t begin = 0; begin < slice.size(); begin += capacity) {
                const std::size_t count = std::min(capacity, slice.size() - begin);
                const std::int64_t node = ++made;
                Node(slice.data() + begin, count, 0, bytes);
                write(node, bytes);
                TIndexEntry bounds = slice[begin];
                for (std::size_t i = begin; i < begin + count; ++i) {
                    links.Add({slice[i].Id, node});
                    bounds.MinX = std::min(bounds.MinX, slice[i].MinX);
                    bounds.MaxX = std::max(bounds.MaxX, slice[i].MaxX);
                    bounds.MinY = std::min(bounds.MinY, slice[i].MinY);
                    bounds.MaxY = std::max(bounds.MaxY, slice[i].MaxY);
                }
                bounds.Id = node;
                upper.Add(bounds);
            }
            slice.clear();
        };
        level.Drain([&](const TIndexEntry& entry) {
            slice.push_back(entry);
            if (slice.size() == sliceSize) {
                tile();
            }
        });
        if (!slice.empty()) {
            tile();
        }
        level = std::move(upper);
        ++depth;
    }
    std::vector<TIndexEntry> root;
    level.Drain([&](const TIndexEntry& child) {
        root.push_back(child);
        (depth == 0 ? leaves : parents).Add({child.Id, 1});
    });
    Node(root.data(), root.size(), depth, bytes);
    write(1, bytes);
}

// Where the temporary files go: beside the dataset, else (a dataset in GDAL's virtual file
// systems) in the system's temporary folder.
std::string Beside(GDALDataset& dataset) {
    const std::string path = dataset.GetDescription();
    if (path.empty() || path.rfind("/vsi", 0) == 0) {
        return (std::filesystem::temp_directory_path() / "geodatum").string();
    }
    return path;
}

} // namespace

class TGeoPackageIndex::TEntries : public TLevel {
public:
    using TLevel::TLevel;
};

TIndexEntry IndexEntry(std::int64_t id, const OGREnvelope& envelope) {
    return {id, ValueDown(envelope.MinX), ValueUp(envelope.MaxX), ValueDown(envelope.MinY),
            ValueUp(envelope.MaxY)};
}

TGeoPackageIndex::TGeoPackageIndex(GDALDataset& dataset, OGRLayer& layer, std::size_t maxEntries)
    : m_dataset(dataset), m_table(layer.GetName()),
      m_rtree("rtree_" + m_table + "_" + layer.GetGeometryColumn()), m_maxEntries(maxEntries) {
    // GDAL makes the index of the empty table: the virtual table, the triggers that keep it, and
    // its line in gpkg_extensions, as it does for any layer.
    const std::string geometry = layer.GetGeometryColumn();
    CPLErrorReset();
    OGRLayer* made = m_dataset.ExecuteSQL(
        Sql("SELECT CreateSpatialIndex('%q', '%q')", m_table, geometry).c_str(), nullptr, nullptr);
    if (made != nullptr) {
        m_dataset.ReleaseResultSet(made);
    }
    if (CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal) {
        throw ELayerError("cannot make the spatial index of layer '" + m_table +
                          "': " + CPLGetLastErrorMsg());
    }
    // The triggers named after the index (its insertion, its updates, its deletion) are set
    // aside; without the insertion's among them, GDAL keeps the index some other way, and this
    // leaves it alone.
    const TDatabase db(m_dataset, "the spatial index " + m_rtree);
    const TStatement find =
        db.Prepare("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?");
    sqlite3_bind_text(find.get(), 1, m_table.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> names;
    bool insertion = false;
    const std::string prefix = m_rtree + "_";
    while (sqlite3_step(find.get()) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(find.get(), 0));
        if (name.rfind(prefix, 0) == 0 && sqlite3_column_text(find.get(), 1) != nullptr) {
            names.push_back(name);
            m_triggers.emplace_back(
                reinterpret_cast<const char*>(sqlite3_column_text(find.get(), 1)));
            insertion = insertion || name == prefix + "insert";
        }
    }
    if (!insertion) {
        m_triggers.clear();
        return;
    }
    for (const std::string& name : names) {
        db.Execute(Sql("DROP TRIGGER \"%w\"", name));
    }
    m_entries = std::make_unique<TEntries>(m_maxEntries, Beside(m_dataset));
}

TGeoPackageIndex::~TGeoPackageIndex() = default;

void TGeoPackageIndex::Add(std::int64_t id, const OGREnvelope& envelope) {
    if (m_entries) {
        m_entries->Add(IndexEntry(id, envelope));
    }
}

void TGeoPackageIndex::Finish() {
    if (!m_entries) {
        return; // GDAL keeps the index itself, or Finish came already
    }
    const TDatabase db(m_dataset, "the spatial index " + m_rtree);
    if (m_entries->Size() > 0) {
        // The empty tree's root tells the node size the R-tree module chose for this database.
        std::size_t nodeSize = 0;
        {
            const TStatement root =
                db.Prepare(Sql("SELECT length(data) FROM \"%w_node\" WHERE nodeno = 1", m_rtree));
            if (sqlite3_step(root.get()) != SQLITE_ROW) {
                db.Fail();
            }
            nodeSize = static_cast<std::size_t>(sqlite3_column_int64(root.get(), 0));
        }
        if (nodeSize < 4 + 2 * CellSize) {
            throw ELayerError("the spatial index " + m_rtree + " has nodes of " +
                              std::to_string(nodeSize) + " bytes");
        }
        const std::string beside = Beside(m_dataset);
        TLinks leaves(m_maxEntries, beside);
        TLinks parents(m_maxEntries, beside);
        {
            const TStatement node =
                db.Prepare(Sql("INSERT OR REPLACE INTO \"%w_node\" VALUES (?, ?)", m_rtree));
            PackTree(
                std::move(static_cast<TLevel&>(*m_entries)), nodeSize, m_maxEntries, beside,
                [&](std::int64_t number, const std::vector<unsigned char>& bytes) {
                    sqlite3_bind_int64(node.get(), 1, number);
                    sqlite3_bind_blob(node.get(), 2, bytes.data(), static_cast<int>(bytes.size()),
                                      SQLITE_STATIC);
                    db.Run(node.get());
                },
                leaves, parents);
        }
        const auto fill = [&](const std::string& table, TLinks& rows) {
            // Many rows a statement: a million single-row steps cost more than the tree.
            constexpr std::size_t RowsPerStatement = 500;
            std::string values;
            for (std::size_t i = 0; i < RowsPerStatement; ++i) {
                values += i == 0 ? "(?, ?)" : ", (?, ?)";
            }
            const TStatement full = db.Prepare(Sql("INSERT INTO \"%w\" VALUES ", table) + values);
            std::vector<TLink> pending;
            pending.reserve(RowsPerStatement);
            rows.Drain([&](const TLink& link) {
                pending.push_back(link);
                if (pending.size() == RowsPerStatement) {
                    for (std::size_t i = 0; i < RowsPerStatement; ++i) {
                        sqlite3_bind_int64(full.get(), static_cast<int>(2 * i + 1), pending[i].Key);
                        sqlite3_bind_int64(full.get(), static_cast<int>(2 * i + 2),
                                           pending[i].Node);
                    }
                    db.Run(full.get());
                    pending.clear();
                }
            });
            const TStatement one = db.Prepare(Sql("INSERT INTO \"%w\" VALUES (?, ?)", table));
            for (const TLink& link : pending) {
                sqlite3_bind_int64(one.get(), 1, link.Key);
                sqlite3_bind_int64(one.get(), 2, link.Node);
                db.Run(one.get());
            }
        };
        fill(m_rtree + "_rowid", leaves);
        fill(m_rtree + "_parent", parents);
    }
    m_entries.reset();
    for (const std::string& trigger : m_triggers) {
        db.Execute(trigger);
    }
    m_triggers.clear();
}

void SetGeoPackageFeatureId(GDALDataset& dataset, OGRLayer& layer, std::int64_t written,
                            std::int64_t id) {
    const std::string table = layer.GetName();
    const TDatabase db(dataset, "layer '" + table + "'");
    const std::string fid = layer.GetFIDColumn();
    const TStatement update =
        db.Prepare(Sql("UPDATE \"%w\" SET \"%w\" = ? WHERE \"%w\" = ?", table, fid, fid));
    sqlite3_bind_int64(update.get(), 1, id);
    sqlite3_bind_int64(update.get(), 2, written);
    db.Run(update.get());
    if (sqlite3_changes(db.Handle()) != 1) {
        throw ELayerError("cannot give feature " + std::to_string(written) + " of layer '" + table +
                          "' the id " + std::to_string(id) + ": no such feature");
    }
}

} // namespace geodatum
