// Extended to number text: one 18-significant-digit decimal form, taken by exact integer
// arithmetic where it can and by the C library elsewhere, behind both fixed formats.
#include "platform/number_writing.h"
#include "platform/decimal_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace geodatum {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the conversions are defined on the x87 80-bit extended format");

using UInt128 = unsigned __int128;

// 5^27 is the largest power of five below 2^63: a 64-bit significand times it fits 127 bits.
constexpr int MaxPowerOf5 = 27;

// 10^0 .. 10^38 (all below 2^127) and 5^0 .. 5^27, looked up, not computed.
constexpr auto PowersOf10 = [] {
    std::array<UInt128, 39> powers{};
    UInt128 p = 1;
    for (UInt128& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

constexpr auto PowersOf5 = [] {
    std::array<std::uint64_t, MaxPowerOf5 + 1> powers{};
    std::uint64_t p = 1;
    for (std::uint64_t& power : powers) {
        power = p;
        p *= 5;
    }
    return powers;
}();

constexpr UInt128 PowerOf10(int n) {
    return PowersOf10[static_cast<std::size_t>(n)];
}

constexpr std::uint64_t PowerOf10U64(int n) {
    return static_cast<std::uint64_t>(PowerOf10(n));
}

constexpr UInt128 PowerOf5(int n) {
    return PowersOf5[static_cast<std::size_t>(n)];
}

// floor(log10(2^x)), from log10(2) ~ 78913 / 2^18; exact for |x| <= MaxLog10Argument, as the
// check below proves, which covers every magnitude the integer path takes.
constexpr int MaxLog10Argument = 126;

constexpr int FloorLog10OfPowerOf2(int x) {
    return (x * 78913) >> 18;
}

constexpr bool FloorLog10OfPowerOf2IsExact() {
    for (int x = -MaxLog10Argument; x <= MaxLog10Argument; ++x) {
        const int e = FloorLog10OfPowerOf2(x);
        // 10^e <= 2^x < 10^(e+1), in integers: for x < 0 compare 2^-x with 10^-e.
        const UInt128 power = UInt128{1} << (x >= 0 ? x : -x);
        const bool exact = x >= 0 ? PowerOf10(e) <= power && power < PowerOf10(e + 1)
                                  : PowerOf10(-e - 1) < power && power <= PowerOf10(-e);
        if (!exact) {
            return false;
        }
    }
    return true;
}
static_assert(FloorLog10OfPowerOf2IsExact());

// A finite positive value as d.ddddddddddddddddd * 10^Exponent: Digits holds the 18 significant
// digits of its correctly rounded (ties to even) decimal form, 10^17 <= Digits < 10^18.
struct TDecimal18 {
    std::uint64_t Digits;
    int Exponent;
};

constexpr std::uint64_t Decimal18High = PowerOf10U64(18);

// round(a / 2^shift) to even, for 0 < shift < 128.
UInt128 ShiftRoundEven(UInt128 a, int shift) {
    const UInt128 quotient = a >> shift;
    const UInt128 remainder = a & ((UInt128{1} << shift) - 1);
    const UInt128 half = UInt128{1} << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1) != 0)) {
        return quotient + 1;
    }
    return quotient;
}

// round(a / d) to even, for d < 2^127.
UInt128 DivideRoundEven(UInt128 a, UInt128 d) {
    const UInt128 quotient = a / d;
    const UInt128 twiceRemainder = (a % d) * 2;
    if (twiceRemainder > d || (twiceRemainder == d && (quotient & 1) != 0)) {
        return quotient + 1;
    }
    return quotient;
}

