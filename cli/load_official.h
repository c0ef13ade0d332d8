// The module of the official transformations, opened the first time a command between named
// systems needs it: the program's own format and the table by INDEX never load PROJ.
#pragma once

#include "official/official_module.h"

#include <filesystem>

namespace geodatum {

// The module beside a program at the given path, as the build places it: where an installation
// keeps it relative to the programs' folder, or the build tree's equivalent.
std::filesystem::path OfficialModuleNextTo(const std::filesystem::path& program);

// Opens the module beside the running program (from /proc/self/exe) once, and keeps it open.
// Throws EOfficialError when it cannot be opened ("out of memory" when memory ran out; "the
// official transformations cannot be loaded: PATH: the loader's reason" otherwise).
const TOfficialModule& OfficialModule();

} // namespace geodatum
