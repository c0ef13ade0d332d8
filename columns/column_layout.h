// The layout of a column file, found once on its first lines: the delimiter and the positions
// of latitude, longitude and height, after a byte-order mark, comments and header lines.
#pragma once

#include "columns/column_options.h"
#include "columns/coordinate_text.h"
#include "platform/message.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace geodatum {

// The UTF-8 byte-order mark: kept in the output, skipped for reading.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// A line that cannot be converted, and where.
struct TLineError {
    std::int64_t Line; // from 1
    int Column;        // the 1-based field, 0 when the error belongs to the whole line
    TMessage Message;
};

struct TColumnLayout {
    TDelimiter Delimiter = TDelimiter::Comma; // never Auto
    TColumnSelection Columns;                 // Height 0: no height column
    // What the header leaves in doubt, to be shown once as a warning: a column whose name
    // suggests a height that is not read.
    std::vector<TLineError> Warnings;
};

// What a header field names.
enum class THeaderName { None, Latitude, Longitude, Height, Easting, Northing };

// How surely a header field names something: Rank 0 not at all, 1 by "x" or "y" (or ArcGIS's
// "POINT_X", "POINT_Y"), 2 by its first word, 3 by its whole name.
struct THeaderMatch {
    THeaderName Name = THeaderName::None;
    int Rank = 0;
};

// Names a header field (its text, quotes removed), case and accents ignored (UTF-8 or
// Windows-1252), blanks around it and a unit in parentheses dropped, by its whole name or else
// by its first word (ended by a blank, '_', '.', '-', '/' or '('): "lat_dd", "LAT_SAD69",
// "Lat (graus)", "Altitude Elipsoidal". Digits ending the word number it ("LAT1", "long2");
// "latitude" and "longitude" may be cut short as dBase field names are ("LATITUD", "LONGITUD":
// at least "lati" and "longi"). Height "h", "alt", "altitude", "altura", "height",
// "elev", "elevation"; in degrees, latitude "lat", "latitude", "y" and longitude "lon", "long",
// "lng", "longitude", "x"; in metres, easting "e", "east", "easting", "este", "leste", "x" and
// northing "n", "north", "northing", "norte", "y".
THeaderMatch MatchHeaderField(std::string_view text,
                              TCoordinateUnit unit = TCoordinateUnit::Degrees) noexcept;
THeaderName NameHeaderField(std::string_view text,
                            TCoordinateUnit unit = TCoordinateUnit::Degrees) noexcept;

// Whether a name no rule above reads suggests a height ("alt...", "h...", "elev...", "cota").
bool SuggestsHeight(std::string_view text) noexcept;

// The columns a header line names: for each coordinate and the height the field that names it
// (0 when none does), a name by its whole text or first word before "x" and "y". AmbiguousRole
// is 1, 2 or 3 (latitude or easting, longitude or northing, height) when two fields name that
// one equally surely ("lat" and "LAT_SAD69", or "x" twice), Ambiguous their positions.
// HeightHint is the first field that suggests a height when no field names one, else 0.
// When the latitude and the longitude are both in doubt the header holds two coordinate pairs
// ("lat1,lon1,latitude,longitude"): Columns is the first, SecondPair the second (the pairs taken
// in the order of their columns, a height named once in both), else SecondPair is all 0.
struct THeaderColumns {
    TColumnSelection Columns;
    int AmbiguousRole = 0;
    int Ambiguous[2] = {0, 0};
    int HeightHint = 0;
    TColumnSelection SecondPair{0, 0, 0};
};
THeaderColumns NameHeaderColumns(std::string_view header, TDelimiter delimiter,
                                 TCoordinateUnit unit);

// Appends a header line with the names of the coordinate columns changed to the other kind's:
// the field at columns.Latitude gets the first coordinate's name, at columns.Longitude the
// second's, in the style, language and case of the name it had. From degrees "lat", "lon" (and
// "E", "N") become "E", "N", "latitude", "longitude" become "easting", "northing" (or "este",
// "norte" in a header in Portuguese); from metres "lat", "lon" and "latitude", "longitude";
// "x", "y" and ArcGIS's "POINT_X", "POINT_Y" follow their axis. A unit in parentheses is
// dropped; a field whose name is none of these is copied.
void AppendRenamedHeader(std::string_view line, TDelimiter delimiter,
                         const TColumnSelection& columns, TCoordinateUnit from, std::string& out);

