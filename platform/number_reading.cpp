// Number text to extended: one scanner for the typed-input and file-token grammars, told by a
// rules value where they differ, and one decimal-to-extended core behind both.
#include "platform/number_reading.h"

#include <locale.h> // newlocale, locale_t (POSIX)

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace geodatum {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the conversions are defined on the x87 80-bit extended format");

// 10^0 .. 10^27 are exact in extended (5^27 < 2^64), so one multiplication or division by them
// is correctly rounded.
constexpr long double ExtendedPowersOf10[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                              1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                              1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                              1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int MaxExactPowerOf10 = 27;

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

// Whether the x87 unit rounds its results to the full 64-bit significand and to nearest: the
// process default, and what the engine's floating-point guard sets.
bool X87ExtendedToNearest() noexcept {
    constexpr unsigned short PrecisionAndRounding = 0x0F00; // bits 8-9 and 10-11
    constexpr unsigned short ExtendedToNearest = 0x0300;    // precision 11, rounding 00
    unsigned short control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    return (control & PrecisionAndRounding) == ExtendedToNearest;
}

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// Eight bytes of text as one little-endian word, the first byte lowest: whether they are all
// digits, and the number they write. A byte is a digit when its high nibble is 3 and adding 6
// leaves it so; once every high nibble is 3 the additions carry into no neighbour.
static_assert(std::endian::native == std::endian::little);

bool AreEightDigits(std::uint64_t eight) noexcept {
    constexpr std::uint64_t HighNibbles = 0xF0F0F0F0F0F0F0F0;
    constexpr std::uint64_t Threes = 0x3030303030303030;
    return (eight & HighNibbles) == Threes &&
           ((eight + 0x0606060606060606) & HighNibbles) == Threes;
}

// Each step joins neighbouring groups, the earlier one times a power of ten plus the later one:
// digits to pairs in 16-bit lanes, pairs to fours in 32-bit lanes, fours to the eight. No group
// outgrows its lane (99, 9999, 99999999), so nothing carries between lanes.
std::uint64_t EightDigitsValue(std::uint64_t eight) noexcept {
    eight -= 0x3030303030303030;
    eight = (eight * 10 + (eight >> 8)) & 0x00FF00FF00FF00FF;
    eight = (eight * 100 + (eight >> 16)) & 0x0000FFFF0000FFFF;
    return (eight * 10000 + (eight >> 32)) & 0xFFFFFFFF;
}

// Where the typed-input and the file-token grammars differ.
struct TNumberRules {
    bool BlanksAround;           // spaces (not tabs) may stand before and after the number
    bool PointAlone;             // a point without digits ("." or "-.") is a zero
    bool ExponentDigitsRequired; // an exponent letter needs a digit after it (and its sign)
    // Exponent digits are read while the exponent so far is below this; a digit left over
    // ends the scan there, where the end test rejects it.
    std::int64_t ExponentDigitsBelow;
};

constexpr TNumberRules TypedRules{true, true, false, 500};
constexpr TNumberRules FileRules{false, false, true, std::numeric_limits<std::int64_t>::max()};

// A number as the scanner finds it: sign, digits around the point, the explicit exponent
// (saturated at ExponentCap).
struct TScannedNumber {
    bool Negative;
    std::string_view IntDigits;
    std::string_view FracDigits;
    std::int64_t Exponent;
};

// The number that is the whole text under the rules, or nothing.
std::optional<TScannedNumber> ScanNumber(std::string_view text, const TNumberRules& rules) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (rules.BlanksAround && i < n && text[i] == ' ') {
            ++i;
        }
    };
    const auto skipDigits = [&] {
        const std::size_t start = i;
        while (i < n && IsDigit(text[i])) {
            ++i;
        }
        return text.substr(start, i - start);
    };

    skipBlanks();
    TScannedNumber number{false, {}, {}, 0};
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        number.Negative = text[i] == '-';
        ++i;
    }
    number.IntDigits = skipDigits();
    bool point = false;
    if (i < n && text[i] == '.') {
        point = true;
        ++i;
        number.FracDigits = skipDigits();
    }
    const bool digits = !number.IntDigits.empty() || !number.FracDigits.empty();
    if (!digits && !(point && rules.PointAlone)) {
        return std::nullopt;
    }
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (rules.ExponentDigitsRequired && (i == n || !IsDigit(text[i]))) {
            return std::nullopt;
        }
        while (i < n && IsDigit(text[i]) && number.Exponent < rules.ExponentDigitsBelow) {
            number.Exponent = std::min(number.Exponent * 10 + (text[i] - '0'), ExponentCap);
            ++i;
        }
        if (negativeExponent) {
            number.Exponent = -number.Exponent;
        }
    }
    skipBlanks();
    if (i != n) {
        return std::nullopt;
    }
    return number;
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

