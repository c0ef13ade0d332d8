// The accelerators the menu gives its captions.
#include "ui/accelerators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace geodatum {
namespace {

// The position ChooseAccelerators gives a caption that has no free letter or digit.
constexpr std::size_t None = std::string_view::npos;
constexpr std::string_view Opcoes = "Op\xE7\xF5"
                                    "es";    // Opções
constexpr std::string_view Area = "\xC1rea"; // Área
constexpr std::string_view Er = "\xE9r";     // ér

// One menu level: its captions and the expected accelerator position of each. Rule names the case
// in failure output.
struct AcceleratorCase {
    const char* Rule;
    std::vector<std::string_view> Captions;
    std::vector<std::size_t> Positions;
};

TEST(ChooseAccelerators, FollowsTheRuleAtOneLevel) {
    // "nothing left" traced: "ab" takes A at 0. In "AB", A is taken, so B at 1. In "ba", B and A
    // are both taken, giving None. Under "digits count", "- 2D" skips '-' and ' ' and takes '2' at
    // 2.
    const std::vector<AcceleratorCase> cases{
        {"top level of the window", {Opcoes, "Ajuda"}, {0, 0}},
        {"items of Opcoes", {"Arquivo", "Manual", "Sair"}, {0, 0, 0}},
        {"items of Ajuda", {"Sobre"}, {0}},
        {"a taken letter moves on, compared in upper case", {"Arquivo", "abrir"}, {0, 1}},
        {"accented letters are skipped", {Area, Er}, {1, None}},
        {"digits count, punctuation does not", {"- 2D", "2", "(x)"}, {2, None, 1}},
        {"nothing left", {"ab", "AB", "ba"}, {0, 1, None}},
        {"an empty caption", {"", "x"}, {None, 0}},
    };
    for (const AcceleratorCase& c : cases) {
        EXPECT_EQ(ChooseAccelerators(c.Captions), c.Positions) << c.Rule;
    }
}

TEST(MarkAccelerator, PutsTheMarkAndDoublesAmpersands) {
    EXPECT_EQ(MarkAccelerator("Sair", 0), "&Sair");
    EXPECT_EQ(MarkAccelerator("abrir", 1), "a&brir");
    // Traced: 'A' is copied, '&' becomes "&&", then the mark goes before 'B', giving "A&&&B".
    EXPECT_EQ(MarkAccelerator("A&B", 2), "A&&&B");
    EXPECT_EQ(MarkAccelerator("A&B", None), "A&&B");
    // The accented byte is copied unchanged; the mark goes before the byte at position 1.
    EXPECT_EQ(MarkAccelerator(Area, 1), "\xC1&rea");
}

} // namespace
} // namespace geodatum
