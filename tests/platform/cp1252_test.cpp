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
    struct TCase {
        char byte;
        const char* utf8;
    };
    const TCase cases[] = {
        {'\x80', "€"},      {'\x82', "‚"},      {'\x83', "ƒ"},      {'\x84', "„"},
        {'\x85', "…"},      {'\x86', "†"},      {'\x87', "‡"},      {'\x88', "ˆ"},
        {'\x89', "‰"},      {'\x8A', "Š"},      {'\x8B', "‹"},      {'\x8C', "Œ"},
        {'\x8E', "Ž"},      {'\x91', "‘"},      {'\x92', "’"},      {'\x93', "“"},
        {'\x94', "”"},      {'\x95', "•"},      {'\x96', "–"},      {'\x97', "—"},
        {'\x98', "˜"},      {'\x99', "™"},      {'\x9A', "š"},      {'\x9B', "›"},
        {'\x9C', "œ"},      {'\x9E', "ž"},      {'\x9F', "Ÿ"},      {'\x81', "\u0081"},
        {'\x8D', "\u008D"}, {'\x8F', "\u008F"}, {'\x90', "\u0090"}, {'\x9D', "\u009D"},
    };
    for (const TCase& c : cases) {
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

} // namespace
} // namespace geodatum
