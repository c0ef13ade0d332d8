// What the program tells a person, as a code and its values rather than a sentence: the command
// words it in English (EnglishText), the official window in its user's language.
#pragma once

#include <cstdint>
#include <exception>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace geodatum {

// Each code names one sentence; the values it takes are listed beside it, in order, as the
// text shows them (numbers already written as the command writes them).
enum class TMessageCode : std::uint16_t {
    Text, // a text not (yet) given a code: Values[0] is the English sentence itself
    // A field of a coordinate file refused; the field's text quoted (QuotedField).
    InvalidNumber,             // field
    UnexpectedCharacter,       // the character, its code point "U+201A", field
    MinutesOutOfRange,         // field
    SecondsOutOfRange,         // field
    SignAndLetter,             // field
    LongitudeLetterInLatitude, // field
    LatitudeLetterInLongitude, // field
    LatitudeOutOfRange,        // field
    LongitudeOutOfRange,       // field
    // A point typed in one field.
    TypeLatitudeAndLongitude, // (none)
    TypeEastingAndNorthing,   // (none)
    TwoReadings,              // (none)
    // A point no official operation converts.
    NoOperationCoversDegrees, // from, to, latitude, longitude
    NoOperationCoversMetres,  // from, to, easting, northing
    OutsideTargetAreaDegrees, // latitude, longitude, target, target's name, area
    OutsideTargetAreaMetres,  // easting, northing, target, target's name, area
    GridUnreadable,           // grid file name
    OperationFailed,          // operation, PROJ's reason
    OutOfMemory,              // (none)
    // Why a candidate operation is never used, and where its box is wider than its description.
    HasNoAreaOfUse,    // (none)
    NeedsGrid,         // grid file name
    AreaOutsideSource, // source system
    NorthWestOfLine,   // longitude west, latitude south (degrees)
    // The lines of --report.
    PointsByOperation,        // count, code, operation's name, accuracy
    PointsByOperationChosen,  // count, code, operation's name, accuracy (chosen by the box)
    PointsNorthWestOfLine,    // count, longitude west, latitude south (of NorthWestOfLine)
    PointsOutsideDescription, // count, where (a description without a code of its own)
    PointsByTable,            // count, rows ("row 4", "rows 1 + 4")
    NoPointConverted,         // (none)
    // GIS layers: the lines of their report and the features left out. A count comes first,
    // where a line has one, to pick the English plural.
    LayerVertices,         // count, layer
    TableRowsCopied,       // count, table
    FeatureLeftOut,        // layer, feature id; then the reason (Reasons[0])
    LayerCurvesLinearised, // layer, format
    LayerIdsRenumbered,    // count, layer
    LayerGdalWarns,        // layer, GDAL's warning (GDAL's own English)
    GdalWarns,             // GDAL's warning, under its layer's report
    // GIS layers refused before anything is written.
    FormatFromExtension,  // output, the extensions known
    NotVectorDataset,     // input, GDAL's reason (": ..." or empty)
    NoLayer,              // input
    NoLayerWithGeometry,  // input
    LayerWithoutGeometry, // layer
    LayerDeclaresOther,   // layer, declared code, declared name, system given, its code
    LayerDeclaresNone,    // layer
    LayerDeclaresUncoded, // layer, declared name
    // A pair of systems refused when it is set up.
    UnknownSystemName,        // text, the names known
    NotCoordinateSystem,      // system
    NotGeographicOrProjected, // system described ("EPSG:5714 (...)")
    NoOperationBallpark,      // from, to
    NoOperationUsable,        // from, to, operation; then why it is not used (Reasons[0])
    NeedsEpoch,               // from, to
    // A column file's header.
    HeaderNamesNoColumn,      // role ("latitude"...), the --columns form
    HeaderNamesTwoColumns,    // role, first name, its column, second name, its column, form
    HeaderNamesNoColumnSplit, // role, delimiter, its fields quoted, the delimiter that names them
    HeaderNamesTwoPairs,      // first pair's names, second pair's, the option of each
    LineTooLong,              // (none)
};

struct TMessage {
    TMessageCode Code = TMessageCode::Text;
    std::vector<std::string> Values;
    // Messages that stand as the values after Values (%n beyond them), each worded in its turn:
    // the reason a feature was left out.
    std::vector<TMessage> Reasons;

    TMessage() = default;
    // A sentence without a code of its own, shown as written.
    TMessage(std::string text) : Values{std::move(text)} {} // NOLINT: a text is a message
    TMessage(const char* text) : Values{text} {}            // NOLINT
    TMessage(TMessageCode code, std::vector<std::string> values, std::vector<TMessage> reasons = {})
        : Code(code), Values(std::move(values)), Reasons(std::move(reasons)) {}

    // No message: a text without a code whose text is empty. Named as std::string's, so that a
    // message stands where a text stood.
    bool empty() const noexcept {
        return Code == TMessageCode::Text && (Values.empty() || Values.front().empty());
    }
};

// An error that says what it means as a message as well as in English (its what()), so that a
// window can word it; the modules carry the message across (platform/module_loader.h).
class TCodedError {
public:
    virtual ~TCodedError() = default;
    virtual const TMessage& Message() const noexcept = 0;
};

// The sentence in English, as the command prints it. A value beyond Values is the English of
// the Reasons that follow; one beyond those is left out.
std::string EnglishText(const TMessage& message);

// The lines in English, each ended by a line break; a line about some of the points of the line
// above (PointsNorthWestOfLine, PointsOutsideDescription) indented by two blanks.
std::string EnglishLines(const std::vector<TMessage>& lines);

// An error of the program that carries its message: what() is the message in English, as the
// command prints it. Each room names its own (EOfficialError, ELayerError).
class ECodedError : public std::runtime_error, public TCodedError {
public:
    explicit ECodedError(const std::string& text) : std::runtime_error(text), m_message(text) {}
    explicit ECodedError(const char* text) : std::runtime_error(text), m_message(text) {}
    explicit ECodedError(TMessage message)
        : std::runtime_error(EnglishText(message)), m_message(std::move(message)) {}
    const TMessage& Message() const noexcept override { return m_message; }

private:
    TMessage m_message;
};

// What an error says, as a message: "out of memory" for an allocation failure, a coded error's
// own message, or any other error's what() as it stands.
TMessage MessageOf(const std::exception& error);

// Compares what the command says: two messages, or a message and the text the command would
// print for it (a message given a code is the sentence it was given as before).
bool operator==(const TMessage& message, std::string_view english);
bool operator==(const TMessage& message, const TMessage& other);
// Exact matches, so that a text is not made a message to be compared.
inline bool operator==(const TMessage& message, const char* english) {
    return message == std::string_view(english);
}
inline bool operator==(const TMessage& message, const std::string& english) {
    return message == std::string_view(english);
}
std::ostream& operator<<(std::ostream& out, const TMessage& message);

} // namespace geodatum
