// The candidate operations between two systems, ordered and bounded once, and the batch
// conversion that picks one for each point.
#include "official/official_converter.h"

#include "official/grid_file.h"
#include "official/number_text.h"
#include "official/official_error.h"
#include "official/proj_handles.h"
#include "official/tiff_messages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace geodatum {

namespace {

// A rectangle of the source system's east and north coordinates (degrees or metres).
struct TBox {
    double MinEast;
    double MinNorth;
    double MaxEast;
    double MaxNorth;
};

// A grid an operation reads, with the extents of its images once the file is checked.
struct TGridUse {
    std::string Name;
    std::vector<TGridExtent> Extents;
};

// The whole turns (a multiple of 360 degrees) to take off a longitude to bring it into
// [-180, 180), where the areas of use and the operations take it; 0 for one already there.
// Taking off one turn is exact: the two values are within a factor of two of each other.
double WholeTurns(double longitude) noexcept {
    if (longitude >= -180.0 && longitude < 180.0) {
        return 0.0;
    }
    double turns = 360.0 * std::floor((longitude + 180.0) / 360.0);
    // The division may round a longitude a hair below a bound onto the next turn.
    if (longitude - turns >= 180.0) {
        turns += 360.0;
    } else if (longitude - turns < -180.0) {
        turns -= 360.0;
    }
    return turns;
}

// How far inside a grid's extent, in degrees, a point PROJ calls outside the grid is taken as a
// grid that could not be read: about 1 km, more than the shift between the datums, since a grid
// may be applied to coordinates of the other datum (an inverse operation or a chain).
constexpr double GridExtentMargin = 0.01;

// A usable operation, normalised so that it reads and writes east before north.
struct TCandidate {
    proj::TPj Operation;
    bool Everywhere = false; // a conversion: no area of use restricts it
    std::vector<TBox> Boxes; // the area of use in the source's coordinates
    std::vector<TGridUse> Grids;
    std::string SetupError; // PROJ's message when it could not set the operation up

    // The grid whose extent holds the geographic point well inside, or null.
    const TGridUse* GridHolding(double longitude, double latitude) const noexcept {
        for (const TGridUse& grid : Grids) {
            for (const TGridExtent& extent : grid.Extents) {
                if (longitude >= extent.West + GridExtentMargin &&
                    longitude <= extent.East - GridExtentMargin &&
                    latitude >= extent.South + GridExtentMargin &&
                    latitude <= extent.North - GridExtentMargin) {
                    return &grid;
                }
            }
        }
        return nullptr;
    }

