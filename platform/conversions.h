// Conversions between text and extended numbers, with "." as the decimal separator whatever
// the process locale: the text-to-number conversion of typed input, the fixed-point formats of
// the result box and of coordinate files, and the number reader of coordinate files.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace geodatum {

// Text that is not a number for StrToFloat.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Converts typed text to extended, correctly rounded. Accepts spaces (not tabs) around the
// number, an optional sign, digits with an optional "." and further digits (at least one digit
// or the "."), and an optional exponent "E"/"e" with an optional sign and optional digits
// (exponent digits are read while the exponent so far is below 500; a digit left over makes
// the text invalid). Throws EConvertError for anything else and for a value too large for
// extended, with the message "'<text>' is not a valid floating point value".
long double StrToFloat(std::string_view text);

// Fixed format with the given precision (significant digits, 1 to 18) and digits (decimals, 0 to
// 18): the value taken to its first 18 significant digits (correctly rounded) is rounded once,
// halves away from zero, at `digits` decimals or at `precision` significant digits when that
// comes first, and written with its integer digits (a single "0" when none), "." and exactly
// `digits` decimals (no "." when digits is 0); "-" only when the value is negative and does not
// round to zero. When the rounded magnitude reaches 10^precision, the general format: at most
// `precision` significant digits, trailing zeros and a bare point dropped, "E" and the exponent
// ("1.2345678E9"). Infinities and NaN read "INF", "-INF" and "NAN".
std::string FloatToStrF(long double value, int precision, int digits);

// The outcome of reading one number token from a coordinate file.
enum class TFileNumberStatus {
    Ok,       // value holds the number (possibly an infinity, for a decimal exponent >= 5120)
    Invalid,  // not a number: input/output error 106
    Overflow, // beyond the extended range: "Floating point overflow"
};

struct TFileNumber {
    TFileNumberStatus Status;
    long double Value;
};

// The longest run of non-blank bytes that can be a number in a coordinate file.
inline constexpr std::size_t FileNumberMaxLength = 64;

// Reads one token (a run of at most 64 non-blank bytes) of a coordinate file: an optional sign,
// digits (possibly none), an optional "." and digits (possibly none), an optional exponent
// ("E"/"e", an optional sign, at least one digit); at least one digit must stand before the
// exponent, so a point alone or an exponent alone is Invalid, as is an empty or longer token.
// The value is correctly rounded. A number whose leading significant digit stands at 10^5120 or
// beyond is Ok with an infinity; any other number beyond the extended range is Overflow (with
// the infinity of its sign in Value).
TFileNumber ReadFileNumber(std::string_view token) noexcept;

// The most decimals AppendFileFixed writes; more are taken as this many.
inline constexpr int FileFixedMaxDecimals = 64;

// Appends value as a coordinate file writes it: right-aligned in at least `width` characters,
// `decimals` decimals, rounded halves away from zero on the first 18 significant digits, "-"
// for every negative value (negative zero included) even when all digits are zero, "." before
// the decimals (none when decimals is 0); from 2^120 up the exponent form " d.dE+dddd" ("-" in
// place of the blank for a negative value), two significant digits rounded the same way.
// Infinities and NaN are written " INF", "-INF" and " NAN", right-aligned likewise.
void AppendFileFixed(std::string& out, long double value, int width, int decimals);

} // namespace geodatum