// round(significand * 2^binaryExponent * 10^k) to even, in exact integer arithmetic; false
// when the operands do not fit the 128-bit path.
bool ScaleRoundEven(std::uint64_t significand, int binaryExponent, int k, UInt128& result) {
    if (k >= 0) {
        if (k > MaxPowerOf5) {
            return false;
        }
        const UInt128 product = UInt128{significand} * PowerOf5(k); // < 2^127
        const int shift = binaryExponent + k;
        if (shift >= 0) {
            if (shift >= 64) {
                return false;
            }
            result = product << shift; // exact; refused if bits would be shifted out
            return (product >> (127 - shift)) == 0;
        }
        if (shift <= -128) {
            result = 0;
            return true;
        }
        result = ShiftRoundEven(product, -shift);
        return true;
    }
    if (-k > 38) {
        return false;
    }
    UInt128 dividend = significand;
    UInt128 divisor = PowerOf10(-k);
    if (binaryExponent >= 0) {
        if (binaryExponent > 63) {
            return false;
        }
        dividend <<= binaryExponent;
    } else {
        if (-binaryExponent > 60 || (divisor >> (126 + binaryExponent)) != 0) {
            return false;
        }
        divisor <<= -binaryExponent;
    }
    result = DivideRoundEven(dividend, divisor);
    return true;
}

// The 18-digit form by to_chars (exact, but slow on extended): for denormals and the
// magnitudes the integer path does not cover.
TDecimal18 Decimal18Slow(long double magnitude) {
    char text[48];
    const auto end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 17).ptr;
    // "d.ddddddddddddddddde+X"
    std::uint64_t digits = static_cast<std::uint64_t>(text[0] - '0');
    for (int i = 2; i < 19; ++i) {
        digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    int exponent = 0;
    const char* exponentStart = text + 20; // after 'e'
    if (*exponentStart == '+') {
        ++exponentStart;
    }
    std::from_chars(exponentStart, end, exponent);
    return {digits, exponent};
}

// The fields of an extended, read without going through the x87 unit.
struct TExtendedBits {
    std::uint64_t Significand; // with its explicit leading bit
    int BiasedExponent;        // 0 for zeros and denormals, 0x7FFF for infinities and NaN
    bool Negative;
};

TExtendedBits BitsOf(long double value) {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8,
                sizeof signAndExponent);
    return {significand, signAndExponent & 0x7FFF, (signAndExponent & 0x8000) != 0};
}

// The extended with the given fields, the reverse of BitsOf.
long double ValueOf(std::uint64_t significand, unsigned signAndExponent) {
    long double value = 0;
    const auto high = static_cast<std::uint16_t>(signAndExponent);
    std::memcpy(&value, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &high, sizeof high);
    return value;
}

// The 18-digit form of a finite non-zero value's magnitude.
TDecimal18 ToDecimal18(long double value, TExtendedBits bits) {
    const std::uint64_t significand = bits.Significand;
    const long double magnitude = bits.Negative ? -value : value;
    if (bits.BiasedExponent == 0 || (significand >> 63) == 0) {
        return Decimal18Slow(magnitude); // denormal
    }
    const int binaryExponent = bits.BiasedExponent - 16383 - 63; // magnitude = significand * 2^this
    // 2^leading <= magnitude < 2^(leading + 1). ScaleRoundEven refuses every magnitude beyond
    // 2^±126 anyway; the bound keeps the estimate below within its proven range.
    const int leading = binaryExponent + 63;
    if (leading < -MaxLog10Argument || leading > MaxLog10Argument) {
        return Decimal18Slow(magnitude);
    }
    // 10^exponent <= magnitude < 2 * 10^(exponent + 1), so magnitude * 10^(17 - exponent) lies
    // in [10^17, 2 * 10^18) and so does its rounding.
    int exponent = FloorLog10OfPowerOf2(leading);
    UInt128 scaled;
    if (!ScaleRoundEven(significand, binaryExponent, 17 - exponent, scaled)) {
        return Decimal18Slow(magnitude);
    }
    if (scaled >= Decimal18High) {
        // A tenth of the product above, at least 10^17 - 1/20 and below 2 * 10^17, rounds into
        // [10^17, 2 * 10^17].
        ++exponent;
        if (!ScaleRoundEven(significand, binaryExponent, 17 - exponent, scaled)) {
            return Decimal18Slow(magnitude);
        }
    }
    return {static_cast<std::uint64_t>(scaled), exponent};
}

