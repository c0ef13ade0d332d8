// Where a program finds a module of its own that it opens with the dynamic loader: beside it as
// installed, or where the build tree puts it.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace geodatum {

// The module's file: installed, relative to the program's folder, when it is there; else
// buildTree, relative to the same folder, when it is there; else the installed one, for the
// loader's message to name.
inline std::filesystem::path ModuleFileNextTo(const std::filesystem::path& program,
                                              std::string_view installed,
                                              std::string_view buildTree) {
    const auto isFile = [](const std::filesystem::path& path) {
        std::error_code error;
        return std::filesystem::is_regular_file(path, error);
    };
    const std::filesystem::path directory = program.parent_path();
    const std::filesystem::path asInstalled = (directory / installed).lexically_normal();
    if (isFile(asInstalled)) {
        return asInstalled;
    }
    const std::filesystem::path inBuildTree = (directory / buildTree).lexically_normal();
    return isFile(inBuildTree) ? inBuildTree : asInstalled;
}

} // namespace geodatum
