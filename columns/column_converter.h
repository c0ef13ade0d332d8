// Conversion of the data lines of a column file with a fixed layout: one line, or a chunk of
// whole lines, at a time. A converter holds no mutable state, so several threads may convert
// different lines with one converter when its transform may be called from several threads.
#pragma once

#include "columns/column_layout.h"
#include "columns/column_options.h"
#include "engine/molodensky.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace geodatum {

// The transformation of one point: latitude and longitude in degrees, height in metres (0 when
// the file has none, and then withHeight is false). Errors are exceptions whose what() is the
// message shown for the line.
using TPointTransform = std::function<TGeoPoint(const TGeoPoint& point, bool withHeight)>;

// The exact engine's TransformPoint with one row of the table (throws EMathError as it does).
// Throws std::out_of_range for an index outside 0 to 5.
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

class TColumnConverter {
public:
    TColumnConverter(const TColumnLayout& layout, const TColumnOptions& options,
                     TPointTransform transform);

    // Converts one line (without its line end). A blank line or a comment is appended as it is.
    // A record has its latitude, longitude and height fields replaced in place by the converted
    // values; every other byte is appended as it is. A field that was quoted stays quoted (a
    // quote inside doubled); a field that was not is quoted when its new text holds the
    // delimiter. On failure nothing is appended and error names the line, the field's column (0
    // for a line too long or a failed transformation) and the message.
    TLineOutcome ConvertLine(std::string_view line, std::int64_t lineNumber, std::string& out,
                             TLineError& error) const;

    // Converts text made of whole lines (the last may lack its line end; a CR at its end is a
    // whole line end), the first numbered firstLine, appending each line with its own line end.
    // Each failure is appended to errors and its line left out; without KeepGoing the first one
    // ends the chunk.
    TChunkResult ConvertChunk(std::string_view text, std::int64_t firstLine, std::string& out,
                              std::vector<TLineError>& errors) const;

    const TColumnLayout& Layout() const noexcept { return m_layout; }

private:
    // Appends the new text of one field's value (the text between its quotes, or trimmed).
    bool AppendValue(std::string& out, int role, const TGeoPoint& point,
                     std::string_view typed) const;

    TColumnLayout m_layout;
    TColumnOptions m_options;
    TPointTransform m_transform;
    char m_delimiterByte;
    int m_lastColumn; // the largest of the coordinate columns
};

} // namespace geodatum
