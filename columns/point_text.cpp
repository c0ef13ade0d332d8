// A typed point cut into its two values and a height: at ';' or a tab, at commas between values
// with decimal points, or at whichever runs of blanks leave readable values.
#include "columns/point_text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace geodatum {

namespace {

bool IsBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

// Blanks and the line ends a pasted row brings along.
bool IsEdge(char c) noexcept {
    return IsBlank(c) || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text) noexcept {
    while (!text.empty() && IsEdge(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsEdge(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A value as column mode reads its field; Problem None when it reads.
TFieldValue ReadValue(std::string_view text, TAxis axis, TCoordinateUnit unit,
                      bool decimalComma) noexcept {
    return unit == TCoordinateUnit::Metres ? ReadHeight(text, decimalComma)
                                           : ReadCoordinate(text, axis, decimalComma);
}

struct TReading {
    long double First = 0.0L;
    long double Second = 0.0L;
    std::optional<long double> Height;
    std::string_view HeightText;
    bool DecimalComma = false;

    bool SamePoint(const TReading& other) const noexcept {
        return First == other.First && Second == other.Second && Height == other.Height;
    }
};

// The parts (two coordinates, then a height if three) read with a decimal point, else with a
// decimal comma; the first problem found when neither reads.
std::optional<TReading> ReadParts(std::vector<std::string_view> parts, TCoordinateUnit unit,
                                  bool commaAllowed, TMessage* problem) {
    for (std::string_view& part : parts) {
        part = Trim(part);
    }
    for (const bool decimalComma : {false, true}) {
        if (decimalComma && !commaAllowed) {
            break;
        }
        const TFieldValue a = ReadValue(parts[0], TAxis::Latitude, unit, decimalComma);
        const TFieldValue b = ReadValue(parts[1], TAxis::Longitude, unit, decimalComma);
        const TFieldValue height =
            parts.size() > 2 ? ReadHeight(parts[2], decimalComma) : TFieldValue{};
        if (a.Problem == TFieldProblem::None && b.Problem == TFieldProblem::None &&
            height.Problem == TFieldProblem::None) {
            TReading reading{a.Value, b.Value, std::nullopt, {}, decimalComma};
            if (parts.size() > 2) {
                reading.Height = height.Value;
                reading.HeightText = parts[2];
            }
            return reading;
        }
        // The problem worth telling is one of range or form of a value that looks like a
        // number; the reading with a decimal comma is told only where the point one fails too.
        if (problem != nullptr && problem->empty() && !decimalComma) {
            if (a.Problem != TFieldProblem::None && a.Problem != TFieldProblem::NotANumber) {
                *problem = FieldProblemMessage(a.Problem, TAxis::Latitude, parts[0]);
            } else if (b.Problem != TFieldProblem::None && b.Problem != TFieldProblem::NotANumber) {
                *problem = FieldProblemMessage(b.Problem, TAxis::Longitude, parts[1]);
            }
        }
    }
    return std::nullopt;
}

TMessage PairMessage(TCoordinateUnit unit) {
    return {unit == TCoordinateUnit::Metres ? TMessageCode::TypeEastingAndNorthing
                                            : TMessageCode::TypeLatitudeAndLongitude,
            {}};
}

TPointText Accept(const TReading& reading, TPairSeparator separator) {
    TPointText point;
    point.Valid = true;
    point.First = reading.First;
    point.Second = reading.Second;
    point.Height = reading.Height;
    point.HeightText = std::string(reading.HeightText);
    point.Separator = separator;
    point.DecimalComma = reading.DecimalComma;
    return point;
}

TPointText Refuse(TMessage problem) {
    TPointText point;
    point.Problem = std::move(problem);
    return point;
}

// The number of words (runs of non-blanks) of a text.
int WordCount(std::string_view text) noexcept {
    int words = 0;
    bool inWord = false;
    for (const char c : text) {
        const bool blank = IsBlank(c);
        words += !blank && !inWord ? 1 : 0;
        inWord = !blank;
    }
    return words;
}

// The text cut at every occurrence of separator.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator)) {
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    parts.push_back(text);
    return parts;
}

// Where a run of blanks lies in the text: [Begin, End).
struct TGap {
    std::size_t Begin;
    std::size_t End;
};

std::vector<TGap> Gaps(std::string_view text) {
    std::vector<TGap> gaps;
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (!IsBlank(text[at]) || IsBlank(text[at - 1])) {
            continue; // a run of blanks begins only after a non-blank
        }
        std::size_t end = at;
        while (end < text.size() && IsBlank(text[end])) {
            ++end;
        }
        gaps.push_back({at, end});
        at = end - 1;
    }
    return gaps;
}

// Blanks alone between the values: every cut at one run of blanks (two values) or at two (two
// values and a height) whose parts read. Readings that give different points are settled by the
// cut whose coordinates have as many words each, with a height of one word.
// problem keeps the first problem found, by this or an earlier reading.
TPointText ReadBlankSeparated(std::string_view text, TCoordinateUnit unit, TMessage& problem) {
    struct TCut {
        TReading Reading;
        bool Even;
    };
    std::vector<TCut> cuts;
    const std::vector<TGap> gaps = Gaps(text);
    const auto tryCut = [&](std::vector<std::string_view> parts) {
        if (auto reading = ReadParts(parts, unit, true, &problem)) {
            const bool even = WordCount(parts[0]) == WordCount(parts[1]) &&
                              (parts.size() == 2 || WordCount(parts[2]) == 1);
            cuts.push_back({*reading, even});
        }
    };
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        tryCut({text.substr(0, gaps[i].Begin), text.substr(gaps[i].End)});
    }
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        for (std::size_t j = i + 1; j < gaps.size(); ++j) {
            tryCut({text.substr(0, gaps[i].Begin),
                    text.substr(gaps[i].End, gaps[j].Begin - gaps[i].End),
                    text.substr(gaps[j].End)});
        }
    }
    if (cuts.empty()) {
        return Refuse(problem.empty() ? PairMessage(unit) : problem);
    }
    const bool same = std::all_of(cuts.begin(), cuts.end(), [&](const TCut& cut) {
        return cut.Reading.SamePoint(cuts.front().Reading);
    });
    if (same) {
        return Accept(cuts.front().Reading, TPairSeparator::Blanks);
    }
    // Word counts allow one even cut at most: two halves need an even count, two halves and
    // a word an odd one.
    for (const TCut& cut : cuts) {
        if (cut.Even) {
            return Accept(cut.Reading, TPairSeparator::Blanks);
        }
    }
    return Refuse({TMessageCode::TwoReadings, {}});
}

} // namespace

