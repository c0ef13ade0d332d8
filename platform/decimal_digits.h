// What the number writers share: the decimal digits of 0 to 99, two a number, and the writing
// of a number's last digits with them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace geodatum {

// "00" to "99": the two digits of n at 2 n, so that a writer copies two digits at once.
inline constexpr auto DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the last `count` decimal digits of value (zeros where it has fewer) to end at p, two at
// a time, takes them off value and returns where they start.
inline char* WriteLowDigits(char* p, std::uint64_t& value, int count) noexcept {
    for (; count >= 2; count -= 2) {
        p -= 2;
        std::memcpy(p, &DigitPairs[static_cast<std::size_t>(value % 100) * 2], 2);
        value /= 100;
    }
    if (count == 1) {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return p;
}

} // namespace geodatum