    bool Covers(double east, double north) const noexcept {
        if (Everywhere) {
            return true;
        }
        for (const TBox& box : Boxes) {
            if (east >= box.MinEast && east <= box.MaxEast && north >= box.MinNorth &&
                north <= box.MaxNorth) {
                return true;
            }
        }
        return false;
    }
};

// Every operation PROJ lists between two systems: the usable ones first, in the order tried
// (Candidates[i] goes with Infos[i]), then the others.
struct TOperations {
    std::vector<TOperationInfo> Infos;
    std::vector<TCandidate> Candidates;
    // For a projected source, from its geographic system to it (east before north).
    proj::TPj GeographicToSource;
};

std::string IdOf(const PJ* object) {
    const char* authority = proj_get_id_auth_name(object, 0);
    const char* code = proj_get_id_code(object, 0);
    if (authority == nullptr || code == nullptr) {
        return {};
    }
    return std::string(authority) + ":" + code;
}

std::string NameOf(const PJ* object) {
    const char* name = proj_get_name(object);
    return name != nullptr ? name : "";
}

std::string MethodOf(PJ_CONTEXT* context, const PJ* operation) {
    const char* method = nullptr;
    if (!proj_coordoperation_get_method_info(context, operation, &method, nullptr, nullptr) ||
        method == nullptr) {
        return "unknown method";
    }
    return method;
}

// "X-axis translation = -67.35 metre, ..."; a file parameter shows the file's name.
std::string ParametersOf(PJ_CONTEXT* context, const PJ* operation) {
    std::string text;
    const int count = proj_coordoperation_get_param_count(context, operation);
    for (int index = 0; index < count; ++index) {
        const char* name = nullptr;
        const char* valueText = nullptr;
        const char* unit = nullptr;
        double value = 0.0;
        if (!proj_coordoperation_get_param(context, operation, index, &name, nullptr, nullptr,
                                           &value, &valueText, nullptr, &unit, nullptr, nullptr,
                                           nullptr)) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += name != nullptr ? name : "?";
        text += " = ";
        if (valueText != nullptr) {
            text += valueText;
        } else {
            text += ShortestText(value);
            if (unit != nullptr && *unit != '\0') {
                text += " ";
                text += unit;
            }
        }
    }
    return text;
}

void Append(std::string& text, std::string_view separator, std::string_view part) {
    if (part.empty()) {
        return;
    }
    if (!text.empty()) {
        text += separator;
    }
    text += part;
}

// Areas of use whose description is a rule that can be tested, where PROJ records only the
// bounding box: the agency's grids for SAD69 and SAD69(96) describe Brazil south-east of the
// line along 53° W from the northern border down to 14° S, then west along 14° S.
struct TDescribedRule {
    std::string_view AreaStart;
    double CornerLongitude;
    double CornerLatitude;
};
constexpr TDescribedRule DescribedRules[] = {
    {"Brazil - onshore southeast of a line beginning at the intersection of the 53°W meridian "
     "with the northern national boundary then running southwards to 14°S, then westwards to "
     "the national boundary",
     -53.0, -14.0},
};

TOperationInfo Describe(PJ_CONTEXT* context, const PJ* operation) {
    TOperationInfo info;
    info.Name = NameOf(operation);
    info.Accuracy = proj_coordoperation_get_accuracy(context, operation);

    if (proj_get_type(operation) == PJ_TYPE_CONCATENATED_OPERATION) {
        // A chain such as inverse UTM + datum transformation + UTM: its code is that of the
        // datum transformations in it; a chain of conversions alone keeps every code.
        std::string transformationCodes;
        std::string allCodes;
        info.IsConversion = true;
        const int count = proj_concatoperation_get_step_count(context, operation);
        for (int index = 0; index < count; ++index) {
            const proj::TPj step(proj_concatoperation_get_step(context, operation, index));
            if (!step) {
                continue;
            }
            const bool isConversion = proj_get_type(step.get()) == PJ_TYPE_CONVERSION;
            info.IsConversion = info.IsConversion && isConversion;
            const std::string id = IdOf(step.get());
            Append(allCodes, " + ", id);
            if (!isConversion) {
                Append(transformationCodes, " + ", id);
            }
            Append(info.Method, " + ", MethodOf(context, step.get()));
            const std::string parameters = ParametersOf(context, step.get());
            Append(info.Parameters, "; ", NameOf(step.get()) + ": " + parameters);
        }
        info.Code = info.IsConversion ? allCodes : transformationCodes;
    } else {
        info.IsConversion = proj_get_type(operation) == PJ_TYPE_CONVERSION;
        info.Code = IdOf(operation);
        info.Method = MethodOf(context, operation);
        info.Parameters = ParametersOf(context, operation);
    }

    const char* area = nullptr;
    if (proj_get_area_of_use(context, operation, &info.West, &info.South, &info.East, &info.North,
                             &area)) {
        info.Area = area != nullptr ? area : "";
        for (const TDescribedRule& rule : DescribedRules) {
            if (info.Area.starts_with(rule.AreaStart)) {
                // The corner's degrees west and south, as the command writes them.
                info.OutsideDescription = {
                    TMessageCode::NorthWestOfLine,
                    {ShortestText(-rule.CornerLongitude), ShortestText(-rule.CornerLatitude)}};
                info.CornerLongitude = rule.CornerLongitude;
                info.CornerLatitude = rule.CornerLatitude;
            }
        }
    } else if (!info.IsConversion) {
        info.Unusable = {TMessageCode::HasNoAreaOfUse, {}};
    }

    const int grids = proj_coordoperation_get_grid_used_count(context, operation);
    for (int index = 0; index < grids; ++index) {
        const char* shortName = nullptr;
        int available = 0;
        if (proj_coordoperation_get_grid_used(context, operation, index, &shortName, nullptr,
                                              nullptr, nullptr, nullptr, nullptr, &available) &&
            !available) {
            info.Unusable = {TMessageCode::NeedsGrid, {shortName ? shortName : "?"}};
        }
    }
    return info;
}

// The operation from a projected system's own geographic system to it, east before north on
// both sides, for carrying areas of use into projected coordinates.
proj::TPj GeographicToProjected(const TProjContext& context, const PJ* crs) {
    PJ_CONTEXT* native = proj::Native(context);
    const proj::TPj base(proj_crs_get_geodetic_crs(native, crs));
    const proj::TFactoryContext factory(proj_create_operation_factory_context(native, nullptr));
    if (!base || !factory) {
        return {};
    }
    const proj::TPjList list(proj_create_operations(native, base.get(), crs, factory.get()));
    if (!list || proj_list_get_count(list.get()) == 0) {
        return {};
    }
    const proj::TPj operation(proj_list_get(native, list.get(), 0));
    return proj::TPj(operation ? proj_normalize_for_visualization(native, operation.get())
                               : nullptr);
}

// The box around a geographic rectangle carried into projected coordinates: its edges sampled
// at 21 points each, as PROJ bounds its own areas of use.
std::optional<TBox> ProjectBox(PJ* geographicToProjected, double west, double south, double east,
                               double north) {
    constexpr int Steps = 20;
    std::vector<double> x;
    std::vector<double> y;
    for (int step = 0; step <= Steps; ++step) {
        const double longitude = west + (east - west) * step / Steps;
        const double latitude = south + (north - south) * step / Steps;
        x.insert(x.end(), {longitude, longitude, west, east});
        y.insert(y.end(), {south, north, latitude, latitude});
    }
    proj_trans_generic(geographicToProjected, PJ_FWD, x.data(), sizeof(double), x.size(), y.data(),
                       sizeof(double), y.size(), nullptr, 0, 0, nullptr, 0, 0);
    proj_errno_reset(geographicToProjected);
    TBox box{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    bool any = false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::isfinite(x[i]) && std::isfinite(y[i])) {
            box = {std::min(box.MinEast, x[i]), std::min(box.MinNorth, y[i]),
                   std::max(box.MaxEast, x[i]), std::max(box.MaxNorth, y[i])};
            any = true;
        }
    }
    return any ? std::optional<TBox>(box) : std::nullopt;
}

