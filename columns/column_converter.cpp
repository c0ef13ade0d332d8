// One record a line: the coordinate fields found, read, transformed and written back in place.
#include "columns/column_converter.h"

#include "columns/coordinate_text.h"
#include "columns/csv_fields.h"
#include "engine/transformation_table.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace geodatum {
namespace {

constexpr int LatitudeRole = 0;
constexpr int LongitudeRole = 1;
constexpr int HeightRole = 2;

constexpr std::string_view DmsRangeMessage =
    "result cannot be written in degrees, minutes and seconds";

} // namespace

TPointTransform MakeTableTransform(int index) {
    if (FindTransformation(index) == nullptr) {
        throw std::out_of_range("no transformation with index " + std::to_string(index));
    }
    return [index](const TGeoPoint& point, bool withHeight) {
        return *TransformPoint(index, point, withHeight);
    };
}

TColumnConverter::TColumnConverter(const TColumnLayout& layout, const TColumnOptions& options,
                                   TPointTransform transform)
    : m_layout(layout), m_options(options), m_transform(std::move(transform)),
      m_delimiterByte(DelimiterByte(layout.Delimiter)),
      m_lastColumn(
          std::max({layout.Columns.Latitude, layout.Columns.Longitude, layout.Columns.Height})) {}

bool TColumnConverter::AppendValue(std::string& out, int role, const TGeoPoint& point,
                                   std::string_view typed) const {
    if (role == HeightRole) {
        if (m_options.KeepHeightText) {
            out += typed;
        } else {
            AppendDecimal(out, point.Height, m_options.MetreDecimals, m_options.DecimalComma);
        }
        return true;
    }
    const TAxis axis = role == LatitudeRole ? TAxis::Latitude : TAxis::Longitude;
    const long double value = role == LatitudeRole ? point.Latitude : point.Longitude;
    if (m_options.SecondsDecimals) {
        return AppendDms(out, value, axis, *m_options.SecondsDecimals, m_options.DecimalComma);
    }
    AppendDecimal(out, value, m_options.DegreeDecimals, m_options.DecimalComma);
    return true;
}

TLineOutcome TColumnConverter::ConvertLine(std::string_view line, std::int64_t lineNumber,
                                           std::string& out, TLineError& error) const {
    if (line.size() > MaxLineLength) {
        error = {lineNumber, 0, std::string(LineTooLongMessage)};
        return TLineOutcome::Failed;
    }
    if (IsBlankOrComment(line)) {
        out += line;
        return TLineOutcome::Copied;
    }

    // The coordinate fields, in the order of their roles.
    const int columns[3] = {m_layout.Columns.Latitude, m_layout.Columns.Longitude,
                            m_layout.Columns.Height};
    const int roleCount = columns[HeightRole] > 0 ? 3 : 2;
    TFieldSpan spans[3]{};
    bool found[3] = {false, false, false};
    int fieldCount = 0;
    {
        TFieldCursor cursor(line, m_layout.Delimiter);
        TFieldSpan field{};
        while (fieldCount < m_lastColumn && cursor.Next(field)) {
            ++fieldCount;
            for (int role = 0; role < roleCount; ++role) {
                if (columns[role] == fieldCount) {
                    spans[role] = field;
                    found[role] = true;
                }
            }
        }
    }

    // Read them left to right, so that the first bad column is the one named.
    int order[3] = {LatitudeRole, LongitudeRole, HeightRole};
    std::sort(order, order + roleCount, [&](int a, int b) { return columns[a] < columns[b]; });
    TFieldText texts[3]{};
    std::string scratch[3];
    long double values[3] = {0.0L, 0.0L, 0.0L};
    for (int k = 0; k < roleCount; ++k) {
        const int role = order[k];
        if (!found[role]) {
            error = {lineNumber, columns[role],
                     "the line has only " + std::to_string(fieldCount) +
                         (fieldCount == 1 ? " field" : " fields")};
            return TLineOutcome::Failed;
        }
        const TFieldText& text = texts[role] = FieldText(line, spans[role]);
        const TAxis axis = role == LongitudeRole ? TAxis::Longitude : TAxis::Latitude;
        if (!text.Clean) {
            std::string_view raw =
                line.substr(spans[role].Begin, spans[role].End - spans[role].Begin);
            while (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t')) {
                raw.remove_prefix(1);
            }
            while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) {
                raw.remove_suffix(1);
            }
            error = {lineNumber, columns[role],
                     DescribeFieldProblem(TFieldProblem::NotANumber, axis, raw)};
            return TLineOutcome::Failed;
        }
        const std::string_view typed = FieldValue(line, text, scratch[role]);
        const TFieldValue value = role == HeightRole
                                      ? ReadHeight(typed, m_options.DecimalComma)
                                      : ReadCoordinate(typed, axis, m_options.DecimalComma);
        if (value.Problem != TFieldProblem::None) {
            error = {lineNumber, columns[role], DescribeFieldProblem(value.Problem, axis, typed)};
            return TLineOutcome::Failed;
        }
        values[role] = value.Value;
    }

    TGeoPoint point{};
    try {
        point =
            m_transform(TGeoPoint{values[LatitudeRole], values[LongitudeRole], values[HeightRole]},
                        roleCount == 3);
    } catch (const std::exception& failure) {
        error = {lineNumber, 0, failure.what()};
        return TLineOutcome::Failed;
    }

    // Write the line with the fields replaced, left to right (columns and places agree).
    const std::size_t start = out.size();
    std::size_t copied = 0;
    for (int k = 0; k < roleCount; ++k) {
        const int role = order[k];
        const TFieldText& text = texts[role];
        out.append(line, copied, text.Begin - copied);
        const std::size_t valueStart = out.size();
        if (!AppendValue(out, role, point, line.substr(text.Begin, text.End - text.Begin))) {
            out.resize(start);
            error = {lineNumber, columns[role], std::string(DmsRangeMessage)};
            return TLineOutcome::Failed;
        }
        if (text.Quoted) {
            for (std::size_t i = out.find('"', valueStart); i != std::string::npos;
                 i = out.find('"', i + 2)) {
                out.insert(i, 1, '"');
            }
        } else if (m_delimiterByte != '\0' &&
                   out.find(m_delimiterByte, valueStart) != std::string::npos) {
            out.insert(valueStart, 1, '"');
            out += '"';
        }
        copied = text.End;
    }
    out.append(line, copied);
    return TLineOutcome::Converted;
}

TChunkResult TColumnConverter::ConvertChunk(std::string_view text, std::int64_t firstLine,
                                            std::string& out,
                                            std::vector<TLineError>& errors) const {
    TChunkResult result;
    std::size_t position = 0;
    TTextLine line{};
    TLineError error;
    while (NextLine(text, position, true, line)) {
        const std::int64_t lineNumber = firstLine + result.Lines;
        ++result.Lines;
        const TLineOutcome outcome = ConvertLine(line.Text, lineNumber, out, error);
        if (outcome != TLineOutcome::Copied) {
            ++result.Records;
        }
        if (outcome == TLineOutcome::Failed) {
            ++result.Failed;
            errors.push_back(std::move(error));
            if (!m_options.KeepGoing) {
                result.Stopped = true;
                result.Consumed = position;
                return result;
            }
        } else {
            out.append(text, position + line.Text.size(), line.EndLength);
        }
        position += line.Text.size() + line.EndLength;
    }
    result.Consumed = text.size();
    return result;
}

} // namespace geodatum
