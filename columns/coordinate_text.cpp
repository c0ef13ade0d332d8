// Coordinate fields: a small token grammar over decimal numbers, angle symbols and hemisphere
// letters, with every number left to the exact coordinate-file reader; and the fixed and
// degrees-minutes-seconds writers.
#include "columns/coordinate_text.h"

#include "platform/conversions.h"
#include "platform/cp1252.h"
#include "platform/decimal_digits.h"
#include "platform/printable_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>

namespace geodatum {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the degrees, minutes and seconds writer reads the x87 80-bit extended format");

// A coordinate longer than this is not one (and the token table below stays small).
constexpr std::size_t MaxCoordinateLength = 160;
constexpr int MaxTokens = 24;

// How much of a field's text a message quotes.
constexpr std::size_t MaxQuotedLength = 64;

bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

enum class TTokenKind : unsigned char {
    Number,
    Degree, // ° or º in UTF-8 or Windows-1252, d, D
    Minute, // ' or U+2032
    Second, // ", U+2033 or ''
    Colon,
    Blank,
    Letter, // N S E W L O, either case, stored upper-case
    Sign,   // + or -
};

struct TToken {
    TTokenKind Kind;
    char Letter;         // the letter or the sign
    std::uint16_t Begin; // the number's text
    std::uint16_t End;
};

char HemisphereLetter(char c) noexcept {
    switch (c) {
    case 'N':
    case 'n':
        return 'N';
    case 'S':
    case 's':
        return 'S';
    case 'E':
    case 'e':
        return 'E';
    case 'W':
    case 'w':
        return 'W';
    case 'L':
    case 'l':
        return 'L';
    case 'O':
    case 'o':
        return 'O';
    default:
        return '\0';
    }
}

// The typographic marks word processors and PDFs put for minutes and seconds: their length at
// text[i] and their kind (a minute mark doubled is a second mark), 0 for none. UTF-8 ’ ‘ ´ ′
// (minutes) and ” “ ¨ (seconds); Windows-1252 ’ ‘ ´ and ” “ ¨.
std::size_t TypographicMark(std::string_view text, std::size_t i, TTokenKind& kind) noexcept {
    const auto at = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    const unsigned lead = at(0);
    if (lead == 0xE2 && at(1) == 0x80) {
        const unsigned last = at(2);
        if (last == 0x98 || last == 0x99 || last == 0xB2) {
            kind = TTokenKind::Minute;
            return 3;
        }
        if (last == 0x9C || last == 0x9D || last == 0xB3) {
            kind = TTokenKind::Second;
            return 3;
        }
        return 0;
    }
    if (lead == 0xC2 && (at(1) == 0xB4 || at(1) == 0xA8)) {
        kind = at(1) == 0xB4 ? TTokenKind::Minute : TTokenKind::Second;
        return 2;
    }
    if (lead == 0x91 || lead == 0x92 || lead == 0xB4) {
        kind = TTokenKind::Minute;
        return 1;
    }
    if (lead == 0x93 || lead == 0x94 || lead == 0xA8) {
        kind = TTokenKind::Second;
        return 1;
    }
    return 0;
}

// Splits text into tokens; false for a byte that belongs to none (its place in failedAt), or too
// many tokens. A run of blanks is one blank; two minute marks in a row are a second mark;
// "15d36m2.167s" has 'm' and 's' for marks, 's' only after minutes marked 'm'.
bool Tokenize(std::string_view text, char mark, TToken* tokens, int& count,
              std::size_t* failedAt = nullptr) noexcept {
    count = 0;
    bool letterMinutes = false; // minutes marked with 'm'
    if (failedAt != nullptr) {
        *failedAt = text.size();
    }
    const std::size_t n = text.size();
    std::size_t i = 0;
    const auto push = [&](TTokenKind kind, char letter, std::size_t begin, std::size_t end) {
        if (count == MaxTokens) {
            return false;
        }
        tokens[count++] = {kind, letter, static_cast<std::uint16_t>(begin),
                           static_cast<std::uint16_t>(end)};
        return true;
    };
    while (i < n) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        const char next = i + 1 < n ? text[i + 1] : '\0';
        bool pushed = true;
        std::size_t length = 1;
        if (IsDigit(c) || c == mark) {
            const std::size_t begin = i;
            while (i < n && (IsDigit(text[i]) || text[i] == mark)) {
                ++i;
            }
            if (!push(TTokenKind::Number, '\0', begin, i)) {
                return false;
            }
            continue;
        }
        const TTokenKind previous = count > 0 ? tokens[count - 1].Kind : TTokenKind::Blank;
        TTokenKind typographic = TTokenKind::Blank;
        if (c == '+' || c == '-') {
            pushed = push(TTokenKind::Sign, c, i, i);
        } else if (c == ' ') {
            if (previous != TTokenKind::Blank || count == 0) {
                pushed = push(TTokenKind::Blank, '\0', i, i);
            }
        } else if (const std::size_t markLength = TypographicMark(text, i, typographic);
                   markLength > 0) {
            length = markLength;
            if (typographic == TTokenKind::Minute && previous == TTokenKind::Minute && count > 0) {
                tokens[count - 1].Kind = TTokenKind::Second; // ’’ or ′′: seconds
            } else {
                pushed = push(typographic, '\0', i, i);
            }
        } else if ((c == 'm' || c == 'M') && previous == TTokenKind::Number) {
            letterMinutes = true;
            pushed = push(TTokenKind::Minute, '\0', i, i);
        } else if (c == 's' && letterMinutes && previous == TTokenKind::Number) {
            pushed = push(TTokenKind::Second, '\0', i, i);
        } else if (c == ':') {
            pushed = push(TTokenKind::Colon, '\0', i, i);
        } else if (c == '"') {
            pushed = push(TTokenKind::Second, '\0', i, i);
        } else if (c == '\'') {
            if (next == '\'') {
                length = 2;
                pushed = push(TTokenKind::Second, '\0', i, i);
            } else {
                pushed = push(TTokenKind::Minute, '\0', i, i);
            }
        } else if (c == 'd' || c == 'D' || byte == 0xB0 || byte == 0xBA) {
            pushed = push(TTokenKind::Degree, '\0', i, i);
        } else if (byte == 0xC2 && (static_cast<unsigned char>(next) == 0xB0 ||
                                    static_cast<unsigned char>(next) == 0xBA)) {
            length = 2;
            pushed = push(TTokenKind::Degree, '\0', i, i);
        } else if (byte == 0xE2 && next == '\x80' && i + 2 < n &&
                   (text[i + 2] == '\xB2' || text[i + 2] == '\xB3')) {
            length = 3;
            pushed =
                push(text[i + 2] == '\xB2' ? TTokenKind::Minute : TTokenKind::Second, '\0', i, i);
        } else if (const char letter = HemisphereLetter(c); letter != '\0') {
            pushed = push(TTokenKind::Letter, letter, i, i);
        } else {
            if (failedAt != nullptr) {
                *failedAt = i;
            }
            return false;
        }
        if (!pushed) {
            return false;
        }
        i += length;
    }
    return true;
}

