// The English of each message code: the command's words, one table.
#include "platform/message.h"

#include <array>
#include <new>

namespace geodatum {

namespace {

// By code, %1... standing for the values; "(s)" and "{vertex|vertices}" the plural of a count
// that comes first.
constexpr std::array<std::string_view, 56> EnglishTexts = {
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
    "layer '%2': %1 {vertex|vertices}",
    "table '%2': %1 row(s) copied",
    "layer '%1', feature %2: %3",
    "layer '%1': curves linearised, %2 holds none",
    "layer '%2': %1 feature id(s) -1 could not be kept (GDAL reads -1 as no id): written under "
    "new ids",
    "layer '%1': GDAL warns: %2",
    "GDAL warns: %1",
    "cannot tell the format of '%1' from its extension: use %2",
    "cannot read '%1' as a vector dataset%2",
    "'%1' holds no layer",
    "'%1' holds no layer with geometry",
    "layer '%1' has no geometry",
    "layer '%1' declares EPSG:%2 (%3), not %4 (EPSG:%5) given with --from",
    "layer '%1' declares no system: give it with --from",
    "layer '%1' declares a system with no EPSG code (%2): give it with --from",
    "unknown system '%1': use %2a UTM zone such as SIRGAS2000/UTM23S, or EPSG:code",
    "%1 is not a coordinate reference system in PROJ's database",
    "%1 is neither a geographic nor a projected system",
    "no operation from %1 to %2 other than a ballpark one",
    "no operation from %1 to %2 can be used: %3 %4",
    "%1 to %2 needs an epoch: %1 is a frame whose points move with time (an ITRF or a WGS 84 "
    "realisation) and its operations need the date of the coordinates, which column mode does "
    "not take",
    "the header names no %1 column; give the columns with --columns %2",
    "the header names two %1 columns, '%2' (column %3) and '%4' (column %5); give the columns "
    "with --columns %6",
    "the header names no %1 column: split by %2 its fields are %3; with --delimiter %4 they name "
    "the columns",
    "the header names two coordinate pairs: %1 and %2; give the pair to convert with %3 or %4",
    "line longer than 1 MiB",
};
// LineTooLong is the last code, so this fails to compile whenever a code is added to TMessageCode
// without its sentence here, or a sentence without its code, keeping each index equal to its code.
static_assert(EnglishTexts.size() == static_cast<std::size_t>(TMessageCode::LineTooLong) + 1);

} // namespace

// Walks the sentence once, copying bytes and expanding three markers: %1 to %9, "(s)" and
// "{singular|plural}". A code outside the table gives an empty string.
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
        // Only one digit is read after %, so a sentence can reach at most nine values and reasons
        // together; a % followed by anything else is copied as it stands.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto value = static_cast<std::size_t>(text[i + 1] - '1');
            if (value < message.Values.size()) {
                out += message.Values[value];
            } else if (value - message.Values.size() < message.Reasons.size()) {
                out += EnglishText(message.Reasons[value - message.Values.size()]);
            }
            // Skips the digit; the loop's own increment then moves past it.
            ++i;
        } else if (text.substr(i).starts_with("(s)")) {
            out += one ? "" : "s";
            // Together with the loop's increment this skips all three characters: count "2" turns
            // "point(s)" into "points", count "1" into "point".
            i += 2;
        } else if (text[i] == '{') {
            // "{vertex|vertices}": the singular and the plural.
            const std::size_t bar = text.find('|', i);
            const std::size_t end = text.find('}', bar);
            out += one ? text.substr(i + 1, bar - i - 1) : text.substr(bar + 1, end - bar - 1);
            i = end;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string EnglishLines(const std::vector<TMessage>& lines) {
    std::string text;
    for (const TMessage& line : lines) {
        // These two lines report a share of the points counted on the line before them, hence the
        // indent.
        if (line.Code == TMessageCode::PointsNorthWestOfLine ||
            line.Code == TMessageCode::PointsOutsideDescription) {
            text += "  "; // about the points of the line above
        }
        // Every line ends with a line feed, the last included; no lines give an empty string.
        text += EnglishText(line);
        text += '\n';
    }
    return text;
}

// The comparison goes through the English text, so a coded message equals the plain text it words.
// TMessage{OutOfMemory, {}} == "out of memory" is true.
bool operator==(const TMessage& message, std::string_view english) {
    const std::string text = EnglishText(message);
    return std::string_view(text) == english;
}

bool operator==(const TMessage& message, const TMessage& other) {
    // Two messages are equal when they read the same, even if one has a code and the other is the
    // same sentence as Text.
    return EnglishText(message) == EnglishText(other);
}

std::ostream& operator<<(std::ostream& out, const TMessage& message) {
    return out << EnglishText(message);
}

TMessage MessageOf(const std::exception& error) {
    // Tested first, so an allocation failure always reads "out of memory" whatever its what()
    // says.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return {TMessageCode::OutOfMemory, {}};
    }
    if (const auto* coded = dynamic_cast<const TCodedError*>(&error)) {
        return coded->Message();
    }
    // Converted through TMessage's implicit string constructor, so the result is a Text message
    // whose single value is what().
    return std::string(error.what());
}

} // namespace geodatum
