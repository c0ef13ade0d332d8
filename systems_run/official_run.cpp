// The batch transformation of each worker: the chunk's points converted by PROJ in one call
// and by the table's rows, and what each operation converted counted on the worker. The
// operations are found once; a worker gets its PROJ objects when it first converts.
#include "systems_run/official_run.h"

#include "official/geodesic_distance.h"
#include "official/number_text.h"
#include "official/official_converter.h"
#include "official/official_error.h"
#include "official/official_listing.h"
#include "official/systems.h"
#include "official/table_method.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace geodatum {

namespace {

TCoordinateUnit UnitOf(const TSystemInfo& system) {
    return system.Kind == TSystemKind::Projected ? TCoordinateUnit::Metres
                                                 : TCoordinateUnit::Degrees;
}

} // namespace

struct TSystemsRun::TImpl {
    // What one worker alone uses and changes.
    struct TWorker {
        std::optional<TOfficialConverter> Official; // from the worker's first chunk on
        std::vector<TOfficialPoint> Points;         // the chunk's points for PROJ
        std::vector<std::uint16_t> Used;
        std::vector<std::uint64_t> Counts; // by operation of Official
        // Of those, the points outside the area the operation describes.
        std::vector<std::uint64_t> OutsideDescribed;
        std::uint64_t TablePoints = 0;
    };

    TSystemsSettings Settings;
    TColumnOptions Columns;
    bool UsesTable = false;
    bool UsesOfficial = false;
    TTableRoute Route{};
    std::optional<TGeodesicDistance> Geodesic; // read only, shared by the workers
    std::vector<std::unique_ptr<TWorker>> Workers;
    // The operations in the order tried, as the converters have them.
    std::vector<TOperationInfo> Operations;
    TProjPaths Paths;
    // The converter made at start goes to the first worker that converts (most runs of a few
    // points never need a second); each other worker's is cloned from it, in a context of its
    // own, without searching the operations again. The lock guards Prepared and the cloning.
    std::mutex SetUpLock;
    std::optional<TOfficialConverter> Prepared;
    const TOfficialConverter* Model = nullptr;

    void SetUp(TWorker& worker);

    // The table converts the pair (only looked at when it is not used): named when the official
    // operations refuse a point.
    bool TableHasPair = false;
    TLineWarnings* Warnings = nullptr;

    void Transform(TWorker& worker, std::span<TGeoPoint> points, bool withHeight,
                   std::span<long double> appended, std::vector<TPointFailure>& failures,
                   const TColumnSelection& columns);
    // Why the official operations refused a point, with what may help.
    std::string RefusedMessage(const TWorker& worker, std::size_t index,
                               const TOfficialPoint& point, const TColumnSelection& columns) const;
};

void TSystemsRun::TImpl::SetUp(TWorker& worker) {
    const std::lock_guard<std::mutex> hold(SetUpLock);
    if (Prepared) {
        worker.Official = std::move(Prepared);
        Prepared.reset();
        Model = &*worker.Official;
    } else {
        worker.Official.emplace(Model->Clone(TProjContext(Paths)));
    }
}

std::string TSystemsRun::TImpl::RefusedMessage(const TWorker& worker, std::size_t index,
                                               const TOfficialPoint& point,
                                               const TColumnSelection& columns) const {
    std::string message = worker.Official->FailureMessage(index, point);
    if (message != worker.Official->OutsideMessage(point)) {
        return message; // a reason of its own: a grid that could not be read, the target's area
    }
    const bool metres = Columns.SourceUnit == TCoordinateUnit::Metres;
    // An operation that moves points with time cannot convert one without the date of its
    // coordinates: PROJ gives no result, which is no matter of area.
    for (const TOperationInfo& operation : worker.Official->Operations()) {
        const bool inside =
            metres || (point.First >= operation.South && point.First <= operation.North &&
                       point.Second >= operation.West && point.Second <= operation.East);
        if (operation.Unusable.empty() && inside && NeedsEpoch(operation)) {
            const auto axes = AxisNames(worker.Official->Source().Kind);
            return NeedsEpochMessage(worker.Official->Source().Label,
                                     worker.Official->Target().Label) +
                   "; the point " + std::string(axes[0]) + " " + ShortestText(point.First) + ", " +
                   std::string(axes[1]) + " " + ShortestText(point.Second) + " is not converted";
        }
    }
    // A point refused that the other order would place in the region: the columns are likely
    // swapped. Projected: a northing (millions of metres south of the equator) read as easting.
    // A point in the region the official operations leave out (Corrego Alegre far from its
    // grids) the table's rows convert.
    const bool swapped = metres ? std::fabs(point.First) >= 1.0e6 && std::fabs(point.Second) < 1.0e6
                                : !IsWithinTableRegion(point.First, point.Second) &&
                                      IsWithinTableRegion(point.Second, point.First);
    if (swapped) {
        message += "; " + SwapHint(columns, metres);
    } else if (TableHasPair && !UsesTable && !metres &&
               IsWithinTableRegion(point.First, point.Second)) {
        message += "; the table's rows (the legacy method) convert it with --method table";
    }
    return message;
}

