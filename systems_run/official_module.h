// The official transformations as the batch command reaches them: a module of their own, with
// PROJ and its libraries, that the command opens only for a conversion or listing between named
// systems. This header is all the two sides share; it needs no PROJ header. Every function of the
// module is noexcept and returns its error as data (platform/module_loader.h).
#pragma once

#include "columns/column_converter.h"
#include "columns/column_layout.h"
#include "columns/column_options.h"
#include "columns/line_warnings.h"
#include "platform/module_loader.h"
#include "systems_run/official_run.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace geodatum {

// A chunk converter of the module: TChunkConverter's, with result filled and what it would throw
// returned.
using TModuleChunkConverter =
    std::function<TModuleError(std::string_view text, std::int64_t firstLine, std::string& out,
                               std::vector<TLineError>& errors, TChunkResult& result)>;

// A conversion between named systems, made by the module (a TSystemsRun behind it): its
// counterparts, each filling its last argument.
class TModuleConversion {
public:
    virtual ~TModuleConversion() = default;
    virtual const TColumnOptions& ColumnOptions() const noexcept = 0;
    virtual void WatchLines(TLineWarnings* warnings) noexcept = 0;
    virtual TModuleError ChunkConverter(int worker, const TColumnLayout& layout,
                                        TModuleChunkConverter& converter) noexcept = 0;
    virtual TModuleError ReportLines(std::vector<TMessage>& lines) const noexcept = 0;
};

// What the module offers: SystemsText, OperationsText and a TSystemsRun, their exceptions
// returned.
struct TOfficialModuleTable {
    TModuleError (*SystemsText)(std::string& text) noexcept;
    TModuleError (*OperationsText)(std::string_view from, std::string_view to,
                                   std::string& text) noexcept;
    TModuleError (*StartConversion)(const TSystemsSettings& settings, const TColumnOptions& columns,
                                    std::unique_ptr<TModuleConversion>& conversion) noexcept;
};

// The name of the module's exported entry (a TModuleEntry), which returns its
// TOfficialModuleTable.
inline constexpr const char* OfficialModuleEntry = "GeodatumOfficialModule";

} // namespace geodatum
