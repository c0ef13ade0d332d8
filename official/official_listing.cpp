// Texts of the systems, the operations and the report.
#include "official/official_listing.h"

#include "official/number_text.h"
#include "official/proj_context.h"
#include "official/systems.h"

namespace geodatum {

namespace {

// Pads with blanks up to width; a longer text comes back whole, never cut, so the next column
// simply starts later.
std::string PadRight(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

// The width of the name column of --systems: the longest name, "SIRGAS2000/UTM18S", and two blanks.
constexpr std::size_t SystemNameWidth = 19;

// An empty code prints as "(no code)", so the listing and the report always have something in the
// code column.
std::string CodeText(const TOperationInfo& operation) {
    return operation.Code.empty() ? "(no code)" : operation.Code;
}

} // namespace

// The order of the tests matters: a conversion reads "exact" whatever Accuracy holds, and only
// then does a negative Accuracy read "unknown"; 2.5 reads "2.5 m".
std::string AccuracyText(const TOperationInfo& operation) {
    if (operation.IsConversion) {
        return "exact";
    }
    if (operation.Accuracy < 0.0) {
        return "unknown";
    }
    return ShortestText(operation.Accuracy) + " m";
}

// Named systems first, then the Brazil UTM zones, one line each: name padded to 19, "EPSG:" code
// padded to 12, then PROJ's name. DescribeSystem runs for every system, so a system it rejects
// throws and no partial listing is returned.
std::string FormatSystems(const TProjContext& context) {
    std::string text;
    for (const TNamedSystem& system : NamedSystems) {
        const TSystemInfo info = DescribeSystem(context, system.Name);
        text += PadRight(std::string(system.Name), SystemNameWidth);
        // Twelve columns fit "EPSG:" with a five-digit code and two blanks.
        text += PadRight("EPSG:" + std::to_string(system.EpsgCode), 12);
        text += info.ProjName;
        text += '\n';
    }
    for (const TUtmZone& zone : BrazilUtmZones()) {
        const TSystemInfo info = DescribeSystem(context, zone.Name);
        text += PadRight(zone.Name, SystemNameWidth);
        text += PadRight("EPSG:" + std::to_string(zone.EpsgCode), 12);
        text += info.ProjName;
        text += '\n';
    }
    return text;
}

// Numbered from 1 in the order given, which is the order Convert tries them; an empty list means
// only ballpark operations exist between the systems.
std::string FormatOperations(const std::vector<TOperationInfo>& operations) {
    if (operations.empty()) {
        return "no operation other than a ballpark one\n";
    }
    std::string text;
    int number = 0;
    for (const TOperationInfo& operation : operations) {
        text +=
            std::to_string(++number) + ". " + CodeText(operation) + "  " + operation.Name + "\n";
        if (!operation.Unusable.empty()) {
            text += "   not used: " + EnglishText(operation.Unusable) + "\n";
        }
        text += "   accuracy: " + AccuracyText(operation) + "\n";
        text += "   method: " + operation.Method + "\n";
        if (!operation.Parameters.empty()) {
            text += "   parameters: " + operation.Parameters + "\n";
        }
        // The bounding box is printed only alongside a described area, never alone.
        if (operation.Area.empty()) {
            text += "   area of use: not given\n";
        } else {
            text += "   area of use (bounding box): west " + ShortestText(operation.West) +
                    ", south " + ShortestText(operation.South) + ", east " +
                    ShortestText(operation.East) + ", north " + ShortestText(operation.North) +
                    "\n";
            text += "   described as: " + operation.Area + "\n";
        }
        if (!operation.OutsideDescription.empty()) {
            text += "   in the box but outside the description: " +
                    EnglishText(operation.OutsideDescription) + " (counted apart by --report)\n";
        }
    }
    return text;
}

// One message per operation that converted at least one point; only indices present in both
// operations and counts are reported.
std::vector<TMessage> ReportLines(const std::vector<TOperationInfo>& operations,
                                  std::span<const std::uint64_t> counts,
                                  std::span<const std::uint64_t> outside) {
    std::vector<TMessage> lines;
    for (std::size_t i = 0; i < operations.size() && i < counts.size(); ++i) {
        if (counts[i] == 0) {
            continue;
        }
        const TOperationInfo& operation = operations[i];
        // Conversions and chosen operations take different message codes, with the same values:
        // count, code, name, accuracy.
        lines.push_back({operation.IsConversion ? TMessageCode::PointsByOperation
                                                : TMessageCode::PointsByOperationChosen,
                         {std::to_string(counts[i]), CodeText(operation), operation.Name,
                          AccuracyText(operation)}});
        // outside may be shorter than counts; an index beyond it counts as no point outside.
        if (i < outside.size() && outside[i] > 0) {
            const TMessage& where = operation.OutsideDescription;
            // A north-west-of-line rule passes its own values after the count, so the line can
            // name the corner; any other rule is given whole as its English text.
            if (where.Code == TMessageCode::NorthWestOfLine) {
                std::vector<std::string> values{std::to_string(outside[i])};
                values.insert(values.end(), where.Values.begin(), where.Values.end());
                lines.push_back({TMessageCode::PointsNorthWestOfLine, std::move(values)});
            } else {
                lines.push_back({TMessageCode::PointsOutsideDescription,
                                 {std::to_string(outside[i]), EnglishText(where)}});
            }
        }
    }
    return lines;
}

std::string FormatReport(const std::vector<TOperationInfo>& operations,
                         std::span<const std::uint64_t> counts,
                         std::span<const std::uint64_t> outside) {
    return EnglishLines(ReportLines(operations, counts, outside));
}

// Nothing for zero points; otherwise the route's first Count rows joined by " + ", so Count 2 with
// rows 4 and 7 gives "rows 4 + 7", Count 1 gives "row 4".
std::optional<TMessage> TableReportLine(const TTableRoute& route, std::uint64_t points) {
    if (points == 0) {
        return std::nullopt;
    }
    std::string rows = route.Count == 1 ? "row " : "rows ";
    for (int step = 0; step < route.Count; ++step) {
        rows +=
            (step > 0 ? " + " : "") + std::to_string(route.Rows[static_cast<std::size_t>(step)]);
    }
    return TMessage{TMessageCode::PointsByTable, {std::to_string(points), rows}};
}

// The empty string for zero points lets a caller append the result without checking.
std::string FormatTableReport(const TTableRoute& route, std::uint64_t points) {
    const std::optional<TMessage> line = TableReportLine(route, points);
    return line ? EnglishText(*line) + "\n" : std::string();
}

} // namespace geodatum
