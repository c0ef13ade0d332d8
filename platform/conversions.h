// Conversions between text and extended numbers, with "." as the decimal separator whatever
// the process locale: the text-to-number conversion of typed input, the fixed-point formats of
// the result box and of coordinate files, and the number reader of coordinate files.
#pragma once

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
// extended.
long double StrToFloat(std::string_view text);

// Fixed format with the given precision (significant digits) and digits (decimals): rounded
// once on the first 18 significant digits, halves away from zero; no sign when the value rounds
// to zero; the general format (at most `precision` significant digits, "E" and the exponent)
// when the rounded magnitude reaches 10^precision.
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

// Reads one token (a run of at most 64 non-blank bytes) of a coordinate file: an optional sign,
// digits (possibly none), an optional "." and digits (possibly none), an optional exponent with
// at least one digit; at least one digit must stand before the exponent.
TFileNumber ReadFileNumber(std::string_view token) noexcept;

// Appends value as a coordinate file writes it: right-aligned in at least `width` characters,
// `decimals` decimals, rounded halves away from zero on the first 18 significant digits, "-"
// for every negative value even when all digits are zero; from 2^120 up the exponent form
// " d.dE+dddd" ("-" in place of the blank for a negative value).
void AppendFileFixed(std::string& out, long double value, int width, int decimals);

} // namespace geodatum
