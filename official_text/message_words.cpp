// Each message code worded through the window's translations, under one context.
#include "official_text/message_words.h"

#include "official/grid_coverage.h"
#include "official/number_text.h"
#include "official_text/proj_areas.h"

#include <algorithm>
#include <charconv>

namespace geodatum {

namespace {

// The translation context for every lookup in this file; it must be spelled exactly as in each
// QT_TRANSLATE_NOOP and QT_TRANSLATE_N_NOOP marker below, or the runtime lookup and the
// translators' entries would not meet.
constexpr const char* Context = "geodatum::TMessageWords";

// Translates the English text under Context, then hands the translation and the values to Arg,
// which fills %1, %2 and so on in the order the values are listed; messages with no placeholders
// pass an empty list.
std::string Say(const TTextWords& words, const char* text, const std::vector<std::string>& values) {
    return Arg(words.Translate(Context, text), values);
}

// A count the command wrote in plain digits: picks the plural form of text's %Ln, which writes it
// in the locale's digits.
std::string SayCount(const TTextWords& words, const char* text, const std::string& count,
                     const std::vector<std::string>& values) {
    // The count arrives as text, so it is parsed here. The value starts at 0 because
    // std::from_chars leaves it unchanged when the text is empty, not digits, or too large for
    // long long, so such a count selects the form for 0.
    long long value = 0;
    std::from_chars(count.data(), count.data() + count.size(), value);
    // The clamp keeps the narrowing to int from overflowing: "5000000000" parses to 5000000000 and
    // is passed as 2000000000. The count itself is not among the values, since the plural-aware
    // Translate writes %Ln from this int.
    return Arg(words.Translate(Context, text, static_cast<int>(std::min(value, 2'000'000'000LL))),
               values);
}

// An accuracy as the command writes it ("1 m", "exact", "unknown") in words.
std::string AccuracyWords(const std::string& accuracy, const TTextWords& words) {
    // The command writes a measured accuracy as a number, a blank and a unit ("0.5 m"), and the
    // other cases as a single word; the first blank tells the two apart.
    const std::size_t blank = accuracy.find(' ');
    if (blank == std::string::npos) {
        // The single word is itself the lookup key, which works because WordAccuracy marks "exact"
        // and "unknown" under this same Context.
        return words.Translate(Context, accuracy.c_str()); // exact, unknown: WordAccuracy's
    }
    // "0.5 m" splits into "0.5" and " m": the number is rewritten in the locale's digits (perhaps
    // "0,5"), and the unit is kept as written, blank included.
    return words.Number(accuracy.substr(0, blank)) + accuracy.substr(blank);
}

// An index past the message's values gives an empty string rather than failing, so a message
// carrying fewer values than its wording uses leaves those places blank.
std::string Value(const TMessage& message, std::size_t index) {
    return index < message.Values.size() ? message.Values[index] : std::string();
}

// A message that stands as a value (TMessage::Reasons), worded in its turn.
std::string Reason(const TMessage& message, std::size_t index, const TTextWords& words) {
    // Reasons are whole messages nested in this one; each is worded by calling WordMessage again,
    // so it comes out in the same language. A missing index gives an empty string.
    return index < message.Reasons.size() ? WordMessage(message.Reasons[index], words)
                                          : std::string();
}

// A coordinate's role as the column messages name it: "latitude", "easting", "height".
std::string RoleWord(const std::string& role, const TTextWords& words) {
    // The markers only list these words for the translators. The comparison below runs against the
    // English keys, so a role must arrive in English to be translated.
    static constexpr const char* Roles[] = {
        QT_TRANSLATE_NOOP("geodatum::TMessageWords", "latitude"),
        QT_TRANSLATE_NOOP("geodatum::TMessageWords", "longitude"),
        QT_TRANSLATE_NOOP("geodatum::TMessageWords", "easting"),
        QT_TRANSLATE_NOOP("geodatum::TMessageWords", "northing"),
        QT_TRANSLATE_NOOP("geodatum::TMessageWords", "height"),
    };
    for (const char* known : Roles) {
        if (role == known) {
            return words.Translate(Context, known);
        }
    }
    // A role outside the list comes back exactly as given, untranslated.
    return role;
}

} // namespace

// Each code selects one marked English text and the values that fill it. v passes a value through
// untouched, for names, codes and quoted input. n rewrites a value in the locale's digits and is
// used only where the value is a coordinate or a degree. Nested reasons, roles, accuracies and
// target areas go through their own helpers.
std::string WordMessage(const TMessage& message, const TTextWords& words) {
    const auto v = [&](std::size_t index) { return Value(message, index); };
    const auto n = [&](std::size_t index) { return words.Number(Value(message, index)); };
    switch (message.Code) {
    // A message with no code carries its finished text as value 0, which is returned untranslated.
    case TMessageCode::Text:
        return v(0);
    case TMessageCode::InvalidNumber:
        return Say(words, QT_TRANSLATE_NOOP("geodatum::TMessageWords", "Invalid number: '%1'"),
                   {v(0)});
    case TMessageCode::UnexpectedCharacter:
        return Say(
            words,
            QT_TRANSLATE_NOOP("geodatum::TMessageWords", "unexpected character '%1' (%2): %3"),
            {v(0), v(1), v(2)});
    case TMessageCode::MinutesOutOfRange:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords", "minutes must not exceed 60: %1"),
                   {v(0)});
    case TMessageCode::SecondsOutOfRange:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords", "seconds must not exceed 60: %1"),
                   {v(0)});
    case TMessageCode::SignAndLetter:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "a sign and a hemisphere letter together: %1"),
                   {v(0)});
    case TMessageCode::LongitudeLetterInLatitude:
        return Say(
            words,
            QT_TRANSLATE_NOOP("geodatum::TMessageWords", "a longitude's letter in a latitude: %1"),
            {v(0)});
    case TMessageCode::LatitudeLetterInLongitude:
        return Say(
            words,
            QT_TRANSLATE_NOOP("geodatum::TMessageWords", "a latitude's letter in a longitude: %1"),
            {v(0)});
    case TMessageCode::LatitudeOutOfRange:
        return Say(
            words,
            QT_TRANSLATE_NOOP("geodatum::TMessageWords", "latitude out of range (-90 to 90): %1"),
            {v(0)});
    case TMessageCode::LongitudeOutOfRange:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "longitude out of range (-360 to 360): %1"),
                   {v(0)});
    case TMessageCode::TypeLatitudeAndLongitude:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "Type two values: latitude and longitude."),
                   {});
    case TMessageCode::TypeEastingAndNorthing:
        return Say(
            words,
            QT_TRANSLATE_NOOP("geodatum::TMessageWords", "Type two values: easting and northing."),
            {});
    case TMessageCode::TwoReadings:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "The text reads as two points in more than one way."),
                   {});
    // The two system names are shown as given, and the two coordinates in the locale's digits.
    case TMessageCode::NoOperationCoversDegrees:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "No operation from %1 to %2 covers the point at latitude "
                                     "%3, longitude %4."),
                   {v(0), v(1), n(2), n(3)});
    case TMessageCode::NoOperationCoversMetres:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "No operation from %1 to %2 covers the point at easting "
                                     "%3, northing %4."),
                   {v(0), v(1), n(2), n(3)});
    // Value 4 is PROJ's area description, possibly followed by a bounding box; WordTargetArea
    // translates the description and rewrites the box's numbers.
    case TMessageCode::OutsideTargetAreaDegrees:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "The point at latitude %1, longitude %2 lies outside the "
                                     "area of use of %3 (%4): %5"),
                   {n(0), n(1), v(2), v(3), WordTargetArea(v(4), words)});
    case TMessageCode::OutsideTargetAreaMetres:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "The point at easting %1, northing %2 lies outside the "
                                     "area of use of %3 (%4): %5"),
                   {n(0), n(1), v(2), v(3), WordTargetArea(v(4), words)});
    case TMessageCode::GridUnreadable:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords", "The grid %1 could not be read."),
                   {v(0)});
    case TMessageCode::OperationFailed:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "%1 could not convert the point (PROJ: %2)."),
                   {v(0), v(1)});
    case TMessageCode::OutOfMemory:
        return Say(words, QT_TRANSLATE_NOOP("geodatum::TMessageWords", "out of memory"), {});
    case TMessageCode::HasNoAreaOfUse:
        return Say(words, QT_TRANSLATE_NOOP("geodatum::TMessageWords", "it has no area of use"),
                   {});
    case TMessageCode::NeedsGrid:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "it needs the grid %1, which is not installed"),
                   {v(0)});
    case TMessageCode::AreaOutsideSource:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords", "its area of use lies outside %1"),
                   {v(0)});
    case TMessageCode::NorthWestOfLine:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "north-west of the line through %1° W, %2° S"),
                   {n(0), n(1)});
    // Both codes share one wording. Value 0 is the count that selects the plural form and fills
    // %Ln, so the remaining values shift down to fill %1 through %3.
    case TMessageCode::PointsByOperation:
    case TMessageCode::PointsByOperationChosen:
        return SayCount(
            words,
            QT_TRANSLATE_N_NOOP("geodatum::TMessageWords", "%Ln point(s) by %1 (%2), accuracy %3"),
            v(0), {v(1), v(2), AccuracyWords(v(3), words)});
    // Value 0 is the count. The two degree values fill %1 and %2 in the locale's digits.
    case TMessageCode::PointsNorthWestOfLine:
        return SayCount(words,
                        QT_TRANSLATE_N_NOOP("geodatum::TMessageWords",
                                            "%Ln of them north-west of the line through %1° W, "
                                            "%2° S: outside the area the operation describes, "
                                            "accuracy not stated there"),
                        v(0), {n(1), n(2)});
    // Value 0 is the count, and value 1, the description of where those points lie, fills %1 as
    // given.
    case TMessageCode::PointsOutsideDescription:
        return SayCount(words,
                        QT_TRANSLATE_N_NOOP("geodatum::TMessageWords",
                                            "%Ln of them %1: outside the area the operation "
                                            "describes, accuracy not stated there"),
                        v(0), {v(1)});
    case TMessageCode::PointsByTable:
        return SayCount(words,
                        QT_TRANSLATE_N_NOOP("geodatum::TMessageWords",
                                            "%Ln point(s) by the legacy table's %1 (abridged "
                                            "Molodensky)"),
                        v(0), {v(1)});
    case TMessageCode::NoPointConverted:
        return Say(words, QT_TRANSLATE_NOOP("geodatum::TMessageWords", "no point converted"), {});
    // The layer name fills %1 and value 0, the vertex count, fills %Ln, so the count sits first
    // among the values although it is second in the text.
    case TMessageCode::LayerVertices:
        return SayCount(
            words, QT_TRANSLATE_N_NOOP("geodatum::TMessageWords", "layer '%1': %Ln vertex(es)"),
            v(0), {v(1)});
    case TMessageCode::TableRowsCopied:
        return SayCount(
            words, QT_TRANSLATE_N_NOOP("geodatum::TMessageWords", "table '%1': %Ln row(s) copied"),
            v(0), {v(1)});
    // The reason why the feature was left out is not a plain value but the first nested message,
    // worded in its turn.
    case TMessageCode::FeatureLeftOut:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords", "layer '%1', feature %2: %3"),
                   {v(0), v(1), Reason(message, 0, words)});
    case TMessageCode::LayerCurvesLinearised:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "layer '%1': curves made into straight segments, as %2 "
                                     "holds none"),
                   {v(0), v(1)});
    case TMessageCode::LayerIdsRenumbered:
        return SayCount(words,
                        QT_TRANSLATE_N_NOOP("geodatum::TMessageWords",
                                            "layer '%1': %Ln feature id(s) -1 could not be kept "
                                            "(GDAL reads -1 as no id): written under new ids"),
                        v(0), {v(1)});
    case TMessageCode::LayerGdalWarns:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords", "layer '%1': GDAL warns: %2"),
                   {v(0), v(1)});
    case TMessageCode::GdalWarns:
        return Say(words, QT_TRANSLATE_NOOP("geodatum::TMessageWords", "GDAL warns: %1"), {v(0)});
    case TMessageCode::FormatFromExtension:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "cannot tell the format of '%1' from its extension: use %2"),
                   {v(0), v(1)});
    case TMessageCode::NotVectorDataset:
        return Say(
            words,
            QT_TRANSLATE_NOOP("geodatum::TMessageWords", "cannot read '%1' as a GIS dataset%2"),
            {v(0), v(1)});
    case TMessageCode::NoLayer:
        return Say(words, QT_TRANSLATE_NOOP("geodatum::TMessageWords", "'%1' holds no layer"),
                   {v(0)});
    case TMessageCode::NoLayerWithGeometry:
        return Say(
            words,
            QT_TRANSLATE_NOOP("geodatum::TMessageWords", "'%1' holds no layer with geometry"),
            {v(0)});
    case TMessageCode::LayerWithoutGeometry:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords", "layer '%1' has no geometry"),
                   {v(0)});
    case TMessageCode::LayerDeclaresOther:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "layer '%1' declares EPSG:%2 (%3), not %4 (EPSG:%5) chosen "
                                     "in From"),
                   {v(0), v(1), v(2), v(3), v(4)});
    case TMessageCode::LayerDeclaresNone:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords", "layer '%1' declares no system"),
                   {v(0)});
    case TMessageCode::LayerDeclaresUncoded:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "layer '%1' declares a system with no EPSG code (%2)"),
                   {v(0), v(1)});
    case TMessageCode::UnknownSystemName:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "unknown system '%1': choose one of the list or type EPSG: "
                                     "and a code"),
                   {v(0)});
    case TMessageCode::NotCoordinateSystem:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "%1 is not a coordinate reference system in PROJ's "
                                     "database"),
                   {v(0)});
    case TMessageCode::NotGeographicOrProjected:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "%1 is neither a geographic nor a projected system"),
                   {v(0)});
    case TMessageCode::NoOperationBallpark:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "no official operation from %1 to %2, only a rough "
                                     "approximation, which is not offered"),
                   {v(0), v(1)});
    // As with FeatureLeftOut, %4 is the first nested reason, while %3 is a plain value.
    case TMessageCode::NoOperationUsable:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "no operation from %1 to %2 can be used: %3: %4"),
                   {v(0), v(1), v(2), Reason(message, 0, words)});
    // %1 appears twice in the text, so the first value fills both places.
    case TMessageCode::NeedsEpoch:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "%1 to %2 needs the date of the coordinates: %1 is a frame "
                                     "whose points move with time, and the date is not taken "
                                     "here"),
                   {v(0), v(1)});
    // The role is translated before it is placed, so "latitude" reads in the window's language
    // inside the sentence.
    case TMessageCode::HeaderNamesNoColumn:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "the header names no %1 column: choose the columns"),
                   {RoleWord(v(0), words)});
    case TMessageCode::HeaderNamesNoColumnSplit:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "the header names no %1 column: split by %2 its fields are "
                                     "%3; with the delimiter %4 they name the columns"),
                   {RoleWord(v(0), words), v(1), v(2), v(3)});
    case TMessageCode::HeaderNamesTwoColumns:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "the header names two %1 columns, '%2' (column %3) and "
                                     "'%4' (column %5): choose the columns"),
                   {RoleWord(v(0), words), v(1), v(2), v(3), v(4)});
    case TMessageCode::LineTooLong:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "the line is longer than 1 MiB, so not a line of coordinates"),
                   {});
    case TMessageCode::HeaderNamesTwoPairs:
        return Say(words,
                   QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                     "the header names two coordinate pairs, %1 and %2: choose "
                                     "the columns of the pair to convert"),
                   {v(0), v(1)});
    }
    // Reached only when the code is none of those handled above; the message then falls back to
    // the command's English wording.
    return EnglishText(message);
}

