// Finding and opening the module of GIS layers with the dynamic loader.
#include "cli/load_layers.h"

#include "cli/load_official.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <dlfcn.h>

namespace geodatum {

namespace {

const TLayersModule& Open() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path path =
        OfficialModuleNextTo(error ? std::filesystem::path() : program).parent_path() /
        LayersModuleFileName;
    // Bound now: a library missing is said here, not at the first call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const char* reason = handle == nullptr ? dlerror() : nullptr;
    auto entry = handle != nullptr
                     ? reinterpret_cast<TLayersModuleEntry>(dlsym(handle, LayersModuleEntry))
                     : nullptr;
    const TLayersModule* module = entry != nullptr ? entry() : nullptr;
    if (module != nullptr && module->Version == LayersModuleVersion) {
        return *module;
    }
    throw ELayerError("GIS layers cannot be loaded: " + path.string() + ": " +
                      (reason != nullptr ? reason : "not a module of this program's build"));
}

} // namespace

const TLayersModule& LayersModule() {
    static const TLayersModule* const module = &Open();
    return *module;
}

} // namespace geodatum
