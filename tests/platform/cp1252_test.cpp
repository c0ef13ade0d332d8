// Windows-1252: the run-time conversions both ways and the literals converted while compiling.
// The expected bytes are those of the Windows-1252 code page chart.
#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace geodatum {
namespace {

TEST(Cp1252, ProgramTextsBecomeUnicode) {
    // "Transformação entre Sistemas Geodésicos"
    EXPECT_EQ(Cp1252ToUtf8("Transforma\xE7\xE3o entre Sistemas Geod\xE9sicos"),
              "Transformação entre Sistemas Geodésicos");
    // The em dash and the single right-pointing angle quotation mark of the list captions.
    EXPECT_EQ(Cp1252ToUtf8("SAD/69 \x97\x97\x9B C\xD3RREGO ALEGRE"), "SAD/69 ——› CÓRREGO ALEGRE");
}

TEST(Cp1252, EveryByteFrom80To9FMapsAsWindows1252) {
    struct Case {
        char byte;
        const char* utf8;
    };
    const Case cases[] = {
        {'\x80', "€"},      {'\x82', "‚"},      {'\x83', "ƒ"},      {'\x84', "„"},
        {'\x85', "…"},      {'\x86', "†"},      {'\x87', "‡"},      {'\x88', "ˆ"},
        {'\x89', "‰"},      {'\x8A', "Š"},      {'\x8B', "‹"},      {'\x8C', "Œ"},
        {'\x8E', "Ž"},      {'\x91', "‘"},      {'\x92', "’"},      {'\x93', "“"},
        {'\x94', "”"},      {'\x95', "•"},      {'\x96', "–"},      {'\x97', "—"},
        {'\x98', "˜"},      {'\x99', "™"},      {'\x9A', "š"},      {'\x9B', "›"},
        {'\x9C', "œ"},      {'\x9E', "ž"},      {'\x9F', "Ÿ"},      {'\x81', "\u0081"},
        {'\x8D', "\u008D"}, {'\x8F', "\u008F"}, {'\x90', "\u0090"}, {'\x9D', "\u009D"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(std::string(1, c.byte)), c.utf8)
            << "byte " << static_cast<int>(static_cast<unsigned char>(c.byte));
    }
    EXPECT_EQ(Cp1252ToUtf8("\xA0\xFF"), "\u00A0ÿ");
}

TEST(Cp1252, RoundTripsEveryByte) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) {
        all += static_cast<char>(byte);
    }
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, CharactersOutsideWindows1252BecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("a→b😀c"), "a?b?c");
    EXPECT_EQ(Utf8ToCp1252("\xC3"), "?"); // cut short
}

TEST(Cp1252, MalformedUtf8BecomesOneQuestionMarkPerByteThatStartsNoCharacter) {
    const std::pair<const char*, const char*> cases[] = {
        {"a\x80z", "a?z"},            // a stray continuation byte
        {"a\xC3z", "a?z"},            // a lead byte whose sequence is cut short
        {"\xE2\x82", "??"},           // cut short at the end
        {"\xC0\xAF", "??"},           // "/" in an overlong form
        {"\xED\xA0\x80", "???"},      // a surrogate
        {"\xF4\x90\x80\x80", "????"}, // past U+10FFFF
        {"\xFF\xC3\xA9", "?\xE9"},    // a byte that starts nothing, then "é"
        {"\xF0\x9F\x98\x80!", "?!"},  // well formed but outside Windows-1252: one mark
    };
    for (const auto& [utf8, expected] : cases) {
        EXPECT_EQ(Utf8ToCp1252(utf8), expected) << utf8;
    }
}

// The literals converted while compiling hold the bytes of the chart.
TEST(Cp1252Literal, HoldsTheWindows1252BytesOfItsCharacters) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Menu Principal"_cp1252, "Menu Principal"},
        {""_cp1252, ""},
        {"Opções"_cp1252, "Op\xE7\xF5"
                          "es"},
        {"€‚ƒ„…†‡ˆ‰Š‹ŒŽ"_cp1252, "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E"},
        {"‘’“”•–—˜™š›œžŸ"_cp1252, "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F"},
        // The five bytes the chart leaves undefined, as the C1 controls of their codes.
        {"\u0081\u008D\u008F\u0090\u009D"_cp1252, "\x81\x8D\x8F\x90\x9D"},
        {"\u00A0¡¿ÀÇÍÓÚáãçéêíõúÿ"_cp1252, "\xA0\xA1\xBF\xC0\xC7\xCD\xD3\xDA\xE1\xE3\xE7\xE9\xEA"
                                          "\xED\xF5\xFA\xFF"},
        {"a\0b"_cp1252, std::string_view("a\0b", 3)},
    };
    for (const auto& [literal, bytes] : cases) {
        EXPECT_EQ(literal, bytes);
    }
}

} // namespace
} // namespace geodatum