// The separator is added before each line except the first, so the text has no trailing newline,
// and an empty list gives an empty string.
std::string WordReport(const std::vector<TMessage>& lines, const TTextWords& words) {
    std::string text;
    for (const TMessage& line : lines) {
        if (!text.empty()) {
            text += '\n';
        }
        // Only these two codes are indented, by two blanks, because they break down the count of
        // the "points by" line just before them.
        if (line.Code == TMessageCode::PointsNorthWestOfLine ||
            line.Code == TMessageCode::PointsOutsideDescription) {
            text += "  ";
        }
        text += WordMessage(line, words);
    }
    return text;
}

// The label is first looked up with FindSystemName; when a list entry is found, its label replaces
// the given one. Otherwise the given label is used as is.
std::string SystemDisplayName(const TSystemInfo& system) {
    // The names of the list as people write them; a zone "SAD69/UTM23S" as "SAD69 / UTM 23S".
    static constexpr std::pair<std::string_view, std::string_view> Names[] = {
        {"SAD69", "SAD69"},
        {"SAD69(96)", "SAD69(96)"},
        {"CA1970-72", "Córrego Alegre 1970-72"},
        {"CA1961", "Córrego Alegre 1961"},
        {"WGS84", "WGS 84"},
        {"SIRGAS2000", "SIRGAS 2000"},
    };
    const std::optional<TSystemName> name = FindSystemName(system.Label);
    const std::string label = name ? name->Label : system.Label;
    // An exact short name such as "CA1961" returns its display name, "Córrego Alegre 1961", before
    // the zone test below.
    for (const auto& [shortName, displayName] : Names) {
        if (label == shortName) {
            return std::string(displayName);
        }
    }
    // A zone label such as "SAD69/UTM23S" has "/UTM" at position 5. Labels starting with "EPSG:"
    // are excluded even when they contain that text.
    const std::size_t slash = label.find("/UTM");
    if (slash != std::string::npos && !label.starts_with("EPSG:")) {
        // The length of the datum part before the slash, which is 5 for "SAD69/UTM23S".
        const std::size_t named = std::string_view(label).substr(0, slash).size();
        for (const auto& [shortName, displayName] : Names) {
            if (label.substr(0, named) == shortName) {
                // The "+ 4" skips "/UTM", so "SAD69/UTM23S" becomes "SAD69 / UTM 23S". A datum
                // part not found in Names falls through to the PROJ name.
                return std::string(displayName) + " / UTM " + label.substr(slash + 4);
            }
        }
    }
    // A label that is neither a listed name nor a listed datum's zone is shown by PROJ's name, or
    // by the label itself when PROJ's name is empty.
    return system.ProjName.empty() ? system.Label : system.ProjName;
}

