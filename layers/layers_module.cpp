// The entry of the GIS layers' module: the conversion with the PROJ paths it is given, else the
// running program's.
#include "layers/layers_module.h"

namespace geodatum {

namespace {

TLayerRun ModuleConvertLayers(const std::string& input, const std::string& output,
                              const TLayerSettings& settings, const TProjPaths* paths) {
    return paths != nullptr ? ConvertLayers(input, output, settings, *paths)
                            : ConvertLayers(input, output, settings);
}

constexpr TLayersModule Module{LayersModuleVersion, ModuleConvertLayers};

} // namespace

} // namespace geodatum

extern "C" __attribute__((visibility("default"))) const geodatum::TLayersModule*
GeodatumLayersModule();

extern "C" const geodatum::TLayersModule* GeodatumLayersModule() {
    return &geodatum::Module;
}
