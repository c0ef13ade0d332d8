// The texts of the official transformations for the batch command: the named systems, the
// candidate operations between two systems and the report of the operations used.
#pragma once

#include "official/official_converter.h"
#include "official/table_method.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace geodatum {

class TProjContext;

// "1 m", "0.5 m", "exact" for a conversion, "unknown".
std::string AccuracyText(const TOperationInfo& operation);

// One line a named system, then one a UTM zone that covers Brazil: name, EPSG code and PROJ's
// name of it, in columns.
std::string FormatSystems(const TProjContext& context);

// A numbered block a candidate operation, in the order tried: code and name, accuracy, method,
// parameters or grid, the area of use as tested (its bounding box) and as described, and where
// the box is wider than a description that is a rule, the part outside it; "not used: REASON"
// for the others. "no operation other than a ballpark one" when the list is empty.
std::string FormatOperations(const std::vector<TOperationInfo>& operations);

// One line an operation that converted points, in the order tried: the count, the code, the
// name and the accuracy, the points chosen by the area of use's bounding box; then, where
// outside[i] is not 0, how many of them lie outside the area the operation describes.
// counts[i] and outside[i] go with operations[i]; outside may be empty.
std::string FormatReport(const std::vector<TOperationInfo>& operations,
                         std::span<const std::uint64_t> counts,
                         std::span<const std::uint64_t> outside = {});
// The same lines as codes and values: PointsByOperation(Chosen), then under it
// PointsNorthWestOfLine or PointsOutsideDescription (indented by two blanks in FormatReport).
std::vector<TMessage> ReportLines(const std::vector<TOperationInfo>& operations,
                                  std::span<const std::uint64_t> counts,
                                  std::span<const std::uint64_t> outside = {});

// "12 points by the table's rows 1 + 4 (abridged Molodensky)" and a line break; empty for no
// point.
std::string FormatTableReport(const TTableRoute& route, std::uint64_t points);
// The same line as a code and values (PointsByTable); none for no point.
std::optional<TMessage> TableReportLine(const TTableRoute& route, std::uint64_t points);

} // namespace geodatum
