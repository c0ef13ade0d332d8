// The layout step: header detection, header names and the automatic delimiter.
#include "columns/column_layout.h"

#include "columns/coordinate_text.h"
#include "columns/csv_fields.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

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
template <std::size_t Size>
bool FoldName(std::string_view text, std::array<char, Size>& folded, std::size_t& length) {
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

// The longest header name looked at, accents folded.
constexpr std::size_t MaxNameLength = 64;

// What ends the first word of a header name: "lat_dd", "LAT_SAD69", "lat.", "Altitude (m)".
constexpr std::string_view WordEnds = " \t_.-/(";

// The names a word cut short stands for, as dBase keeps field names short ("LATITUD",
// "LONGITUD"): a start of the name at least this long.
constexpr std::pair<std::string_view, std::size_t> ShortenedNames[] = {
    {"latitude", 4},
    {"longitude", 5},
};

// A folded header word as the lists of names spell it: the digits at its end dropped ("lat1",
// "LONG2": coordinate pairs numbered) into number, and a name cut short ("latitud") made whole.
std::string_view CanonicalWord(std::string_view word, std::string_view& number) {
    std::size_t end = word.size();
    while (end > 0 && IsDigit(word[end - 1])) {
        --end;
    }
    number = end > 0 ? word.substr(end) : std::string_view();
    if (end > 0) {
        word = word.substr(0, end);
    }
    for (const auto& [name, shortest] : ShortenedNames) {
        if (word.size() >= shortest && word.size() < name.size() && name.starts_with(word)) {
            return name;
        }
    }
    return word;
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

// The delimiters a header may be split by, with the way a message names them.
constexpr std::pair<TDelimiter, std::string_view> Delimiters[] = {
    {TDelimiter::Comma, "','"},
    {TDelimiter::Semicolon, "';'"},
    {TDelimiter::Tab, "tab"},
    {TDelimiter::Blanks, "space"},
};

} // namespace

THeaderColumns NameHeaderColumns(std::string_view header, TDelimiter delimiter,
                                 TCoordinateUnit unit);

namespace {

// When another delimiter would split the header into fields naming both coordinates: the
// delimiter used, the fields as it split them and that other delimiter ("';'", "'lat,lon'",
// "','"); else nothing.
std::vector<std::string> OtherDelimiterHint(std::string_view header, TDelimiter delimiter,
                                            TCoordinateUnit unit) {
    for (const auto& [other, name] : Delimiters) {
        if (other == delimiter) {
            continue;
        }
        const THeaderColumns named = NameHeaderColumns(header, other, unit);
        if (named.Columns.Latitude == 0 || named.Columns.Longitude == 0 ||
            named.AmbiguousRole != 0) {
            continue;
        }
        std::string fields;
        TFieldCursor cursor(header, delimiter);
        TFieldSpan field{};
        std::string scratch;
        while (cursor.Next(field)) {
            fields += fields.empty() ? "'" : ", '";
            fields += FieldValue(header, FieldText(header, field), scratch);
            fields += "'";
        }
        std::string delimiterName;
        for (const auto& [used, usedName] : Delimiters) {
            if (used == delimiter) {
                delimiterName = usedName;
            }
        }
        return {delimiterName, fields, std::string(name)};
    }
    return {};
}

} // namespace

THeaderMatch MatchHeaderField(std::string_view text, TCoordinateUnit unit) noexcept {
    std::array<char, MaxNameLength> folded{};
    std::size_t length = 0;
    if (!FoldName(TrimBlanks(text), folded, length)) {
        return {};
    }
    std::string_view name(folded.data(), length);
    const bool metres = unit == TCoordinateUnit::Metres;
    if (name == "point_x" || name == "point_y") {
        const bool x = name.back() == 'x';
        return {x ? (metres ? THeaderName::Easting : THeaderName::Longitude)
                  : (metres ? THeaderName::Northing : THeaderName::Latitude),
                1};
    }
    // A unit in parentheses says nothing of what the column holds.
    name = TrimBlanks(name.substr(0, name.find('(')));
    const std::string_view firstWord = name.substr(0, name.find_first_of(WordEnds));
    const int rank = firstWord.size() == name.size() ? 3 : 2;
    std::string_view number;
    const std::string_view word = CanonicalWord(firstWord, number);
    if (word == "x" || word == "y") {
        const bool x = word == "x";
        return {x ? (metres ? THeaderName::Easting : THeaderName::Longitude)
                  : (metres ? THeaderName::Northing : THeaderName::Latitude),
                1};
    }
    if (metres) {
        if (IsOneOf(word, {"e", "east", "easting", "este", "leste"})) {
            return {THeaderName::Easting, rank};
        }
        if (IsOneOf(word, {"n", "north", "northing", "norte"})) {
            return {THeaderName::Northing, rank};
        }
    } else if (IsOneOf(word, {"lat", "latitude"})) {
        return {THeaderName::Latitude, rank};
    } else if (IsOneOf(word, {"lon", "long", "lng", "longitude"})) {
        return {THeaderName::Longitude, rank};
    }
    if (IsOneOf(word, {"h", "alt", "altitude", "altura", "height", "elev", "elevation"})) {
        return {THeaderName::Height, rank};
    }
    return {};
}

THeaderName NameHeaderField(std::string_view text, TCoordinateUnit unit) noexcept {
    return MatchHeaderField(text, unit).Name;
}

bool SuggestsHeight(std::string_view text) noexcept {
    std::array<char, MaxNameLength> folded{};
    std::size_t length = 0;
    if (!FoldName(TrimBlanks(text), folded, length)) {
        return false;
    }
    const std::string_view name(folded.data(), length);
    return name.starts_with("alt") || name.starts_with('h') || name.starts_with("elev") ||
           name.starts_with("cota");
}

THeaderColumns NameHeaderColumns(std::string_view header, TDelimiter delimiter,
                                 TCoordinateUnit unit) {
    struct TBest {
        int Rank = 0;
        int Position = 0;
        int Tie = 0; // another field as sure as Position, 0 for none
    };
    TBest best[3];
    int heightHint = 0;
    TFieldCursor cursor(header, delimiter);
    TFieldSpan field{};
    std::string scratch;
    for (int position = 1; cursor.Next(field); ++position) {
        const TFieldText text = FieldText(header, field);
        const std::string_view value = FieldValue(header, text, scratch);
        const THeaderMatch match = MatchHeaderField(value, unit);
        int role = -1;
        switch (match.Name) {
        case THeaderName::Latitude:
        case THeaderName::Easting:
            role = 0;
            break;
        case THeaderName::Longitude:
        case THeaderName::Northing:
            role = 1;
            break;
        case THeaderName::Height:
            role = 2;
            break;
        case THeaderName::None:
            if (heightHint == 0 && SuggestsHeight(value)) {
                heightHint = position;
            }
            break;
        }
        if (role < 0) {
            continue;
        }
        // A name by its whole text and one by its first word are equally sure: "lat" and
        // "lat_sad69" leave the latitude in doubt. Only "x" and "y" give way.
        const int sureness = std::min(match.Rank, 2);
        TBest& slot = best[role];
        if (sureness > slot.Rank) {
            slot = {sureness, position, 0};
        } else if (sureness == slot.Rank && slot.Tie == 0) {
            slot.Tie = position;
        }
    }
    THeaderColumns result;
    result.Columns = {best[0].Position, best[1].Position, best[2].Position};
    for (int role = 0; role < 3; ++role) {
        if (best[role].Tie != 0) {
            result.AmbiguousRole = role + 1;
            result.Ambiguous[0] = best[role].Position;
            result.Ambiguous[1] = best[role].Tie;
            break;
        }
    }
    if (best[0].Tie != 0 && best[1].Tie != 0) {
        // Each coordinate twice: two pairs, taken in the order of their columns. A height in
        // doubt goes with them likewise; one named once goes with both.
        result.SecondPair = {best[0].Tie, best[1].Tie,
                             best[2].Tie != 0 ? best[2].Tie : best[2].Position};
    }
    result.HeightHint = best[2].Position == 0 ? heightHint : 0;
    return result;
}

namespace {

// The case of a name as typed: all capitals, a capital first, or neither.
enum class TCase { Lower, Capitalised, Upper };

TCase CaseOf(std::string_view word) {
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    if (word.empty() || !upper(word[0])) {
        return TCase::Lower;
    }
    return word.size() > 1 && std::none_of(word.begin(), word.end(), lower) ? TCase::Upper
                                                                            : TCase::Capitalised;
}

std::string InCase(std::string_view name, TCase letterCase) {
    std::string text(name);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool up = letterCase == TCase::Upper || (letterCase == TCase::Capitalised && i == 0);
        if (up && text[i] >= 'a' && text[i] <= 'z') {
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
        }
    }
    return text;
}

// Words that mark a header written in Portuguese, accents dropped.
bool LooksPortuguese(std::string_view header) {
    std::string folded;
    for (const char c : header) {
        folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (const std::string_view word :
         {"graus", "altura", "cota", "nome", "ponto", "descri", "codigo", "estac", "marco",
          "elipsoidal", "este", "norte", "observ", "municip", "\xC3\xA7", "\xC3\xA3"}) {
        if (folded.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The name the first (role 0) or second (role 1) coordinate column gets in the target's kind,
// in the style of the name it had; empty when that name is not one the program knows.
std::string RenameCoordinate(std::string_view text, int role, TCoordinateUnit from,
                             bool portuguese) {
    std::array<char, MaxNameLength> folded{};
    std::size_t length = 0;
    text = TrimBlanks(text);
    if (!FoldName(text, folded, length)) {
        return {};
    }
    const std::string_view foldedName(folded.data(), length);
    const bool toMetres = from == TCoordinateUnit::Degrees;
    // x is the longitude or the easting, y the latitude or the northing.
    const char axisLetter = (role == 0) == toMetres ? 'x' : 'y';
    if (foldedName == "point_x" || foldedName == "point_y") {
        std::string name(text);
        const bool upper = name.back() == 'X' || name.back() == 'Y';
        name.back() = upper ? static_cast<char>(axisLetter - 'a' + 'A') : axisLetter;
        return name;
    }
    const std::size_t end = std::min(text.find_first_of(WordEnds), text.size());
    const std::string_view word = text.substr(0, end);
    std::string rest(text.substr(end));
    // A unit in parentheses belongs to the old kind; so does the period of "lat.".
    if (const std::size_t open = rest.find('('); open != std::string::npos) {
        const std::size_t close = rest.find(')', open);
        rest.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    }
    rest = std::string(TrimBlanks(rest));
    if (rest == ".") {
        rest.clear();
    }
    std::array<char, MaxNameLength> foldedWord{};
    std::size_t wordLength = 0;
    FoldName(word, foldedWord, wordLength);
    std::string_view number;
    const std::string_view key =
        CanonicalWord(std::string_view(foldedWord.data(), wordLength), number);
    std::string name;
    TCase letterCase = CaseOf(word);
    if (key == "x" || key == "y") {
        name = std::string(1, axisLetter);
    } else if (IsOneOf(key, {"lat", "lon", "long", "lng", "e", "east", "n", "north"})) {
        if (toMetres) {
            name = role == 0 ? "e" : "n";
            letterCase = TCase::Upper;
        } else {
            name = role == 0 ? "lat" : "lon";
            letterCase = key.size() == 1 ? TCase::Lower : letterCase;
        }
    } else if (IsOneOf(key, {"latitude", "longitude", "easting", "northing", "este", "leste",
                             "norte"})) {
        if (toMetres) {
            name =
                role == 0 ? (portuguese ? "este" : "easting") : (portuguese ? "norte" : "northing");
        } else {
            name = role == 0 ? "latitude" : "longitude";
        }
    } else {
        return {};
    }
    // A numbered name keeps its number: "LAT1" becomes "E1".
    return InCase(name, letterCase) + std::string(number) + rest;
}

} // namespace

void AppendRenamedHeader(std::string_view line, TDelimiter delimiter,
                         const TColumnSelection& columns, TCoordinateUnit from, std::string& out) {
    const bool portuguese = LooksPortuguese(line);
    TFieldCursor cursor(line, delimiter);
    TFieldSpan field{};
    std::size_t copied = 0;
    std::string scratch;
    for (int position = 1; cursor.Next(field); ++position) {
        if (position != columns.Latitude && position != columns.Longitude) {
            continue;
        }
        const TFieldText text = FieldText(line, field);
        if (text.Escaped || !text.Clean) {
            continue;
        }
        const std::string name =
            RenameCoordinate(line.substr(text.Begin, text.End - text.Begin),
                             position == columns.Latitude ? 0 : 1, from, portuguese);
        if (name.empty()) {
            continue;
        }
        out.append(line, copied, text.Begin - copied);
        out += name;
        copied = text.End;
    }
    out.append(line, copied);
}

namespace {

// The refusal of a header naming two coordinate pairs ("lat1,lon1,latitude,longitude"), both
// named with the --columns that picks each.
TMessage TwoPairsMessage(std::string_view header, TDelimiter delimiter,
                         const THeaderColumns& named) {
    const TColumnSelection pairs[2] = {named.Columns, named.SecondPair};
    std::string names[2];
    std::string options[2];
    std::string scratch;
    for (int k = 0; k < 2; ++k) {
        std::string_view latitude;
        std::string_view longitude;
        FindFieldValue(header, delimiter, pairs[k].Latitude, scratch, latitude);
        names[k] = latitude;
        FindFieldValue(header, delimiter, pairs[k].Longitude, scratch, longitude);
        names[k] += "/" + std::string(longitude);
        options[k] = "--columns " + std::to_string(pairs[k].Latitude) + "," +
                     std::to_string(pairs[k].Longitude) +
                     (pairs[k].Height != 0 ? "," + std::to_string(pairs[k].Height) : "");
    }
    return TMessage(TMessageCode::HeaderNamesTwoPairs,
                    {names[0], names[1], options[0], options[1]});
}

} // namespace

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
    const bool metres = m_options.SourceUnit == TCoordinateUnit::Metres;
    const THeaderColumns named =
        NameHeaderColumns(m_header, m_layout.Delimiter, m_options.SourceUnit);
    const std::string columnsForm = metres ? "E,N[,H]" : "LAT,LON[,H]";
    if (named.SecondPair.Latitude != 0) {
        m_error = {m_headerLine, 0, TwoPairsMessage(m_header, m_layout.Delimiter, named)};
        return TStep::Failed;
    }
    if (named.AmbiguousRole != 0) {
        static constexpr const char* Roles[2][3] = {{"latitude", "longitude", "height"},
                                                    {"easting", "northing", "height"}};
        std::string scratch;
        std::string_view names[2];
        std::string texts[2];
        for (int k = 0; k < 2; ++k) {
            FindFieldValue(m_header, m_layout.Delimiter, named.Ambiguous[k], scratch, names[k]);
            texts[k] = names[k];
        }
        m_error = {m_headerLine, named.Ambiguous[1],
                   TMessage(TMessageCode::HeaderNamesTwoColumns,
                            {Roles[metres ? 1 : 0][named.AmbiguousRole - 1], texts[0],
                             std::to_string(named.Ambiguous[0]), texts[1],
                             std::to_string(named.Ambiguous[1]), columnsForm})};
        return TStep::Failed;
    }
    if (named.Columns.Latitude == 0 || named.Columns.Longitude == 0) {
        const char* missing = named.Columns.Latitude == 0 ? (metres ? "easting" : "latitude")
                                                          : (metres ? "northing" : "longitude");
        std::vector<std::string> hint =
            OtherDelimiterHint(m_header, m_layout.Delimiter, m_options.SourceUnit);
        hint.insert(hint.begin(), missing);
        m_error = {m_headerLine, 0,
                   hint.size() == 1
                       ? TMessage(TMessageCode::HeaderNamesNoColumn, {missing, columnsForm})
                       : TMessage(TMessageCode::HeaderNamesNoColumnSplit, std::move(hint))};
        return TStep::Failed;
    }
    m_layout.Warnings.clear();
    if (named.HeightHint != 0) {
        std::string scratch;
        std::string_view name;
        FindFieldValue(m_header, m_layout.Delimiter, named.HeightHint, scratch, name);
        m_layout.Warnings.push_back(
            {m_headerLine, named.HeightHint,
             "'" + std::string(name) +
                 "' may be a height column, but it is not read: the heights are taken as 0 and "
                 "not converted; to read it, give --columns " +
                 std::to_string(named.Columns.Latitude) + "," +
                 std::to_string(named.Columns.Longitude) + "," + std::to_string(named.HeightHint)});
    }
    m_layout.Columns = named.Columns;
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
