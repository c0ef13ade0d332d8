// Shared by the tests of the official window's logic: whole files written and read byte for
// byte, and the batch command run on them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace geodatum::testing {

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// geodatum-convert with the arguments (already quoted for the shell), quietly; its exit status.
inline int RunConvert(const std::string& arguments) {
    const std::string command =
        std::string(GEODATUM_CONVERT_PATH) + " -q " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace geodatum::testing