// Reads a run of digits and decimal marks (all the callers let through) as one decimal number,
// correctly rounded, with the coordinate-file reader, which refuses a mark alone, two marks and
// more than 64 bytes; a comma mark is first made a point.
bool ReadNumberToken(std::string_view token, char mark, long double& value) noexcept {
    TFileNumber number{};
    if (mark == '.') {
        number = ReadFileNumber(token);
    } else {
        if (token.size() > FileNumberMaxLength) {
            return false;
        }
        char local[FileNumberMaxLength];
        std::copy(token.begin(), token.end(), local);
        std::replace(local, local + token.size(), mark, '.');
        number = ReadFileNumber(std::string_view(local, token.size()));
    }
    if (number.Status != TFileNumberStatus::Ok) {
        return false;
    }
    value = number.Value;
    return true;
}

bool HasMark(std::string_view token, char mark) noexcept {
    return token.find(mark) != std::string_view::npos;
}

// Whether a number token (digits and one decimal mark at most) is below 60 by the exact value of
// its text: its whole part decides. The value read is rounded, and 59.99999999999999999999 rounds
// to 60 in extended precision.
bool IsBelowSixty(std::string_view token, char mark) noexcept {
    std::string_view whole = token.substr(0, token.find(mark));
    const std::size_t first = whole.find_first_not_of('0');
    whole = first == std::string_view::npos ? std::string_view() : whole.substr(first);
    return whole.size() < 2 || (whole.size() == 2 && whole < "60");
}

