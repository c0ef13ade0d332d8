// Windows-1252 to and from UTF-8 by table: bytes below 0x80 and from 0xA0 up are the Unicode
// code points of the same value; 0x80 to 0x9F map by cp1252::HighCharacters.
#include "platform/cp1252.h"

namespace geodatum {

namespace {

char32_t CodePointOf(unsigned char byte) noexcept {
    if (byte >= 0x80 && byte < 0xA0) {
        return cp1252::HighCharacters[byte - 0x80u];
    }
    return byte;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char ch : text) {
        AppendUtf8(out, CodePointOf(static_cast<unsigned char>(ch)));
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const cp1252::TUtf8Character character = cp1252::ReadUtf8(text, at);
        out += character.Valid ? cp1252::ByteOf(character.CodePoint).value_or('?') : '?';
        at += character.Length;
    }
    return out;
}

} // namespace geodatum
