// The official transformations as the batch command reaches them: a module of their own, with
// PROJ and its libraries, that the command opens only for a conversion or listing between named
// systems. This header is all the two sides share; it needs no PROJ header.
#pragma once

#include "columns/column_converter.h"
#include "columns/column_layout.h"
#include "columns/column_options.h"
#include "columns/line_warnings.h"
#include "official/official_run.h"

#include <memory>
#include <string>
#include <string_view>

namespace geodatum {

// A conversion between named systems, made by the module (a TSystemsRun behind it).
class TSystemsConversion {
public:
    virtual ~TSystemsConversion() = default;
    // As TSystemsRun's.
    virtual const TColumnOptions& ColumnOptions() const noexcept = 0;
    virtual void WatchLines(TLineWarnings* warnings) noexcept = 0;
    virtual TChunkConverter ChunkConverter(int worker, const TColumnLayout& layout) = 0;
    virtual std::string Report() const = 0;
};

// What the module offers, each throwing what its TSystemsRun counterpart throws.
struct TOfficialModule {
    // The version of this structure; a module of another build is refused.
    int Version;
    std::string (*SystemsText)();
    std::string (*OperationsText)(std::string_view from, std::string_view to);
    std::unique_ptr<TSystemsConversion> (*StartConversion)(const TSystemsSettings& settings,
                                                           const TColumnOptions& columns);
};

inline constexpr int OfficialModuleVersion = 1;

// The name of the module's one exported function, which returns its TOfficialModule.
inline constexpr const char* OfficialModuleEntry = "GeodatumOfficialModule";
using TOfficialModuleEntry = const TOfficialModule* (*)();

} // namespace geodatum
