// Number text in both directions: one decimal-to-extended core behind the typed-input and
// file-token grammars, and one 18-significant-digit decimal form behind both fixed formats.
#include "platform/conversions.h"

#include <locale.h> // newlocale, locale_t (POSIX)

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace geodatum {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the conversions are defined on the x87 80-bit extended format");

using UInt128 = unsigned __int128;

// 10^0 .. 10^27 are exact in extended (5^27 < 2^64), so one multiplication or division by them
// is correctly rounded.
constexpr long double ExtendedPowersOf10[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                              1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                              1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                              1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int MaxExactPowerOf10 = 27;

// 10^0 .. 10^38 (all below 2^127) and 5^0 .. 5^27 (below 2^63), looked up, not computed.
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
    std::array<std::uint64_t, MaxExactPowerOf10 + 1> powers{};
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

// The bounds that decide a decimal number without converting it. A number whose leading digit
// stands at 10^E with E >= 4933 is at least 10^4933, beyond the largest extended (about
// 1.19e4932); with E <= -4952 it is below 10^-4951, less than half the smallest denormal
// (about 3.65e-4951), and rounds to zero.
constexpr std::int64_t FirstOverflowExponent = 4933;
constexpr std::int64_t LastUnderflowExponent = -4952;
// Coordinate files read a number whose leading digit stands at 10^5120 or beyond as an infinity.
constexpr std::int64_t FileInfinityExponent = 5120;
// Explicit exponents are saturated here; every decision above is taken far below it.
constexpr std::int64_t ExponentCap = 1'000'000'000;

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// What the decimal core makes of a number.
enum class TDecimalOutcome {
    Finite,   // Value is the correctly rounded extended
    Overflow, // rounds beyond the extended range
    Huge,     // leading digit at 10^5120 or beyond
};

struct TDecimalResult {
    TDecimalOutcome Outcome;
    long double Value;
};

// Converts sign, integer digits, fraction digits and a (saturated) decimal exponent to the
// correctly rounded extended, with the process locale, errno and the floating-point flags
// other than inexact left as they were.
TDecimalResult ConvertDecimal(bool negative, std::string_view intDigits,
                              std::string_view fracDigits, std::int64_t exponent) {
    // value = head digits followed by tail digits, times 10^scale
    std::int64_t scale = exponent - static_cast<std::int64_t>(fracDigits.size());
    std::string_view head = intDigits;
    std::string_view tail = fracDigits;
    const std::size_t firstInt = head.find_first_not_of('0');
    if (firstInt == std::string_view::npos) {
        head = {};
        const std::size_t firstFrac = tail.find_first_not_of('0');
        tail = firstFrac == std::string_view::npos ? std::string_view{} : tail.substr(firstFrac);
    } else {
        head.remove_prefix(firstInt);
    }
    // Trailing zeros only scale.
    const std::size_t lastTail = tail.find_last_not_of('0');
    if (lastTail == std::string_view::npos) {
        scale += static_cast<std::int64_t>(tail.size());
        tail = {};
        const std::size_t lastHead = head.find_last_not_of('0');
        const std::size_t keep = lastHead == std::string_view::npos ? 0 : lastHead + 1;
        scale += static_cast<std::int64_t>(head.size() - keep);
        head = head.substr(0, keep);
    } else {
        scale += static_cast<std::int64_t>(tail.size() - lastTail - 1);
        tail = tail.substr(0, lastTail + 1);
    }

    const long double zero = negative ? -0.0L : 0.0L;
    const std::size_t count = head.size() + tail.size();
    if (count == 0) {
        return {TDecimalOutcome::Finite, zero};
    }
    const std::int64_t leadingExponent = scale + static_cast<std::int64_t>(count) - 1;
    const long double infinity = negative ? -std::numeric_limits<long double>::infinity()
                                          : std::numeric_limits<long double>::infinity();
    if (leadingExponent >= FileInfinityExponent) {
        return {TDecimalOutcome::Huge, infinity};
    }
    if (leadingExponent >= FirstOverflowExponent) {
        return {TDecimalOutcome::Overflow, infinity};
    }
    if (leadingExponent <= LastUnderflowExponent) {
        return {TDecimalOutcome::Finite, zero};
    }

    // Up to 19 digits are exact in the 64-bit significand; with an exact power of ten the one
    // operation below is the only rounding.
    if (count <= 19 && scale >= -MaxExactPowerOf10 && scale <= MaxExactPowerOf10) {
        std::uint64_t mantissa = 0;
        for (const char c : head) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        }
        for (const char c : tail) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        }
        const long double m = static_cast<long double>(mantissa);
        const long double value =
            scale >= 0 ? m * ExtendedPowersOf10[scale] : m / ExtendedPowersOf10[-scale];
        return {TDecimalOutcome::Finite, negative ? -value : value};
    }

    // Otherwise glibc's correctly rounded reading, in the C locale, of the digits alone.
    char local[128];
    std::string heap;
    char* text = local;
    const std::size_t needed = count + 24;
    if (needed > sizeof local) {
        heap.resize(needed);
        text = heap.data();
    }
    char* p = text;
    p = std::copy(head.begin(), head.end(), p);
    p = std::copy(tail.begin(), tail.end(), p);
    *p++ = 'e';
    p = std::to_chars(p, text + needed - 1, scale).ptr;
    *p = '\0';

    const int savedErrno = errno;
    std::fexcept_t savedFlags;
    std::fegetexceptflag(&savedFlags, FE_ALL_EXCEPT);
    const long double value = strtold_l(text, nullptr, CLocale());
    std::fesetexceptflag(&savedFlags, FE_ALL_EXCEPT);
    errno = savedErrno;

    if (std::isinf(value)) {
        return {TDecimalOutcome::Overflow, infinity};
    }
    return {TDecimalOutcome::Finite, negative ? -value : value};
}

