// Byte-exact files for the file conversion tests: golden files and a scratch folder per test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace geodatum::testing {

// Joins the folder GEODATUM_TEST_DATA_DIR, which the build must define, and name with a slash.
inline std::string GoldenPath(std::string_view name) {
    return std::string(GEODATUM_TEST_DATA_DIR) + "/" + std::string(name);
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // EXPECT rather than ASSERT: on a missing file the test goes on, and the failed stream yields
    // an empty string.
    EXPECT_TRUE(in.is_open()) << "cannot read " << path;
    // Binary mode and istreambuf_iterator keep every byte, CR and Ctrl-Z included, so comparisons
    // are byte for byte.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parts of text between separators (one part more than there are separators).
inline std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Example: Split("a,,b", ',') gives "a", "", "b"; an empty text gives one empty part.
    for (std::size_t end = text.find(separator); end != std::string_view::npos;
         end = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // ASSERT in a void helper returns only from WriteBytes; the calling test keeps running with
    // the failure recorded.
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// A fresh folder for one test, removed afterwards.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterized suite and test names hold '/', which would otherwise nest folders.
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        // The process id keeps folders of concurrent runs of the same test apart.
        m_folder = std::filesystem::temp_directory_path() /
                   ("geodatum-" + std::to_string(::getpid()) + "-" + name);
        // Clears anything left under the same name so every test starts with an empty folder.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Only builds the path; no file is created.
    std::string Path(std::string_view name) const { return (m_folder / name).string(); }

    std::string Write(std::string_view name, std::string_view bytes) const {
        const std::string path = Path(name);
        WriteBytes(path, bytes);
        return path;
    }

private:
    std::filesystem::path m_folder;
};

} // namespace geodatum::testing
