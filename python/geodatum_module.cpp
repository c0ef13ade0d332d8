// The compiled half of the Python package geodatum (module geodatum._geodatum): the official
// converter, the table's rows and column mode's point text over numpy arrays of doubles.
#include "columns/column_layout.h"
#include "columns/point_text.h"
#include "fileconv/convert_file.h"
#include "official/geodesic_distance.h"
#include "official/official_converter.h"
#include "official/official_error.h"
#include "official/official_listing.h"
#include "official/proj_context.h"
#include "official/systems.h"
#include "official/table_method.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace geodatum {

namespace {

// Where the grids lie from the package's folder, installed and in the build tree (both set by
// python/CMakeLists.txt from the install layout).
constexpr std::string_view GridsFromPackage = GEODATUM_PYTHON_GRIDS_FROM_PACKAGE;
constexpr std::string_view BuildTreeGridsFromPackage = GEODATUM_PYTHON_BUILD_GRIDS_FROM_PACKAGE;

// The points handed to PROJ at once by a worker, as the command converts a piece of a file.
constexpr std::size_t BatchPoints = 4096;
// Fewer points than this a thread are converted on fewer threads: a clone of the converter costs
// about as much as converting them.
constexpr std::size_t MinPointsPerThread = 16384;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The folder holding this extension, found through the loader: the interpreter's own path
// (/proc/self/exe) says nothing about where the package is.
std::filesystem::path PackageDirectory() {
    static const char marker = 0;
    Dl_info info{};
    if (dladdr(&marker, &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return std::filesystem::path(info.dli_fname).parent_path();
}

// The command's two folders, the grids found from the package as the command finds them from
// its own file: never PROJ_DATA, PROJ_LIB or the network.
TProjPaths PackageProjPaths() {
    TProjPaths paths = DefaultProjPaths();
    const std::filesystem::path directory = PackageDirectory();
    const std::filesystem::path installed = (directory / GridsFromPackage).lexically_normal();
    const std::filesystem::path buildTree =
        (directory / BuildTreeGridsFromPackage).lexically_normal();
    std::error_code error;
    paths.GridDirectory = !std::filesystem::is_directory(installed, error) &&
                                  std::filesystem::is_directory(buildTree, error)
                              ? buildTree
                              : installed;
    return paths;
}

const char* KindName(TSystemKind kind) {
    return kind == TSystemKind::Projected ? "projected" : "geographic";
}

py::tuple SystemTuple(const TSystemInfo& system) {
    return py::make_tuple(system.Label, system.EpsgCode, system.ProjName, KindName(system.Kind),
                          system.HasHeight);
}

// (code, name, accuracy_m, method, parameters, area, (west, south, east, north),
// outside_description, unusable): accuracy 0 for a conversion, None when unknown.
py::tuple OperationTuple(const TOperationInfo& operation) {
    py::object accuracy = py::none();
    if (operation.IsConversion) {
        accuracy = py::float_(0.0);
    } else if (operation.Accuracy >= 0.0) {
        accuracy = py::float_(operation.Accuracy);
    }
    return py::make_tuple(
        operation.Code, operation.Name, accuracy, operation.Method, operation.Parameters,
        operation.Area,
        py::make_tuple(operation.West, operation.South, operation.East, operation.North),
        EnglishText(operation.OutsideDescription), EnglishText(operation.Unusable));
}

// Why a point was not converted: its input is no finite number, or the converter refused it.
enum class TFailureKind : int { NotFinite = 1, Refused = 2 };

struct TFailure {
    std::size_t Index;
    TFailureKind Kind;
    std::string Reason;
};

// The arrays of one conversion: inputs read and outputs written by the workers, each its own
// range, with the interpreter's lock released.
struct TArrays {
    std::size_t Count = 0;
    const double* First = nullptr;
    const double* Second = nullptr;
    const double* Height = nullptr; // null: no heights given
    double* OutFirst = nullptr;
    double* OutSecond = nullptr;
    double* OutHeight = nullptr;
    std::int32_t* Operation = nullptr;
    // Whether the operation that converted the point holds it in its box but not in the area it
    // describes, where its accuracy is not stated.
    bool* OutsideDescribed = nullptr;
    double* Distance = nullptr; // null: no comparison
};

// Converts arrays of points as column mode between named systems converts a file's records:
// PROJ's most accurate operation that covers each point, the table's rows, or both with the
// distance between them. One conversion at a time; each worker has its own converter, cloned
// from the first without searching the operations again.
class TArrayConverter {
public:
    TArrayConverter(const std::string& from, const std::string& to, bool table, bool compare,
                    int threads)
        : m_from(from), m_to(to), m_table(table), m_compare(compare),
          m_workers(WorkerCount(threads)) {
        m_paths = PackageProjPaths();
        if (m_table || m_compare) {
            m_route = FindTableRoute(from, to);
        }
        if (!m_table || m_compare) {
            m_converters.resize(static_cast<std::size_t>(m_workers));
            m_converters[0].emplace(TProjContext(m_paths), from, to);
            m_source = m_converters[0]->Source();
            m_target = m_converters[0]->Target();
            if (m_compare) {
                m_geodesic.emplace(TProjContext(m_paths), to);
            }
        } else {
            // The table alone needs no PROJ: its systems are all geographic.
            m_source = TableSystem(from);
            m_target = TableSystem(to);
        }
    }

    py::tuple Source() const { return SystemTuple(m_source); }
    py::tuple Target() const { return SystemTuple(m_target); }
    int Workers() const noexcept { return m_workers; }

    // The operations r.operation indexes: the official ones in the order tried (those never used
    // last), or the table's route as one.
    py::list Operations() const {
        py::list list;
        if (m_table) {
            std::string name = FormatTableReport(*m_route, 1);
            // "1 point by the table's rows 1 + 4 (abridged Molodensky)\n"
            name = name.substr(name.find("the table's"));
            name.pop_back();
            std::string code = "table:" + std::to_string(m_route->Rows[0]);
            if (m_route->Count == 2) {
                code += "+" + std::to_string(m_route->Rows[1]);
            }
            list.append(py::make_tuple(code, name, py::none(), "abridged Molodensky", "", "",
                                       py::make_tuple(0.0, 0.0, 0.0, 0.0), "", ""));
            return list;
        }
        for (const TOperationInfo& operation : m_converters[0]->Operations()) {
            list.append(OperationTuple(operation));
        }
        return list;
    }

    // Converts Count points; returns the failures in index order.
    std::vector<TFailure> Convert(const TArrays& arrays) {
        const std::lock_guard<std::mutex> hold(m_lock);
        const std::size_t wanted = (arrays.Count + MinPointsPerThread - 1) / MinPointsPerThread;
        const std::size_t pieces =
            std::clamp<std::size_t>(wanted, 1, static_cast<std::size_t>(m_workers));
        std::vector<std::vector<TFailure>> failures(pieces);
        std::vector<std::exception_ptr> errors(pieces);
        const auto run = [&](std::size_t piece) {
            const std::size_t begin = arrays.Count * piece / pieces;
            const std::size_t end = arrays.Count * (piece + 1) / pieces;
            try {
                ConvertRange(piece, arrays, begin, end, failures[piece]);
            } catch (...) {
                errors[piece] = std::current_exception();
            }
        };
        std::vector<std::thread> threads;
        for (std::size_t piece = 1; piece < pieces; ++piece) {
            threads.emplace_back(run, piece);
        }
        run(0);
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (const std::exception_ptr& error : errors) {
            if (error) {
                std::rethrow_exception(error);
            }
        }
        std::vector<TFailure> all;
        for (std::vector<TFailure>& some : failures) {
            std::move(some.begin(), some.end(), std::back_inserter(all));
        }
        return all;
    }

private:
    static TSystemInfo TableSystem(const std::string& text) {
        TSystemInfo system;
        const std::optional<TSystemName> name = FindSystemName(text);
        system.Label = name ? name->Label : text;
        system.EpsgCode = name ? name->EpsgCode : 0;
        system.ProjName = system.Label;
        return system;
    }

    // The worker's converter: the first is the one made at start, the others cloned from it on
    // their first conversion, each in a PROJ context of its own.
    TOfficialConverter& Converter(std::size_t worker) {
        std::optional<TOfficialConverter>& converter = m_converters[worker];
        if (!converter) {
            converter.emplace(m_converters[0]->Clone(TProjContext(m_paths)));
        }
        return *converter;
    }

    void ConvertRange(std::size_t worker, const TArrays& arrays, std::size_t begin, std::size_t end,
                      std::vector<TFailure>& failures) {
        const bool official = !m_table || m_compare;
        TOfficialConverter* converter = official ? &Converter(worker) : nullptr;
        const bool withHeight = arrays.Height != nullptr;
        std::vector<TOfficialPoint> points;
        std::vector<std::uint16_t> used;
        for (std::size_t start = begin; start < end; start += BatchPoints) {
            const std::size_t count = std::min(BatchPoints, end - start);
            if (official) {
                points.resize(count);
                used.resize(count);
                for (std::size_t i = 0; i < count; ++i) {
                    const std::size_t k = start + i;
                    points[i] = {arrays.First[k], arrays.Second[k],
                                 withHeight ? arrays.Height[k] : 0.0};
                    if (!std::isfinite(points[i].First) || !std::isfinite(points[i].Second) ||
                        !std::isfinite(points[i].Height)) {
                        points[i] = {}; // refused below; PROJ is never given a NaN
                    }
                }
                converter->Convert(points, used);
            }
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t k = start + i;
                const double height = withHeight ? arrays.Height[k] : 0.0;
                const auto fail = [&](TFailureKind kind, std::string reason) {
                    arrays.OutFirst[k] = NaN;
                    arrays.OutSecond[k] = NaN;
                    if (arrays.OutHeight != nullptr) {
                        arrays.OutHeight[k] = NaN;
                    }
                    if (arrays.Distance != nullptr) {
                        arrays.Distance[k] = NaN;
                    }
                    arrays.Operation[k] = -1;
                    arrays.OutsideDescribed[k] = false;
                    failures.push_back({k, kind, std::move(reason)});
                };
                if (!std::isfinite(arrays.First[k]) || !std::isfinite(arrays.Second[k]) ||
                    !std::isfinite(height)) {
                    fail(TFailureKind::NotFinite, "the input is not a finite number");
                    continue;
                }
                if (official && used[i] == NoOperation) {
                    // The point as given: a failed point is left unchanged.
                    fail(TFailureKind::Refused, converter->FailureMessage(i, points[i]));
                    continue;
                }
                TGeoPoint table{};
                if (m_route) {
                    try {
                        // The doubles given are exact in extended precision, as the command's
                        // numbers are read.
                        table = TransformByTable(
                            *m_route, TGeoPoint{arrays.First[k], arrays.Second[k], height},
                            withHeight);
                    } catch (const std::exception& failure) {
                        fail(TFailureKind::Refused, failure.what());
                        continue;
                    }
                }
                if (m_compare) {
                    arrays.Distance[k] = m_geodesic->Metres(static_cast<double>(table.Latitude),
                                                            static_cast<double>(table.Longitude),
                                                            points[i].First, points[i].Second);
                }
                if (m_table) {
                    // The extended result rounded to double once.
                    arrays.OutFirst[k] = static_cast<double>(table.Latitude);
                    arrays.OutSecond[k] = static_cast<double>(table.Longitude);
                    if (arrays.OutHeight != nullptr) {
                        arrays.OutHeight[k] = static_cast<double>(table.Height);
                    }
                    arrays.Operation[k] = 0;
                    arrays.OutsideDescribed[k] = false;
                } else {
                    arrays.OutFirst[k] = points[i].First;
                    arrays.OutSecond[k] = points[i].Second;
                    if (arrays.OutHeight != nullptr) {
                        arrays.OutHeight[k] = points[i].Height;
                    }
                    arrays.Operation[k] = used[i];
                    // The point as given, as the command's report counts it.
                    arrays.OutsideDescribed[k] = converter->OutsideDescribedArea(
                        used[i], TOfficialPoint{arrays.First[k], arrays.Second[k], height});
                }
            }
        }
    }

    std::string m_from;
    std::string m_to;
    bool m_table;
    bool m_compare;
    int m_workers;
    TProjPaths m_paths;
    TSystemInfo m_source;
    TSystemInfo m_target;
    std::optional<TTableRoute> m_route;
    std::vector<std::optional<TOfficialConverter>> m_converters; // by worker; empty for the table
    std::optional<TGeodesicDistance> m_geodesic;                 // read only, shared
    std::mutex m_lock;
};

using TInputArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// (first, second, height or None, operation, outside the described area, distance or None,
// failures): failures a list of
// (index, kind, reason), kind 1 for an input that is no finite number, 2 for a refused point.
py::tuple ConvertArrays(TArrayConverter& converter, const TInputArray& first,
                        const TInputArray& second, const std::optional<TInputArray>& height,
                        bool compare) {
    const auto count = static_cast<std::size_t>(first.size());
    if (first.ndim() != 1 || second.ndim() != 1 ||
        static_cast<std::size_t>(second.size()) != count ||
        (height && (height->ndim() != 1 || static_cast<std::size_t>(height->size()) != count))) {
        throw py::value_error("the coordinate arrays must be one-dimensional and of one length");
    }
    const auto size = static_cast<py::ssize_t>(count);
    py::array_t<double> outFirst(size);
    py::array_t<double> outSecond(size);
    py::array_t<std::int32_t> operation(size);
    py::array_t<bool> outside(size);
    py::object outHeight = py::none();
    py::object distance = py::none();
    TArrays arrays;
    arrays.Count = count;
    arrays.First = first.data();
    arrays.Second = second.data();
    arrays.OutFirst = outFirst.mutable_data();
    arrays.OutSecond = outSecond.mutable_data();
    arrays.Operation = operation.mutable_data();
    arrays.OutsideDescribed = outside.mutable_data();
    if (height) {
        py::array_t<double> out(size);
        arrays.Height = height->data();
        arrays.OutHeight = out.mutable_data();
        outHeight = std::move(out);
    }
    if (compare) {
        py::array_t<double> out(size);
        arrays.Distance = out.mutable_data();
        distance = std::move(out);
    }
    std::vector<TFailure> failures;
    {
        const py::gil_scoped_release release;
        failures = converter.Convert(arrays);
    }
    py::list failed;
    for (const TFailure& failure : failures) {
        failed.append(
            py::make_tuple(failure.Index, static_cast<int>(failure.Kind), failure.Reason));
    }
    return py::make_tuple(outFirst, outSecond, outHeight, operation, outside, distance, failed);
}

// [(name, epsg, proj_name, kind)]: the named systems, then the UTM zones that cover Brazil, as
// --systems lists them.
py::list Systems() {
    const TProjContext context(PackageProjPaths());
    py::list list;
    const auto add = [&](std::string_view name) {
        const TSystemInfo info = DescribeSystem(context, name);
        list.append(
            py::make_tuple(std::string(name), info.EpsgCode, info.ProjName, KindName(info.Kind)));
    };
    for (const TNamedSystem& system : NamedSystems) {
        add(system.Name);
    }
    for (const TUtmZone& zone : BrazilUtmZones()) {
        add(zone.Name);
    }
    return list;
}

py::list OperationsBetween(const std::string& from, const std::string& to) {
    const TProjContext context(PackageProjPaths());
    py::list list;
    for (const TOperationInfo& operation : ListOperations(context, from, to)) {
        list.append(OperationTuple(operation));
    }
    return list;
}

// The two values of a typed pair in the unit's order, or ValueError with column mode's reason.
py::tuple ParsePoint(std::string_view text, bool metres) {
    const TPointText point =
        ReadPointText(text, metres ? TCoordinateUnit::Metres : TCoordinateUnit::Degrees);
    if (!point.Valid) {
        throw py::value_error(point.Problem.empty() ? std::string("no point given")
                                                    : EnglishText(point.Problem));
    }
    if (point.Height) {
        return py::make_tuple(static_cast<double>(point.First), static_cast<double>(point.Second),
                              static_cast<double>(*point.Height));
    }
    return py::make_tuple(static_cast<double>(point.First), static_cast<double>(point.Second));
}

// The names of a header's fields after a conversion from one kind of system to the other, as the
// command renames a header: field latitude and longitude (1-based) renamed, the others kept.
std::vector<std::string> RenameHeader(const std::vector<std::string>& names, int latitude,
                                      int longitude, bool fromMetres) {
    std::string line;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].find_first_of("\t\"\r\n") != std::string::npos) {
            throw py::value_error("a header name holds a tab, a quote or a line break");
        }
        line += (i > 0 ? "\t" : "") + names[i];
    }
    std::string renamed;
    AppendRenamedHeader(line, TDelimiter::Tab, TColumnSelection{latitude, longitude, 0},
                        fromMetres ? TCoordinateUnit::Metres : TCoordinateUnit::Degrees, renamed);
    std::vector<std::string> result;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t tab = renamed.find('\t', begin);
        result.push_back(renamed.substr(begin, tab - begin));
        if (tab == std::string::npos) {
            return result;
        }
        begin = tab + 1;
    }
}

} // namespace

} // namespace geodatum

