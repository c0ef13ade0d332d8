// The one loader of the program's modules: the file opened, the build stamp checked, the entry's
// table returned, and every failure said the same way for each module.
#include "platform/module_loader.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include <dlfcn.h>

namespace geodatum {

bool IsOutOfMemoryReason(std::string_view reason) noexcept {
    for (const std::string_view words : {"Cannot allocate memory", "failed to map segment",
                                         "cannot map zero-fill pages", "out of memory"}) {
        if (reason.find(words) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

namespace {

// The failure of opening module for reason; OutOfMemory when the reason is memory running out.
TModuleOpening Refusal(const TModuleFile& module, std::string_view reason) noexcept {
    TModuleOpening opening;
    opening.Error = CatchModuleError([&] {
        if (IsOutOfMemoryReason(reason)) {
            throw std::bad_alloc();
        }
        std::string message(module.What);
        message += " cannot be loaded: ";
        message += module.File.string();
        message += ": ";
        message += reason;
        throw std::runtime_error(message);
    });
    return opening;
}

} // namespace

TModuleOpening OpenModule(const TModuleFile& module, std::string_view stamp) noexcept {
    void* handle = dlopen(module.File.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        return Refusal(module, reason != nullptr ? reason : "the loader gave no reason");
    }
    // The stamp first: the entry of a module of another build may return another table, or
    // none at all.
    auto stampEntry = reinterpret_cast<TModuleStampEntry>(dlsym(handle, ModuleStampEntry));
    const char* moduleStamp = stampEntry != nullptr ? stampEntry() : nullptr;
    if (moduleStamp == nullptr || std::string_view(moduleStamp) != stamp) {
        return Refusal(module, OtherBuildReason);
    }
    auto entry = reinterpret_cast<TModuleEntry>(dlsym(handle, module.Entry));
    const void* table = entry != nullptr ? entry() : nullptr;
    if (table == nullptr) {
        return Refusal(module, OtherBuildReason);
    }
    TModuleOpening opening;
    opening.Table = table;
    return opening;
}

std::filesystem::path RunningProgram() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

} // namespace geodatum