// Whether a number token is 60 exactly by its text ("60", "060", "60.000"): tables that round
// 59.6 seconds to whole seconds write 60, a carry into the next minute.
bool IsExactlySixty(std::string_view token, char mark) noexcept {
    const std::size_t markAt = token.find(mark);
    std::string_view whole = token.substr(0, markAt);
    whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
    const std::string_view decimals =
        markAt == std::string_view::npos ? std::string_view() : token.substr(markAt + 1);
    return whole == "60" && decimals.find_first_not_of('0') == std::string_view::npos;
}

bool IsSouthOrWest(char letter) noexcept {
    return letter == 'S' || letter == 'W' || letter == 'O';
}

bool IsLatitudeLetter(char letter) noexcept {
    return letter == 'N' || letter == 'S';
}

TFieldValue Refused(TFieldProblem problem) noexcept {
    return {problem, 0.0L};
}

// The sign, the letter and the range applied to a magnitude read. A sign with a letter is
// refused whatever the letter: "-23.5N" says south and north at once.
TFieldValue Finish(long double magnitude, char sign, char letter, TAxis axis) noexcept {
    if (sign != '\0' && letter != '\0') {
        return Refused(TFieldProblem::SignAndLetter);
    }
    if (letter != '\0' && IsLatitudeLetter(letter) != (axis == TAxis::Latitude)) {
        return Refused(TFieldProblem::WrongLetter);
    }
    const long double value = sign == '-' || IsSouthOrWest(letter) ? -magnitude : magnitude;
    if (!IsWithinRange(value, axis)) {
        return Refused(TFieldProblem::OutOfRange);
    }
    return {TFieldProblem::None, value};
}

// The common shape: an optional sign, then digits and decimal marks only. Sign is the sign
// byte or '\0', number the rest.
// The common shape, an optional sign then digits with at most one decimal mark, read in one pass
// with the file reader's fast road. False for anything else, and for what that road declines
// (more than 19 significant digits, say): the caller then takes its general road, which gives
// the same value.
bool ReadPlainQuickly(std::string_view text, char mark, char& sign,
                      long double& magnitude) noexcept {
    const bool hasSign = !text.empty() && (text[0] == '+' || text[0] == '-');
    const std::string_view number = text.substr(hasSign ? 1 : 0);
    if (number.empty() || number[0] == '+' || number[0] == '-') {
        return false;
    }
    const std::optional<long double> value = ReadFileNumberFast(number, mark);
    if (!value) {
        return false;
    }
    sign = hasSign ? text[0] : '\0';
    magnitude = *value;
    return true;
}

bool IsPlainDecimal(std::string_view text, char mark, char& sign,
                    std::string_view& number) noexcept {
    const bool hasSign = !text.empty() && (text[0] == '+' || text[0] == '-');
    sign = hasSign ? text[0] : '\0';
    number = text.substr(hasSign ? 1 : 0);
    if (number.empty()) {
        return false;
    }
    for (const char c : number) {
        if (!IsDigit(c) && c != mark) {
            return false;
        }
    }
    return true;
}

} // namespace