// The area of use in the source's coordinates; an area crossing the antimeridian (west greater
// than east) is two rectangles.
std::vector<TBox> AreaBoxes(const TOperationInfo& info, PJ* geographicToProjected) {
    std::vector<std::array<double, 4>> rectangles;
    if (info.West <= info.East) {
        rectangles.push_back({info.West, info.South, info.East, info.North});
    } else {
        rectangles.push_back({info.West, info.South, 180.0, info.North});
        rectangles.push_back({-180.0, info.South, info.East, info.North});
    }
    std::vector<TBox> boxes;
    for (const auto& [west, south, east, north] : rectangles) {
        if (geographicToProjected == nullptr) {
            boxes.push_back({west, south, east, north});
        } else if (const auto box = ProjectBox(geographicToProjected, west, south, east, north)) {
            boxes.push_back(*box);
        }
    }
    return boxes;
}

// The order of trial: most accurate first (a conversion is exact, an unknown accuracy last);
// among equally accurate operations the smaller area, then PROJ's own order.
struct TRank {
    double Accuracy;
    double AreaSize;
    int ProjIndex;

    auto operator<=>(const TRank&) const = default;
};

TRank RankOf(const TOperationInfo& info, int projIndex) {
    const double accuracy = info.IsConversion      ? 0.0
                            : info.Accuracy >= 0.0 ? info.Accuracy
                                                   : std::numeric_limits<double>::infinity();
    const double width =
        info.West <= info.East ? info.East - info.West : info.East - info.West + 360.0;
    return {accuracy, width * (info.North - info.South), projIndex};
}

