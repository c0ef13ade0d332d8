// The build stamp of the program and its modules, from the header CMake generates.
#include "platform/module_loader.h"

#include "platform/module_stamp.h"

namespace geodatum {

std::string_view ModuleBuildStamp() noexcept {
    return GeneratedModuleStamp;
}

} // namespace geodatum
