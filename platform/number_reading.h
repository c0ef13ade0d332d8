// Reading numbers from text, with "." as the decimal separator whatever the process locale: the
// text-to-number conversion of typed input and the number reader of coordinate files.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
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

// The two roads of ReadFileNumber, apart so that tests and a fuzzer can hold one against the
// other. The fast one reads the common shape, a token of at most 64 bytes with an optional sign
// and at most 19 significant digits, an optional point and at most 27 decimals, when the x87 unit
// rounds to 64 bits and to nearest, and gives the same value as the general one; for anything
// else it gives nothing. Column mode reads its plain numbers with it too, its decimal mark ","
// under a decimal comma.
std::optional<long double> ReadFileNumberFast(std::string_view token, char mark = '.') noexcept;
TFileNumber ReadFileNumberGeneral(std::string_view token) noexcept;

} // namespace geodatum
