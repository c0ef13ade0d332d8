// Finding and opening the module of the official transformations with the dynamic loader.
#include "cli/load_official.h"

#include "official/official_error.h"

#include "platform/module_file.h"

#include <string>
#include <string_view>
#include <system_error>

#include <dlfcn.h>

namespace geodatum {

namespace {

// Where the build puts the module relative to the programs' folder when installed, and in the
// build tree (whose programs sit one folder below its top).
constexpr std::string_view ModuleFromProgramDirectory = GEODATUM_MODULE_FROM_BINDIR;
constexpr std::string_view BuildTreeModuleFromProgramDirectory = GEODATUM_BUILD_MODULE_FROM_BINDIR;

// Whether the loader's reason is memory, or address space, running out: it maps every library
// the module needs, and says so in its own words.
bool IsOutOfMemory(std::string_view reason) {
    for (const std::string_view words : {"Cannot allocate memory", "failed to map segment",
                                         "cannot map zero-fill pages", "out of memory"}) {
        if (reason.find(words) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

const TOfficialModule& Open() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path path =
        OfficialModuleNextTo(error ? std::filesystem::path() : program);
    // Bound now: a library missing is said here, not at the first call. Kept open for the
    // program's life, its objects in use until the end.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const char* reason = handle == nullptr ? dlerror() : nullptr;
    auto entry = handle != nullptr
                     ? reinterpret_cast<TOfficialModuleEntry>(dlsym(handle, OfficialModuleEntry))
                     : nullptr;
    const TOfficialModule* module = entry != nullptr ? entry() : nullptr;
    if (module != nullptr && module->Version == OfficialModuleVersion) {
        return *module;
    }
    const std::string why = reason != nullptr ? reason : "not a module of this program's build";
    if (IsOutOfMemory(why)) {
        throw EOfficialError(std::string(OutOfMemoryMessage));
    }
    throw EOfficialError("the official transformations cannot be loaded: " + path.string() + ": " +
                         why);
}

} // namespace

std::filesystem::path OfficialModuleNextTo(const std::filesystem::path& program) {
    return ModuleFileNextTo(program, ModuleFromProgramDirectory,
                            BuildTreeModuleFromProgramDirectory);
}

const TOfficialModule& OfficialModule() {
    // Opened by the first caller; a failure is thrown again to the next.
    static const TOfficialModule* const module = &Open();
    return *module;
}

} // namespace geodatum