// PROJ converts the batch in doubles; the values read are rounded to double once, here.
void TSystemsRun::TImpl::Transform(TWorker& worker, std::span<TGeoPoint> points, bool withHeight,
                                   std::span<long double> appended,
                                   std::vector<TPointFailure>& failures,
                                   const TColumnSelection& columns) {
    const std::size_t count = points.size();
    if (UsesOfficial) {
        if (!worker.Official) {
            SetUp(worker);
        }
        worker.Points.resize(count);
        worker.Used.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            worker.Points[i] = {static_cast<double>(points[i].Latitude),
                                static_cast<double>(points[i].Longitude),
                                static_cast<double>(points[i].Height)};
        }
        worker.Official->Convert(worker.Points, worker.Used);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (UsesOfficial && worker.Used[i] == NoOperation) {
            // A point no operation converted is left as it was read.
            failures.push_back({i, RefusedMessage(worker, i, worker.Points[i], columns)});
            continue;
        }
        TGeoPoint table{};
        if (UsesTable) {
            try {
                table = TransformByTable(Route, points[i], withHeight);
            } catch (const std::exception& failure) {
                failures.push_back({i, failure.what()});
                continue;
            }
            ++worker.TablePoints;
        }
        if (!UsesOfficial) {
            points[i] = table;
            continue;
        }
        const TOfficialPoint& official = worker.Points[i];
        ++worker.Counts[worker.Used[i]];
        // points[i] still holds the point as read.
        if (worker.Official->OutsideDescribedArea(
                worker.Used[i], {static_cast<double>(points[i].Latitude),
                                 static_cast<double>(points[i].Longitude), 0.0})) {
            ++worker.OutsideDescribed[worker.Used[i]];
        }
        if (Settings.Compare) {
            appended[i] = Geodesic->Metres(static_cast<double>(table.Latitude),
                                           static_cast<double>(table.Longitude), official.First,
                                           official.Second);
        }
        points[i] = Settings.Method == TSystemsMethod::Table
                        ? table
                        : TGeoPoint{official.First, official.Second, official.Height};
    }
}

TSystemsRun::TSystemsRun(const TSystemsSettings& settings, const TColumnOptions& columns,
                         const TProjPaths& paths)
    : m_impl(std::make_unique<TImpl>()) {
    TImpl& impl = *m_impl;
    impl.Settings = settings;
    impl.Settings.Workers = std::max(settings.Workers, 1);
    impl.Columns = columns;
    impl.UsesTable = settings.Method == TSystemsMethod::Table || settings.Compare;
    impl.UsesOfficial = settings.Method == TSystemsMethod::Official || settings.Compare;
    if (impl.UsesTable) {
        impl.Route = FindTableRoute(settings.From, settings.To);
    } else {
        try {
            FindTableRoute(settings.From, settings.To);
            impl.TableHasPair = true;
        } catch (const EOfficialError&) {
            // The table has no such pair: the refusal names no alternative.
        }
    }
    // The table's systems are all geographic, and its heights change.
    impl.Columns.SourceUnit = TCoordinateUnit::Degrees;
    impl.Columns.TargetUnit = TCoordinateUnit::Degrees;
    impl.Columns.KeepHeightText = false;
    impl.Columns.Appended.reset();
    if (settings.Compare) {
        impl.Columns.Appended = TAppendedColumn{std::string(DistanceColumnName), 3};
    }

    impl.Paths = paths;
    if (impl.UsesOfficial) {
        // Everything that can be refused is, here: the systems, the operations, their grids.
        impl.Prepared.emplace(TProjContext(paths), settings.From, settings.To);
        impl.Operations = impl.Prepared->Operations();
    }
    for (int index = 0; index < impl.Settings.Workers; ++index) {
        auto worker = std::make_unique<TImpl::TWorker>();
        worker->Counts.assign(impl.Operations.size(), 0);
        worker->OutsideDescribed.assign(impl.Operations.size(), 0);
        impl.Workers.push_back(std::move(worker));
    }
    if (!impl.UsesOfficial) {
        return;
    }

    const TSystemInfo& source = impl.Prepared->Source();
    const TSystemInfo& target = impl.Prepared->Target();
    impl.Columns.SourceUnit = UnitOf(source);
    impl.Columns.TargetUnit = UnitOf(target);
    if (impl.Columns.TargetUnit == TCoordinateUnit::Metres && columns.SecondsDecimals) {
        throw EOfficialError("--dms needs a target system in degrees; " + target.Label +
                             " has easting and northing in metres");
    }
    // Operations between 2D systems leave heights as they are: written back as typed.
    impl.Columns.KeepHeightText =
        settings.Method == TSystemsMethod::Official && !source.HasHeight && !target.HasHeight;
    if (settings.Compare) {
        impl.Geodesic.emplace(TProjContext(paths), settings.To);
    }
}

