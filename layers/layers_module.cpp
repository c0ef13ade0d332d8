// The entry of the GIS layers' module: the conversion with the PROJ paths it is given, else the
// running program's, every exception caught into the error returned.
#include "layers/layers_module.h"

namespace geodatum {

namespace {

TModuleError ModuleConvertLayers(const std::string& input, const std::string& output,
                                 const TLayerSettings& settings, const TProjPaths* paths,
                                 TLayerRun& run) noexcept {
    return CatchModuleError([&] {
        run = paths != nullptr ? ConvertLayers(input, output, settings, *paths)
                               : ConvertLayers(input, output, settings);
    });
}

TModuleError ModuleDescribeLayers(const std::string& input,
                                  std::vector<TLayerInfo>& layers) noexcept {
    return CatchModuleError([&] { layers = DescribeLayers(input); });
}

constexpr TLayersModuleTable Table{ModuleConvertLayers, ModuleDescribeLayers};

} // namespace

} // namespace geodatum

extern "C" __attribute__((visibility("default"))) const void* GeodatumLayersModule() noexcept;
extern "C" __attribute__((visibility("default"))) const char* GeodatumModuleStamp() noexcept;

extern "C" const void* GeodatumLayersModule() noexcept {
    return &geodatum::Table;
}

// The string_view of a string literal: NUL-terminated.
extern "C" const char* GeodatumModuleStamp() noexcept {
    return geodatum::ModuleBuildStamp().data();
}
