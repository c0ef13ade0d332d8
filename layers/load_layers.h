// The module of GIS layers, opened the first time a program converts a GIS dataset: the batch
// command and the official window share it, and no other conversion of theirs loads GDAL. What
// the module returns as an error is thrown again here, as ConvertLayers would throw it.
#pragma once

#include "layers/layers_module.h"

#include <filesystem>
#include <string>
#include <vector>

namespace geodatum {

// The module's table with ConvertLayers as layer_conversion.h has it.
class TLayersModule {
public:
    explicit constexpr TLayersModule(const TLayersModuleTable& table) noexcept : m_table(&table) {}

    // ConvertLayers with the given PROJ paths, or with those of the running program when paths
    // is null. Throws ELayerError with the message of the module's refusal (ELayerError or
    // EOfficialError there), std::bad_alloc when memory ran out.
    TLayerRun ConvertLayers(const std::string& input, const std::string& output,
                            const TLayerSettings& settings, const TProjPaths* paths) const;

    // DescribeLayers; throws as ConvertLayers does.
    std::vector<TLayerInfo> DescribeLayers(const std::string& input) const;

private:
    const TLayersModuleTable* m_table;
};

// The module beside a program at the given path, as the build places it: where an installation
// keeps it relative to the programs' folder (lib/geodatum/), or the build tree's equivalent.
std::filesystem::path LayersModuleNextTo(const std::filesystem::path& program);

// Opens the module file (the loader keeps it open). Throws std::bad_alloc when memory ran out,
// ELayerError when it cannot be opened otherwise ("GIS layers cannot be loaded: PATH: the
// loader's reason", or "...: the module belongs to another build of geodatum").
TLayersModule OpenLayersModule(const std::filesystem::path& file);

// Opens the module beside the running program once, and keeps it open; throws as
// OpenLayersModule, and again at the next call after a failure.
const TLayersModule& LayersModule();

} // namespace geodatum