TFieldValue ReadCoordinate(std::string_view text, TAxis axis, bool decimalComma) noexcept {
    const char mark = decimalComma ? ',' : '.';
    char sign = '\0';
    long double quick = 0.0L;
    if (ReadPlainQuickly(text, mark, sign, quick)) {
        return Finish(quick, sign, '\0', axis);
    }
    std::string_view number;
    if (IsPlainDecimal(text, mark, sign, number)) {
        long double magnitude = 0.0L;
        if (!ReadNumberToken(number, mark, magnitude)) {
            return Refused(TFieldProblem::NotANumber);
        }
        return Finish(magnitude, sign, '\0', axis);
    }
    if (text.size() > MaxCoordinateLength) {
        return Refused(TFieldProblem::NotANumber);
    }
    TToken tokens[MaxTokens];
    int count = 0;
    std::size_t failedAt = 0;
    if (!Tokenize(text, mark, tokens, count, &failedAt)) {
        // A UTF-8 character beyond ASCII among digits is a mark the grammar does not take:
        // named. A byte that is no UTF-8 character is left to the usual message.
        const bool digits = std::any_of(text.begin(), text.end(), IsDigit);
        const bool character = failedAt < text.size() &&
                               static_cast<unsigned char>(text[failedAt]) >= 0x80 &&
                               cp1252::ReadUtf8(text, failedAt).Valid;
        return Refused(character && digits ? TFieldProblem::UnexpectedCharacter
                                           : TFieldProblem::NotANumber);
    }
    int i = 0;
    const auto at = [&](int k, TTokenKind kind) { return k < count && tokens[k].Kind == kind; };

    sign = '\0';
    if (at(i, TTokenKind::Sign)) {
        sign = tokens[i++].Letter;
    }
    char letter = '\0';
    if (at(i, TTokenKind::Letter)) {
        letter = tokens[i++].Letter;
        if (at(i, TTokenKind::Blank)) {
            ++i;
        }
    }

    // Up to three numbers; the separators after the degrees fix the style of the rest.
    std::string_view parts[3];
    int partCount = 0;
    enum class TStyle { None, Symbols, Colons, Blanks } style = TStyle::None;
    const auto takeNumber = [&] {
        const TToken& token = tokens[i++];
        parts[partCount++] = text.substr(token.Begin, token.End - token.Begin);
    };
    if (!at(i, TTokenKind::Number)) {
        return Refused(TFieldProblem::NotANumber);
    }
    takeNumber();
    if (at(i, TTokenKind::Degree)) {
        style = TStyle::Symbols;
        ++i;
        if (at(i, TTokenKind::Blank) && at(i + 1, TTokenKind::Number)) {
            ++i;
        }
    } else if (at(i, TTokenKind::Colon) && at(i + 1, TTokenKind::Number)) {
        style = TStyle::Colons;
        ++i;
    } else if (at(i, TTokenKind::Blank) && at(i + 1, TTokenKind::Number)) {
        style = TStyle::Blanks;
        ++i;
    }
    if (style != TStyle::None && at(i, TTokenKind::Number)) {
        takeNumber(); // minutes
        bool more = false;
        if (style == TStyle::Symbols) {
            if (at(i, TTokenKind::Minute)) {
                ++i;
            }
            if (at(i, TTokenKind::Blank) && at(i + 1, TTokenKind::Number)) {
                ++i;
            }
            more = at(i, TTokenKind::Number);
        } else {
            const TTokenKind separator =
                style == TStyle::Colons ? TTokenKind::Colon : TTokenKind::Blank;
            more = at(i, separator) && at(i + 1, TTokenKind::Number);
            i += more ? 1 : 0;
        }
        if (more) {
            takeNumber(); // seconds
            if (style == TStyle::Symbols && at(i, TTokenKind::Second)) {
                ++i;
            }
        }
    }
    if (letter == '\0') {
        if (at(i, TTokenKind::Blank) && at(i + 1, TTokenKind::Letter)) {
            ++i;
        }
        if (at(i, TTokenKind::Letter)) {
            letter = tokens[i++].Letter;
        }
    }
    if (i != count) {
        return Refused(TFieldProblem::NotANumber);
    }

    // Only the last part may carry decimals.
    for (int k = 0; k + 1 < partCount; ++k) {
        if (HasMark(parts[k], mark)) {
            return Refused(TFieldProblem::NotANumber);
        }
    }
    long double values[3] = {0.0L, 0.0L, 0.0L};
    for (int k = 0; k < partCount; ++k) {
        if (!ReadNumberToken(parts[k], mark, values[k])) {
            return Refused(TFieldProblem::NotANumber);
        }
    }
    const bool minutesSixty = partCount >= 2 && IsExactlySixty(parts[1], mark);
    if (partCount >= 2 && !minutesSixty && !IsBelowSixty(parts[1], mark)) {
        return Refused(TFieldProblem::MinutesOutOfRange);
    }
    const bool secondsSixty = partCount == 3 && IsExactlySixty(parts[2], mark);
    if (partCount == 3 && !secondsSixty && !IsBelowSixty(parts[2], mark)) {
        return Refused(TFieldProblem::SecondsOutOfRange);
    }
    // Seconds or minutes of 60 exactly are carried into the next minute or degree on the parts,
    // before they are combined, so that 10 59 60 is the very number 11 0 0 is. Only the last
    // part may have decimals, so each part carried into is a whole number, exact in extended.
    if (secondsSixty) {
        values[2] = 0.0L;
        values[1] += 1.0L;
    }
    if (minutesSixty || (secondsSixty && values[1] == 60.0L)) {
        values[1] -= 60.0L;
        values[0] += 1.0L;
    }
    const bool carried = minutesSixty || secondsSixty;
    long double magnitude = values[0];
    if (partCount >= 2) {
        try {
            magnitude = DmsToDegrees(values[0], values[1], values[2]);
        } catch (const std::exception&) {
            return Refused(TFieldProblem::OutOfRange); // beyond the extended range
        }
    }
    TFieldValue result = Finish(magnitude, sign, letter, axis);
    result.Dms = partCount >= 2;
    result.Marked = sign != '\0' || letter != '\0';
    result.Carried = carried && result.Problem == TFieldProblem::None;
    return result;
}

