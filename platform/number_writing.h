// Writing extended numbers as text, with "." as the decimal separator whatever the process
// locale: the fixed-point formats of the result box and of coordinate files.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace geodatum {

// Fixed format with the given precision (significant digits, 1 to 18) and digits (decimals, 0 to
// 18): the value taken to its first 18 significant digits (correctly rounded) is rounded once,
// halves away from zero, at `digits` decimals or at `precision` significant digits when that
// comes first, and written with its integer digits (a single "0" when none), "." and exactly
// `digits` decimals (no "." when digits is 0); "-" only when the value is negative and does not
// round to zero. When the rounded magnitude reaches 10^precision, the general format: at most
// `precision` significant digits, trailing zeros and a bare point dropped, "E" and the exponent
// ("1.2345678E9"). Infinities and NaN read "INF", "-INF" and "NAN".
std::string FloatToStrF(long double value, int precision, int digits);

// The most decimals AppendFileFixed writes; more are taken as this many.
inline constexpr int FileFixedMaxDecimals = 64;

// Appends value as a coordinate file writes it: right-aligned in at least `width` characters,
// `decimals` decimals, rounded halves away from zero on the first 18 significant digits, "-"
// for every negative value (negative zero included) even when all digits are zero, "." before
// the decimals (none when decimals is 0); from 2^120 up the exponent form " d.dE+dddd" ("-" in
// place of the blank for a negative value), two significant digits rounded the same way.
// Infinities and NaN are written " INF", "-INF" and " NAN", right-aligned likewise.
void AppendFileFixed(std::string& out, long double value, int width, int decimals);

// The most characters AppendFileFixed writes before padding to its width.
inline constexpr int FileFixedMaxText = 160;

namespace number_writing_detail {
char* WriteFileFixedBits(char* p, std::uint64_t significand, unsigned signAndExponent, int width,
                         int decimals);
} // namespace number_writing_detail

// Writes at p what AppendFileFixed appends and returns the end of it; p must have room for the
// larger of width and FileFixedMaxText characters, and what lies past the end returned, within
// that room, may be overwritten. The value is read where it lies, in place of a copy
// passed through memory, and its fields go on in integer registers.
inline char* WriteFileFixed(char* p, const long double& value, int width, int decimals) {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8,
                sizeof signAndExponent);
    return number_writing_detail::WriteFileFixedBits(p, significand, signAndExponent, width,
                                                     decimals);
}

// The two roads of AppendFileFixed, apart so that tests and a fuzzer can hold one against the
// other. The fast one takes zeros and normal values whose magnitude times 10^decimals is below
// 2^53, with 0 to 27 decimals, when their rounding is not near a half, and appends the same
// bytes as the general one; for anything else it appends nothing and returns false.
bool AppendFileFixedFast(std::string& out, long double value, int width, int decimals);
void AppendFileFixedGeneral(std::string& out, long double value, int width, int decimals);

} // namespace geodatum
