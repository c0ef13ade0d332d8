// Readers of column mode's option values.
#include "columns/column_options.h"

namespace geodatum {
std::optional<int> ParseWholeNumber(std::string_view text, int least, int most) {
    // Nine digits at most keep the running value below 1,000,000,000, so it cannot overflow an
    // int; empty text is refused.
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    // The range is checked only after every character is a digit, so "12a" fails before any range
    // test.
    if (value < least || value > most) {
        return std::nullopt;
    }
    return value;
}

// Matches are exact and case-sensitive: "Comma" or " ," is refused.
std::optional<TDelimiter> ParseDelimiter(std::string_view text) {
    if (text == "auto") {
        return TDelimiter::Auto;
    }
    if (text == "," || text == "comma") {
        return TDelimiter::Comma;
    }
    if (text == ";" || text == "semicolon") {
        return TDelimiter::Semicolon;
    }
    if (text == "tab") {
        return TDelimiter::Tab;
    }
    if (text == "space") {
        return TDelimiter::Blanks;
    }
    return std::nullopt;
}

std::optional<TColumnSelection> ParseColumns(std::string_view text) {
    int positions[3] = {0, 0, 0};
    int count = 0;
    for (;;) {
        const std::size_t comma = text.find(',');
        // With no comma, substr(0, npos) takes the whole rest. An empty piece, as in "1,,2", fails
        // here, and position 0 parses but is refused on the next line.
        const std::optional<int> position = ParseWholeNumber(text.substr(0, comma), 0, MaxColumn);
        // count == 3 means a fourth position was given, so "1,2,3,4" is refused.
        if (!position || *position == 0 || count == 3) {
            return std::nullopt;
        }
        positions[count++] = *position;
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    // With two positions the third stays 0, so "3,4" gives {3, 4, 0} (no height). Any repeated
    // position is refused.
    if (count < 2 || positions[0] == positions[1] || positions[0] == positions[2] ||
        positions[1] == positions[2]) {
        return std::nullopt;
    }
    return TColumnSelection{positions[0], positions[1], positions[2]};
}

std::optional<TDecimals> ParseDecimals(std::string_view text, int metreDecimals) {
    const std::size_t comma = text.find(',');
    const std::optional<int> degrees = ParseWholeNumber(text.substr(0, comma), 0, MaxDecimals);
    if (!degrees) {
        return std::nullopt;
    }
    // "8" gives {8, metreDecimals}; "8,2" gives {8, 2}; "8," fails on the empty second part.
    if (comma == std::string_view::npos) {
        return TDecimals{*degrees, metreDecimals};
    }
    const std::optional<int> metres = ParseWholeNumber(text.substr(comma + 1), 0, MaxDecimals);
    if (!metres) {
        return std::nullopt;
    }
    return TDecimals{*degrees, *metres};
}

std::optional<int> ParseSecondsDecimals(std::string_view text) {
    return ParseWholeNumber(text, 0, MaxSecondsDecimals);
}

std::optional<int> ParseHeaderLines(std::string_view text) {
    return ParseWholeNumber(text, 0, 999'999);
}

} // namespace geodatum