TFieldValue ReadHeight(std::string_view text, bool decimalComma) noexcept {
    const char mark = decimalComma ? ',' : '.';
    char sign = '\0';
    std::string_view number;
    long double magnitude = 0.0L;
    if (ReadPlainQuickly(text, mark, sign, magnitude)) {
        return {TFieldProblem::None, sign == '-' ? -magnitude : magnitude};
    }
    if (!IsPlainDecimal(text, mark, sign, number) || !ReadNumberToken(number, mark, magnitude)) {
        return Refused(TFieldProblem::NotANumber);
    }
    return {TFieldProblem::None, sign == '-' ? -magnitude : magnitude};
}

TMessage FieldProblemMessage(TFieldProblem problem, TAxis axis, std::string_view text) {
    std::size_t length = text.size();
    if (length > MaxQuotedLength) {
        // Cut before a character that would be split: its first bytes would show as escapes.
        length = MaxQuotedLength;
        for (std::size_t back = 0;
             back < 3 && (static_cast<unsigned char>(text[length]) & 0xC0u) == 0x80u; ++back) {
            --length;
        }
    }
    std::string quoted = PrintableText(text.substr(0, length));
    if (length < text.size()) {
        quoted += "...";
    }
    const bool latitude = axis == TAxis::Latitude;
    switch (problem) {
    case TFieldProblem::None:
        return {};
    case TFieldProblem::NotANumber:
        return {TMessageCode::InvalidNumber, {quoted}};
    case TFieldProblem::UnexpectedCharacter: {
        TToken tokens[MaxTokens];
        int count = 0;
        // The character the grammar refused, under either decimal mark.
        std::size_t at = text.size();
        for (const char mark : {'.', ','}) {
            Tokenize(text, mark, tokens, count, &at);
            if (at < text.size() && static_cast<unsigned char>(text[at]) >= 0x80) {
                break;
            }
        }
        if (at >= text.size() || static_cast<unsigned char>(text[at]) < 0x80) {
            return {TMessageCode::InvalidNumber, {quoted}};
        }
        const cp1252::TUtf8Character character = cp1252::ReadUtf8(text, at);
        const std::string shown(text.substr(at, character.Length));
        const char32_t code = character.CodePoint;
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
        return {TMessageCode::UnexpectedCharacter, {PrintableText(shown), hex, quoted}};
    }
    case TFieldProblem::MinutesOutOfRange:
        return {TMessageCode::MinutesOutOfRange, {quoted}};
    case TFieldProblem::SecondsOutOfRange:
        return {TMessageCode::SecondsOutOfRange, {quoted}};
    case TFieldProblem::SignAndLetter:
        return {TMessageCode::SignAndLetter, {quoted}};
    case TFieldProblem::WrongLetter:
        return {latitude ? TMessageCode::LongitudeLetterInLatitude
                         : TMessageCode::LatitudeLetterInLongitude,
                {quoted}};
    case TFieldProblem::OutOfRange:
        return {latitude ? TMessageCode::LatitudeOutOfRange : TMessageCode::LongitudeOutOfRange,
                {quoted}};
    }
    return {};
}

std::string DescribeFieldProblem(TFieldProblem problem, TAxis axis, std::string_view text) {
    return EnglishText(FieldProblemMessage(problem, axis, text));
}