[[noreturn]] void ThrowNotAFloat(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    throw EConvertError(message);
}

// A finite positive value as d.ddddddddddddddddd * 10^Exponent: Digits holds the 18 significant
// digits of its correctly rounded (ties to even) decimal form, 10^17 <= Digits < 10^18.
struct TDecimal18 {
    std::uint64_t Digits;
    int Exponent;
};

constexpr std::uint64_t Decimal18Low = PowerOf10U64(17);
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
        if (k > MaxExactPowerOf10) {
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

// The 18-digit form of a finite non-zero value's magnitude.
TDecimal18 ToDecimal18(long double value, TExtendedBits bits) {
    const std::uint64_t significand = bits.Significand;
    const int biasedExponent = bits.BiasedExponent;
    const long double magnitude = bits.Negative ? -value : value;
    if (biasedExponent == 0 || (significand >> 63) == 0) {
        return Decimal18Slow(magnitude); // denormal
    }
    const int binaryExponent = biasedExponent - 16383 - 63; // magnitude = significand * 2^this
    // floor(log10(2^(binaryExponent + 63))): the decimal exponent or one below it.
    int exponent = ((binaryExponent + 63) * 78913) >> 18;
    for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
        UInt128 scaled;
        if (!ScaleRoundEven(significand, binaryExponent, 17 - exponent, scaled)) {
            return Decimal18Slow(magnitude);
        }
        if (scaled < Decimal18High) {
            if (scaled < Decimal18Low) {
                break; // cannot happen with a correct estimate; be safe
            }
            return {static_cast<std::uint64_t>(scaled), exponent};
        }
    }
    return Decimal18Slow(magnitude);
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

void AppendRightAligned(std::string& out, const char* text, std::size_t length, int width) {
    if (width > 0 && static_cast<std::size_t>(width) > length) {
        out.append(static_cast<std::size_t>(width) - length, ' ');
    }
    out.append(text, length);
}

} // namespace

