// The entry of the GIS layers' module: the conversion with the running program's PROJ paths.
#include "layers/layers_module.h"

namespace geodatum {

namespace {

TLayerRun ModuleConvertLayers(const std::string& input, const std::string& output,
                              const TLayerSettings& settings) {
    return ConvertLayers(input, output, settings);
}

constexpr TLayersModule Module{LayersModuleVersion, ModuleConvertLayers};

} // namespace

} // namespace geodatum

extern "C" __attribute__((visibility("default"))) const geodatum::TLayersModule*
GeodatumLayersModule();

extern "C" const geodatum::TLayersModule* GeodatumLayersModule() {
    return &geodatum::Module;
}