// The 18 digits rounded to keep `kept` significant digits, halves away from zero: the kept
// digits as an integer (10^kept after a carry); kept < 0 gives 0, kept >= 18 all 18 digits.
std::uint64_t RoundDigitsAway(std::uint64_t digits, int kept) {
    if (kept < 0) {
        return 0;
    }
    if (kept >= 18) {
        return digits;
    }
    const std::uint64_t divisor = PowerOf10U64(18 - kept);
    const std::uint64_t quotient = digits / divisor;
    return digits % divisor >= divisor / 2 ? quotient + 1 : quotient;
}

// The first `count` significant digits of a decimal, rounded halves away from zero; a carry into
// a new digit (9.99 to 10.0) moves the exponent up.
struct TSignificant {
    std::uint64_t Digits;
    int Exponent;
};

TSignificant RoundSignificant(const TDecimal18& decimal, int count) {
    TSignificant result{RoundDigitsAway(decimal.Digits, count), decimal.Exponent};
    if (result.Digits == PowerOf10U64(count)) {
        result.Digits /= 10;
        ++result.Exponent;
    }
    return result;
}

// Writes value in decimal at p and returns the end.
char* WriteUnsigned(char* p, std::uint64_t value) {
    return std::to_chars(p, p + 20, value).ptr;
}

// Writes the integer `scaledDigits` followed by `zeros` zeros, read as a number with
// `decimals` decimals ("0.dd" when it has no integer digit; no point when decimals is 0).
char* WriteFixedDigits(char* p, std::uint64_t scaledDigits, int zeros, int decimals) {
    char digits[24];
    char* digitsEnd = WriteUnsigned(digits, scaledDigits);
    const int digitCount = static_cast<int>(digitsEnd - digits);
    const int length = digitCount + zeros;
    if (length <= decimals) {
        *p++ = '0';
        *p++ = '.';
        p = std::fill_n(p, decimals - length, '0');
        p = std::copy(digits, digitsEnd, p);
        return std::fill_n(p, zeros, '0');
    }
    // Integer digits, then the point before the last `decimals` of the digits and zeros.
    const int integerLength = length - decimals;
    for (int i = 0; i < length; ++i) {
        if (i == integerLength) {
            *p++ = '.';
        }
        *p++ = i < digitCount ? digits[i] : '0';
    }
    return p;
}

// The fast fixed format takes values whose magnitude times 10^decimals stays below this: below
// 10^16, so that at most 16 digits stand before the last decimal and all of them are among the
// 18 significant digits of the value.
constexpr UInt128 FastIntegerLimit = UInt128{1} << 53;

// Writes text at p, after blanks up to `width` characters, and returns the end.
char* PutRightAligned(char* p, const char* text, std::size_t length, int width) {
    if (width > 0 && static_cast<std::size_t>(width) > length) {
        p = std::fill_n(p, static_cast<std::size_t>(width) - length, ' ');
    }
    std::memcpy(p, text, length);
    return p + length;
}

// The eight decimal digits of a value below 10^8, zeros first where it has fewer, as text in one
// little-endian word, the first digit lowest. The value is cut into two four-digit halves in
// 32-bit lanes, each half into two-digit pairs in 16-bit lanes, each pair into digits in bytes;
// the divisions by 100 and by 10 are multiplications by 10486 / 2^20 and 103 / 2^10, exact for
// numbers below 10^4 and 10^2, and no lane's product reaches the next lane's bits that are kept.
std::uint64_t EightDigitsText(std::uint64_t value) {
    std::uint64_t lanes = value / 10000 | (value % 10000) << 32;
    std::uint64_t high = ((lanes * 10486) >> 20) & 0x0000007F0000007F;
    lanes = high | (lanes - high * 100) << 16;
    high = ((lanes * 103) >> 10) & 0x000F000F000F000F;
    lanes = high | (lanes - high * 10) << 8;
    return lanes + 0x3030303030303030;
}

