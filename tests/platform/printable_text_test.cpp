// Bytes quoted in messages: what a terminal would hide or obey is escaped, text is kept. The
// expected escapes are written out by hand from the bytes' values; valid and malformed UTF-8 as
// the Unicode standard's table of well-formed byte sequences has them.
#include "platform/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace geodatum {
namespace {

using namespace std::string_literals;

TEST(PrintableText, EscapesControlsAndMalformedBytesAndKeepsText) {
    struct Case {
        std::string Text;
        std::string Shown;
    };
    const Case cases[] = {
        // Printable text, accents and the symbols of coordinates stay as they are.
        {"-23.5", "-23.5"},
        {"", ""},
        {"Florianópolis", "Florianópolis"},
        {"23°33′01.872″S", "23°33′01.872″S"},
        {"C:\\dados\\x41", "C:\\dados\\x41"},     // a backslash is not an escape of ours
        {"\xF0\x9F\x8C\x8E", "\xF0\x9F\x8C\x8E"}, // four bytes, U+1F30E
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"}, // U+10FFFF, the last code point
        // NUL, the other C0 controls and DEL.
        {"23\0"s
         "5",
         "23\\05"},
        {"\x1B[2J-23", "\\x1B[2J-23"},
        {"a\tb\r\n", "a\\x09b\\x0D\\x0A"},
        {"\x01\x1F\x7F", "\\x01\\x1F\\x7F"},
        // C1 controls: valid UTF-8, but a CSI (U+009B) starts a terminal sequence.
        {"\xC2\x9B"
         "2J",
         "\\xC2\\x9B2J"},
        {"\xC2\x80\xC2\x9F\xC2\xA0", "\\xC2\\x80\\xC2\\x9F\xC2\xA0"}, // U+00A0 is printable
        // Malformed UTF-8, one escape a byte, reading going on at the next byte.
        {"\xFF", "\\xFF"},
        {"23\xB0"
         "30'S",
         "23\\xB030'S"},                              // a Windows-1252 degree sign
        {"S\xE3o", "S\\xE3o"},                        // "São" in Windows-1252
        {"\xC3", "\\xC3"},                            // cut short at the end
        {"\xE2\x80-", "\\xE2\\x80-"},                 // cut short before an ASCII byte
        {"\xC0\xAF", "\\xC0\\xAF"},                   // overlong "/"
        {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},          // overlong, three bytes
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},          // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // past U+10FFFF
        {"\x80\xBF", "\\x80\\xBF"},                   // stray continuations
    };
    for (const Case& c : cases) {
        const std::string shown = PrintableText(c.Text);
        EXPECT_EQ(shown, c.Shown) << c.Shown;
        // What it gives is printable: a second pass changes nothing.
        EXPECT_EQ(PrintableText(shown), shown) << c.Shown;
    }
}

TEST(PrintableText, NoByteOfAnyValueReachesTheTerminalRaw) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string shown = PrintableText(std::string(1, static_cast<char>(byte)));
        const bool kept = byte >= 0x20 && byte < 0x7F;
        EXPECT_EQ(shown.size() == 1, kept) << byte;
        for (const char c : shown) {
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << byte;
        }
    }
}

} // namespace
} // namespace geodatum
