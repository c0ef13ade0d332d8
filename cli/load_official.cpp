// Finding and opening the module of the official transformations, and its errors thrown again.
#include "cli/load_official.h"

#include "official/official_error.h"

#include "platform/module_file.h"

#include <string_view>
#include <utility>

namespace geodatum {

namespace {

// Where the build puts the module relative to the programs' folder when installed, and in the
// build tree (whose programs sit one folder below its top).
constexpr std::string_view ModuleFromProgramDirectory = GEODATUM_MODULE_FROM_BINDIR;
constexpr std::string_view BuildTreeModuleFromProgramDirectory = GEODATUM_BUILD_MODULE_FROM_BINDIR;

const TOfficialModule& OpenBesideProgram() {
    // Kept for the program's life, as the module is.
    static const TOfficialModule module =
        OpenOfficialModule(OfficialModuleNextTo(RunningProgram()));
    return module;
}

} // namespace

TSystemsConversion::TSystemsConversion(std::unique_ptr<TModuleConversion> conversion)
    : m_conversion(std::move(conversion)) {}

const TColumnOptions& TSystemsConversion::ColumnOptions() const noexcept {
    return m_conversion->ColumnOptions();
}

void TSystemsConversion::WatchLines(TLineWarnings* warnings) noexcept {
    m_conversion->WatchLines(warnings);
}

TChunkConverter TSystemsConversion::ChunkConverter(int worker, const TColumnLayout& layout) {
    TModuleChunkConverter converter;
    ThrowModuleError<EOfficialError>(m_conversion->ChunkConverter(worker, layout, converter));
    return [converter = std::move(converter)](std::string_view text, std::int64_t firstLine,
                                              std::string& out, std::vector<TLineError>& errors) {
        TChunkResult result;
        ThrowModuleError<EOfficialError>(converter(text, firstLine, out, errors, result));
        return result;
    };
}

std::vector<TMessage> TSystemsConversion::ReportLines() const {
    std::vector<TMessage> lines;
    ThrowModuleError<EOfficialError>(m_conversion->ReportLines(lines));
    return lines;
}

std::string TSystemsConversion::Report() const {
    return EnglishLines(ReportLines());
}

std::string TOfficialModule::SystemsText() const {
    std::string text;
    ThrowModuleError<EOfficialError>(m_table->SystemsText(text));
    return text;
}

std::string TOfficialModule::OperationsText(std::string_view from, std::string_view to) const {
    std::string text;
    ThrowModuleError<EOfficialError>(m_table->OperationsText(from, to, text));
    return text;
}

std::unique_ptr<TSystemsConversion>
TOfficialModule::StartConversion(const TSystemsSettings& settings,
                                 const TColumnOptions& columns) const {
    std::unique_ptr<TModuleConversion> conversion;
    ThrowModuleError<EOfficialError>(m_table->StartConversion(settings, columns, conversion));
    return std::make_unique<TSystemsConversion>(std::move(conversion));
}

std::filesystem::path OfficialModuleNextTo(const std::filesystem::path& program) {
    return ModuleFileNextTo(program, ModuleFromProgramDirectory,
                            BuildTreeModuleFromProgramDirectory);
}

TOfficialModule OpenOfficialModule(const std::filesystem::path& file) {
    const TModuleOpening opening =
        OpenModule({file, OfficialModuleEntry, "the official transformations"});
    ThrowModuleError<EOfficialError>(opening.Error);
    return TOfficialModule(*static_cast<const TOfficialModuleTable*>(opening.Table));
}

const TOfficialModule& OfficialModule() {
    // Opened by the first caller; a failure is thrown again to the next.
    return OpenBesideProgram();
}

} // namespace geodatum
