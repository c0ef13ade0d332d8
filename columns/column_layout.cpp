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

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A hemisphere letter (N, S, E, W, L, O) or the degree letter d, either case.
bool IsCoordinateLetter(char c) {
    return std::string_view("NSEWLOnsewlodD").find(c) != std::string_view::npos;
}

// The length of a degree, minute or second mark at text[i] (UTF-8 or Windows-1252), 0 for none.
std::size_t MarkLength(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    if (byte == '\'' || byte == '"' || byte == ':' || byte == 0xB0 || byte == 0xBA) {
        return 1; // ' " : and Windows-1252 ° º
    }
    if (byte == 0xC2 && (next(1) == 0xB0 || next(1) == 0xBA)) {
        return 2; // ° º
    }
    if (byte == 0xE2 && next(1) == 0x80 && (next(2) == 0xB2 || next(2) == 0xB3)) {
        return 3; // ′ ″
    }
    return 0;
}

// Degrees, minutes and seconds as typed, perhaps mistyped: see LooksLikeACoordinate.
bool LooksLikeDms(std::string_view text) {
    bool digit = false;
    bool letterBefore = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const bool letter = IsLetter(c);
        if (letter && letterBefore) {
            return false; // a word, not a hemisphere
        }
        letterBefore = letter;
        if (IsDigit(c)) {
            digit = true;
        } else if (letter && !IsCoordinateLetter(c)) {
            return false;
        } else if (!letter && c != ' ' && c != '\t' && c != '.' && c != ',' && c != '+' &&
                   c != '-') {
            const std::size_t mark = MarkLength(text, i);
            if (mark == 0) {
                return false;
            }
            i += mark;
            continue;
        }
        ++i;
    }
    return digit;
}

// Mostly digits: more than half of the bytes that are not blanks.
bool MostlyDigits(std::string_view text) {
    int digits = 0;
    int others = 0;
    for (const char c : text) {
        if (IsDigit(c)) {
            ++digits;
        } else if (c != ' ' && c != '\t') {
            ++others;
        }
    }
    return digits > others;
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

// The text of the field at a 1-based position (quotes removed; an unclosed quote dropped), false
// when the line has fewer fields.
bool FindFieldValue(std::string_view line, TDelimiter delimiter, int position, std::string& scratch,
                    std::string_view& value) {
    TFieldSpan field{};
    if (!FindField(line, delimiter, position, field)) {
        return false;
    }
    const TFieldText text = FieldText(line, field);
    value = FieldValue(line, text, scratch);
    return true;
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

bool LooksLikeACoordinate(std::string_view text, TAxis axis, TCoordinateUnit unit,
                          bool decimalComma) noexcept {
    if (text.empty()) {
        return false;
    }
    if (BeginsLikeANumber(text[0])) {
        return true;
    }
    const TFieldProblem problem = unit == TCoordinateUnit::Metres
                                      ? ReadHeight(text, decimalComma).Problem
                                      : ReadCoordinate(text, axis, decimalComma).Problem;
    return problem != TFieldProblem::NotANumber || LooksLikeDms(text);
}

bool TLayoutFinder::IsHeader(std::string_view line, TDelimiter delimiter) const {
    std::string scratch;
    if (!m_options.Columns) {
        // Two fields naming a latitude and a longitude make a header whatever the others hold
        // (an id, a year).
        bool latitude = false;
        bool longitude = false;
        TFieldCursor cursor(line, delimiter);
        TFieldSpan field{};
        while (cursor.Next(field)) {
            const TFieldText text = FieldText(line, field);
            switch (NameHeaderField(FieldValue(line, text, scratch), m_options.SourceUnit)) {
            case THeaderName::Latitude:
            case THeaderName::Easting:
                latitude = true;
                break;
            case THeaderName::Longitude:
            case THeaderName::Northing:
                longitude = true;
                break;
            case THeaderName::Height:
            case THeaderName::None:
                break;
            }
        }
        if (latitude && longitude) {
            return true;
        }
    }
    const TColumnSelection columns = m_options.Columns.value_or(TColumnSelection{1, 2, 0});
    const std::pair<int, TAxis> coordinates[] = {{columns.Latitude, TAxis::Latitude},
                                                 {columns.Longitude, TAxis::Longitude}};
    const auto looksLikeACoordinate = [&](std::string_view value, TAxis axis) {
        return LooksLikeACoordinate(value, axis, m_options.SourceUnit, m_options.DecimalComma);
    };
    for (const auto& [position, axis] : coordinates) {
        std::string_view value;
        if (FindFieldValue(line, delimiter, position, scratch, value) &&
            looksLikeACoordinate(value, axis)) {
            return false;
        }
    }
    // A field of mostly digits that no rule above reads ("S 23 33 1.8x") is a mistyped
    // coordinate when the lines below hold coordinates where it stands (or none follow): a
    // header has names there.
    for (const auto& [position, axis] : coordinates) {
        std::string_view value;
        if (!FindFieldValue(line, delimiter, position, scratch, value) || !MostlyDigits(value)) {
            continue;
        }
        if (m_sample.size() < 2) {
            return false;
        }
        std::string below;
        for (std::size_t k = 1; k < m_sample.size(); ++k) {
            std::string_view belowValue;
            if (FindFieldValue(m_sample[k], delimiter, position, below, belowValue) &&
                looksLikeACoordinate(belowValue, axis)) {
                return false;
            }
        }
    }
    return true;
}

bool TLayoutFinder::TakeSample(std::string_view line, std::string_view following, bool atEnd) {
    m_sample.assign(1, line);
    // Only what lies within LookAheadBytes is looked at, so that the lines judged are the same
    // however the input was cut into reads.
    const std::size_t budget = line.size() < LookAheadBytes ? LookAheadBytes - line.size() : 0;
    const std::string_view window = following.substr(0, budget);
    const bool windowAtEnd = atEnd && window.size() == following.size();
    std::size_t position = 0;
    TTextLine next{};
    while (m_sample.size() <= LookAheadLines && NextLine(window, position, windowAtEnd, next)) {
        position += next.Text.size() + next.EndLength;
        if (!IsBlankOrComment(next.Text)) {
            m_sample.push_back(next.Text);
        }
    }
    return m_sample.size() > LookAheadLines || atEnd || following.size() >= budget;
}

TDelimiter TLayoutFinder::SampleDelimiter() const {
    return m_options.Delimiter == TDelimiter::Auto
               ? JudgeDelimiter(m_sample, m_options.DecimalComma)
               : m_options.Delimiter;
}

TLayoutFinder::TStep TLayoutFinder::Decide(std::string_view dataLine) {
    m_layout.Delimiter = SampleDelimiter();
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

TLayoutFinder::TStep TLayoutFinder::Feed(std::string_view line, std::int64_t lineNumber,
                                         std::string_view following, bool atEnd) {
    // By its number, not by a flag: line 1 may be fed again after NeedMore.
    if (lineNumber == 1 && line.starts_with(Utf8ByteOrderMark)) {
        line.remove_prefix(Utf8ByteOrderMark.size());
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
    if (!TakeSample(line, following, atEnd)) {
        return TStep::NeedMore;
    }
    if (!m_options.HeaderLines && !m_headerJudged) {
        m_headerJudged = true;
        if (IsHeader(line, SampleDelimiter())) {
            m_header.assign(line);
            m_hasHeader = true;
            m_headerLine = lineNumber;
            return TStep::Copy;
        }
    }
    return Decide(line);
}

} // namespace geodatum
