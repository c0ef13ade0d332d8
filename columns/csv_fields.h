// Lines and fields of delimited text: line ends, the fields of one line under the usual CSV
// quoting, and the judgement of the delimiter. Nothing here decodes a field's bytes.
#pragma once

#include "columns/column_options.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace geodatum {

// The longest line column mode reads (its line end not counted).
inline constexpr std::size_t MaxLineLength = std::size_t{1} << 20;
// TMessageCode::LineTooLong in English, which the command compares errors against.
inline constexpr std::string_view LineTooLongMessage = "line longer than 1 MiB";

// One line of a text: its bytes and the length of its line end (2 for CR LF, 1 for CR or LF, 0
// for a last line without one).
struct TTextLine {
    std::string_view Text;
    std::size_t EndLength;
};

// The line starting at `start`: false when text holds no whole line from there, that is when
// no line end follows and atEnd is false, or when the text ends in a CR that an LF may follow
// (atEnd false), or when start is the end of the text.
bool NextLine(std::string_view text, std::size_t start, bool atEnd, TTextLine& line) noexcept;

// The length of the longest start of text made of whole lines (see NextLine): where a chunk of
// lines can be cut.
std::size_t WholeLinesLength(std::string_view text, bool atEnd) noexcept;

// True for an empty line, one of blanks (spaces and tabs) only, one of blanks, ',' and ';' only
// (the rows of empty cells a spreadsheet exports after its data: ";;;") and one whose first
// non-blank byte is '#'.
bool IsBlankOrComment(std::string_view line) noexcept;

// The text without the blanks (spaces and tabs) at its two ends.
std::string_view TrimBlanks(std::string_view text) noexcept;

// The delimiter of an automatic choice judged on the first data lines (blank lines and comments
// left out by the caller): the one of tab, ';', ',' and blanks found outside quotes on the most
// lines, the earlier of them on a tie, blanks when none is found. Blanks, which stand inside
// values too (degrees, minutes and seconds; names), count on a line where a run of them stands
// between two other bytes and none of tab, ';' and ',' is found. A '"' opens a quote only at the
// start of a field (after the line start, a blank, tab, ';' or ','): after digits it is a seconds
// mark. Under a decimal comma a line counts for ',' only when none of its ',' outside quotes stands
// between two digits (the numbers holding commas are quoted).
TDelimiter JudgeDelimiter(std::span<const std::string_view> lines, bool decimalComma) noexcept;
// The same judged on one line.
TDelimiter JudgeDelimiter(std::string_view line, bool decimalComma) noexcept;

// A field's place in its line, [Begin, End), delimiters excluded.
struct TFieldSpan {
    std::size_t Begin;
    std::size_t End;
};

// Walks the fields of one line. A field whose first non-blank byte is '"' is quoted: it runs to
// the next '"' that is not doubled, and delimiters inside belong to it; whatever stands after
// the closing quote up to the next delimiter still belongs to the field. An unclosed quote runs
// to the end of the line. With a delimiter byte, "a,,b," has four fields, the last empty; with
// blanks, fields are the runs between blanks.
class TFieldCursor {
public:
    TFieldCursor(std::string_view line, TDelimiter delimiter) noexcept;
    // The next field; false when the line has no more.
    bool Next(TFieldSpan& field) noexcept;

private:
    std::string_view m_line;
    std::size_t m_position = 0;
    char m_delimiter; // '\0' for blanks
    bool m_done = false;
};

// The text a field stands for: the bytes between its quotes, or the field less blanks around
// it. Clean is false when a quoted field is not closed (Unclosed: its quote runs to the line's
// end) or has more than blanks after its closing quote. Escaped is true when the quoted text
// holds doubled quotes.
struct TFieldText {
    std::size_t Begin;
    std::size_t End;
    bool Quoted;
    bool Escaped;
    bool Clean;
    bool Unclosed;
};
TFieldText FieldText(std::string_view line, TFieldSpan field) noexcept;

// The field's text with each doubled quote made single: a view of the line, or of scratch when
// the text was escaped.
std::string_view FieldValue(std::string_view line, const TFieldText& text, std::string& scratch);

// The delimiter byte, '\0' for blanks (never Auto).
char DelimiterByte(TDelimiter delimiter) noexcept;

} // namespace geodatum
