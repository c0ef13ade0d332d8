// Compiled by ctest alone, one case at a time (GEODATUM_CASE): every case but the first must
// stop the compiler with the error its test expects.
#include "platform/cp1252.h"

namespace geodatum {

#if GEODATUM_CASE == 0
constexpr std::string_view Text = "Transformação entre Sistemas Geodésicos —›"_cp1252;
#elif GEODATUM_CASE == 1
constexpr std::string_view Text = "SAD/69 → WGS84"_cp1252; // U+2192
#elif GEODATUM_CASE == 2
constexpr std::string_view Text = "Ā"_cp1252; // U+0100, just past Latin-1
#elif GEODATUM_CASE == 3
constexpr std::string_view Text = "😀"_cp1252; // four bytes
#elif GEODATUM_CASE == 4
constexpr std::string_view Text = "a\x80"_cp1252; // a stray continuation byte
#elif GEODATUM_CASE == 5
constexpr std::string_view Text = "Op\xC3"_cp1252; // cut short
#elif GEODATUM_CASE == 6
constexpr std::string_view Text = "\xC0\xAF"_cp1252; // an overlong "/"
#elif GEODATUM_CASE == 7
constexpr std::string_view Text = "\xED\xA0\x80"_cp1252; // a surrogate
#elif GEODATUM_CASE == 8
constexpr std::string_view Text = "Op\xE7\xF5"
                                  "es"_cp1252; // Windows-1252 bytes where UTF-8 is due
#endif

} // namespace geodatum