TOperations FindOperations(const TProjContext& context, const TSystemInfo& source,
                           const TSystemInfo& target) {
    PJ_CONTEXT* native = proj::Native(context);
    const proj::TPj sourceCrs = proj::CreateCrs(context, source.EpsgCode);
    const proj::TPj targetCrs = proj::CreateCrs(context, target.EpsgCode);
    const proj::TFactoryContext factory(proj_create_operation_factory_context(native, nullptr));
    if (!sourceCrs || !targetCrs || !factory) {
        throw EOfficialError("cannot look up operations from " + source.Label + " to " +
                             target.Label + ": " + context.TakeLastProjError());
    }
    proj_operation_factory_context_set_allow_ballpark_transformations(native, factory.get(), 0);
    proj_operation_factory_context_set_spatial_criterion(
        native, factory.get(), PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    // Operations whose grid is missing stay in the list, to be shown as never used.
    proj_operation_factory_context_set_grid_availability_use(
        native, factory.get(), PROJ_GRID_AVAILABILITY_USED_FOR_SORTING);
    const proj::TPjList list(
        proj_create_operations(native, sourceCrs.get(), targetCrs.get(), factory.get()));
    if (!list) {
        throw EOfficialError("cannot look up operations from " + source.Label + " to " +
                             target.Label + ": " + context.TakeLastProjError());
    }

    proj::TPj geographicToProjected;
    if (source.Kind == TSystemKind::Projected) {
        geographicToProjected = GeographicToProjected(context, sourceCrs.get());
        if (!geographicToProjected) {
            throw EOfficialError("cannot bound the areas of use in " + source.Label + ": " +
                                 context.TakeLastProjError());
        }
    }

    struct TEntry {
        TRank Rank;
        TOperationInfo Info;
        TCandidate Candidate;
    };
    std::vector<TEntry> usable;
    std::vector<TOperationInfo> unusable;
    const int count = proj_list_get_count(list.get());
    for (int index = 0; index < count; ++index) {
        const proj::TPj operation(proj_list_get(native, list.get(), index));
        if (!operation) {
            continue;
        }
        TOperationInfo info = Describe(native, operation.get());
        TCandidate candidate;
        if (info.Unusable.empty()) {
            candidate.Everywhere = info.IsConversion;
            if (!candidate.Everywhere) {
                candidate.Boxes = AreaBoxes(info, geographicToProjected.get());
                if (candidate.Boxes.empty()) {
                    info.Unusable = {TMessageCode::AreaOutsideSource, {source.Label}};
                }
            }
        }
        if (!info.Unusable.empty()) {
            unusable.push_back(std::move(info));
            continue;
        }
        candidate.Operation.reset(proj_normalize_for_visualization(native, operation.get()));
        if (!candidate.Operation) {
            throw EOfficialError("cannot set up " + info.Name + ": " + context.TakeLastProjError());
        }
        const PJ_PROJ_INFO definition = proj_pj_info(candidate.Operation.get());
        if (definition.definition == nullptr || *definition.definition == '\0') {
            candidate.SetupError = context.TakeLastProjError();
        }
        const TRank rank = RankOf(info, index);
        usable.push_back({rank, std::move(info), std::move(candidate)});
    }
    context.TakeLastProjError();

    std::stable_sort(usable.begin(), usable.end(),
                     [](const TEntry& a, const TEntry& b) { return a.Rank < b.Rank; });
    TOperations operations;
    for (TEntry& entry : usable) {
        operations.Infos.push_back(std::move(entry.Info));
        operations.Candidates.push_back(std::move(entry.Candidate));
    }
    for (TOperationInfo& info : unusable) {
        operations.Infos.push_back(std::move(info));
    }
    operations.GeographicToSource = std::move(geographicToProjected);
    return operations;
}

// The area of use of a projected target, in degrees; an area crossing the antimeridian is two
// rectangles.
struct TTargetArea {
    std::vector<std::array<double, 4>> Rectangles; // west, south, east, north
    std::string Text;                              // "Brazil - ... (west -48, south -80, ...)"

    bool Holds(double longitude, double latitude) const noexcept {
        for (const auto& [west, south, east, north] : Rectangles) {
            if (longitude >= west && longitude <= east && latitude >= south && latitude <= north) {
                return true;
            }
        }
        return false;
    }
};

std::optional<TTargetArea> ProjectedTargetArea(const TProjContext& context,
                                               const TSystemInfo& target) {
    if (target.Kind != TSystemKind::Projected) {
        return std::nullopt;
    }
    PJ_CONTEXT* native = proj::Native(context);
    const proj::TPj crs = proj::CreateCrs(context, target.EpsgCode);
    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;
    const char* name = nullptr;
    if (!crs || !proj_get_area_of_use(native, crs.get(), &west, &south, &east, &north, &name) ||
        west == -1000.0) {
        context.TakeLastProjError();
        return std::nullopt;
    }
    TTargetArea area;
    if (west <= east) {
        area.Rectangles.push_back({west, south, east, north});
    } else {
        area.Rectangles.push_back({west, south, 180.0, north});
        area.Rectangles.push_back({-180.0, south, east, north});
    }
    area.Text = std::string(name != nullptr ? name : "") + " (bounding box west " +
                ShortestText(west) + ", south " + ShortestText(south) + ", east " +
                ShortestText(east) + ", north " + ShortestText(north) + ")";
    return area;
}

// Every grid an operation reads, checked on disk (those of the bundled folder against their
// published digests), and the operation as PROJ set it up: a grid PROJ could not open leaves the
// operation without a definition, and every point would fail.
std::vector<TGridUse> CheckGrids(PJ_CONTEXT* context, const PJ* operation,
                                 const std::string& setupError,
                                 const std::filesystem::path& bundledDirectory) {
    std::vector<TGridUse> grids;
    const int count = proj_coordoperation_get_grid_used_count(context, operation);
    std::string names;
    for (int index = 0; index < count; ++index) {
        const char* shortName = nullptr;
        const char* fullName = nullptr;
        if (!proj_coordoperation_get_grid_used(context, operation, index, &shortName, &fullName,
                                               nullptr, nullptr, nullptr, nullptr, nullptr)) {
            continue;
        }
        const std::string name = shortName != nullptr ? shortName : "?";
        Append(names, ", ", name);
        if (fullName == nullptr || *fullName == '\0') {
            throw EOfficialError("grid " + name + " could not be read: PROJ does not find it");
        }
        grids.push_back({name, CheckGridFile(fullName, name, bundledDirectory)});
    }
    const PJ_PROJ_INFO definition = proj_pj_info(const_cast<PJ*>(operation));
    if (definition.definition == nullptr || *definition.definition == '\0') {
        const std::string why = setupError.empty() ? "" : ": " + setupError;
        if (!names.empty()) {
            throw EOfficialError("grid " + names + " could not be read: PROJ cannot open it" + why);
        }
        throw EOfficialError("cannot set up the operation " + NameOf(operation) + why);
    }
    return grids;
}

} // namespace

