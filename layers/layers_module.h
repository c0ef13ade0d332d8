// GIS layers as the batch command reaches them: a module of their own, with GDAL and PROJ, that
// the command opens only for a GIS dataset. This header is all the two sides share. Its function
// is noexcept and returns its error as data (platform/module_loader.h).
#pragma once

#include "layers/layer_conversion.h"
#include "platform/module_loader.h"

#include <string>
#include <vector>

namespace geodatum {

struct TLayersModuleTable {
    // ConvertLayers into run, with the given PROJ paths, or with those of the program that
    // opened the module when paths is null (a window may be given others); what it throws is
    // returned.
    TModuleError (*ConvertLayers)(const std::string& input, const std::string& output,
                                  const TLayerSettings& settings, const TProjPaths* paths,
                                  TLayerRun& run) noexcept;
    // DescribeLayers into layers; what it throws is returned. Null in a module that lists no
    // layers (a test's stand-in).
    TModuleError (*DescribeLayers)(const std::string& input,
                                   std::vector<TLayerInfo>& layers) noexcept = nullptr;
};

// The module's file, in the folder of the official transformations' module.
inline constexpr const char* LayersModuleFileName = "geodatum-layers.so";

// The name of the module's exported entry (a TModuleEntry), which returns its
// TLayersModuleTable.
inline constexpr const char* LayersModuleEntry = "GeodatumLayersModule";

} // namespace geodatum
