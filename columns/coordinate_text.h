// Coordinates as people write them in columns: decimal degrees or degrees, minutes and seconds
// with hemisphere letters, and heights in metres; and the two ways of writing them back.
#pragma once

#include "engine/angles.h"
#include "platform/message.h"

#include <string>
#include <string_view>

namespace geodatum {

// Why a field was refused.
enum class TFieldProblem {
    None,
    NotANumber,        // no reading of the grammar fits
    MinutesOutOfRange, // minutes above 60 (60 itself is carried)
    SecondsOutOfRange, // seconds above 60 (60 itself is carried)
    SignAndLetter,     // a sign together with a hemisphere letter
    WrongLetter,       // E, W, L or O on a latitude; N or S on a longitude
    OutOfRange,        // latitude beyond +-90 degrees, longitude beyond +-360
    // a UTF-8 character beyond ASCII among digits that no mark of the grammar is ("15°36‚2")
    UnexpectedCharacter,
};

struct TFieldValue {
    TFieldProblem Problem;
    long double Value;    // degrees or metres; 0 unless Problem is None
    bool Dms = false;     // read as degrees and minutes, with or without seconds
    bool Marked = false;  // a sign or a hemisphere letter was given
    bool Carried = false; // seconds or minutes of 60 were carried into the next minute or degree
};

// Reads one coordinate field (blanks around it already trimmed, quotes already removed):
// - decimal degrees with an optional sign: "-23.55052", "+23.5", ".5", "23." ("," in place of
//   "." under a decimal comma, and then "." is refused);
// - degrees and minutes, or degrees, minutes and seconds, separated by symbols (degrees "°"
//   in UTF-8 or Windows-1252, "º" likewise, "d" or "D"; minutes "'" or U+2032; seconds "\"",
//   U+2033 or "''"), each symbol optionally followed by one blank; or by ":"; or by single
//   blanks. Only the last part may have decimals; the symbols after the minutes and after the
//   seconds may be left out. The marks of word processors and PDFs count as minutes (’ ‘ ´, in
//   UTF-8 or Windows-1252) and seconds (” “ ¨, and a minute mark doubled: ’’ ′′); "15d36m2.167s"
//   marks minutes with 'm' and then seconds with 's'; a run of blanks counts as one;
// - a hemisphere letter N, S, E, W, L (east) or O (west), either case, before the value (one
//   blank may follow it) or after it (one blank may precede it). S, W and O negate; a letter
//   with a sign is refused, whichever the letter and the sign.
// Minutes and seconds must be below 60 by the exact value of their text (59.99999999999999999999
// is, though it reads as 60), or 60 exactly ("60", "60.0"): tables that round 59.6 to whole
// seconds write 60, which is carried into the next minute (and 60 minutes into the next degree)
// before the parts are combined, so that 10 59 60 S is exactly 11 0 0 S; Carried says so.
// 60.5 and above are refused. Minutes and seconds are combined with the degrees as DmsToDegrees
// does (engine/angles.h), on the magnitude, and the sign applied last. Latitudes must lie within
// +-90, longitudes +-360. Every decimal number is read correctly rounded with the coordinate-file
// reader.
TFieldValue ReadCoordinate(std::string_view text, TAxis axis, bool decimalComma) noexcept;

// Reads a height in metres: an optional sign, digits, and decimals after "." (or ",").
TFieldValue ReadHeight(std::string_view text, bool decimalComma) noexcept;

// The message of a refused field (its code and values), quoting its text (cut after 64 bytes, or
// before the character those would split, "..." appended; controls and malformed UTF-8 escaped as
// PrintableText does): "Invalid numeric input: '<text>'", "unexpected character '’' (U+2019):
// <text>" (a character beyond ASCII the grammar does not take, among digits), "latitude out of
// range: <text>", "minutes must not exceed 60: <text>", "seconds must not exceed 60: <text>", "sign
// and hemisphere letter together: <text>", "longitude letter in a latitude: <text>", "latitude
// letter in a longitude: <text>".
TMessage FieldProblemMessage(TFieldProblem problem, TAxis axis, std::string_view text);
// The English of FieldProblemMessage, as the command prints it.
std::string DescribeFieldProblem(TFieldProblem problem, TAxis axis, std::string_view text);

// Appends value in fixed notation with `decimals` decimals (0 to 18; others taken as the
// nearest): the exact binary value rounded once at the last decimal, halves away from zero,
// every integer digit written (no exponent form at any magnitude), "-" for any negative value
// (negative zero and values that round to zero included), "," in place of "." under a decimal
// comma. Unlike coordinate files (AppendFileFixed), nothing is first cut to 18 significant
// digits. Infinities and NaN are written as AppendFileFixed writes them (" INF", "-INF", " NAN").
void AppendDecimal(std::string& out, long double value, int decimals, bool decimalComma);

// Appends value in degrees as degrees, minutes and seconds: "23°33'01.8720\"S" (UTF-8 degree
// sign, two-digit minutes and seconds, secondsDecimals decimals of seconds (0 to 15, no
// decimal mark when 0), N or S for a latitude, E or W for a longitude, chosen by the sign bit,
// no sign). The seconds are the exact value rounded once at the last decimal, halves away from
// zero, the carry going on into minutes and degrees. False, with nothing appended, for a value
// that is not finite or not below 2^32 degrees.
bool AppendDms(std::string& out, long double value, TAxis axis, int secondsDecimals,
               bool decimalComma);

} // namespace geodatum
