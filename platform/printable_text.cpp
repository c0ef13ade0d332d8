// Escaping of bytes a terminal would hide or act on, character by character over UTF-8.
#include "platform/printable_text.h"

#include "platform/cp1252.h"

namespace geodatum {

namespace {

// PrintableText reads the text one UTF-8 character at a time through cp1252::ReadUtf8 and copies
// each printable character whole; every byte of an invalid or control character goes through
// AppendByteEscape instead.
constexpr std::string_view HexDigits = "0123456789ABCDEF";

void AppendByteEscape(std::string& out, unsigned char byte) {
    if (byte == 0) {
        out += "\\0";
        return;
    }
    out += "\\x";
    // High nibble first, so 0x1B becomes "\x1B".
    out += HexDigits[byte >> 4];
    out += HexDigits[byte & 0x0F];
}

// A C1 control, 0x80 to 0x9F, is a two-byte character, so both of its bytes get escaped.
bool IsControl(char32_t c) noexcept {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const cp1252::TUtf8Character character = cp1252::ReadUtf8(text, at);
        if (!character.Valid || IsControl(character.CodePoint)) {
            for (std::size_t k = 0; k < character.Length; ++k) {
                AppendByteEscape(out, static_cast<unsigned char>(text[at + k]));
            }
        } else {
            out.append(text, at, character.Length);
        }
        at += character.Length;
    }
    return out;
}

} // namespace geodatum