PYBIND11_MODULE(_geodatum, module) {
    using namespace geodatum;
    module.doc() = "geodatum's converter: the official operations and the table's rows";
    module.attr("__version__") = GEODATUM_VERSION;
    // A system, an operation or a grid refused at set-up: what the command prints after its name.
    py::register_exception<EOfficialError>(module, "Error", PyExc_ValueError);

    py::class_<TArrayConverter>(module, "Converter")
        .def(py::init<const std::string&, const std::string&, bool, bool, int>(), py::arg("source"),
             py::arg("target"), py::arg("table"), py::arg("compare"), py::arg("threads"))
        .def_property_readonly("source", &TArrayConverter::Source)
        .def_property_readonly("target", &TArrayConverter::Target)
        .def_property_readonly("workers", &TArrayConverter::Workers)
        .def_property_readonly("operations", &TArrayConverter::Operations);
    module.def("convert", &ConvertArrays, py::arg("converter"), py::arg("first"), py::arg("second"),
               py::arg("height"), py::arg("compare"));
    module.def("systems", &Systems);
    module.def("operations", &OperationsBetween, py::arg("source"), py::arg("target"));
    module.def("parse_point", &ParsePoint, py::arg("text"), py::arg("metres"));
    module.def("rename_header", &RenameHeader, py::arg("names"), py::arg("latitude"),
               py::arg("longitude"), py::arg("from_metres"));
}
