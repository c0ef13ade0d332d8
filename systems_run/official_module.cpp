// The module of the official transformations: TSystemsRun and the listings behind the entry the
// batch command looks up, every exception caught into the error returned.
#include "systems_run/official_module.h"

namespace geodatum {

namespace {

// Puts a TSystemsRun behind the TModuleConversion interface, so every call the command makes is
// noexcept and hands back any exception as a TModuleError.
class TRunConversion final : public TModuleConversion {
public:
    TRunConversion(const TSystemsSettings& settings, const TColumnOptions& columns)
        : m_run(settings, columns) {}

    const TColumnOptions& ColumnOptions() const noexcept override { return m_run.ColumnOptions(); }

    void WatchLines(TLineWarnings* warnings) noexcept override { m_run.WatchLines(warnings); }

    TModuleError ChunkConverter(int worker, const TColumnLayout& layout,
                                TModuleChunkConverter& converter) noexcept override {
        return CatchModuleError([&] {
            converter = [chunk = m_run.ChunkConverter(worker, layout)](
                            std::string_view text, std::int64_t firstLine, std::string& out,
                            std::vector<TLineError>& errors, TChunkResult& result) {
                return CatchModuleError([&] { result = chunk(text, firstLine, out, errors); });
            };
        });
    }

    TModuleError ReportLines(std::vector<TMessage>& lines) const noexcept override {
        // Sums each worker's counts without any lock, so it gives complete totals only once the
        // workers' chunks have finished.
        return CatchModuleError([&] { lines = m_run.ReportLines(); });
    }

private:
    TSystemsRun m_run;
};

TModuleError ModuleSystemsText(std::string& text) noexcept {
    return CatchModuleError([&] { text = SystemsText(); });
}

TModuleError ModuleOperationsText(std::string_view from, std::string_view to,
                                  std::string& text) noexcept {
    return CatchModuleError([&] { text = OperationsText(from, to); });
}

TModuleError ModuleStartConversion(const TSystemsSettings& settings, const TColumnOptions& columns,
                                   std::unique_ptr<TModuleConversion>& conversion) noexcept {
    // The TSystemsRun constructor refuses unknown systems, missing operations and --dms with a
    // metres target by throwing; that throw becomes the returned error and leaves conversion
    // unassigned.
    return CatchModuleError(
        [&] { conversion = std::make_unique<TRunConversion>(settings, columns); });
}

constexpr TOfficialModuleTable Table{ModuleSystemsText, ModuleOperationsText,
                                     ModuleStartConversion};

} // namespace

} // namespace geodatum

// Both entries have C linkage and default visibility, so their names stay unmangled and exported;
// the loader looks up the first by the string in OfficialModuleEntry.
extern "C" __attribute__((visibility("default"))) const void* GeodatumOfficialModule() noexcept;
extern "C" __attribute__((visibility("default"))) const char* GeodatumModuleStamp() noexcept;

extern "C" const void* GeodatumOfficialModule() noexcept {
    // Table has static storage, so this address stays valid while the module stays loaded.
    return &geodatum::Table;
}

// The string_view of a string literal: NUL-terminated.
extern "C" const char* GeodatumModuleStamp() noexcept {
    return geodatum::ModuleBuildStamp().data();
}