TSystemsRun::~TSystemsRun() = default;
TSystemsRun::TSystemsRun(TSystemsRun&&) noexcept = default;
TSystemsRun& TSystemsRun::operator=(TSystemsRun&&) noexcept = default;

const TColumnOptions& TSystemsRun::ColumnOptions() const noexcept {
    return m_impl->Columns;
}

void TSystemsRun::WatchLines(TLineWarnings* warnings) noexcept {
    m_impl->Warnings = warnings;
}

int TSystemsRun::Workers() const noexcept {
    return m_impl->Settings.Workers;
}

TChunkConverter TSystemsRun::ChunkConverter(int worker, const TColumnLayout& layout) {
    TImpl::TWorker* state = m_impl->Workers.at(static_cast<std::size_t>(worker)).get();
    TImpl* impl = m_impl.get();
    const TColumnSelection columns = layout.Columns;
    const TBatchTransform transform = [impl, state, columns](std::span<TGeoPoint> points,
                                                             bool withHeight,
                                                             std::span<long double> appended,
                                                             std::vector<TPointFailure>& failures) {
        impl->Transform(*state, points, withHeight, appended, failures, columns);
    };
    TColumnConverter converter(layout, m_impl->Columns, transform);
    converter.WatchLines(m_impl->Warnings, m_impl->Settings.Method == TSystemsMethod::Table);
    return [converter = std::move(converter)](std::string_view text, std::int64_t firstLine,
                                              std::string& out, std::vector<TLineError>& errors) {
        return converter.ConvertChunk(text, firstLine, out, errors);
    };
}

std::vector<TMessage> TSystemsRun::ReportLines() const {
    const TImpl& impl = *m_impl;
    std::vector<TMessage> lines;
    if (impl.UsesOfficial) {
        std::vector<std::uint64_t> counts(impl.Operations.size(), 0);
        std::vector<std::uint64_t> outside(counts.size(), 0);
        for (const auto& worker : impl.Workers) {
            for (std::size_t i = 0; i < counts.size(); ++i) {
                counts[i] += worker->Counts[i];
                outside[i] += worker->OutsideDescribed[i];
            }
        }
        lines = geodatum::ReportLines(impl.Operations, counts, outside);
    }
    if (impl.UsesTable) {
        std::uint64_t points = 0;
        for (const auto& worker : impl.Workers) {
            points += worker->TablePoints;
        }
        if (std::optional<TMessage> line = TableReportLine(impl.Route, points)) {
            lines.push_back(std::move(*line));
        }
    }
    if (lines.empty()) {
        lines.push_back({TMessageCode::NoPointConverted, {}});
    }
    return lines;
}

std::string TSystemsRun::Report() const {
    return EnglishLines(ReportLines());
}

std::string SystemsText(const TProjPaths& paths) {
    return FormatSystems(TProjContext(paths));
}

std::string OperationsText(std::string_view from, std::string_view to, const TProjPaths& paths) {
    const TProjContext context(paths);
    const TSystemInfo source = DescribeSystem(context, from);
    const TSystemInfo target = DescribeSystem(context, to);
    const auto describe = [](const TSystemInfo& system) {
        std::string text = system.Label;
        if (system.Label.starts_with("EPSG:")) {
            text += " (" + system.ProjName + ")";
        } else {
            text += " (EPSG:" + std::to_string(system.EpsgCode) + ", " + system.ProjName + ")";
        }
        return text;
    };
    return "from " + describe(source) + " to " + describe(target) + ", in the order tried:\n" +
           FormatOperations(ListOperations(context, from, to));
}

} // namespace geodatum
