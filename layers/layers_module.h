// GIS layers as the batch command reaches them: a module of their own, with GDAL and PROJ, that
// the command opens only for a GIS dataset. This header is all the two sides share.
#pragma once

#include "layers/layer_conversion.h"

#include <string>

namespace geodatum {

struct TLayersModule {
    // The version of this structure; a module of another build is refused.
    int Version;
    // ConvertLayers with the given PROJ paths, or with those of the program that opened the
    // module when paths is null (a window may be given others); throws as it.
    TLayerRun (*ConvertLayers)(const std::string& input, const std::string& output,
                               const TLayerSettings& settings, const TProjPaths* paths);
};

inline constexpr int LayersModuleVersion = 2;

// The module's file, in the folder of the official transformations' module.
inline constexpr const char* LayersModuleFileName = "geodatum-layers.so";

// The name of the module's one exported function, which returns its TLayersModule.
inline constexpr const char* LayersModuleEntry = "GeodatumLayersModule";
using TLayersModuleEntry = const TLayersModule* (*)();

} // namespace geodatum
