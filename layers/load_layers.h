// The module of GIS layers, opened the first time a program converts a GIS dataset: the batch
// command and the official window share it, and no other conversion of theirs loads GDAL.
#pragma once

#include "layers/layers_module.h"

#include <filesystem>

namespace geodatum {

// The module beside a program at the given path, as the build places it: where an installation
// keeps it relative to the programs' folder (lib/geodatum/), or the build tree's equivalent.
std::filesystem::path LayersModuleNextTo(const std::filesystem::path& program);

// Opens the module file (once for each process; the loader keeps it open). Throws ELayerError
// when it cannot be opened ("GIS layers cannot be loaded: PATH: the loader's reason").
const TLayersModule& OpenLayersModule(const std::filesystem::path& file);

// Opens the module beside the running program (from /proc/self/exe) once, and keeps it open;
// throws as OpenLayersModule, and again at the next call after a failure.
const TLayersModule& LayersModule();

} // namespace geodatum
