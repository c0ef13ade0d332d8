// The layout of a column file, found once on its first lines: the delimiter and the positions
// of latitude, longitude and height, after a byte-order mark, comments and header lines.
#pragma once

#include "columns/column_options.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace geodatum {

// The UTF-8 byte-order mark: kept in the output, skipped for reading.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// A line that cannot be converted, and where.
struct TLineError {
    std::int64_t Line; // from 1
    int Column;        // the 1-based field, 0 when the error belongs to the whole line
    std::string Message;
};

struct TColumnLayout {
    TDelimiter Delimiter = TDelimiter::Comma; // never Auto
    TColumnSelection Columns;                 // Height 0: no height column
};

// What a header field names.
enum class THeaderName { None, Latitude, Longitude, Height, Easting, Northing };

// Names a header field (its text, quotes removed), case and accents ignored (UTF-8 or
// Windows-1252) and blanks around it dropped: height "h", "alt", "altitude", "altura",
// "height", "elev", "elevation"; in degrees, latitude "lat", "latitude", "y" and longitude
// "lon", "long", "longitude", "x"; in metres, easting "e", "east", "easting", "este", "x" and
// northing "n", "north", "northing", "norte", "y".
THeaderName NameHeaderField(std::string_view text,
                            TCoordinateUnit unit = TCoordinateUnit::Degrees) noexcept;

// Finds the layout from the first lines, fed one at a time in order:
// - line 1 may begin with a byte-order mark, skipped for reading;
// - with HeaderLines N, lines 1 to N are the header, whatever they hold;
// - blank lines and comments (first non-blank byte '#') are copied wherever they stand;
// - without HeaderLines, the first other line is a header when its latitude or longitude field
//   (the selected columns, else fields 1 and 2) is missing, or is not a number and does not
//   begin like one (a digit, a sign, a decimal mark): a mistyped number is a bad record;
// - the next line is the first data line. An automatic delimiter is judged on it. Without
//   selected columns the last header line that is not a comment names them (an error when it
//   names no latitude or no longitude); with no header, fields 1, 2 and, when the first data
//   line has a third field, 3.
// The coordinates are those of options.SourceUnit: easting and northing in metres are read,
// named and judged as such.
class TLayoutFinder {
public:
    explicit TLayoutFinder(const TColumnOptions& options);

    enum class TStep {
        Copy,   // the line is copied unchanged; feed the next one
        Ready,  // Layout() is known; this line is the first data line
        Failed, // Error() says why: the header names no latitude or no longitude
    };
    // The line without its line end, numbered from 1.
    TStep Feed(std::string_view line, std::int64_t lineNumber);

    const TColumnLayout& Layout() const noexcept { return m_layout; }
    const TLineError& Error() const noexcept { return m_error; }

private:
    bool IsHeader(std::string_view line, TDelimiter delimiter) const;
    TStep Decide(std::string_view dataLine);

    TColumnOptions m_options;
    TColumnLayout m_layout;
    TLineError m_error;
    bool m_firstLineSeen = false;
    bool m_headerJudged = false;
    std::string m_header; // the last header line that is not a comment, mark skipped
    bool m_hasHeader = false;
    std::int64_t m_headerLine = 0;
};

// The layout found on the start of a text, for callers that hold it in memory.
enum class TLayoutStatus {
    Ready,    // Layout is known; the first data line begins at Preamble
    NeedMore, // the whole lines of the text hold no data line yet
    NoData,   // the whole text (at its end) holds no data line: copy it all
    Failed,   // Error says why (a header naming no coordinates, a line longer than 1 MiB)
};

struct TLayoutResult {
    TLayoutStatus Status;
    std::size_t Preamble;   // bytes copied unchanged before the data (a byte-order mark too)
    std::int64_t FirstLine; // the line the data begins on
    TColumnLayout Layout;
    TLineError Error;
};

// Runs a TLayoutFinder over the whole lines of `start` (see NextLine; atEnd when nothing
// follows it).
TLayoutResult FindLayout(std::string_view start, bool atEnd, const TColumnOptions& options);

} // namespace geodatum
