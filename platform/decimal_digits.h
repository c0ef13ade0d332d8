// The table the number writers share: the decimal digits of 0 to 99, two a number.
#pragma once

#include <array>
#include <cstddef>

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

} // namespace geodatum
