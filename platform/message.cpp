// The English of each message code: the command's words, one table.
#include "platform/message.h"

#include <array>

namespace geodatum {

namespace {

// By code, %1... standing for the values.
constexpr std::array<std::string_view, 30> EnglishTexts = {
    "%1",
    "Invalid numeric input: '%1'",
    "unexpected character '%1' (%2): %3",
    "minutes must not exceed 60: %1",
    "seconds must not exceed 60: %1",
    "sign and hemisphere letter together: %1",
    "longitude letter in a latitude: %1",
    "latitude letter in a longitude: %1",
    "latitude out of range: %1",
    "longitude out of range: %1",
    "type two values: latitude and longitude",
    "type two values: easting and northing",
    "the text reads as two points in more than one way",
    "no operation from %1 to %2 covers the point latitude %3, longitude %4",
    "no operation from %1 to %2 covers the point easting %3, northing %4",
    "the point latitude %1, longitude %2 is outside the area of use of %3 (%4): %5",
    "the point easting %1, northing %2 is outside the area of use of %3 (%4): %5",
    "grid %1 could not be read",
    "%1 could not convert the point: %2",
    "out of memory",
    "has no area of use",
    "needs grid %1, which is not installed",
    "has an area of use outside %1",
    "north-west of the line through %1° W, %2° S",
    "%1 point(s) by %2 (%3), accuracy %4",
    "%1 point(s) by %2 (%3), accuracy %4, chosen by its area of use (bounding box)",
    "%1 of them north-west of the line through %2° W, %3° S: outside the area the operation "
    "describes, accuracy not stated there",
    "%1 of them %2: outside the area the operation describes, accuracy not stated there",
    "%1 point(s) by the table's %2 (abridged Molodensky)",
    "no point converted",
};
static_assert(EnglishTexts.size() == static_cast<std::size_t>(TMessageCode::NoPointConverted) + 1);

} // namespace

std::string EnglishText(const TMessage& message) {
    const auto index = static_cast<std::size_t>(message.Code);
    if (index >= EnglishTexts.size()) {
        return {};
    }
    std::string_view text = EnglishTexts[index];
    std::string out;
    // The English plural of a count's noun: "1 point", "2 points".
    const bool one = !message.Values.empty() && message.Values.front() == "1";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto value = static_cast<std::size_t>(text[i + 1] - '1');
            if (value < message.Values.size()) {
                out += message.Values[value];
            }
            ++i;
        } else if (text.substr(i).starts_with("(s)")) {
            out += one ? "" : "s";
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string EnglishLines(const std::vector<TMessage>& lines) {
    std::string text;
    for (const TMessage& line : lines) {
        if (line.Code == TMessageCode::PointsNorthWestOfLine ||
            line.Code == TMessageCode::PointsOutsideDescription) {
            text += "  "; // about the points of the line above
        }
        text += EnglishText(line);
        text += '\n';
    }
    return text;
}

bool operator==(const TMessage& message, std::string_view english) {
    const std::string text = EnglishText(message);
    return std::string_view(text) == english;
}

bool operator==(const TMessage& message, const TMessage& other) {
    return EnglishText(message) == EnglishText(other);
}

std::ostream& operator<<(std::ostream& out, const TMessage& message) {
    return out << EnglishText(message);
}

} // namespace geodatum