struct TOfficialConverter::TImpl {
    // Declared first so that it outlives the PROJ objects made with it.
    TProjContext Context;
    TSystemInfo Source;
    TSystemInfo Target;
    std::vector<TOperationInfo> Infos;
    std::vector<TCandidate> Candidates;
    // For a projected source, from its geographic system to it: read backwards, the geographic
    // position of a point, for the target's area and the grids' extents.
    proj::TPj GeographicToSource;
    std::optional<TTargetArea> TargetArea;
    // A geographic source reads latitude first, where PROJ's east-north order wants it second.
    bool SourceLatitudeFirst = false;
    // A geographic target's longitude gets back the turns taken off the source's.
    bool TargetGeographic = false;
    // The target's order differs from the source's: the results are swapped.
    bool SwapResults = false;
    // Working storage of Convert, kept to spare allocations.
    std::vector<std::size_t> Counts;
    std::vector<std::size_t> Indices;
    std::vector<TOfficialPoint> Batch;
    // The points of the last Convert that failed otherwise than by no operation covering them,
    // by index.
    struct TFailure {
        std::size_t Index;
        TMessage Message;
        bool OutsideArea; // outside the target's area of use
    };
    std::vector<TFailure> Failures;

    explicit TImpl(TProjContext context) : Context(std::move(context)) {}

    // The turns taken off a geographic source's longitude; 0 for a projected source.
    double Turns(const TOfficialPoint& point) const noexcept {
        return SourceLatitudeFirst ? WholeTurns(point.Second) : 0.0;
    }
    // The east coordinate as the areas and PROJ take it: a longitude in [-180, 180).
    double East(const TOfficialPoint& point) const noexcept {
        return SourceLatitudeFirst ? point.Second - WholeTurns(point.Second) : point.First;
    }
    double North(const TOfficialPoint& point) const noexcept {
        return SourceLatitudeFirst ? point.First : point.Second;
    }

    std::uint16_t FirstCovering(const TOfficialPoint& point, std::size_t start) const noexcept {
        for (std::size_t index = start; index < Candidates.size(); ++index) {
            if (Candidates[index].Covers(East(point), North(point))) {
                return static_cast<std::uint16_t>(index);
            }
        }
        return NoOperation;
    }

    // Longitude and latitude of a point in the source's geographic system.
    std::pair<double, double> Position(const TOfficialPoint& point) const {
        if (!GeographicToSource) {
            return {East(point), North(point)};
        }
        PJ* operation = GeographicToSource.get();
        const PJ_COORD geographic =
            proj_trans(operation, PJ_INV, proj_coord(point.First, point.Second, 0.0, 0.0));
        proj_errno_reset(operation);
        return {geographic.xy.x, geographic.xy.y};
    }

    // Applies one operation to Batch in place.
    void TransformBatch(std::size_t candidate) {
        PJ* operation = Candidates[candidate].Operation.get();
        TOfficialPoint* base = Batch.data();
        double* east = SourceLatitudeFirst ? &base->Second : &base->First;
        double* north = SourceLatitudeFirst ? &base->First : &base->Second;
        constexpr std::size_t stride = sizeof(TOfficialPoint);
        const std::size_t count = Batch.size();
        proj_trans_generic(operation, PJ_FWD, east, stride, count, north, stride, count,
                           &base->Height, stride, count, nullptr, 0, 0);
    }

    // What an operation that gave no result for a point in the batch does with the point alone.
    enum class TRetry {
        Converted,   // a result after all, in result
        OutsideGrid, // outside the operation's grid or on its no-data cells: the next may cover it
        Failed,      // any other failure, said in message: the point's own
    };