// Converts a scanned number to the correctly rounded extended, with the process locale, errno
// and the floating-point flags other than inexact left as they were.
TDecimalResult ConvertDecimal(const TScannedNumber& number) {
    // value = head digits followed by tail digits, times 10^scale
    std::int64_t scale = number.Exponent - static_cast<std::int64_t>(number.FracDigits.size());
    std::string_view head = number.IntDigits;
    std::string_view tail = number.FracDigits;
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

    const bool negative = number.Negative;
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

// The fast road of ReadFileNumber: a plain decimal of at most 19 significant digits and 27
// decimals, read in one pass with one rounding; nothing for any other token.
std::optional<long double> ReadPlainDecimal(std::string_view token, char mark) noexcept {
    if (token.empty() || token.size() > FileNumberMaxLength) {
        return std::nullopt;
    }
    const char* p = token.data();
    const char* const end = p + token.size();
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') {
        ++p;
    }
    // Leading zeros, before the point and after it, are no significant digits.
    const auto skipZeros = [&] {
        while (p != end && *p == '0') {
            ++p;
        }
    };
    std::uint64_t digits = 0;
    const auto readDigits = [&] {
        const char* const start = p;
        std::uint64_t eight = 0;
        while (end - p >= 8 && (std::memcpy(&eight, p, 8), AreEightDigits(eight))) {
            digits = digits * 100'000'000 + EightDigitsValue(eight);
            p += 8;
        }
        while (p != end && IsDigit(*p)) {
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
            ++p;
        }
        return p - start;
    };
    const char* const integerStart = p;
    skipZeros();
    std::ptrdiff_t significant = readDigits();
    bool anyDigit = p != integerStart;
    std::ptrdiff_t decimals = 0;
    if (p != end && *p == mark) {
        ++p;
        const char* const fractionStart = p;
        if (digits == 0) {
            skipZeros();
        }
        significant += readDigits();
        decimals = p - fractionStart;
        anyDigit = anyDigit || decimals > 0;
    }
    // More than 19 significant digits may have wrapped around; they are refused here.
    if (p != end || !anyDigit || significant > 19 || decimals > MaxExactPowerOf10 ||
        !X87ExtendedToNearest()) {
        return std::nullopt;
    }
    // digits < 10^19 < 2^64 and 10^decimals are exact in extended: the division is the one
    // rounding, to 64 bits and to nearest as the control word says, of a result between 10^-27
    // and 2^64 that needs no denormal and cannot overflow.
    const long double m = static_cast<long double>(digits);
    const long double magnitude = decimals == 0 ? m : m / ExtendedPowersOf10[decimals];
    return negative ? -magnitude : magnitude;
}

// The general road: the file grammar through the scanner and the decimal core.
TFileNumber ReadAnyFileNumber(std::string_view token) noexcept {
    constexpr TFileNumber invalid{TFileNumberStatus::Invalid, 0.0L};
    if (token.empty() || token.size() > FileNumberMaxLength) {
        return invalid;
    }
    const std::optional<TScannedNumber> number = ScanNumber(token, FileRules);
    if (!number) {
        return invalid;
    }
    const TDecimalResult result = ConvertDecimal(*number);
    if (result.Outcome == TDecimalOutcome::Overflow) {
        return {TFileNumberStatus::Overflow, result.Value};
    }
    return {TFileNumberStatus::Ok, result.Value};
}

} // namespace

long double StrToFloat(std::string_view text) {
    const std::optional<TScannedNumber> number = ScanNumber(text, TypedRules);
    if (!number) {
        ThrowNotAFloat(text);
    }
    const TDecimalResult result = ConvertDecimal(*number);
    if (result.Outcome != TDecimalOutcome::Finite) {
        ThrowNotAFloat(text);
    }
    return result.Value;
}

TFileNumber ReadFileNumber(std::string_view token) noexcept {
    if (const std::optional<long double> value = ReadPlainDecimal(token, '.')) {
        return {TFileNumberStatus::Ok, *value};
    }
    return ReadAnyFileNumber(token);
}

std::optional<long double> ReadFileNumberFast(std::string_view token, char mark) noexcept {
    return ReadPlainDecimal(token, mark);
}

TFileNumber ReadFileNumberGeneral(std::string_view token) noexcept {
    return ReadAnyFileNumber(token);
}

} // namespace geodatum
