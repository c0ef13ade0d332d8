// A column-mode conversion between named systems, as the batch command runs it: the settings
// checked and the operations found at start, one set of converters per worker made when the
// worker first converts, each worker's chunk converter, and the report of the operations used
// added up at the end.
#pragma once

#include "columns/column_converter.h"
#include "columns/column_layout.h"
#include "columns/column_options.h"
#include "columns/line_warnings.h"
#include "official/proj_context.h"

#include <memory>
#include <string>
#include <string_view>

namespace geodatum {

// How the coordinate columns are transformed.
enum class TSystemsMethod {
    Official, // PROJ's operations, for each point the most accurate one that covers it
    Table,    // the transformation table's abridged Molodensky: one row, or two through SAD/69
};

struct TSystemsSettings {
    std::string From; // a named system or EPSG:code
    std::string To;
    TSystemsMethod Method = TSystemsMethod::Official;
    // Each point converted both ways, the coordinate columns filled by Method's result and the
    // distance in metres between the two results, on the target system's ellipsoid, appended to
    // each record (3 decimals) under the header name DistanceColumnName.
    bool Compare = false;
    // Workers converting chunks side by side, each with its own PROJ context and converters
    // once it converts; less than 1 counts as 1.
    int Workers = 1;
};

inline constexpr std::string_view DistanceColumnName = "distance_m";

// Owns the converters of every worker. Not copyable; the chunk converters it hands out refer to
// it and must not outlive it.
class TSystemsRun {
public:
    // Checks the settings and makes the first worker's converters (the operations searched for
    // and their grids opened), before any output exists; the other workers' are cloned from
    // them when each first converts. Throws EOfficialError, whose what() is the message to show:
    // - the table has no row for a system, with --method table or --compare ("the table has no
    //   system SAD69(96); it has SAD69, CA1970-72 or CA1961 (Corrego Alegre), WGS84 and
    //   SIRGAS2000", "the table has no transformation from CA1961 to CA1970-72: both are the
    //   same system there");
    // - PROJ's database or a bundled grid missing ("PROJ database proj.db not found in
    //   DIR:DIR", "grid br_ibge_SAD69_003.tif not found in DIR:DIR"), the database not opened
    //   ("out of memory"), or a grid an operation needs that cannot be read
    //   ("grid br_ibge_SAD69_003.tif could not be read: the file is empty (PATH)");
    // - an unknown or unsupported system ("unknown system 'X': use SAD69, ... or EPSG:code",
    //   "EPSG:n is not a coordinate reference system in PROJ's database", "... is neither a
    //   geographic nor a projected system");
    // - no operation other than a ballpark one ("no operation from SAD69 to EPSG:4277 other
    //   than a ballpark one");
    // - degrees, minutes and seconds asked of a projected target ("--dms needs a target system
    //   in degrees; EPSG:31983 has easting and northing in metres").
    // The table's method alone needs no PROJ object and throws only the first kind.
    TSystemsRun(const TSystemsSettings& settings, const TColumnOptions& columns,
                const TProjPaths& paths = DefaultProjPaths());
    ~TSystemsRun();
    TSystemsRun(TSystemsRun&&) noexcept;
    TSystemsRun& operator=(TSystemsRun&&) noexcept;

    // The column options to find the layout with and to convert with: those given, with the
    // units of the two systems (easting and northing in metres for a projected one), the height
    // written back as typed when the official operations leave it unchanged (both systems 2D,
    // without --method table), and the distance column under Compare.
    const TColumnOptions& ColumnOptions() const noexcept;
    int Workers() const noexcept;

    // The converters made after this note their lines in warnings (TColumnConverter::WatchLines;
    // the table's region with --method table), which must outlive them.
    void WatchLines(TLineWarnings* warnings) noexcept;

    // The chunk converter of one worker (0 to Workers() - 1) for the file's layout. The records
    // of a chunk are converted in one batch. A point the official operations do not convert
    // fails on its line with the converter's FailureMessage, column 0 ("no operation from SAD69
    // to SIRGAS2000 covers the point latitude -8.8, longitude 13.2", "grid
    // br_ibge_SAD69_003.tif could not be read", "the point ... is outside the area of use of
    // EPSG:32723 ..."). A point no operation covers gets instead, from a frame whose operations
    // move points with time, "EPSG:7912 to SIRGAS2000 needs an epoch: ..."; else its message is
    // followed by "; latitude and longitude may be swapped: give --columns 2,1" when swapped
    // the point lies in the table's region (a northing of a million metres or more beside an
    // easting below: easting and northing), or by the table's method when the table has the
    // pair and the point lies in its region. So does a point the table cannot convert
    // ("Floating point overflow", "the transformation is not defined at this point" near the
    // poles). Under Compare a point fails when either method cannot convert it, the official
    // one named first. Only one thread at a time may use a worker's converters; different
    // workers may run side by side. Converters made again for a worker share its converters. A
    // worker's first chunk makes its PROJ objects, which throws EOfficialError when they cannot be
    // made ("out of memory", "grid br_ibge_SAD69_003.tif could not be read: PROJ cannot open it"):
    // the chunk fails whole.
    TChunkConverter ChunkConverter(int worker, const TColumnLayout& layout);

    // For each operation, in the order tried, how many points it converted and how many of
    // them lie outside the area it describes, every worker's counts added up (FormatReport's
    // lines), and for the table's method a line such as
    // "12 points by the table's rows 1 + 4 (abridged Molodensky)"; "no point converted" when
    // none was; as codes and values (ReportLines). Points are counted as they are converted, so
    // after a conversion that stopped at an error, points of the lines after the error may be
    // counted. Call it once no worker is converting.
    std::vector<TMessage> ReportLines() const;
    // The same in English, as --report prints it.
    std::string Report() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> m_impl;
};

// The text of --systems: one line a named system, its EPSG code and PROJ's name. Throws
// EOfficialError as TProjContext does.
std::string SystemsText(const TProjPaths& paths = DefaultProjPaths());

// The text of --operations FROM TO: a line naming the two systems, then the candidate operations
// in the order tried (FormatOperations). Throws EOfficialError as TProjContext and DescribeSystem
// do.
std::string OperationsText(std::string_view from, std::string_view to,
                           const TProjPaths& paths = DefaultProjPaths());

} // namespace geodatum