// Writes `scaled` (below 10^8) read with `decimals` (0 to 7) decimals at p: at least one integer
// digit, the sign when negative, right-aligned in `width`; returns the end.
char* WriteEightDigits(char* p, std::uint64_t scaled, bool negative, int width, int decimals) {
    const std::uint64_t eight = EightDigitsText(scaled);
    const int integerLength = 8 - decimals;
    // Zeros past the number, for the copy of a fixed length below.
    char text[32] = {};
    // text[1..8] holds the integer digits and the point and all decimals but the last, which
    // goes to text[9]; the sign, if any, goes just before the first integer digit kept.
    if (decimals == 0) {
        std::memcpy(text + 1, &eight, 8);
    } else {
        const std::uint64_t integerBytes = (std::uint64_t{1} << (8 * integerLength)) - 1;
        const std::uint64_t withPoint = (eight & integerBytes) |
                                        std::uint64_t{'.'} << (8 * integerLength) |
                                        (eight & ~integerBytes) << 8;
        std::memcpy(text + 1, &withPoint, 8);
        text[9] = static_cast<char>(eight >> 56);
    }
    const std::uint64_t nonZeros = eight ^ 0x3030303030303030;
    const int leadingZeros = nonZeros == 0 ? 8 : std::countr_zero(nonZeros) / 8;
    int start = 1 + std::min(leadingZeros, integerLength - 1);
    if (negative) {
        text[--start] = '-';
    }
    const int end = decimals == 0 ? 9 : 10;
    const auto length = static_cast<std::size_t>(end - start);
    if (width > FileFixedMaxText - 16) {
        return PutRightAligned(p, text + start, length, width);
    }
    if (width > 0 && static_cast<std::size_t>(width) > length) {
        p = std::fill_n(p, static_cast<std::size_t>(width) - length, ' ');
    }
    // Sixteen bytes at once, the number and zeros after it: with at most FileFixedMaxText - 16
    // characters of padding before, they stay within the room the caller gives.
    std::memcpy(p, text + start, 16);
    return p + length;
}

// The fast road of AppendFileFixed. The general road rounds at the last decimal, halves away
// from zero, the value taken to 18 significant digits; with the value scaled (magnitude times
// 10^decimals) below FastIntegerLimit every digit written stands among those 18, so it writes
// that value scaled, rounded to an integer. The fast road rounds the exact value scaled instead,
// and answers only where the two roundings cannot differ: it writes at out and returns the end,
// or writes nothing and returns null. Built into each caller, so that the fields of the value stay
// in registers from the entry of the writer to the digits.
[[gnu::always_inline]] inline char* WriteFast(char* out, TExtendedBits bits, int width,
                                              int decimals) {
    if (decimals < 0 || decimals > MaxPowerOf5) {
        return nullptr;
    }
    std::uint64_t rounded = 0;
    if (bits.BiasedExponent != 0 || bits.Significand != 0) {
        // A normal value only: magnitude = significand * 2^binaryExponent.
        if (bits.BiasedExponent == 0 || bits.BiasedExponent == 0x7FFF ||
            (bits.Significand >> 63) == 0) {
            return nullptr;
        }
        const int binaryExponent = bits.BiasedExponent - 16383 - 63;
        // magnitude * 10^decimals = significand * 5^decimals / 2^shift, exactly: the product
        // is below 2^127, its integer part and fraction are cut apart by the shift.
        const int shift = -(binaryExponent + decimals);
        if (shift < 1 || shift > 127) {
            return nullptr;
        }
        const UInt128 product = UInt128{bits.Significand} * PowerOf5(decimals);
        // Taking the value to 18 significant digits moves the value scaled by at most half a
        // unit of its 18th digit, below 5 * 10^-18 of it and so below (integer + 1) * 2^-57: a
        // fraction farther than that from a half rounds the same way before and after.
        if (shift < 64) {
            // The common case, the same steps in 64-bit words: the fraction is the low word's
            // last `shift` bits, the integer what is left of both words.
            const auto high = static_cast<std::uint64_t>(product >> 64);
            const auto low = static_cast<std::uint64_t>(product);
            if ((high >> shift) != 0) {
                return nullptr;
            }
            const std::uint64_t integer = high << (64 - shift) | low >> shift;
            if (integer >= FastIntegerLimit) {
                return nullptr;
            }
            const std::uint64_t fraction = low & ((std::uint64_t{1} << shift) - 1);
            const std::uint64_t half = std::uint64_t{1} << (shift - 1);
            const std::uint64_t distance = fraction >= half ? fraction - half : half - fraction;
            const std::uint64_t nearHalf =
                shift >= 57 ? (integer + 1) << (shift - 57) : ((integer + 1) >> (57 - shift)) + 1;
            if (distance <= nearHalf) {
                return nullptr;
            }
            rounded = integer + (fraction > half ? 1 : 0);
        } else {
            const UInt128 integer = product >> shift;
            if (integer >= FastIntegerLimit) {
                return nullptr;
            }
            const UInt128 fraction = product & ((UInt128{1} << shift) - 1);
            const UInt128 half = UInt128{1} << (shift - 1);
            const UInt128 distance = fraction >= half ? fraction - half : half - fraction;
            const UInt128 nearHalf =
                shift >= 57 ? (integer + 1) << (shift - 57) : ((integer + 1) >> (57 - shift)) + 1;
            if (distance <= nearHalf) {
                return nullptr;
            }
            rounded = static_cast<std::uint64_t>(integer) + (fraction > half ? 1 : 0);
        }
    }
    if (rounded < 100'000'000 && decimals < 8) {
        return WriteEightDigits(out, rounded, bits.Negative, width, decimals);
    }
    // From the right: the decimals, the point, the integer digits (at least one), the sign.
    char text[48]; // "-", 16 digits, ".", 27 decimals
    char* const end = text + sizeof text;
    char* p = WriteLowDigits(end, rounded, decimals);
    if (decimals > 0) {
        *--p = '.';
    }
    do {
        p = WriteLowDigits(p, rounded, rounded >= 10 ? 2 : 1);
    } while (rounded != 0);
    if (bits.Negative) {
        *--p = '-';
    }
    return PutRightAligned(out, p, static_cast<std::size_t>(end - p), width);
}