    // The point alone again, and PROJ's error read for it.
    TRetry Retry(std::size_t candidate, const TOfficialPoint& point, TOfficialPoint& result,
                 TMessage& message) const {
        PJ* operation = Candidates[candidate].Operation.get();
        proj_errno_reset(operation);
        ClearTiffMessage();
        Context.TakeLastProjError();
        const PJ_COORD out =
            proj_trans(operation, PJ_FWD, proj_coord(East(point), North(point), point.Height, 0));
        const int error = proj_errno(operation);
        proj_errno_reset(operation);
        if (error == 0 && std::isfinite(out.xyz.x) && std::isfinite(out.xyz.y)) {
            // In the batch's order: the source's.
            result = SourceLatitudeFirst ? TOfficialPoint{out.xyz.y, out.xyz.x, out.xyz.z}
                                         : TOfficialPoint{out.xyz.x, out.xyz.y, out.xyz.z};
            return TRetry::Converted;
        }
        if (error == PROJ_ERR_COORD_TRANSFM_GRID_AT_NODATA) {
            return TRetry::OutsideGrid;
        }
        if (error == PROJ_ERR_COORD_TRANSFM_OUTSIDE_GRID) {
            // PROJ reports a grid whose data it cannot read (a file cut short, memory
            // exhausted) as a point outside the grid: well inside its extent it is not.
            const auto [longitude, latitude] = Position(point);
            const TGridUse* grid = Candidates[candidate].GridHolding(longitude, latitude);
            if (grid == nullptr) {
                return TRetry::OutsideGrid;
            }
            // PROJ logs an allocation that failed while it read the grid ("Exception
            // std::bad_alloc"), libtiff a strip it had no room for ("No space for data
            // buffer"): memory running out, not a grid that could not be read.
            const std::string why = Context.TakeLastProjError();
            message = IsOutOfMemoryMessage(why) || IsOutOfMemoryMessage(LastTiffMessage())
                          ? TMessage(TMessageCode::OutOfMemory, {})
                          : TMessage(TMessageCode::GridUnreadable, {grid->Name});
            return TRetry::Failed;
        }
        const TOperationInfo& info = Infos[candidate];
        message = {
            TMessageCode::OperationFailed,
            {info.Code.empty() ? info.Name : info.Code + " (" + info.Name + ")",
             error != 0 ? proj_context_errno_string(proj::Native(Context), error) : "no result"}};
        return TRetry::Failed;
    }

    // A point's message: one code in degrees, the other in metres, its values the systems
    // before the point's two values.
    TMessage PointMessage(TMessageCode degrees, TMessageCode metres,
                          std::vector<std::string> before, const TOfficialPoint& point,
                          std::vector<std::string> after) const {
        std::vector<std::string> values = std::move(before);
        values.push_back(ShortestText(point.First));
        values.push_back(ShortestText(point.Second));
        values.insert(values.end(), after.begin(), after.end());
        return {Source.Kind == TSystemKind::Projected ? metres : degrees, std::move(values)};
    }
};

TOfficialConverter::TOfficialConverter(TProjContext context, std::string_view from,
                                       std::string_view to)
    : m_impl(std::make_unique<TImpl>(std::move(context))) {
    // PROJ reads its grids through libtiff, whose messages are ours to word.
    CaptureTiffMessages();
    TImpl& impl = *m_impl;
    impl.Source = DescribeSystem(impl.Context, from);
    impl.Target = DescribeSystem(impl.Context, to);
    TOperations operations = FindOperations(impl.Context, impl.Source, impl.Target);
    if (operations.Candidates.empty()) {
        if (operations.Infos.empty()) {
            throw EOfficialError(TMessage(TMessageCode::NoOperationBallpark,
                                          {impl.Source.Label, impl.Target.Label}));
        }
        throw EOfficialError(
            TMessage(TMessageCode::NoOperationUsable,
                     {impl.Source.Label, impl.Target.Label, operations.Infos.front().Name},
                     {operations.Infos.front().Unusable}));
    }
    if (operations.Candidates.size() >= NoOperation) {
        throw EOfficialError("too many operations from " + impl.Source.Label + " to " +
                             impl.Target.Label);
    }
    // A grid that cannot be read is refused here, before any point: never a silent fall back
    // to the next operation for every point it covers.
    for (TCandidate& candidate : operations.Candidates) {
        try {
            candidate.Grids = CheckGrids(proj::Native(impl.Context), candidate.Operation.get(),
                                         candidate.SetupError, impl.Context.Paths().GridDirectory);
        } catch (const EOfficialError&) {
            // An operation that moves points with time cannot be set up without their date.
            if (std::any_of(operations.Infos.begin(), operations.Infos.end(), NeedsEpoch)) {
                throw EOfficialError(
                    TMessage(TMessageCode::NeedsEpoch, {impl.Source.Label, impl.Target.Label}));
            }
            throw;
        }
    }
    impl.Infos = std::move(operations.Infos);
    impl.Candidates = std::move(operations.Candidates);
    impl.GeographicToSource = std::move(operations.GeographicToSource);
    impl.TargetArea = ProjectedTargetArea(impl.Context, impl.Target);
    impl.SourceLatitudeFirst = impl.Source.Kind == TSystemKind::Geographic;
    impl.TargetGeographic = impl.Target.Kind == TSystemKind::Geographic;
    impl.SwapResults = impl.Source.Kind != impl.Target.Kind;
    impl.Counts.resize(impl.Candidates.size());
}

TOfficialConverter::TOfficialConverter(std::unique_ptr<TImpl> impl) noexcept
    : m_impl(std::move(impl)) {}

