// Line ends, CSV fields and the automatic delimiter.
#include "columns/csv_fields.h"

#include <algorithm>
#include <cstring>

namespace geodatum {
namespace {

bool IsBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// The position just after the closing quote of a quoted field whose opening quote is at
// `open`, or the end of the line, with closed false, when the quote is not closed.
std::size_t SkipQuoted(std::string_view line, std::size_t open, bool& closed) noexcept {
    std::size_t i = open + 1;
    for (;;) {
        const std::size_t quote = line.find('"', i);
        if (quote == std::string_view::npos) {
            closed = false;
            return line.size();
        }
        if (quote + 1 < line.size() && line[quote + 1] == '"') {
            i = quote + 2;
            continue;
        }
        closed = true;
        return quote + 1;
    }
}

std::size_t SkipQuoted(std::string_view line, std::size_t open) noexcept {
    bool closed = false;
    return SkipQuoted(line, open, closed);
}

} // namespace

bool NextLine(std::string_view text, std::size_t start, bool atEnd, TTextLine& line) noexcept {
    const std::size_t n = text.size();
    if (start >= n) {
        return false;
    }
    const char* begin = text.data() + start;
    const char* end = text.data() + n;
    // Most lines are short and end in LF: look for the LF with memchr over a short window,
    // then for a CR before it; past the window (or in CR-only text) go byte by byte.
    constexpr std::size_t Window = 256;
    const char* p = end;
    const auto* lf = static_cast<const char*>(
        std::memchr(begin, '\n', std::min(Window, static_cast<std::size_t>(end - begin))));
    if (lf != nullptr) {
        const auto* cr = static_cast<const char*>(
            std::memchr(begin, '\r', static_cast<std::size_t>(lf - begin)));
        p = cr != nullptr ? cr : lf;
    } else {
        p = begin;
        while (p != end && *p != '\n' && *p != '\r') {
            ++p;
        }
    }
    const auto length = static_cast<std::size_t>(p - begin);
    if (p == end) {
        if (!atEnd) {
            return false;
        }
        line = {std::string_view(begin, length), 0};
        return true;
    }
    if (*p == '\r' && p + 1 == end && !atEnd) {
        return false; // an LF may follow in text not read yet
    }
    const std::size_t endLength = *p == '\r' && p + 1 != end && p[1] == '\n' ? 2 : 1;
    line = {std::string_view(begin, length), endLength};
    return true;
}

std::size_t WholeLinesLength(std::string_view text, bool atEnd) noexcept {
    if (atEnd) {
        return text.size();
    }
    // The last line end, and an LF that may still join a CR at the very end.
    std::size_t length = text.size();
    while (length > 0 && text[length - 1] != '\n' && text[length - 1] != '\r') {
        --length;
    }
    if (length == text.size() && length > 0 && text[length - 1] == '\r') {
        --length;
        while (length > 0 && text[length - 1] != '\n' && text[length - 1] != '\r') {
            --length;
        }
    }
    return length;
}

std::string_view TrimBlanks(std::string_view text) noexcept {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsBlankOrComment(std::string_view line) noexcept {
    bool delimiter = false;
    for (const char c : line) {
        if (c == ',' || c == ';') {
            delimiter = true; // a spreadsheet's row of empty cells
        } else if (!IsBlank(c)) {
            return c == '#' && !delimiter;
        }
    }
    return true;
}

TDelimiter JudgeDelimiter(std::span<const std::string_view> lines, bool decimalComma) noexcept {
    // Lines holding each candidate outside quotes: tab, ';', ',', blanks.
    int found[4] = {0, 0, 0, 0};
    for (const std::string_view line : lines) {
        bool tab = false;
        bool semicolon = false;
        bool comma = false;
        bool decimalCommaSeen = false;
        // A run of blanks between two other bytes: fields apart, or blanks inside a value.
        bool blanks = false;
        bool byteBefore = false;
        bool blankRun = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            const char before = i > 0 ? line[i - 1] : ' ';
            if (IsBlank(c)) {
                blankRun = blankRun || byteBefore;
                tab = tab || c == '\t';
                continue;
            }
            blanks = blanks || blankRun;
            blankRun = false;
            byteBefore = true;
            if (c == '"' && (IsBlank(before) || before == ';' || before == ',')) {
                i = SkipQuoted(line, i) - 1;
            } else if (c == ';') {
                semicolon = true;
            } else if (c == ',') {
                comma = true;
                decimalCommaSeen = decimalCommaSeen ||
                                   (IsDigit(before) && i + 1 < line.size() && IsDigit(line[i + 1]));
            }
        }
        const bool commaCounts = comma && !(decimalComma && decimalCommaSeen);
        found[0] += tab ? 1 : 0;
        found[1] += semicolon ? 1 : 0;
        found[2] += commaCounts ? 1 : 0;
        // Blanks stand inside values in files of every delimiter (degrees, minutes and seconds,
        // names): a line counts for them only when it holds no other delimiter.
        found[3] += blanks && !tab && !semicolon && !commaCounts ? 1 : 0;
    }
    // Blanks are a candidate like the others, last on a tie: a blank-separated file with one ','
    // typed among its first lines keeps its blanks, and a ',' file with one ',' left out keeps
    // its ','.
    constexpr TDelimiter Candidates[4] = {TDelimiter::Tab, TDelimiter::Semicolon, TDelimiter::Comma,
                                          TDelimiter::Blanks};
    TDelimiter chosen = TDelimiter::Blanks;
    int most = 0;
    for (int k = 0; k < 4; ++k) {
        if (found[k] > most) {
            most = found[k];
            chosen = Candidates[k];
        }
    }
    return chosen;
}

TDelimiter JudgeDelimiter(std::string_view line, bool decimalComma) noexcept {
    return JudgeDelimiter(std::span<const std::string_view>(&line, 1), decimalComma);
}

char DelimiterByte(TDelimiter delimiter) noexcept {
    switch (delimiter) {
    case TDelimiter::Comma:
        return ',';
    case TDelimiter::Semicolon:
        return ';';
    case TDelimiter::Tab:
        return '\t';
    case TDelimiter::Auto:
    case TDelimiter::Blanks:
        break;
    }
    return '\0';
}

TFieldCursor::TFieldCursor(std::string_view line, TDelimiter delimiter) noexcept
    : m_line(line), m_delimiter(DelimiterByte(delimiter)) {}

bool TFieldCursor::Next(TFieldSpan& field) noexcept {
    const std::size_t n = m_line.size();
    std::size_t i = m_position;
    if (m_delimiter == '\0') {
        while (i < n && IsBlank(m_line[i])) {
            ++i;
        }
        if (i == n) {
            m_position = n;
            return false;
        }
        const std::size_t begin = i;
        if (m_line[i] == '"') {
            i = SkipQuoted(m_line, i);
        }
        while (i < n && !IsBlank(m_line[i])) {
            ++i;
        }
        field = {begin, i};
        m_position = i;
        return true;
    }
    if (m_done) {
        return false;
    }
    const std::size_t begin = i;
    std::size_t firstByte = i;
    while (firstByte < n && IsBlank(m_line[firstByte]) && m_line[firstByte] != m_delimiter) {
        ++firstByte;
    }
    if (firstByte < n && m_line[firstByte] == '"') {
        i = SkipQuoted(m_line, firstByte);
    }
    // Fields are short: a plain loop beats a library search here.
    while (i < n && m_line[i] != m_delimiter) {
        ++i;
    }
    if (i == n) {
        field = {begin, n};
        m_done = true;
        return true;
    }
    field = {begin, i};
    m_position = i + 1;
    return true;
}

TFieldText FieldText(std::string_view line, TFieldSpan field) noexcept {
    std::size_t begin = field.Begin;
    std::size_t end = field.End;
    while (begin < end && IsBlank(line[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(line[end - 1])) {
        --end;
    }
    if (begin == end || line[begin] != '"') {
        return {begin, end, false, false, true, false};
    }
    bool closed = false;
    const std::size_t afterQuote = SkipQuoted(line.substr(0, end), begin, closed);
    if (!closed) {
        return {begin + 1, end, true, false, false, true};
    }
    const std::size_t innerBegin = begin + 1;
    const std::size_t innerEnd = afterQuote - 1;
    const bool escaped =
        line.substr(innerBegin, innerEnd - innerBegin).find('"') != std::string_view::npos;
    return {innerBegin, innerEnd, true, escaped, afterQuote == end, false};
}

std::string_view FieldValue(std::string_view line, const TFieldText& text, std::string& scratch) {
    const std::string_view inner = line.substr(text.Begin, text.End - text.Begin);
    if (!text.Escaped) {
        return inner;
    }
    scratch.clear();
    for (std::size_t i = 0; i < inner.size(); ++i) {
        scratch += inner[i];
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') {
            ++i;
        }
    }
    return scratch;
}

} // namespace geodatum
