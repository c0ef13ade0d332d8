// The PROJ context: search paths, network off, the database and the bundled grids checked once.
#include "official/proj_context.h"

#include "official/official_error.h"
#include "official/proj_handles.h"

#include <system_error>

namespace geodatum {

namespace {

// Where the build puts the grids relative to the programs' folder, and the PROJ data folder of
// the PROJ package; both come from the build configuration.
constexpr std::string_view GridsFromProgramDirectory = GEODATUM_GRIDS_FROM_BINDIR;
constexpr std::string_view BuildTreeGridsFromProgramDirectory = "../share/geodatum/grids";
constexpr std::string_view SystemProjDataDirectory = GEODATUM_PROJ_DATA_DIR;

bool IsDirectory(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

bool IsOutOfMemoryMessage(std::string_view message) noexcept {
    // libtiff says "No space for data buffer" when an allocation fails.
    return message.find("bad_alloc") != std::string_view::npos ||
           message.find("out of memory") != std::string_view::npos ||
           message.find("Out of memory") != std::string_view::npos ||
           message.find("No space for") != std::string_view::npos;
}

std::filesystem::path GridDirectoryNextTo(const std::filesystem::path& program) {
    const std::filesystem::path directory = program.parent_path();
    // An installation whose bin and share folders are not siblings has its own relative path;
    // the build tree always has them as siblings.
    const std::filesystem::path installed =
        (directory / GridsFromProgramDirectory).lexically_normal();
    if (IsDirectory(installed)) {
        return installed;
    }
    const std::filesystem::path buildTree =
        (directory / BuildTreeGridsFromProgramDirectory).lexically_normal();
    if (IsDirectory(buildTree)) {
        return buildTree;
    }
    return installed;
}

TProjPaths DefaultProjPaths() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return {GridDirectoryNextTo(error ? std::filesystem::path() : program),
            std::filesystem::path(SystemProjDataDirectory)};
}

struct TProjContext::TImpl {
    PJ_CONTEXT* Context = nullptr;
    TProjPaths Paths;
    std::string LastError;

    ~TImpl() {
        if (Context != nullptr) {
            proj_context_destroy(Context);
        }
    }
};

namespace {

// PROJ's log: kept for the next error message instead of written to standard error.
void KeepLastError(void* data, int level, const char* message) {
    if (level == PJ_LOG_ERROR && message != nullptr) {
        static_cast<std::string*>(data)->assign(message);
    }
}

} // namespace

TProjContext::TProjContext(const TProjPaths& paths) : m_impl(std::make_unique<TImpl>()) {
    m_impl->Paths = paths;
    m_impl->Context = proj_context_create();
    if (m_impl->Context == nullptr) {
        // PROJ fails to create a context only when it cannot allocate one.
        throw EOfficialError(std::string(OutOfMemoryMessage));
    }
    PJ_CONTEXT* context = m_impl->Context;
    proj_log_func(context, &m_impl->LastError, KeepLastError);
    proj_log_level(context, PJ_LOG_ERROR);
    proj_context_set_enable_network(context, 0);

    const std::string grids = paths.GridDirectory.string();
    const std::string data = paths.ProjDataDirectory.string();
    const char* const searchPaths[] = {grids.c_str(), data.c_str()};
    proj_context_set_search_paths(context, 2, searchPaths);

    if (proj_context_get_database_path(context) == nullptr) {
        // Found but not opened is not "not found": memory, or a damaged file.
        const std::string why = TakeLastProjError();
        if (IsOutOfMemoryMessage(why)) {
            throw EOfficialError(std::string(OutOfMemoryMessage));
        }
        for (const std::filesystem::path& directory :
             {paths.GridDirectory, paths.ProjDataDirectory}) {
            if (IsFile(directory / "proj.db")) {
                throw EOfficialError("PROJ database " + (directory / "proj.db").string() +
                                     " could not be opened" + (why.empty() ? "" : ": " + why));
            }
        }
        throw EOfficialError("PROJ database proj.db not found in " + SearchPathText());
    }
    // PROJ opens a grid only when an operation needs it; a missing one would silently leave the
    // operation out. Every bundled grid must be there from the start.
    for (const std::string_view grid : BundledGrids) {
        if (!IsFile(paths.GridDirectory / grid) && !IsFile(paths.ProjDataDirectory / grid)) {
            throw EOfficialError("grid " + std::string(grid) + " not found in " + SearchPathText());
        }
    }
    m_impl->LastError.clear();
}

TProjContext::~TProjContext() = default;
TProjContext::TProjContext(TProjContext&&) noexcept = default;
TProjContext& TProjContext::operator=(TProjContext&&) noexcept = default;

const TProjPaths& TProjContext::Paths() const noexcept {
    return m_impl->Paths;
}

std::string TProjContext::SearchPathText() const {
    return m_impl->Paths.GridDirectory.string() + ":" + m_impl->Paths.ProjDataDirectory.string();
}

void* TProjContext::Native() const noexcept {
    return m_impl->Context;
}

std::string TProjContext::TakeLastProjError() const {
    std::string message;
    message.swap(m_impl->LastError);
    return message;
}

} // namespace geodatum
