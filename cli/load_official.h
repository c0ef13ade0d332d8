// The module of the official transformations, opened the first time a command between named
// systems needs it: the program's own format and the table by INDEX never load PROJ. What the
// module returns as an error is thrown again here, as TSystemsRun would throw it.
#pragma once

#include "systems_run/official_module.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace geodatum {

// A conversion between named systems made by the module: TSystemsRun's API, its errors thrown
// again as EOfficialError (std::bad_alloc for memory running out).
class TSystemsConversion {
public:
    explicit TSystemsConversion(std::unique_ptr<TModuleConversion> conversion);

    const TColumnOptions& ColumnOptions() const noexcept;
    void WatchLines(TLineWarnings* warnings) noexcept;
    TChunkConverter ChunkConverter(int worker, const TColumnLayout& layout);
    std::vector<TMessage> ReportLines() const;
    std::string Report() const; // in English

private:
    std::unique_ptr<TModuleConversion> m_conversion;
};

// The module's table with the functions of TSystemsRun's header, throwing what they throw.
class TOfficialModule {
public:
    explicit TOfficialModule(const TOfficialModuleTable& table) noexcept : m_table(&table) {}

    std::string SystemsText() const;
    std::string OperationsText(std::string_view from, std::string_view to) const;
    std::unique_ptr<TSystemsConversion> StartConversion(const TSystemsSettings& settings,
                                                        const TColumnOptions& columns) const;

private:
    const TOfficialModuleTable* m_table;
};

// The module beside a program at the given path, as the build places it: where an installation
// keeps it relative to the programs' folder, or the build tree's equivalent.
std::filesystem::path OfficialModuleNextTo(const std::filesystem::path& program);

// Opens the module file (the loader keeps it open). Throws std::bad_alloc when memory ran out,
// EOfficialError when it cannot be opened otherwise ("the official transformations cannot be
// loaded: PATH: the loader's reason", or "...: the module belongs to another build of
// geodatum").
TOfficialModule OpenOfficialModule(const std::filesystem::path& file);

// Opens the module beside the running program once, and keeps it open; throws as
// OpenOfficialModule, and again at the next call after a failure.
const TOfficialModule& OfficialModule();

} // namespace geodatum