namespace {

using UInt128 = unsigned __int128;

// The fields of an extended: magnitude = Significand * 2^BinaryExponent, denormals at the scale
// of the smallest exponent; a normal value has the leading bit of Significand set.
struct TExtendedParts {
    std::uint64_t Significand;
    int BinaryExponent;
    bool Negative;
    bool Finite;
};

TExtendedParts PartsOf(long double value) noexcept {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8,
                sizeof signAndExponent);
    const int biasedExponent = signAndExponent & 0x7FFF;
    return {significand, std::max(biasedExponent, 1) - 16383 - 63, (signAndExponent & 0x8000) != 0,
            biasedExponent != 0x7FFF};
}

// round(significand * 2^binaryExponent * factor), halves away from zero, in exact integer
// arithmetic: for binaryExponent <= 0 the product stays below 2^128 and the fraction is cut off
// by the shift, its first bit deciding.
UInt128 RoundScaled(std::uint64_t significand, int binaryExponent, std::uint64_t factor) noexcept {
    const UInt128 product = UInt128{significand} * factor;
    const int shift = -binaryExponent;
    if (shift == 0) {
        return product;
    }
    if (shift > 128) {
        return 0; // a product below 2^128 scaled by less than 2^-128: below a half
    }
    if (shift == 128) {
        return product >> 127;
    }
    return (product >> shift) + ((product >> (shift - 1)) & 1);
}

// The decimals column mode writes, at most: 10^18 times a magnitude below 2^64 stays below
// 2^124.
constexpr int MaxFixedDecimals = 18;

