// Conversion of the data lines of a column file with a fixed layout: one line, or a chunk of
// whole lines, at a time. A converter holds no mutable state, so several threads may convert
// different lines with one converter when its transform may be called from several threads.
#pragma once

#include "columns/column_layout.h"
#include "columns/column_options.h"
#include "columns/csv_fields.h"
#include "columns/line_warnings.h"
#include "engine/molodensky.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace geodatum {

// The transformation of one point: latitude and longitude in degrees (or easting and northing
// in metres, in Latitude and Longitude), height in metres (0 when the file has none, and then
// withHeight is false). Errors are exceptions whose what() is the message shown for the line.
using TPointTransform = std::function<TGeoPoint(const TGeoPoint& point, bool withHeight)>;

// A point the transformation of a batch did not convert: its index in the batch and the message
// shown for its line.
struct TPointFailure {
    std::size_t Index;
    std::string Message;
};

// The transformation of the records of a chunk at once. points holds each record's point as
// read (see TPointTransform) and receives the results. appended is empty, or has one value a
// point to fill for the appended column. Each point not converted is added to failures, by
// increasing index; its point and appended value are then ignored. An exception fails the whole
// chunk and passes through.
using TBatchTransform =
    std::function<void(std::span<TGeoPoint> points, bool withHeight,
                       std::span<long double> appended, std::vector<TPointFailure>& failures)>;

// The batch form of a point transform: each point in turn, an exception making it a failure.
TBatchTransform MakeBatchTransform(TPointTransform transform);

// TransformTableRow (engine/table_row.h) with one row of the table. Throws std::out_of_range for an
// index outside 0 to 5.
TPointTransform MakeTableTransform(int index);

enum class TLineOutcome {
    Copied,    // a blank line or a comment, written unchanged
    Converted, // a record, written with its coordinates converted
    Failed,    // nothing written; the error says why
};

// What a chunk of lines came to.
struct TChunkResult {
    std::int64_t Lines = 0;   // lines dealt with, a failing line included
    std::int64_t Records = 0; // lines that held a record, converted or failed
    std::int64_t Failed = 0;  // records left out of the output
    bool Stopped = false;     // a record failed without KeepGoing: the lines after it were not read
    std::size_t Consumed = 0; // bytes of the chunk dealt with, up to the failing line when stopped
};

// Converts a chunk of whole lines as TColumnConverter::ConvertChunk does.
using TChunkConverter =
    std::function<TChunkResult(std::string_view text, std::int64_t firstLine, std::string& out,
                               std::vector<TLineError>& errors)>;

class TColumnConverter {
public:
    TColumnConverter(const TColumnLayout& layout, const TColumnOptions& options,
                     TPointTransform transform);
    // The transform is called once a chunk with the chunk's records, once a line by ConvertLine.
    TColumnConverter(const TColumnLayout& layout, const TColumnOptions& options,
                     TBatchTransform transform);

    // Converts one line (without its line end). A blank line or a comment is appended as it is.
    // A record has its latitude, longitude and height fields replaced in place by the converted
    // values; every other byte is appended as it is. A field that was quoted stays quoted (a
    // quote inside doubled); a field that was not is quoted when its new text holds the
    // delimiter. With options.Appended, the delimiter (a space for blanks) and the appended
    // value follow the last field, quoted likewise. On failure nothing is appended and error
    // names the line, the field's column (0 for a line too long or a failed transformation) and
    // the message.
    TLineOutcome ConvertLine(std::string_view line, std::int64_t lineNumber, std::string& out,
                             TLineError& error) const;

    // Converts text made of whole lines (the last may lack its line end; a CR at its end is a
    // whole line end), the first numbered firstLine, appending each line with its own line end.
    // Each failure is appended to errors and its line left out; without KeepGoing the first one
    // ends the chunk. The records of the chunk (up to the first line that cannot be read,
    // without KeepGoing) go to the transformation in one batch.
    TChunkResult ConvertChunk(std::string_view text, std::int64_t firstLine, std::string& out,
                              std::vector<TLineError>& errors) const;

    const TColumnLayout& Layout() const noexcept { return m_layout; }

    // Has the lines read noted in warnings (which must outlive the converter): each value in
    // degrees, minutes and seconds with or without its sign or letter, and its 60 seconds or
    // minutes carried; with tableRegion each point converted that lies outside the table's
    // region (IsWithinTableRegion; SwapHint added when swapped it is inside). Call before
    // converting.
    void WatchLines(TLineWarnings* warnings, bool tableRegion) noexcept {
        m_warnings = warnings;
        m_tableRegion = tableRegion;
    }

private:
    // Where the coordinate fields of a record stand, by role: latitude (or easting), longitude
    // (or northing), height.
    struct TRecord {
        TFieldText Texts[3];
    };
    enum class TParse { Copied, Record, Failed };
    // Finds and reads the coordinate fields of a line that is not copied.
    TParse ParseLine(std::string_view line, std::int64_t lineNumber, TRecord& record,
                     TGeoPoint& point, TLineError& error) const;
    // Appends the record's line with the converted point; false (nothing appended) with error
    // set when a value cannot be written.
    bool WriteRecord(std::string_view line, std::int64_t lineNumber, const TRecord& record,
                     const TGeoPoint& point, long double appended, std::string& out,
                     TLineError& error) const;
    // Whether a point read is to be noted as outside the table's region once converted.
    bool Watched(const TGeoPoint& read) const noexcept;
    void NoteOutside(const TGeoPoint& read, std::int64_t lineNumber) const;
    // Appends the new text of one field's value (the text between its quotes, or trimmed).
    bool AppendValue(std::string& out, int role, const TGeoPoint& point,
                     std::string_view typed) const;

    TColumnLayout m_layout;
    TColumnOptions m_options;
    TBatchTransform m_transform;
    char m_delimiterByte;
    int m_lastColumn; // the largest of the coordinate columns
    int m_roleCount;  // 2, or 3 with a height column
    int m_order[3];   // the roles in the order of their columns
    TLineWarnings* m_warnings = nullptr;
    bool m_tableRegion = false;
};

// Appends one line of a file's start (before its first data line, without its line end) as
// the output has it: a header line (any line but a blank line or a comment) with the appended
// column's name after its last field when options.Appended is set, the delimiter being
// options.Delimiter, or when automatic the one judged on that line as the header was judged; any
// other line unchanged. When the source and target units differ and options.HeaderLines is not
// set (the header was found, not given), the header's coordinate columns (options.Columns, else
// those it names) are renamed as AppendRenamedHeader does. A byte-order mark at its start is
// kept and not judged.
void AppendPreambleLine(std::string_view line, const TColumnOptions& options, std::string& out);

} // namespace geodatum
