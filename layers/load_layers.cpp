// Finding and opening the module of GIS layers with the dynamic loader.
#include "layers/load_layers.h"

#include "platform/module_file.h"

#include <string>
#include <string_view>
#include <system_error>

#include <dlfcn.h>

namespace geodatum {

namespace {

// Where the build puts the module relative to the programs' folder when installed, and in the
// build tree (whose programs sit one folder below its top).
constexpr std::string_view ModuleFromProgramDirectory = GEODATUM_LAYERS_MODULE_FROM_BINDIR;
constexpr std::string_view BuildTreeModuleFromProgramDirectory =
    GEODATUM_BUILD_LAYERS_MODULE_FROM_BINDIR;

const TLayersModule& OpenBesideProgram() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return OpenLayersModule(LayersModuleNextTo(error ? std::filesystem::path() : program));
}

} // namespace

std::filesystem::path LayersModuleNextTo(const std::filesystem::path& program) {
    return ModuleFileNextTo(program, ModuleFromProgramDirectory,
                            BuildTreeModuleFromProgramDirectory);
}

const TLayersModule& OpenLayersModule(const std::filesystem::path& file) {
    // Bound now: a library missing is said here, not at the first call. Never closed: the
    // loader hands the same handle to a second open of the same file.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    const char* reason = handle == nullptr ? dlerror() : nullptr;
    auto entry = handle != nullptr
                     ? reinterpret_cast<TLayersModuleEntry>(dlsym(handle, LayersModuleEntry))
                     : nullptr;
    const TLayersModule* module = entry != nullptr ? entry() : nullptr;
    if (module != nullptr && module->Version == LayersModuleVersion) {
        return *module;
    }
    throw ELayerError("GIS layers cannot be loaded: " + file.string() + ": " +
                      (reason != nullptr ? reason : "not a module of this program's build"));
}

const TLayersModule& LayersModule() {
    static const TLayersModule* const module = &OpenBesideProgram();
    return *module;
}

} // namespace geodatum