long double StrToFloat(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t intStart = i;
    while (i < n && IsDigit(text[i])) {
        ++i;
    }
    const std::string_view intDigits = text.substr(intStart, i - intStart);
    std::string_view fracDigits;
    bool point = false;
    if (i < n && text[i] == '.') {
        point = true;
        const std::size_t fracStart = ++i;
        while (i < n && IsDigit(text[i])) {
            ++i;
        }
        fracDigits = text.substr(fracStart, i - fracStart);
    }
    if (intDigits.empty() && !point) {
        ThrowNotAFloat(text);
    }
    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        // Exponent digits are taken while the exponent so far is below 500; a digit left over
        // fails the blank test below.
        while (i < n && IsDigit(text[i]) && exponent < 500) {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    while (i < n && text[i] == ' ') {
        ++i;
    }
    if (i != n) {
        ThrowNotAFloat(text);
    }
    const TDecimalResult result = ConvertDecimal(negative, intDigits, fracDigits, exponent);
    if (result.Outcome != TDecimalOutcome::Finite) {
        ThrowNotAFloat(text);
    }
    return result.Value;
}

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

TFileNumber ReadFileNumber(std::string_view token) noexcept {
    constexpr TFileNumber invalid{TFileNumberStatus::Invalid, 0.0L};
    const std::size_t n = token.size();
    if (n == 0 || n > FileNumberMaxLength) {
        return invalid;
    }
    std::size_t i = 0;
    bool negative = false;
    if (token[0] == '+' || token[0] == '-') {
        negative = token[0] == '-';
        ++i;
    }
    const std::size_t intStart = i;
    while (i < n && IsDigit(token[i])) {
        ++i;
    }
    const std::string_view intDigits = token.substr(intStart, i - intStart);
    std::string_view fracDigits;
    if (i < n && token[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < n && IsDigit(token[i])) {
            ++i;
        }
        fracDigits = token.substr(fracStart, i - fracStart);
    }
    // A point alone, or an exponent with nothing before it, is no number.
    if (intDigits.empty() && fracDigits.empty()) {
        return invalid;
    }
    std::int64_t exponent = 0;
    if (i < n && (token[i] == 'E' || token[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (token[i] == '+' || token[i] == '-')) {
            negativeExponent = token[i] == '-';
            ++i;
        }
        if (i == n || !IsDigit(token[i])) {
            return invalid;
        }
        while (i < n && IsDigit(token[i])) {
            exponent = std::min(exponent * 10 + (token[i] - '0'), ExponentCap);
            ++i;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    if (i != n) {
        return invalid;
    }
    const TDecimalResult result = ConvertDecimal(negative, intDigits, fracDigits, exponent);
    if (result.Outcome == TDecimalOutcome::Overflow) {
        return {TFileNumberStatus::Overflow, result.Value};
    }
    return {TFileNumberStatus::Ok, result.Value};
}

void AppendFileFixed(std::string& out, long double value, int width, int decimals) {
    decimals = std::clamp(decimals, 0, FileFixedMaxDecimals);
    char text[160];
    char* p = text;
    const TExtendedBits bits = BitsOf(value);
    const bool negative = bits.Negative;
    if (bits.BiasedExponent == 0x7FFF) {
        const bool isNaN = (bits.Significand << 1) != 0;
        AppendRightAligned(out, isNaN ? " NAN" : negative ? "-INF" : " INF", 4, width);
        return;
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
        *p++ = '+';                       // 2^120 and up: the exponent is 36 or more
        const int absExponent = exponent; // at most 4932
        *p++ = static_cast<char>('0' + absExponent / 1000);
        *p++ = static_cast<char>('0' + absExponent / 100 % 10);
        *p++ = static_cast<char>('0' + absExponent / 10 % 10);
        *p++ = static_cast<char>('0' + absExponent % 10);
        AppendRightAligned(out, text, static_cast<std::size_t>(p - text), width);
        return;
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
    AppendRightAligned(out, text, static_cast<std::size_t>(p - text), width);
}

} // namespace geodatum
