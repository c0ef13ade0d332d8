// The PROJ context of the official transformations: where PROJ finds its database and the
// bundled grids, with network access switched off. One context per thread.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace geodatum {

// The agency's grids that geodatum installs with its programs.
inline constexpr std::array<std::string_view, 4> BundledGrids = {
    "br_ibge_SAD69_003.tif",
    "br_ibge_SAD96_003.tif",
    "br_ibge_CA61_003.tif",
    "br_ibge_CA7072_003.tif",
};

// The only two folders PROJ searches: the bundled grids, then the system's PROJ data (proj.db
// and the grids of the Debian package).
struct TProjPaths {
    std::filesystem::path GridDirectory;
    std::filesystem::path ProjDataDirectory;
};

// The grids folder of a program at the given path: ../share/geodatum/grids from the program's
// directory, which is where both the build tree and an installation keep it.
std::filesystem::path GridDirectoryNextTo(const std::filesystem::path& program);

// The grids folder of the running program (from /proc/self/exe) and the PROJ data folder of the
// PROJ package the program was built with.
TProjPaths DefaultProjPaths();

// Whether a message PROJ logged is an allocation failure: a C++ std::bad_alloc PROJ caught, or
// SQLite's own words.
bool IsOutOfMemoryMessage(std::string_view message) noexcept;

// An owned PROJ context searching exactly the two folders of the paths, never the network, and
// logging nothing to standard error. Not thread-safe: each thread creates its own; objects made
// with it are used only on that thread.
class TProjContext {
public:
    // Throws EOfficialError when PROJ's database is in neither folder ("PROJ database proj.db
    // not found in DIR:DIR") or cannot be opened ("PROJ database DIR/proj.db could not be
    // opened: PROJ's reason"; "out of memory" when memory ran out), or a bundled grid is in
    // neither folder ("grid br_ibge_SAD69_003.tif not found in DIR:DIR").
    explicit TProjContext(const TProjPaths& paths);
    ~TProjContext();
    TProjContext(TProjContext&&) noexcept;
    TProjContext& operator=(TProjContext&&) noexcept;
    TProjContext(const TProjContext&) = delete;
    TProjContext& operator=(const TProjContext&) = delete;

    const TProjPaths& Paths() const noexcept;
    // The two folders as PROJ searches them, joined by ':', for messages.
    std::string SearchPathText() const;

    // The PROJ_CONTEXT, for the other units of the official transformations (as void* so that
    // this header needs no PROJ header; see proj_handles.h).
    void* Native() const noexcept;
    // The last error PROJ logged on this context, or an empty text.
    std::string TakeLastProjError() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> m_impl;
};

} // namespace geodatum
