// Expected number text worked out digit by digit in schoolbook long arithmetic from an extended
// value's bits, with nothing of the program's own formatting: the exact decimal value, column
// mode's fixed notation and degrees, minutes and seconds.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace geodatum::testing {

// A non-negative decimal: Digits (most significant first, no leading zeros; empty for 0) times
// 10^-Scale.
struct ExactDecimal {
    std::string Digits;
    int Scale = 0;
};

// Multiplies a decimal digit string by a small factor.
inline std::string MultiplyDigits(const std::string& digits, std::uint32_t factor) {
    std::string product(digits.size() + 12, '0');
    std::uint64_t carry = 0;
    std::size_t k = product.size();
    for (std::size_t i = digits.size(); i-- > 0;) {
        const std::uint64_t value = static_cast<std::uint64_t>(digits[i] - '0') * factor + carry;
        product[--k] = static_cast<char>('0' + value % 10);
        carry = value / 10;
    }
    while (carry > 0) {
        product[--k] = static_cast<char>('0' + carry % 10);
        carry /= 10;
    }
    product.erase(0, product.find_first_not_of('0'));
    return product;
}

inline bool SignBit(long double value) {
    std::uint16_t signAndExponent = 0;
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, 2);
    return (signAndExponent & 0x8000) != 0;
}

// |value| * factor, exactly: significand * 2^e as significand * 5^-e / 10^-e for e < 0.
inline ExactDecimal ExactMagnitude(long double value, std::uint32_t factor = 1) {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &value, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, 2);
    int exponent = signAndExponent & 0x7FFF;
    exponent = (exponent == 0 ? 1 : exponent) - 16383 - 63;
    ExactDecimal result;
    result.Digits = MultiplyDigits(std::to_string(significand), factor);
    for (; exponent > 0; --exponent) {
        result.Digits = MultiplyDigits(result.Digits, 2);
    }
    for (; exponent < 0; ++exponent) {
        result.Digits = MultiplyDigits(result.Digits, 5);
        ++result.Scale;
    }
    return result;
}

// Adds one unit in the last digit.
inline std::string IncrementDigits(std::string digits) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') {
        digits[--i] = '0';
    }
    if (i == 0) {
        digits.insert(digits.begin(), '1');
    } else {
        ++digits[i - 1];
    }
    return digits;
}

// The decimal cut to `keep` digits: up when the dropped digits are above half, or exactly half
// and either halfAway or the last kept digit odd.
inline ExactDecimal RoundToDigits(ExactDecimal number, std::size_t keep, bool halfAway) {
    if (number.Digits.size() <= keep) {
        return number;
    }
    const std::string dropped = number.Digits.substr(keep);
    std::string kept = number.Digits.substr(0, keep);
    const int drop = static_cast<int>(dropped.size());
    number.Scale -= drop;
    const bool aboveHalf =
        dropped[0] > '5' ||
        (dropped[0] == '5' && dropped.find_first_not_of('0', 1) != std::string::npos);
    const bool half = dropped[0] == '5' && !aboveHalf;
    const bool odd = !kept.empty() && (kept.back() - '0') % 2 == 1;
    if (aboveHalf || (half && (halfAway || odd))) {
        kept = IncrementDigits(kept);
    }
    kept.erase(0, kept.find_first_not_of('0'));
    number.Digits = kept;
    return number;
}

// The decimal rounded at `decimals` decimals, halves away from zero.
inline ExactDecimal RoundAtDecimals(ExactDecimal number, int decimals) {
    if (number.Scale <= decimals) {
        return number;
    }
    const int drop = number.Scale - decimals;
    if (static_cast<int>(number.Digits.size()) < drop) {
        // Below 10^-decimals / 10: rounds to zero.
        return ExactDecimal{"", decimals};
    }
    return RoundToDigits(number, number.Digits.size() - static_cast<std::size_t>(drop), true);
}

// Text with exactly `decimals` decimals.
inline std::string FixedText(ExactDecimal number, int decimals) {
    std::string digits = number.Digits;
    digits.append(static_cast<std::size_t>(decimals - number.Scale), '0');
    if (digits.size() <= static_cast<std::size_t>(decimals)) {
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    }
    const std::size_t integers = digits.size() - static_cast<std::size_t>(decimals);
    return decimals == 0 ? digits : digits.substr(0, integers) + "." + digits.substr(integers);
}

// Column mode's fixed notation: the exact value rounded once at the decimals, halves away from
// zero, every integer digit; "-" for any negative value.
inline std::string ExpectedFixed(long double value, int decimals) {
    const ExactDecimal number = RoundAtDecimals(ExactMagnitude(value), decimals);
    return (SignBit(value) ? "-" : "") + FixedText(number, decimals);
}

// Degrees, minutes and seconds: |value| * 3600 rounded once at `secondsDecimals`, halves away.
inline std::string ExpectedDms(long double value, bool latitude, int secondsDecimals) {
    const ExactDecimal seconds = RoundAtDecimals(ExactMagnitude(value, 3600), secondsDecimals);
    const std::string scaledText = FixedText(seconds, secondsDecimals);
    unsigned __int128 units = 0;
    for (const char c : scaledText) {
        if (c != '.') {
            units = units * 10 + static_cast<unsigned>(c - '0');
        }
    }
    unsigned __int128 unit = 1;
    for (int k = 0; k < secondsDecimals; ++k) {
        unit *= 10;
    }
    const auto degrees = static_cast<std::uint64_t>(units / (3600 * unit));
    const auto minutes = static_cast<unsigned>(units / (60 * unit) % 60);
    const unsigned __int128 secondUnits = units % (60 * unit);
    const auto whole = static_cast<unsigned>(secondUnits / unit);
    std::string text = std::to_string(degrees) + "\xC2\xB0" + (minutes < 10 ? "0" : "") +
                       std::to_string(minutes) + "'" + (whole < 10 ? "0" : "") +
                       std::to_string(whole);
    if (secondsDecimals > 0) {
        std::string fraction = std::to_string(static_cast<std::uint64_t>(secondUnits % unit));
        fraction.insert(0, static_cast<std::size_t>(secondsDecimals) - fraction.size(), '0');
        text += "." + fraction;
    }
    const bool negative = SignBit(value);
    return text + "\"" + (latitude ? (negative ? "S" : "N") : (negative ? "W" : "E"));
}

// An extended value from its 80-bit pattern: 4 hex digits of sign and exponent, 16 of
// significand (the form of the reference vectors).
inline long double ExtendedFromBits(const char* bits) {
    const std::string text(bits);
    const auto signAndExponent =
        static_cast<std::uint16_t>(std::stoul(text.substr(0, 4), nullptr, 16));
    const std::uint64_t significand = std::stoull(text.substr(4), nullptr, 16);
    long double value = 0.0L;
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &signAndExponent, 2);
    return value;
}

} // namespace geodatum::testing