namespace {

// A PROJ object of one context made again in another, refused as CheckGrids refuses it.
proj::TPj CloneInto(const TProjContext& context, const PJ* object, const std::string& name,
                    const std::vector<TGridUse>& grids) {
    proj::TPj copy(proj_clone(proj::Native(context), object));
    const char* definition = copy ? proj_pj_info(copy.get()).definition : nullptr;
    if (definition != nullptr && *definition != '\0') {
        return copy;
    }
    const std::string why = context.TakeLastProjError();
    // The model was set up from the same files moments before: a clone that fails with no
    // reason given ran out of memory (PROJ does not always say so).
    if (why.empty() || IsOutOfMemoryMessage(why)) {
        throw EOfficialError(std::string(OutOfMemoryMessage));
    }
    std::string names;
    for (const TGridUse& grid : grids) {
        Append(names, ", ", grid.Name);
    }
    const std::string because = why.empty() ? "" : ": " + why;
    if (!names.empty()) {
        throw EOfficialError("grid " + names + " could not be read: PROJ cannot open it" + because);
    }
    throw EOfficialError("cannot set up the operation " + name + because);
}

} // namespace

TOfficialConverter TOfficialConverter::Clone(TProjContext context) const {
    const TImpl& from = *m_impl;
    auto impl = std::make_unique<TImpl>(std::move(context));
    impl->Source = from.Source;
    impl->Target = from.Target;
    impl->Infos = from.Infos;
    impl->Candidates.reserve(from.Candidates.size());
    for (std::size_t index = 0; index < from.Candidates.size(); ++index) {
        const TCandidate& candidate = from.Candidates[index];
        TCandidate& copy = impl->Candidates.emplace_back();
        copy.Everywhere = candidate.Everywhere;
        copy.Boxes = candidate.Boxes;
        copy.Grids = candidate.Grids;
        copy.Operation = CloneInto(impl->Context, candidate.Operation.get(), from.Infos[index].Name,
                                   candidate.Grids);
    }
    if (from.GeographicToSource) {
        impl->GeographicToSource = CloneInto(impl->Context, from.GeographicToSource.get(),
                                             NameOf(from.GeographicToSource.get()), {});
    }
    impl->TargetArea = from.TargetArea;
    impl->SourceLatitudeFirst = from.SourceLatitudeFirst;
    impl->TargetGeographic = from.TargetGeographic;
    impl->SwapResults = from.SwapResults;
    impl->Counts.resize(impl->Candidates.size());
    return TOfficialConverter(std::move(impl));
}

TOfficialConverter::~TOfficialConverter() = default;
TOfficialConverter::TOfficialConverter(TOfficialConverter&&) noexcept = default;
TOfficialConverter& TOfficialConverter::operator=(TOfficialConverter&&) noexcept = default;

const TSystemInfo& TOfficialConverter::Source() const noexcept {
    return m_impl->Source;
}

const TSystemInfo& TOfficialConverter::Target() const noexcept {
    return m_impl->Target;
}

const std::vector<TOperationInfo>& TOfficialConverter::Operations() const noexcept {
    return m_impl->Infos;
}

