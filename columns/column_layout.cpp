// The layout step: header detection, header names and the automatic delimiter.
#include "columns/column_layout.h"

#include "columns/coordinate_text.h"
#include "columns/csv_fields.h"

#include <algorithm>
#include <array>

namespace geodatum {
namespace {

// Base letters of the Latin-1 letters 0xC0 to 0xFF ('?' where there is none).
constexpr std::string_view Latin1BaseLetters = "aaaaaa?ceeeeiiiidnooooo?ouuuuy??"
                                               "aaaaaa?ceeeeiiiidnooooo?ouuuuy?y";

bool IsContinuation(char c) noexcept {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Lower-case ASCII letters of text with accents dropped: a Latin-1 letter in UTF-8 (C3 xx) or in
// Windows-1252 becomes its base letter, a combining accent (U+0300 to U+036F) is dropped, any
// other byte beyond ASCII becomes '?'. False when the text is too long to be a name.
bool FoldName(std::string_view text, std::array<char, 16>& folded, std::size_t& length) {
    length = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        char c = '?';
        if (byte < 0x80) {
            c = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
        } else if (byte == 0xC3 && IsContinuation(next)) {
            c = Latin1BaseLetters[static_cast<unsigned char>(next) - 0x80];
            ++i;
        } else if ((byte == 0xCC || (byte == 0xCD && static_cast<unsigned char>(next) < 0xB0)) &&
                   IsContinuation(next)) {
            ++i;
            continue;
        } else if (byte >= 0xC0) {
            c = Latin1BaseLetters[byte - 0xC0];
        }
        if (length == folded.size()) {
            return false;
        }
        folded[length++] = c;
    }
    return true;
}

bool BeginsLikeANumber(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ',';
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The field at a 1-based position, false when the line has fewer fields.
bool FindField(std::string_view line, TDelimiter delimiter, int position, TFieldSpan& field) {
    TFieldCursor cursor(line, delimiter);
    for (int k = 1; cursor.Next(field); ++k) {
        if (k == position) {
            return true;
        }
    }
    return false;
}

int CountFields(std::string_view line, TDelimiter delimiter, int upTo) {
    TFieldCursor cursor(line, delimiter);
    TFieldSpan field{};
    int count = 0;
    while (count < upTo && cursor.Next(field)) {
        ++count;
    }
    return count;
}

} // namespace

THeaderName NameHeaderField(std::string_view text, TCoordinateUnit unit) noexcept {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    std::array<char, 16> folded{};
    std::size_t length = 0;
    if (!FoldName(text, folded, length)) {
        return THeaderName::None;
    }
    const std::string_view name(folded.data(), length);
    if (unit == TCoordinateUnit::Metres) {
        if (IsOneOf(name, {"e", "east", "easting", "este", "x"})) {
            return THeaderName::Easting;
        }
        if (IsOneOf(name, {"n", "north", "northing", "norte", "y"})) {
            return THeaderName::Northing;
        }
    } else if (IsOneOf(name, {"lat", "latitude", "y"})) {
        return THeaderName::Latitude;
    } else if (IsOneOf(name, {"lon", "long", "longitude", "x"})) {
        return THeaderName::Longitude;
    }
    if (IsOneOf(name, {"h", "alt", "altitude", "altura", "height", "elev", "elevation"})) {
        return THeaderName::Height;
    }
    return THeaderName::None;
}

TLayoutFinder::TLayoutFinder(const TColumnOptions& options) : m_options(options) {}

bool TLayoutFinder::IsHeader(std::string_view line, TDelimiter delimiter) const {
    const TColumnSelection columns = m_options.Columns.value_or(TColumnSelection{1, 2, 0});
    const std::pair<int, TAxis> coordinates[] = {{columns.Latitude, TAxis::Latitude},
                                                 {columns.Longitude, TAxis::Longitude}};
    std::string scratch;
    for (const auto& [position, axis] : coordinates) {
        TFieldSpan field{};
        if (!FindField(line, delimiter, position, field)) {
            return true;
        }
        const TFieldText text = FieldText(line, field);
        const std::string_view value = FieldValue(line, text, scratch);
        // A mistyped number ("23,5.1", "-23..5", an empty field) makes a data line that fails,
        // not a header that would be copied without a word.
        const TFieldProblem problem =
            m_options.SourceUnit == TCoordinateUnit::Metres
                ? ReadHeight(value, m_options.DecimalComma).Problem
                : ReadCoordinate(value, axis, m_options.DecimalComma).Problem;
        if (!value.empty() && !BeginsLikeANumber(value[0]) &&
            (!text.Clean || problem == TFieldProblem::NotANumber)) {
            return true;
        }
    }
    return false;
}

TLayoutFinder::TStep TLayoutFinder::Decide(std::string_view dataLine) {
    m_layout.Delimiter = m_options.Delimiter == TDelimiter::Auto
                             ? JudgeDelimiter(dataLine, m_options.DecimalComma)
                             : m_options.Delimiter;
    if (m_options.Columns) {
        m_layout.Columns = *m_options.Columns;
        return TStep::Ready;
    }
    if (!m_hasHeader) {
        const bool hasThird = CountFields(dataLine, m_layout.Delimiter, 3) == 3;
        m_layout.Columns = {1, 2, hasThird ? 3 : 0};
        return TStep::Ready;
    }
    TColumnSelection named;
    TFieldCursor cursor(m_header, m_layout.Delimiter);
    TFieldSpan field{};
    std::string scratch;
    for (int position = 1; cursor.Next(field); ++position) {
        const TFieldText text = FieldText(m_header, field);
        int* slot = nullptr;
        switch (NameHeaderField(FieldValue(m_header, text, scratch), m_options.SourceUnit)) {
        case THeaderName::Latitude:
        case THeaderName::Easting:
            slot = &named.Latitude;
            break;
        case THeaderName::Longitude:
        case THeaderName::Northing:
            slot = &named.Longitude;
            break;
        case THeaderName::Height:
            slot = &named.Height;
            break;
        case THeaderName::None:
            break;
        }
        if (slot != nullptr && *slot == 0) {
            *slot = position;
        }
    }
    if (named.Latitude == 0 || named.Longitude == 0) {
        const bool metres = m_options.SourceUnit == TCoordinateUnit::Metres;
        const char* missing = named.Latitude == 0 ? (metres ? "easting" : "latitude")
                                                  : (metres ? "northing" : "longitude");
        m_error = {m_headerLine, 0,
                   std::string("the header names no ") + missing +
                       " column; give the columns with --columns " +
                       (metres ? "E,N[,H]" : "LAT,LON[,H]")};
        return TStep::Failed;
    }
    m_layout.Columns = named;
    return TStep::Ready;
}

TLayoutFinder::TStep TLayoutFinder::Feed(std::string_view line, std::int64_t lineNumber) {
    if (!m_firstLineSeen) {
        m_firstLineSeen = true;
        if (line.starts_with(Utf8ByteOrderMark)) {
            line.remove_prefix(Utf8ByteOrderMark.size());
        }
    }
    if (m_options.HeaderLines && lineNumber <= *m_options.HeaderLines) {
        if (!IsBlankOrComment(line)) {
            m_header.assign(line);
            m_hasHeader = true;
            m_headerLine = lineNumber;
        }
        return TStep::Copy;
    }
    if (IsBlankOrComment(line)) {
        return TStep::Copy;
    }
    if (!m_options.HeaderLines && !m_headerJudged) {
        m_headerJudged = true;
        const TDelimiter delimiter = m_options.Delimiter == TDelimiter::Auto
                                         ? JudgeDelimiter(line, m_options.DecimalComma)
                                         : m_options.Delimiter;
        if (IsHeader(line, delimiter)) {
            m_header.assign(line);
            m_hasHeader = true;
            m_headerLine = lineNumber;
            return TStep::Copy;
        }
    }
    return Decide(line);
}

TLayoutResult FindLayout(std::string_view start, bool atEnd, const TColumnOptions& options) {
    TLayoutFinder finder(options);
    TLayoutResult result{TLayoutStatus::NeedMore, 0, 1, {}, {}};
    std::size_t position = 0;
    std::int64_t lineNumber = 1;
    TTextLine line{};
    while (NextLine(start, position, atEnd, line)) {
        if (line.Text.size() > MaxLineLength) {
            result.Status = TLayoutStatus::Failed;
            result.Error = {lineNumber, 0, std::string(LineTooLongMessage)};
            break;
        }
        const TLayoutFinder::TStep step = finder.Feed(line.Text, lineNumber);
        if (step == TLayoutFinder::TStep::Ready) {
            result.Status = TLayoutStatus::Ready;
            result.Layout = finder.Layout();
            if (lineNumber == 1 && line.Text.starts_with(Utf8ByteOrderMark)) {
                position += Utf8ByteOrderMark.size();
            }
            break;
        }
        if (step == TLayoutFinder::TStep::Failed) {
            result.Status = TLayoutStatus::Failed;
            result.Error = finder.Error();
            break;
        }
        position += line.Text.size() + line.EndLength;
        ++lineNumber;
    }
    result.Preamble = position;
    result.FirstLine = lineNumber;
    if (result.Status == TLayoutStatus::NeedMore) {
        if (atEnd) {
            result.Status = TLayoutStatus::NoData;
        } else if (start.size() - position > MaxLineLength) {
            result.Status = TLayoutStatus::Failed;
            result.Error = {lineNumber, 0, std::string(LineTooLongMessage)};
        }
    }
    return result;
}

} // namespace geodatum