// The general road: the 18-digit form of any value, rounded at the last decimal or written in
// the exponent form, at out; returns the end.
char* WriteGeneral(char* out, long double value, TExtendedBits bits, int width, int decimals) {
    decimals = std::clamp(decimals, 0, FileFixedMaxDecimals);
    char text[160];
    char* p = text;
    const bool negative = bits.Negative;
    if (bits.BiasedExponent == 0x7FFF) {
        const bool isNaN = (bits.Significand << 1) != 0;
        return PutRightAligned(out, isNaN ? " NAN" : negative ? "-INF" : " INF", 4, width);
    }
    TDecimal18 decimal{0, 0};
    if (bits.BiasedExponent != 0 || bits.Significand != 0) {
        decimal = ToDecimal18(value, bits);
    }
    if (bits.BiasedExponent >= 16383 + 120) { // magnitude >= 2^120
        // Exponent form: " d.dE+dddd", two significant digits.
        const auto [kept, exponent] = RoundSignificant(decimal, 2);
        *p++ = negative ? '-' : ' ';
        *p++ = static_cast<char>('0' + kept / 10);
        *p++ = '.';
        *p++ = static_cast<char>('0' + kept % 10);
        *p++ = 'E';
        // From 2^120 to the largest extended the exponent runs from 36 to 4932: a plus sign
        // and four digits.
        *p++ = '+';
        *p++ = static_cast<char>('0' + exponent / 1000);
        *p++ = static_cast<char>('0' + exponent / 100 % 10);
        *p++ = static_cast<char>('0' + exponent / 10 % 10);
        *p++ = static_cast<char>('0' + exponent % 10);
        return PutRightAligned(out, text, static_cast<std::size_t>(p - text), width);
    }
    if (negative) {
        *p++ = '-';
    }
    // All 18 digits kept when the last decimal lies at or beyond the 18th, zeros after them.
    const int kept = decimal.Exponent + 1 + decimals;
    if (decimal.Digits == 0) {
        p = WriteFixedDigits(p, 0, 0, decimals);
    } else if (kept >= 18) {
        p = WriteFixedDigits(p, decimal.Digits, kept - 18, decimals);
    } else {
        p = WriteFixedDigits(p, RoundDigitsAway(decimal.Digits, kept), 0, decimals);
    }
    return PutRightAligned(out, text, static_cast<std::size_t>(p - text), width);
}

} // namespace