constexpr auto PowersOf10 = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t p = 1;
    for (std::uint64_t& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

// Writes all the digits of value (at least one) to end at p; returns where they start.
char* WriteAllDigits(char* p, std::uint64_t value) noexcept {
    do {
        p = WriteLowDigits(p, value, value >= 10 ? 2 : 1);
    } while (value != 0);
    return p;
}

// Writes units read with `decimals` (0 to 18) decimals to end at p: the integer digits (at least
// one), the mark and the decimals; returns where the text starts.
char* WriteScaled(char* p, UInt128 units, int decimals, char mark) noexcept {
    constexpr std::uint64_t Nineteen = PowersOf10[19];
    const bool wide = (units >> 64) != 0;
    // The last 19 digits, which hold every decimal, and what stands before them (below 2^124 /
    // 10^19, so within 64 bits).
    std::uint64_t low =
        wide ? static_cast<std::uint64_t>(units % Nineteen) : static_cast<std::uint64_t>(units);
    const std::uint64_t high = wide ? static_cast<std::uint64_t>(units / Nineteen) : 0;
    p = WriteLowDigits(p, low, decimals);
    if (decimals > 0) {
        *--p = mark;
    }
    if (!wide) {
        return WriteAllDigits(p, low);
    }
    p = WriteLowDigits(p, low, 19 - decimals);
    return WriteAllDigits(p, high);
}

// Appends the integer significand * 2^shift (shift >= 1) in decimal, every digit of it: the
// 32-bit words of the integer divided by 10^9 again and again, nine digits a remainder. Only
// magnitudes from 2^64 up come here (heights or eastings typed with 20 digits and more, and what
// a transformation makes of them), so the long division costs nothing that matters.
void AppendShiftedInteger(std::string& out, std::uint64_t significand, int shift) {
    // The largest finite extended is below 2^16384: 512 words and 4,933 digits, 549 remainders.
    constexpr int MaxWords = 16384 / 32 + 2;
    constexpr int MaxChunks = 4933 / 9 + 2;
    constexpr std::uint32_t Billion = 1'000'000'000;
    std::array<std::uint32_t, MaxWords> words{};
    const int first = shift / 32;
    const UInt128 placed = UInt128{significand} << (shift % 32); // below 2^96
    for (int k = 0; k < 3 && first + k < MaxWords; ++k) {
        words[static_cast<std::size_t>(first + k)] = static_cast<std::uint32_t>(placed >> (32 * k));
    }
    int count = std::min(first + 3, MaxWords);
    std::array<std::uint32_t, MaxChunks> chunks{};
    int chunkCount = 0;
    while (count > 0 && words[static_cast<std::size_t>(count - 1)] == 0) {
        --count;
    }
    while (count > 0 && chunkCount < MaxChunks) {
        std::uint64_t remainder = 0;
        for (int k = count - 1; k >= 0; --k) {
            const std::uint64_t current = remainder << 32 | words[static_cast<std::size_t>(k)];
            words[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(current / Billion);
            remainder = current % Billion;
        }
        chunks[static_cast<std::size_t>(chunkCount++)] = static_cast<std::uint32_t>(remainder);
        while (count > 0 && words[static_cast<std::size_t>(count - 1)] == 0) {
            --count;
        }
    }
    // The first remainder written last, each but the leading one with its nine digits.
    char text[9];
    char* const end = text + sizeof text;
    for (int k = chunkCount - 1; k >= 0; --k) {
        std::uint64_t chunk = chunks[static_cast<std::size_t>(k)];
        char* const start =
            k == chunkCount - 1 ? WriteAllDigits(end, chunk) : WriteLowDigits(end, chunk, 9);
        out.append(start, end);
    }
}

} // namespace

void AppendDecimal(std::string& out, long double value, int decimals, bool decimalComma) {
    const TExtendedParts parts = PartsOf(value);
    if (!parts.Finite) {
        AppendFileFixed(out, value, 0, decimals); // " INF", "-INF", " NAN"
        return;
    }
    decimals = std::clamp(decimals, 0, MaxFixedDecimals);
    const char mark = decimalComma ? ',' : '.';
    if (parts.BinaryExponent > 0) {
        // From 2^64 up the value is an integer: its digits, then zeros.
        if (parts.Negative) {
            out += '-';
        }
        AppendShiftedInteger(out, parts.Significand, parts.BinaryExponent);
        if (decimals > 0) {
            out += mark;
            out.append(static_cast<std::size_t>(decimals), '0');
        }
        return;
    }
    // Below 2^64: the value in units of the last decimal, rounded once, exactly.
    const UInt128 units = RoundScaled(parts.Significand, parts.BinaryExponent,
                                      PowersOf10[static_cast<std::size_t>(decimals)]);
    char text[48]; // "-", 20 integer digits, the mark, 18 decimals
    char* const end = text + sizeof text;
    char* p = WriteScaled(end, units, decimals, mark);
    if (parts.Negative) {
        *--p = '-';
    }
    out.append(p, end);
}

bool AppendDms(std::string& out, long double value, TAxis axis, int secondsDecimals,
               bool decimalComma) {
    const TExtendedParts parts = PartsOf(value);
    if (!parts.Finite || parts.BinaryExponent >= 32 - 63) {
        return false;
    }
    secondsDecimals = std::clamp(secondsDecimals, 0, 15);

    // The value in units of the last printed decimal of a second: value * 3600 * 10^S, exact
    // in 128 bits (below 2^64 * 2^62), rounded once.
    const std::uint64_t secondUnit = PowersOf10[static_cast<std::size_t>(secondsDecimals)];
    const std::uint64_t minuteUnits = 60 * secondUnit;
    const std::uint64_t degreeUnits = 60 * minuteUnits;
    const UInt128 units = RoundScaled(parts.Significand, parts.BinaryExponent, degreeUnits);
    const auto degrees = static_cast<std::uint64_t>(units / degreeUnits);
    const auto rest = static_cast<std::uint64_t>(units % degreeUnits);
    const std::uint64_t minutes = rest / minuteUnits;
    const std::uint64_t secondsUnits = rest % minuteUnits;

    char text[80];
    char* p = std::to_chars(text, text + 24, degrees).ptr;
    *p++ = '\xC2';
    *p++ = '\xB0';
    *p++ = static_cast<char>('0' + minutes / 10);
    *p++ = static_cast<char>('0' + minutes % 10);
    *p++ = '\'';
    const std::uint64_t wholeSeconds = secondsUnits / secondUnit;
    *p++ = static_cast<char>('0' + wholeSeconds / 10);
    *p++ = static_cast<char>('0' + wholeSeconds % 10);
    if (secondsDecimals > 0) {
        *p++ = decimalComma ? ',' : '.';
        std::uint64_t fraction = secondsUnits % secondUnit;
        for (int k = secondsDecimals - 1; k >= 0; --k) {
            p[k] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        p += secondsDecimals;
    }
    *p++ = '"';
    if (axis == TAxis::Latitude) {
        *p++ = parts.Negative ? 'S' : 'N';
    } else {
        *p++ = parts.Negative ? 'W' : 'E';
    }
    out.append(text, p);
    return true;
}

} // namespace geodatum