// Each point outside a projected target's area fails at once; the others start with the first
// operation covering them. Operation by operation, in the order of trial, its points are
// gathered, converted in one call and put back; a point outside the operation's grid (though
// inside the area's box) moves on to the next operation covering it, which comes later in the
// same sweep. Any other failure of an operation is the point's own failure.
std::size_t TOfficialConverter::Convert(std::span<TOfficialPoint> points,
                                        std::span<std::uint16_t> used) {
    if (used.size() != points.size()) {
        throw std::invalid_argument("TOfficialConverter::Convert: used and points differ in size");
    }
    TImpl& impl = *m_impl;
    impl.Failures.clear();
    std::fill(impl.Counts.begin(), impl.Counts.end(), 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        used[i] = impl.FirstCovering(points[i], 0);
        if (impl.TargetArea && used[i] != NoOperation) {
            const auto [longitude, latitude] = impl.Position(points[i]);
            if (!impl.TargetArea->Holds(longitude, latitude)) {
                used[i] = NoOperation;
                impl.Failures.push_back(
                    {i,
                     impl.PointMessage(
                         TMessageCode::OutsideTargetAreaDegrees,
                         TMessageCode::OutsideTargetAreaMetres, {}, points[i],
                         {impl.Target.Label, impl.Target.ProjName, impl.TargetArea->Text}),
                     true});
            }
        }
        if (used[i] != NoOperation) {
            ++impl.Counts[used[i]];
        }
    }

    std::size_t converted = 0;
    for (std::size_t candidate = 0; candidate < impl.Candidates.size(); ++candidate) {
        if (impl.Counts[candidate] == 0) {
            continue;
        }
        impl.Indices.clear();
        impl.Batch.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (used[i] == candidate) {
                impl.Indices.push_back(i);
                TOfficialPoint& point = impl.Batch.emplace_back(points[i]);
                if (impl.SourceLatitudeFirst) {
                    point.Second = impl.East(point);
                }
            }
        }
        impl.TransformBatch(candidate);
        bool failed = false;
        for (std::size_t k = 0; k < impl.Indices.size(); ++k) {
            const std::size_t i = impl.Indices[k];
            TOfficialPoint result = impl.Batch[k];
            if (!std::isfinite(result.First) || !std::isfinite(result.Second)) {
                failed = true;
                TMessage message;
                switch (impl.Retry(candidate, points[i], result, message)) {
                case TImpl::TRetry::Converted:
                    break;
                case TImpl::TRetry::OutsideGrid:
                    used[i] = impl.FirstCovering(points[i], candidate + 1);
                    if (used[i] != NoOperation) {
                        ++impl.Counts[used[i]];
                    }
                    continue;
                case TImpl::TRetry::Failed:
                    used[i] = NoOperation;
                    impl.Failures.push_back({i, std::move(message), false});
                    continue;
                }
            }
            if (impl.SwapResults) {
                std::swap(result.First, result.Second);
            }
            if (impl.TargetGeographic) {
                result.Second += impl.Turns(points[i]);
            }
            points[i] = result;
            ++converted;
        }
        if (failed) {
            proj_errno_reset(impl.Candidates[candidate].Operation.get());
            impl.Context.TakeLastProjError();
        }
    }
    std::sort(impl.Failures.begin(), impl.Failures.end(),
              [](const auto& a, const auto& b) { return a.Index < b.Index; });
    return converted;
}

TOfficialPoint TOfficialConverter::ConvertPoint(const TOfficialPoint& point, std::uint16_t* used) {
    TOfficialPoint result = point;
    std::uint16_t operation = NoOperation;
    Convert(std::span(&result, 1), std::span(&operation, 1));
    if (used != nullptr) {
        *used = operation;
    }
    if (operation == NoOperation) {
        if (!m_impl->Failures.empty() && !m_impl->Failures.front().OutsideArea) {
            throw EOfficialError(m_impl->Failures.front().Message);
        }
        throw EOutsideArea(FailureReason(0, point));
    }
    return result;
}

std::string TOfficialConverter::FailureMessage(std::size_t index,
                                               const TOfficialPoint& point) const {
    return EnglishText(FailureReason(index, point));
}

TMessage TOfficialConverter::FailureReason(std::size_t index, const TOfficialPoint& point) const {
    const auto& failures = m_impl->Failures;
    const auto found = std::lower_bound(
        failures.begin(), failures.end(), index,
        [](const TImpl::TFailure& failure, std::size_t at) { return failure.Index < at; });
    if (found != failures.end() && found->Index == index) {
        return found->Message;
    }
    return OutsideReason(point);
}

bool TOfficialConverter::OutsideDescribedArea(std::uint16_t operation,
                                              const TOfficialPoint& point) const {
    if (operation >= m_impl->Infos.size() || m_impl->Infos[operation].OutsideDescription.empty()) {
        return false;
    }
    const TOperationInfo& info = m_impl->Infos[operation];
    const auto [longitude, latitude] = m_impl->Position(point);
    return longitude < info.CornerLongitude && latitude > info.CornerLatitude;
}

std::optional<std::pair<double, double>>
TOfficialConverter::SourcePosition(const TOfficialPoint& point) const {
    const std::pair<double, double> position = m_impl->Position(point);
    if (!std::isfinite(position.first) || !std::isfinite(position.second)) {
        return std::nullopt;
    }
    return position;
}

bool NeedsEpoch(const TOperationInfo& operation) noexcept {
    return operation.Method.find("Time-dependent") != std::string::npos;
}

std::string NeedsEpochMessage(const std::string& from, const std::string& to) {
    return EnglishText(TMessage(TMessageCode::NeedsEpoch, {from, to}));
}

std::string TOfficialConverter::OutsideMessage(const TOfficialPoint& point) const {
    return EnglishText(OutsideReason(point));
}

TMessage TOfficialConverter::OutsideReason(const TOfficialPoint& point) const {
    return m_impl->PointMessage(TMessageCode::NoOperationCoversDegrees,
                                TMessageCode::NoOperationCoversMetres,
                                {m_impl->Source.Label, m_impl->Target.Label}, point, {});
}

std::vector<TOperationInfo> ListOperations(const TProjContext& context, std::string_view from,
                                           std::string_view to) {
    const TSystemInfo source = DescribeSystem(context, from);
    const TSystemInfo target = DescribeSystem(context, to);
    return FindOperations(context, source, target).Infos;
}

} // namespace geodatum
