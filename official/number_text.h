// Numbers in messages and listings: the shortest decimal text, without exponent, that reads back
// as the same double.
#pragma once

#include <charconv>
#include <string>

namespace geodatum {

inline std::string ShortestText(double value) {
    // The longest fixed form of a double has 309 digits before the point, 1074 after it.
    char buffer[1100];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

} // namespace geodatum
