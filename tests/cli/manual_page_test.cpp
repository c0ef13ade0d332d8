// The manual page of geodatum-convert and its --help name the same options, so neither can gain
// or lose one alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace geodatum {
namespace {

// Every option named in a text: "-h", "--help", "--decimal-comma"; not a lone "-", "--", a
// negative number, or a hyphen inside a word ("Windows-1252", "geodatum-convert").
std::set<std::string> OptionsNamedIn(const std::string& text) {
    // A preceding byte in this set means a dash continues a word rather than starting an option,
    // as in "Windows-1252". The set includes '-' so that a dash right after another dash never
    // starts a name.
    const auto isWordByte = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    };
    // Only lowercase letters and hyphens continue a name, so "--decimal-comma" is taken whole,
    // while a digit, a capital or "*" ends it.
    const auto isNameByte = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
    std::set<std::string> names;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '-' || (i > 0 && isWordByte(text[i - 1]))) {
            continue;
        }
        const std::size_t dashes = text.compare(i, 2, "--") == 0 ? 2 : 1;
        std::size_t end = i + dashes;
        // A name must begin with a lowercase letter after its dashes, so "-30.5", a lone "-" and
        // "--" followed by a space are all dropped here.
        if (end >= text.size() || text[end] < 'a' || text[end] > 'z') {
            continue;
        }
        while (end < text.size() && isNameByte(text[end])) {
            ++end;
        }
        names.insert(text.substr(i, end - i));
        // The byte at end is not a name byte and so not a dash, which is why the loop's ++i can
        // skip it without missing an option.
        i = end;
    }
    return names;
}

std::string HelpText() {
    std::FILE* pipe = popen(GEODATUM_CONVERT_PATH " --help", "r");
    EXPECT_NE(pipe, nullptr);
    std::string text;
    char block[4096];
    // Reading stops at the first zero-length read, whether at end of output or on an error. A null
    // pipe skips the loop entirely.
    for (std::size_t n; pipe != nullptr && (n = std::fread(block, 1, sizeof block, pipe)) > 0;) {
        text.append(block, n);
    }
    // pclose gives the command's exit status, so a failing --help fails the test. A pipe that
    // never opened counts as -1.
    EXPECT_EQ(pipe != nullptr ? pclose(pipe) : -1, 0);
    return text;
}

std::string ManualPageSource() {
    std::ifstream file(GEODATUM_MANUAL_PAGE_PATH);
    EXPECT_TRUE(file) << GEODATUM_MANUAL_PAGE_PATH;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Join(const std::set<std::string>& names) {
    std::ostringstream text;
    for (const std::string& name : names) {
        text << ' ' << name;
    }
    return text.str();
}

TEST(ManualPage, NamesTheOptionsTheHelpNames) {
    const std::set<std::string> help = OptionsNamedIn(HelpText());
    const std::set<std::string> page = OptionsNamedIn(ManualPageSource());
    // Without this guard, two empty sets would make both differences below pass trivially.
    ASSERT_TRUE(help.contains("--help")) << "no options found in --help:" << Join(help);
    std::set<std::string> onlyHelp;
    std::set<std::string> onlyPage;
    // set_difference needs sorted input, which std::set already provides.
    std::ranges::set_difference(help, page, std::inserter(onlyHelp, onlyHelp.end()));
    std::ranges::set_difference(page, help, std::inserter(onlyPage, onlyPage.end()));
    EXPECT_TRUE(onlyHelp.empty()) << "named by --help only:" << Join(onlyHelp);
    EXPECT_TRUE(onlyPage.empty()) << "named by the manual page only:" << Join(onlyPage);
}

TEST(ManualPage, OptionNamesAreFoundInText) {
    EXPECT_EQ(OptionsNamedIn("*-h*, *--help* and --decimal-comma; -30.5, - and -- are not; "
                             "nor Windows-1252 or geodatum-convert"),
              (std::set<std::string>{"-h", "--help", "--decimal-comma"}));
}

} // namespace
} // namespace geodatum