std::string WordAccuracy(const TOperationInfo& operation, const TTextWords& words) {
    // A conversion such as a map projection is reported as exact, whatever its accuracy field
    // holds.
    if (operation.IsConversion) {
        return words.Translate(Context, QT_TRANSLATE_NOOP("geodatum::TMessageWords", "exact"));
    }
    // A negative accuracy means none was stated. ShortestText and Number then write a stated
    // value, so 1.0 comes out as "1 m" if ShortestText drops the trailing zero.
    if (operation.Accuracy < 0.0) {
        return words.Translate(Context, QT_TRANSLATE_NOOP("geodatum::TMessageWords", "unknown"));
    }
    return words.Number(ShortestText(operation.Accuracy)) + " m";
}

std::string WordOperationKind(const TOperationInfo& operation, const TTextWords& words) {
    // The grid test comes first, so an operation that uses a grid is described by the grid even if
    // it is also flagged as a conversion.
    if (const std::optional<std::string> grid = GridFileOf(operation)) {
        // Grid files whose names begin with "br_ibge" are named by their publisher. Any other grid
        // is named by its file name, filled into "grid %1".
        if (grid->starts_with("br_ibge")) {
            return words.Translate(Context,
                                   QT_TRANSLATE_NOOP("geodatum::TMessageWords", "IBGE grid"));
        }
        return Arg(
            words.Translate(Context, QT_TRANSLATE_NOOP("geodatum::TMessageWords", "grid %1")),
            {*grid});
    }
    if (operation.IsConversion) {
        return words.Translate(Context,
                               QT_TRANSLATE_NOOP("geodatum::TMessageWords", "map projection"));
    }
    return words.Translate(Context,
                           QT_TRANSLATE_NOOP("geodatum::TMessageWords", "published parameters"));
}

// The four box edges fill %1 to %4 in the order west, east, south, north, each written as
// ShortestText gives it and then in the locale's digits.
std::string WordArea(const TOperationInfo& operation, const TTextWords& words) {
    if (operation.Area.empty()) {
        return words.Translate(
            Context, QT_TRANSLATE_NOOP("geodatum::TMessageWords", "area of use not given"));
    }
    // Degrees west and south of a box over Brazil, east or north written with a sign.
    const auto degrees = [&](double value) { return words.Number(ShortestText(value)); };
    return Arg(words.Translate(Context, QT_TRANSLATE_NOOP("geodatum::TMessageWords",
                                                          "area of use: longitude %1° to %2°, "
                                                          "latitude %3° to %4°")),
               {degrees(operation.West), degrees(operation.East), degrees(operation.South),
                degrees(operation.North)});
}

} // namespace geodatum
