// The module of the official transformations: TSystemsRun and the listings behind the entry the
// batch command looks up.
#include "official/official_module.h"

namespace geodatum {

namespace {

// Wraps a TSystemsRun so that the command side reaches it only through the TSystemsConversion
// interface of official_module.h. Each override forwards unchanged to the run's member of the same
// name.
class TModuleConversion final : public TSystemsConversion {
public:
    TModuleConversion(const TSystemsSettings& settings, const TColumnOptions& columns)
        : m_run(settings, columns) {}

    const TColumnOptions& ColumnOptions() const noexcept override { return m_run.ColumnOptions(); }

    void WatchLines(TLineWarnings* warnings) noexcept override { m_run.WatchLines(warnings); }

    TChunkConverter ChunkConverter(int worker, const TColumnLayout& layout) override {
        return m_run.ChunkConverter(worker, layout);
    }

    std::string Report() const override { return m_run.Report(); }

private:
    // Built in the constructor from the settings and columns, and destroyed with this object.
    TSystemsRun m_run;
};

std::string ModuleSystemsText() {
    return SystemsText();
}

std::string ModuleOperationsText(std::string_view from, std::string_view to) {
    return OperationsText(from, to);
}

// Handed out as a pointer to the base class. Its virtual destructor lets the caller delete it
// without knowing TModuleConversion.
std::unique_ptr<TSystemsConversion> StartConversion(const TSystemsSettings& settings,
                                                    const TColumnOptions& columns) {
    return std::make_unique<TModuleConversion>(settings, columns);
}

// Version is OfficialModuleVersion as compiled into this module, so a loader built with another
// value can tell the builds apart.
constexpr TOfficialModule Module{OfficialModuleVersion, ModuleSystemsText, ModuleOperationsText,
                                 StartConversion};

} // namespace

} // namespace geodatum

// C linkage keeps the name unmangled, so it matches OfficialModuleEntry. Default visibility
// exports it whatever the module's default visibility is.
extern "C" __attribute__((visibility("default"))) const geodatum::TOfficialModule*
GeodatumOfficialModule();

// Returns the address of an object with static storage. The pointer stays valid while the module
// is loaded and is never freed by the caller.
extern "C" const geodatum::TOfficialModule* GeodatumOfficialModule() {
    return &geodatum::Module;
}
