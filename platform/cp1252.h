// Windows-1252, the character set of the program's own texts: conversion to and from UTF-8 at
// run time, and "…"_cp1252, which turns a UTF-8 literal into Windows-1252 bytes while compiling.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace geodatum {

// Converts Windows-1252 bytes to UTF-8. The five bytes Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same code.
std::string Cp1252ToUtf8(std::string_view text);

// Converts UTF-8 to Windows-1252; a character Windows-1252 lacks becomes "?", and so does each
// byte that starts no well-formed character.
std::string Utf8ToCp1252(std::string_view text);

namespace cp1252 {

// The characters of the bytes 0x80 to 0x9F; every other byte stands for the code point of its
// own value.
inline constexpr std::array<char32_t, 32> HighCharacters{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// The byte of a character, or nothing when Windows-1252 lacks it.
constexpr std::optional<char> ByteOf(char32_t c) noexcept {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < HighCharacters.size(); ++i) {
        if (HighCharacters[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

// One character read from UTF-8: its code point and how many bytes it took. Malformed input (a
// stray continuation byte, a sequence cut short, an overlong form, a surrogate, a value past
// U+10FFFF, a byte that never starts one) reads as not Valid, taking one byte.
struct TUtf8Character {
    char32_t CodePoint;
    std::size_t Length;
    bool Valid;
};

// The character that starts at text[at], at < text.size().
constexpr TUtf8Character ReadUtf8(std::string_view text, std::size_t at) noexcept {
    constexpr TUtf8Character malformed{0, 1, false};
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0; // the smallest code point of this length: below it is overlong
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07u;
        least = 0x10000;
    } else {
        return malformed;
    }
    if (text.size() - at < length) {
        return malformed;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0u) != 0x80u) {
            return malformed;
        }
        c = (c << 6) | (next & 0x3Fu);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return malformed;
    }
    return {c, length, true};
}

// A UTF-8 string literal as a template argument.
template <std::size_t N> struct TUtf8Literal {
    consteval TUtf8Literal(const char (&text)[N]) noexcept {
        for (std::size_t i = 0; i < N; ++i) {
            Text[i] = text[i];
        }
    }
    char Text[N]{};
};

// The Windows-1252 bytes of a literal of N - 1 UTF-8 bytes, which they never outnumber.
template <std::size_t N> struct TCp1252Bytes {
    std::array<char, N> Bytes{};
    std::size_t Size = 0;

    constexpr std::string_view View() const noexcept { return {Bytes.data(), Size}; }
};

// Never defined, and not constexpr: reached while compiling, either call stops the build with an
// error that names it.
void MalformedUtf8InLiteral();
void CharacterNotInWindows1252();

template <std::size_t N> consteval TCp1252Bytes<N> ToCp1252(const TUtf8Literal<N>& literal) {
    const std::string_view text(literal.Text, N - 1);
    TCp1252Bytes<N> converted;
    std::size_t at = 0;
    while (at < text.size()) {
        const TUtf8Character character = ReadUtf8(text, at);
        if (!character.Valid) {
            MalformedUtf8InLiteral();
        }
        const std::optional<char> byte = ByteOf(character.CodePoint);
        if (!byte) {
            CharacterNotInWindows1252();
        }
        converted.Bytes[converted.Size++] = *byte;
        at += character.Length;
    }
    return converted;
}

// The bytes of each literal in static storage, so that a view of them never dangles.
template <TUtf8Literal Literal> inline constexpr TCp1252Bytes Converted = ToCp1252(Literal);

} // namespace cp1252

// "Opções"_cp1252: the Windows-1252 bytes of a UTF-8 literal, converted while compiling. Malformed
// UTF-8 or a character Windows-1252 lacks stops the build.
template <cp1252::TUtf8Literal Literal> consteval std::string_view operator""_cp1252() noexcept {
    return cp1252::Converted<Literal>.View();
}

} // namespace geodatum
