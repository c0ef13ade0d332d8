// Windows-1252, the character set of the program's own texts, and its conversion for display.
#pragma once

#include <string>
#include <string_view>

namespace geodatum {

// Converts Windows-1252 bytes to UTF-8. The five bytes Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same code.
std::string Cp1252ToUtf8(std::string_view text);

// Converts UTF-8 to Windows-1252; a character Windows-1252 lacks becomes "?".
std::string Utf8ToCp1252(std::string_view text);

} // namespace geodatum
