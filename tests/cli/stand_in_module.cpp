// A stand-in for both modules, for the loader's tests: its functions return errors as data, as
// the real entries do with what they catch. Built twice: with this build's stamp, and with
// GEODATUM_STAND_IN_STAMP as a module of another build.
#include "layers/layers_module.h"
#include "systems_run/official_module.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace geodatum {
namespace {

// Failed with the message, or OutOfMemory for the message "no memory".
TModuleError Refusal(std::string_view message) noexcept {
    if (message == "no memory") {
        return {TModuleStatus::OutOfMemory, {}};
    }
    return {TModuleStatus::Failed, std::string(message)};
}

// A conversion whose chunks fail as a worker's PROJ objects that cannot be made, and whose
// report runs out of memory.
class TFailingConversion final : public TModuleConversion {
public:
    const TColumnOptions& ColumnOptions() const noexcept override { return m_options; }
    void WatchLines(TLineWarnings*) noexcept override {}
    TModuleError ChunkConverter(int, const TColumnLayout&,
                                TModuleChunkConverter& converter) noexcept override {
        converter = [](std::string_view, std::int64_t, std::string&, std::vector<TLineError>&,
                       TChunkResult&) {
            return Refusal("grid br_ibge_SAD69_003.tif could not be read: PROJ cannot open it");
        };
        return {};
    }
    TModuleError ReportLines(std::vector<TMessage>&) const noexcept override {
        return Refusal("no memory");
    }

private:
    TColumnOptions m_options;
};

TModuleError StandInSystemsText(std::string&) noexcept {
    return Refusal("no memory");
}

// Refuses from as an unknown system ("no memory" runs out of memory).
TModuleError StandInOperationsText(std::string_view from, std::string_view, std::string&) noexcept {
    return from == "no memory" ? Refusal(from)
                               : Refusal("unknown system '" + std::string(from) + "'");
}

TModuleError StandInStartConversion(const TSystemsSettings& settings, const TColumnOptions&,
                                    std::unique_ptr<TModuleConversion>& conversion) noexcept {
    if (settings.From != "SAD69") {
        return Refusal("unknown system '" + settings.From + "'");
    }
    conversion = std::make_unique<TFailingConversion>();
    return {};
}

// Refuses a layer's declared system; runs out of memory for an input named "no memory".
TModuleError StandInConvertLayers(const std::string& input, const std::string&,
                                  const TLayerSettings&, const TProjPaths*, TLayerRun&) noexcept {
    return Refusal(std::filesystem::path(input).stem() == "no memory"
                       ? "no memory"
                       : "layer 'roads' declares EPSG:4326 (WGS 84), not SAD69 (EPSG:4618) "
                         "given with --from");
}

constexpr TOfficialModuleTable Official{StandInSystemsText, StandInOperationsText,
                                        StandInStartConversion};
constexpr TLayersModuleTable Layers{StandInConvertLayers};

} // namespace
} // namespace geodatum

extern "C" __attribute__((visibility("default"))) const void* GeodatumOfficialModule() noexcept;
extern "C" __attribute__((visibility("default"))) const void* GeodatumLayersModule() noexcept;
extern "C" __attribute__((visibility("default"))) const char* GeodatumModuleStamp() noexcept;

extern "C" const void* GeodatumOfficialModule() noexcept {
    return &geodatum::Official;
}

extern "C" const void* GeodatumLayersModule() noexcept {
    return &geodatum::Layers;
}

extern "C" const char* GeodatumModuleStamp() noexcept {
#ifdef GEODATUM_STAND_IN_STAMP
    return GEODATUM_STAND_IN_STAMP;
#else
    return geodatum::ModuleBuildStamp().data();
#endif
}
