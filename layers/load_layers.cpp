// Finding and opening the module of GIS layers, and its errors thrown again.
#include "layers/load_layers.h"

#include "platform/module_file.h"

#include <string_view>

namespace geodatum {

namespace {

// Where the build puts the module relative to the programs' folder when installed, and in the
// build tree (whose programs sit one folder below its top).
constexpr std::string_view ModuleFromProgramDirectory = GEODATUM_LAYERS_MODULE_FROM_BINDIR;
constexpr std::string_view BuildTreeModuleFromProgramDirectory =
    GEODATUM_BUILD_LAYERS_MODULE_FROM_BINDIR;

} // namespace

TLayerRun TLayersModule::ConvertLayers(const std::string& input, const std::string& output,
                                       const TLayerSettings& settings,
                                       const TProjPaths* paths) const {
    TLayerRun run;
    ThrowModuleError<ELayerError>(m_table->ConvertLayers(input, output, settings, paths, run));
    return run;
}

std::vector<TLayerInfo> TLayersModule::DescribeLayers(const std::string& input) const {
    if (m_table->DescribeLayers == nullptr) {
        throw ELayerError("GIS layers cannot be listed by this module");
    }
    std::vector<TLayerInfo> layers;
    ThrowModuleError<ELayerError>(m_table->DescribeLayers(input, layers));
    return layers;
}

std::filesystem::path LayersModuleNextTo(const std::filesystem::path& program) {
    return ModuleFileNextTo(program, ModuleFromProgramDirectory,
                            BuildTreeModuleFromProgramDirectory);
}

TLayersModule OpenLayersModule(const std::filesystem::path& file) {
    const TModuleOpening opening = OpenModule({file, LayersModuleEntry, "GIS layers"});
    ThrowModuleError<ELayerError>(opening.Error);
    return TLayersModule(*static_cast<const TLayersModuleTable*>(opening.Table));
}

const TLayersModule& LayersModule() {
    // Opened by the first caller; a failure is thrown again to the next.
    static const TLayersModule module = OpenLayersModule(LayersModuleNextTo(RunningProgram()));
    return module;
}

} // namespace geodatum
