// A typed pair cut into its two values: at ';' or a tab, at a comma between values with decimal
// points, or at whichever run of blanks leaves two readable values.
#include "columns/point_text.h"

#include <optional>
#include <vector>

namespace geodatum {

namespace {

bool IsBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) noexcept {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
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
    long double First;
    long double Second;
    bool DecimalComma;
};

// The two sides read with a decimal point, else with a decimal comma; the first problem found
// when neither reads.
std::optional<TReading> ReadSides(std::string_view first, std::string_view second,
                                  TCoordinateUnit unit, bool commaAllowed, TMessage* problem) {
    first = Trim(first);
    second = Trim(second);
    for (const bool decimalComma : {false, true}) {
        if (decimalComma && !commaAllowed) {
            break;
        }
        const TFieldValue a = ReadValue(first, TAxis::Latitude, unit, decimalComma);
        const TFieldValue b = ReadValue(second, TAxis::Longitude, unit, decimalComma);
        if (a.Problem == TFieldProblem::None && b.Problem == TFieldProblem::None) {
            return TReading{a.Value, b.Value, decimalComma};
        }
        // The problem worth telling is one of range or form of a value that looks like a
        // number; the reading with a decimal comma is told only where the point one fails too.
        if (problem != nullptr && problem->empty() && !decimalComma) {
            if (a.Problem != TFieldProblem::None && a.Problem != TFieldProblem::NotANumber) {
                *problem = FieldProblemMessage(a.Problem, TAxis::Latitude, first);
            } else if (b.Problem != TFieldProblem::None && b.Problem != TFieldProblem::NotANumber) {
                *problem = FieldProblemMessage(b.Problem, TAxis::Longitude, second);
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

} // namespace

TPointText ReadPointText(std::string_view text, TCoordinateUnit unit) {
    text = Trim(text);
    if (text.empty()) {
        return Refuse("");
    }
    TMessage problem;
    // A ';' or a tab separates, whatever the decimal mark.
    for (const char separator : {';', '\t'}) {
        const std::size_t at = text.find(separator);
        if (at == std::string_view::npos) {
            continue;
        }
        if (text.find(separator, at + 1) != std::string_view::npos) {
            return Refuse(PairMessage(unit));
        }
        if (const auto reading =
                ReadSides(text.substr(0, at), text.substr(at + 1), unit, true, &problem)) {
            return Accept(*reading,
                          separator == ';' ? TPairSeparator::Semicolon : TPairSeparator::Tab);
        }
        return Refuse(problem.empty() ? PairMessage(unit) : problem);
    }
    // One comma between two values with decimal points.
    const std::size_t comma = text.find(',');
    if (comma != std::string_view::npos && text.find(',', comma + 1) == std::string_view::npos) {
        if (const auto reading =
                ReadSides(text.substr(0, comma), text.substr(comma + 1), unit, false, &problem)) {
            return Accept(*reading, TPairSeparator::Comma);
        }
    }
    // Blanks: every cut at a run of blanks whose two sides read.
    struct TCut {
        TReading Reading;
        int FirstWords;
    };
    std::vector<TCut> cuts;
    const int words = WordCount(text);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!IsBlank(text[at]) || IsBlank(text[at - 1])) {
            continue; // a run of blanks begins only after a non-blank
        }
        std::size_t end = at;
        while (end < text.size() && IsBlank(text[end])) {
            ++end;
        }
        const std::string_view first = text.substr(0, at);
        if (const auto reading = ReadSides(first, text.substr(end), unit, true, &problem)) {
            cuts.push_back({*reading, WordCount(first)});
        }
        at = end - 1;
    }
    if (cuts.empty()) {
        return Refuse(problem.empty() ? PairMessage(unit) : problem);
    }
    bool same = true;
    for (const TCut& cut : cuts) {
        same = same && cut.Reading.First == cuts.front().Reading.First &&
               cut.Reading.Second == cuts.front().Reading.Second;
    }
    if (same) {
        return Accept(cuts.front().Reading, TPairSeparator::Blanks);
    }
    for (const TCut& cut : cuts) {
        if (2 * cut.FirstWords == words) {
            return Accept(cut.Reading, TPairSeparator::Blanks);
        }
    }
    return Refuse({TMessageCode::TwoReadings, {}});
}

bool AppendPointLine(std::string& out, long double first, long double second, TCoordinateUnit unit,
                     TPairSeparator separator, const TColumnOptions& options) {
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
        // As column mode does, a value holding the delimiter is quoted, a quote in it doubled.
        if (delimiter != ' ' && value.find(delimiter) != std::string::npos) {
            std::string quoted = "\"";
            for (const char c : value) {
                quoted += c;
                if (c == '"') {
                    quoted += '"';
                }
            }
            value = quoted + '"';
        }
    }
    out += values[0];
    out += delimiter;
    out += values[1];
    return true;
}

} // namespace geodatum