// Finds the layout from the first lines, fed one at a time in order:
// - line 1 may begin with a byte-order mark, skipped for reading;
// - with HeaderLines N, lines 1 to N are the header, whatever they hold;
// - blank lines and comments (first non-blank byte '#') are copied wherever they stand;
// - without HeaderLines, the first other line is a header only when it holds no coordinate: when
//   (without selected columns) two of its fields name a latitude and a longitude, or else when
//   none of its latitude and longitude fields (the selected columns, else fields 1 and 2) reads
//   as a coordinate (see LooksLikeACoordinate) and none of them, mostly digits, stands above
//   fields of the lines below that read as coordinates. In doubt the line is data, and its
//   error is the data line's, with its column;
// - the next line is the first data line. An automatic delimiter is judged (JudgeDelimiter) on
//   it and on up to LookAheadLines data lines after it. Without selected columns the last
//   header line that is not a comment names them (an error when it names no latitude or no
//   longitude, with the delimiter that would have found them when another would, when two
//   fields name one equally surely, naming both, or when the header holds two coordinate pairs,
//   naming both pairs); with no header, fields 1, 2 and, when the first
//   data line has a third field, 3.
// The coordinates are those of options.SourceUnit: easting and northing in metres are read,
// named and judged as such.
class TLayoutFinder {
public:
    explicit TLayoutFinder(const TColumnOptions& options);

    enum class TStep {
        Copy,     // the line is copied unchanged; feed the next one
        Ready,    // Layout() is known; this line is the first data line
        Failed,   // Error() says why: the header names no latitude or no longitude
        NeedMore, // the lines after this one are needed: read more, then feed it again
    };
    // The line without its line end, numbered from 1. following is what was read after its line
    // end, whole lines to be found in it with NextLine; atEnd when nothing more will be read (a
    // caller that can read no more passes only the whole lines of what it holds). NeedMore comes
    // only while atEnd is false, fewer than LookAheadLines data lines follow and the line and
    // following together are shorter than LookAheadBytes; the lines judged are those within that
    // length, so the answer does not depend on how the input was cut into reads.
    TStep Feed(std::string_view line, std::int64_t lineNumber, std::string_view following = {},
               bool atEnd = true);

    const TColumnLayout& Layout() const noexcept { return m_layout; }
    const TLineError& Error() const noexcept { return m_error; }

    static constexpr int LookAheadLines = 4;
    static constexpr std::size_t LookAheadBytes = 64 * 1024;

private:
    bool IsHeader(std::string_view line, TDelimiter delimiter) const;
    TStep Decide(std::string_view dataLine);
    // Fills m_sample with the data line and the data lines after it that are judged with it;
    // false when more input is needed first.
    bool TakeSample(std::string_view line, std::string_view following, bool atEnd);
    TDelimiter SampleDelimiter() const;

    TColumnOptions m_options;
    TColumnLayout m_layout;
    TLineError m_error;
    bool m_headerJudged = false;
    std::string m_header; // the last header line that is not a comment, mark skipped
    bool m_hasHeader = false;
    std::int64_t m_headerLine = 0;
    std::vector<std::string_view> m_sample; // views of the lines being fed, for one call
};

// True when a field's text (quotes removed, blanks around it trimmed) reads as a coordinate, even
// a wrong one: a number or something begun like one (a digit, a sign, a decimal mark), a value
// ReadCoordinate (ReadHeight in metres) refuses for a reason other than its form, or degrees,
// minutes and seconds with a typo: digits among blanks, decimal marks, signs, ':', degree,
// minute and second marks and single letters (hemispheres, 'd'), never two letters in a row.
bool LooksLikeACoordinate(std::string_view text, TAxis axis, TCoordinateUnit unit,
                          bool decimalComma) noexcept;

} // namespace geodatum