TPointText ReadPointText(std::string_view text, TCoordinateUnit unit) {
    text = Trim(text);
    // A separator after the last value is a slip of the hand, or a spreadsheet's empty cell.
    if (!text.empty() && (text.back() == ';' || text.back() == ',')) {
        text = Trim(text.substr(0, text.size() - 1));
    }
    if (text.empty()) {
        return Refuse("");
    }
    TMessage problem;
    // A ';' or a tab separates, whatever the decimal mark.
    for (const char separator : {';', '\t'}) {
        if (text.find(separator) == std::string_view::npos) {
            continue;
        }
        const std::vector<std::string_view> parts = Split(text, separator);
        if (parts.size() > 3) {
            return Refuse(PairMessage(unit));
        }
        if (const auto reading = ReadParts(parts, unit, true, &problem)) {
            return Accept(*reading,
                          separator == ';' ? TPairSeparator::Semicolon : TPairSeparator::Tab);
        }
        return Refuse(problem.empty() ? PairMessage(unit) : problem);
    }
    // One or two commas between values with decimal points.
    const std::vector<std::string_view> commaParts = Split(text, ',');
    if (commaParts.size() == 2 || commaParts.size() == 3) {
        if (const auto reading = ReadParts(commaParts, unit, false, &problem)) {
            return Accept(*reading, TPairSeparator::Comma);
        }
    }
    return ReadBlankSeparated(text, unit, problem);
}

bool AppendPointLine(std::string& out, long double first, long double second, TCoordinateUnit unit,
                     TPairSeparator separator, const TColumnOptions& options,
                     std::string_view height) {
    char delimiter = ' ';
    switch (separator) {
    case TPairSeparator::Blanks:
        break;
    case TPairSeparator::Semicolon:
        delimiter = ';';
        break;
    case TPairSeparator::Tab:
        delimiter = '\t';
        break;
    case TPairSeparator::Comma:
        delimiter = ',';
        break;
    }
    // As column mode does, a value holding the delimiter is quoted, a quote in it doubled.
    const auto append = [&out, delimiter](std::string_view value) {
        if (delimiter == ' ' || value.find(delimiter) == std::string_view::npos) {
            out += value;
            return;
        }
        out += '"';
        for (const char c : value) {
            out += c;
            if (c == '"') {
                out += '"';
            }
        }
        out += '"';
    };
    std::string values[2];
    const long double both[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        std::string& value = values[i];
        if (unit == TCoordinateUnit::Metres) {
            AppendDecimal(value, both[i], options.MetreDecimals, options.DecimalComma);
        } else if (options.SecondsDecimals) {
            if (!AppendDms(value, both[i], i == 0 ? TAxis::Latitude : TAxis::Longitude,
                           *options.SecondsDecimals, options.DecimalComma)) {
                return false;
            }
        } else {
            AppendDecimal(value, both[i], options.DegreeDecimals, options.DecimalComma);
        }
    }
    append(values[0]);
    out += delimiter;
    append(values[1]);
    if (!height.empty()) {
        out += delimiter;
        append(height);
    }
    return true;
}

} // namespace geodatum
