// Shared by the tests of the official transformations: the build tree's PROJ paths and a scratch
// folder per test.
#pragma once

#include "official/official_converter.h"
#include "official/proj_context.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace geodatum::testing {

// The grids as the build copies them, and the system's PROJ data.
inline TProjPaths BuildTreePaths() {
    return {std::filesystem::path(GEODATUM_BINARY_DIR) / "share/geodatum/grids",
            DefaultProjPaths().ProjDataDirectory};
}

// A fresh empty folder, removed with everything in it at the end of the test.
class ScratchFolder {
public:
    ScratchFolder() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        m_path = std::filesystem::temp_directory_path() /
                 ("geodatum-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A copy of the build tree's grids, with their published digests, in a scratch folder, with the
// system's PROJ data: its grids can be damaged without touching the build's.
inline TProjPaths CopyOfTheGrids(const ScratchFolder& folder) {
    const TProjPaths built = BuildTreePaths();
    for (const std::string_view grid : BundledGrids) {
        std::filesystem::copy_file(built.GridDirectory / grid, folder.Path() / grid);
    }
    std::filesystem::copy_file(built.GridDirectory / "SHA256SUMS", folder.Path() / "SHA256SUMS");
    return {folder.Path(), built.ProjDataDirectory};
}

} // namespace geodatum::testing

namespace geodatum::testing {

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_hadOld = true;
        }
        ::setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (m_hadOld) {
            ::setenv(m_name, m_old.c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    std::string m_old;
    bool m_hadOld = false;
};

} // namespace geodatum::testing

namespace geodatum::testing {

// One case of tests/data/official_golden.txt: PROJ's cs2cs with the same grids, printed to 10
// decimals (the command that made it stands above it in the file).
struct GoldenCase {
    std::string from;
    std::string to;
    TOfficialPoint in;
    TOfficialPoint out;
    std::string operation;            // "-": the peer had a single operation and named none
    std::array<std::string, 3> typed; // the input coordinates and height as written
};

inline std::vector<GoldenCase> ReadGolden() {
    std::ifstream in(std::string(GEODATUM_TEST_DATA_DIR) + "/official_golden.txt");
    EXPECT_TRUE(in.is_open());
    std::vector<GoldenCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        GoldenCase c;
        std::string bar;
        fields >> c.from >> c.to >> c.typed[0] >> c.typed[1] >> c.typed[2] >> bar >> c.out.First >>
            c.out.Second >> c.out.Height >> bar;
        std::getline(fields >> std::ws, c.operation);
        EXPECT_FALSE(fields.fail()) << line;
        c.in = {std::stod(c.typed[0]), std::stod(c.typed[1]), std::stod(c.typed[2])};
        cases.push_back(c);
    }
    return cases;
}

} // namespace geodatum::testing