std::string FloatToStrF(long double value, int precision, int digits) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);

    const bool negative = value < 0;
    TDecimal18 decimal{0, 0};
    if (value != 0) {
        decimal = ToDecimal18(value, BitsOf(value));
    }
    char text[64];
    char* p = text;
    // Rounded at `digits` decimals, or at `precision` significant digits when fewer decimals
    // are left (-1 or fewer when the integer digits alone exceed it).
    const int integerDigits = decimal.Exponent + 1;
    const int decimals = std::min(digits, precision - integerDigits);
    if (decimals >= 0) {
        const std::uint64_t scaled =
            decimal.Digits == 0 ? 0 : RoundDigitsAway(decimal.Digits, integerDigits + decimals);
        // Only a value with `precision` integer digits (and no decimal) can round up to
        // 10^precision.
        if (integerDigits < precision || scaled < PowerOf10U64(precision)) {
            if (negative && scaled != 0) {
                *p++ = '-';
            }
            p = WriteFixedDigits(p, scaled, 0, decimals);
            if (digits > decimals) {
                if (decimals == 0) {
                    *p++ = '.';
                }
                p = std::fill_n(p, digits - decimals, '0');
            }
            return std::string(text, p);
        }
    }

    // General format: at most `precision` significant digits, "E" and the exponent.
    auto [kept, exponent] = RoundSignificant(decimal, precision);
    while (kept % 10 == 0 && kept >= 10) {
        kept /= 10;
    }
    if (negative) {
        *p++ = '-';
    }
    char keptText[24];
    char* keptEnd = WriteUnsigned(keptText, kept);
    *p++ = keptText[0];
    if (keptEnd - keptText > 1) {
        *p++ = '.';
        p = std::copy(keptText + 1, keptEnd, p);
    }
    *p++ = 'E';
    p = std::to_chars(p, text + sizeof text, exponent).ptr;
    return std::string(text, p);
}

namespace {

// The general road from the fields of the value, apart from the fast road's registers.
[[gnu::noinline]] char* WriteGeneralBits(char* p, std::uint64_t significand,
                                         unsigned signAndExponent, int width, int decimals) {
    const TExtendedBits bits{significand, static_cast<int>(signAndExponent & 0x7FFF),
                             (signAndExponent & 0x8000) != 0};
    return WriteGeneral(p, ValueOf(significand, signAndExponent), bits, width, decimals);
}

} // namespace

namespace number_writing_detail {

char* WriteFileFixedBits(char* p, std::uint64_t significand, unsigned signAndExponent, int width,
                         int decimals) {
    const TExtendedBits bits{significand, static_cast<int>(signAndExponent & 0x7FFF),
                             (signAndExponent & 0x8000) != 0};
    if (char* end = WriteFast(p, bits, width, decimals)) {
        return end;
    }
    return WriteGeneralBits(p, significand, signAndExponent, width, decimals);
}

} // namespace number_writing_detail

namespace {

// Appends what a road wrote into text; above the widest text the blanks go first.
template <typename TWrite> void AppendWritten(std::string& out, int width, TWrite write) {
    char text[FileFixedMaxText];
    if (width <= FileFixedMaxText) {
        const char* end = write(text, width);
        out.append(text, static_cast<std::size_t>(end - text));
        return;
    }
    const char* end = write(text, 0);
    const auto length = static_cast<std::size_t>(end - text);
    if (static_cast<std::size_t>(width) > length) {
        out.append(static_cast<std::size_t>(width) - length, ' ');
    }
    out.append(text, length);
}

} // namespace

void AppendFileFixed(std::string& out, long double value, int width, int decimals) {
    AppendWritten(out, width,
                  [&](char* p, int w) { return WriteFileFixed(p, value, w, decimals); });
}

bool AppendFileFixedFast(std::string& out, long double value, int width, int decimals) {
    bool written = false;
    AppendWritten(out, width, [&](char* p, int w) {
        char* end = WriteFast(p, BitsOf(value), w, decimals);
        written = end != nullptr;
        return written ? end : p;
    });
    return written;
}

void AppendFileFixedGeneral(std::string& out, long double value, int width, int decimals) {
    AppendWritten(out, width, [&](char* p, int w) {
        return WriteGeneral(p, value, BitsOf(value), w, decimals);
    });
}

} // namespace geodatum
