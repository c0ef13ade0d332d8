// One record a line: the coordinate fields found, read, transformed and written back in place.
#include "columns/column_converter.h"

#include "columns/coordinate_text.h"
#include "columns/csv_fields.h"
#include "engine/table_row.h"
#include "engine/transformation_table.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace geodatum {
namespace {

// Role numbers index the per-role arrays: columns, spans, found, values, record.Texts and m_order.
constexpr int LatitudeRole = 0;
constexpr int LongitudeRole = 1;
constexpr int HeightRole = 2;

constexpr std::string_view UnclosedQuoteMessage = "a quoted field is not closed";
constexpr std::string_view DmsRangeMessage =
    "result cannot be written in degrees, minutes and seconds";

// The byte written before an appended field: the delimiter, a space for blanks.
char AppendedSeparator(char delimiterByte) {
    // A delimiter byte of '\0' stands for blank-separated fields; one space then separates the
    // appended field.
    return delimiterByte != '\0' ? delimiterByte : ' ';
}

// Quotes the text appended to out from start when it holds the delimiter.
void QuoteIfNeeded(std::string& out, std::size_t start, char delimiterByte) {
    // Only the text from start is searched, so delimiters earlier on the line do not cause
    // quoting.
    if (delimiterByte != '\0' && out.find(delimiterByte, start) != std::string::npos) {
        out.insert(start, 1, '"');
        out += '"';
    }
}

} // namespace

// Each point is transformed in place, one at a time. A throwing point keeps its input value and is
// reported by its index with the exception's message. The appended span is ignored, so its values
// stay as the caller set them.
TBatchTransform MakeBatchTransform(TPointTransform transform) {
    return [transform = std::move(transform)](std::span<TGeoPoint> points, bool withHeight,
                                              std::span<long double>,
                                              std::vector<TPointFailure>& failures) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            try {
                points[i] = transform(points[i], withHeight);
            } catch (const std::exception& failure) {
                failures.push_back({i, failure.what()});
            }
        }
    };
}

TPointTransform MakeTableTransform(int index) {
    // An unknown index throws here, once, instead of failing on every point later.
    if (FindTransformation(index) == nullptr) {
        throw std::out_of_range("no transformation with index " + std::to_string(index));
    }
    return [index](const TGeoPoint& point, bool withHeight) {
        return TransformTableRow(index, point, withHeight);
    };
}

TColumnConverter::TColumnConverter(const TColumnLayout& layout, const TColumnOptions& options,
                                   TPointTransform transform)
    : TColumnConverter(layout, options, MakeBatchTransform(std::move(transform))) {}

// Height column 0 means no height, giving two roles. m_order sorts only the roles in use by column
// number, so with latitude in column 3 and longitude in column 2 it becomes {Longitude, Latitude}.
TColumnConverter::TColumnConverter(const TColumnLayout& layout, const TColumnOptions& options,
                                   TBatchTransform transform)
    : m_layout(layout), m_options(options), m_transform(std::move(transform)),
      m_delimiterByte(DelimiterByte(layout.Delimiter)),
      m_lastColumn(
          std::max({layout.Columns.Latitude, layout.Columns.Longitude, layout.Columns.Height})),
      m_roleCount(layout.Columns.Height > 0 ? 3 : 2), m_order{LatitudeRole, LongitudeRole,
                                                              HeightRole} {
    const int columns[3] = {layout.Columns.Latitude, layout.Columns.Longitude,
                            layout.Columns.Height};
    std::sort(m_order, m_order + m_roleCount,
              [&](int a, int b) { return columns[a] < columns[b]; });
}

bool TColumnConverter::AppendValue(std::string& out, int role, const TGeoPoint& point,
                                   std::string_view typed) const {
    // A height is either copied as typed or rewritten in metres. It never fails.
    if (role == HeightRole) {
        if (m_options.KeepHeightText) {
            out += typed;
        } else {
            AppendDecimal(out, point.Height, m_options.MetreDecimals, m_options.DecimalComma);
        }
        return true;
    }
    const long double value = role == LatitudeRole ? point.Latitude : point.Longitude;
    if (m_options.TargetUnit == TCoordinateUnit::Metres) {
        AppendDecimal(out, value, m_options.MetreDecimals, m_options.DecimalComma);
        return true;
    }
    const TAxis axis = role == LatitudeRole ? TAxis::Latitude : TAxis::Longitude;
    // With seconds' decimals set, angles go out as degrees, minutes and seconds. This is the only
    // case in which AppendValue returns false.
    if (m_options.SecondsDecimals) {
        return AppendDms(out, value, axis, *m_options.SecondsDecimals, m_options.DecimalComma);
    }
    AppendDecimal(out, value, m_options.DegreeDecimals, m_options.DecimalComma);
    return true;
}

bool TColumnConverter::Watched(const TGeoPoint& read) const noexcept {
    // True only when region checks are on and a warnings sink exists, so both must be set before
    // any outside note is taken.
    return m_tableRegion && m_warnings != nullptr &&
           !IsWithinTableRegion(read.Latitude, read.Longitude);
}

void TColumnConverter::NoteOutside(const TGeoPoint& read, std::int64_t lineNumber) const {
    std::string message = "the point lies outside the region the table's rows were made for "
                          "(40 S to 10 N, 80 W to 25 W); converted all the same";
    // The arguments are swapped on purpose. If the point would fall inside the region with
    // latitude and longitude exchanged, the message adds a hint that the columns may be swapped.
    if (IsWithinTableRegion(read.Longitude, read.Latitude)) {
        message += "; " + SwapHint(m_layout.Columns, false);
    }
    m_warnings->NoteOutsideTableRegion({lineNumber, 0, std::move(message)});
}

TColumnConverter::TParse TColumnConverter::ParseLine(std::string_view line, std::int64_t lineNumber,
                                                     TRecord& record, TGeoPoint& point,
                                                     TLineError& error) const {
    // The length check comes first, before any field is scanned.
    if (line.size() > MaxLineLength) {
        error = {lineNumber, 0, TMessage(TMessageCode::LineTooLong, {})};
        return TParse::Failed;
    }
    if (IsBlankOrComment(line)) {
        return TParse::Copied;
    }

    // The coordinate fields, in the order of their roles.
    const int columns[3] = {m_layout.Columns.Latitude, m_layout.Columns.Longitude,
                            m_layout.Columns.Height};
    TFieldSpan spans[3]{};
    bool found[3] = {false, false, false};
    int fieldCount = 0;
    // The column of a quote left open at the line end (it can only be the last field): the
    // record was cut at a line break inside a quoted field, and what follows is not this line.
    int unclosedColumn = 0;
    {
        TFieldCursor cursor(line, m_layout.Delimiter);
        TFieldSpan field{};
        TFieldSpan last{};
        // Scanning stops at the highest coordinate column; fields beyond it are not split.
        while (fieldCount < m_lastColumn && cursor.Next(field)) {
            ++fieldCount;
            last = field;
            for (int role = 0; role < m_roleCount; ++role) {
                if (columns[role] == fieldCount) {
                    spans[role] = field;
                    found[role] = true;
                }
            }
        }
        // Only a line holding a quote is scanned to its end, to learn whether its last field
        // leaves a quote open.
        if (line.find('"') != std::string_view::npos) {
            int lastColumn = fieldCount;
            while (cursor.Next(field)) {
                ++lastColumn;
                last = field;
            }
            if (lastColumn > 0 && FieldText(line, last).Unclosed) {
                unclosedColumn = lastColumn;
            }
        }
    }

    // Read them left to right, so that the first bad column is the one named.
    const bool metres = m_options.SourceUnit == TCoordinateUnit::Metres;
    std::string scratch;
    long double values[3] = {0.0L, 0.0L, 0.0L};
    const auto failUnclosed = [&] {
        error = {lineNumber, unclosedColumn, std::string(UnclosedQuoteMessage)};
        return TParse::Failed;
    };
    for (int k = 0; k < m_roleCount; ++k) {
        const int role = m_order[k];
        // A field at or after an open quote cannot be trusted, so the open quote is reported
        // instead of a misread value.
        if (unclosedColumn != 0 && unclosedColumn <= columns[role]) {
            return failUnclosed();
        }
        if (!found[role]) {
            // For example, latitude in column 4 on a line "a,b" gives "the line has only 2
            // fields".
            error = {lineNumber, columns[role],
                     "the line has only " + std::to_string(fieldCount) +
                         (fieldCount == 1 ? " field" : " fields")};
            return TParse::Failed;
        }
        // The field's position is kept in the record so WriteRecord can replace it later without
        // scanning again.
        const TFieldText& text = record.Texts[role] = FieldText(line, spans[role]);
        const TAxis axis = role == LongitudeRole ? TAxis::Longitude : TAxis::Latitude;
        if (!text.Clean) {
            const std::string_view raw =
                TrimBlanks(line.substr(spans[role].Begin, spans[role].End - spans[role].Begin));
            error = {lineNumber, columns[role],
                     FieldProblemMessage(TFieldProblem::NotANumber, axis, raw)};
            return TParse::Failed;
        }
        const std::string_view typed = FieldValue(line, text, scratch);
        // Heights and metre coordinates are read as plain numbers. Only angles go through
        // ReadCoordinate, whose result can carry Dms, Marked and Carried for the warnings below.
        const TFieldValue value = role == HeightRole || metres
                                      ? ReadHeight(typed, m_options.DecimalComma)
                                      : ReadCoordinate(typed, axis, m_options.DecimalComma);
        if (value.Problem != TFieldProblem::None) {
            error = {lineNumber, columns[role], FieldProblemMessage(value.Problem, axis, typed)};
            return TParse::Failed;
        }
        values[role] = value.Value;
        if (m_warnings != nullptr && value.Dms) {
            m_warnings->NoteDms(lineNumber, columns[role], value.Marked);
            if (value.Carried) {
                m_warnings->NoteCarry(lineNumber, columns[role]);
            }
        }
    }
    // An open quote past every coordinate column still fails the line, once all fields have been
    // read.
    if (unclosedColumn != 0) {
        return failUnclosed();
    }
    // Without a height column the height stays 0.
    point = TGeoPoint{values[LatitudeRole], values[LongitudeRole], values[HeightRole]};
    return TParse::Record;
}

bool TColumnConverter::WriteRecord(std::string_view line, std::int64_t lineNumber,
                                   const TRecord& record, const TGeoPoint& point,
                                   long double appended, std::string& out,
                                   TLineError& error) const {
    // The fields replaced left to right (columns and places agree).
    const int columns[3] = {m_layout.Columns.Latitude, m_layout.Columns.Longitude,
                            m_layout.Columns.Height};
    // If a value cannot be written, out is cut back to this size, so a failed record leaves
    // nothing behind.
    const std::size_t start = out.size();
    std::size_t copied = 0;
    for (int k = 0; k < m_roleCount; ++k) {
        const int role = m_order[k];
        const TFieldText& text = record.Texts[role];
        // This copies the text between the previous replaced field and this one. It relies on
        // m_order being ascending, so Begin is never before copied.
        out.append(line, copied, text.Begin - copied);
        const std::size_t valueStart = out.size();
        if (!AppendValue(out, role, point, line.substr(text.Begin, text.End - text.Begin))) {
            out.resize(start);
            error = {lineNumber, columns[role], std::string(DmsRangeMessage)};
            return false;
        }
        if (text.Quoted) {
            // Inside a quoted field, each quote in the new value is doubled. The search resumes
            // two places on, past the pair just made.
            for (std::size_t i = out.find('"', valueStart); i != std::string::npos;
                 i = out.find('"', i + 2)) {
                out.insert(i, 1, '"');
            }
        } else {
            // An unquoted field is wrapped in quotes when its new value holds the delimiter, as
            // "12,5" with a decimal comma and a comma delimiter.
            QuoteIfNeeded(out, valueStart, m_delimiterByte);
        }
        copied = text.End;
    }
    // The rest of the line after the last coordinate field is copied unchanged.
    out.append(line, copied);
    if (m_options.Appended) {
        out += AppendedSeparator(m_delimiterByte);
        const std::size_t valueStart = out.size();
        AppendDecimal(out, appended, m_options.Appended->Decimals, m_options.DecimalComma);
        QuoteIfNeeded(out, valueStart, m_delimiterByte);
    }
    return true;
}

TLineOutcome TColumnConverter::ConvertLine(std::string_view line, std::int64_t lineNumber,
                                           std::string& out, TLineError& error) const {
    TRecord record{};
    TGeoPoint point{};
    switch (ParseLine(line, lineNumber, record, point, error)) {
    case TParse::Copied:
        out += line;
        return TLineOutcome::Copied;
    case TParse::Failed:
        return TLineOutcome::Failed;
    case TParse::Record:
        break;
    }
    long double appended = 0.0L;
    std::vector<TPointFailure> failures;
    // The region test and the copy use the point as read, before the transform overwrites it.
    const bool outside = Watched(point);
    const TGeoPoint read = point;
    m_transform(std::span(&point, 1), m_roleCount == 3,
                m_options.Appended ? std::span(&appended, 1) : std::span<long double>(), failures);
    if (!failures.empty()) {
        // Only the first failure is kept; a single point can report no other.
        error = {lineNumber, 0, std::move(failures.front().Message)};
        return TLineOutcome::Failed;
    }
    if (!WriteRecord(line, lineNumber, record, point, appended, out, error)) {
        return TLineOutcome::Failed;
    }
    // The outside warning is noted only once the line has really been written.
    if (outside) {
        NoteOutside(read, lineNumber);
    }
    return TLineOutcome::Converted;
}

// Three passes: every line found and its fields read, the records transformed in one batch,
// then the lines written in order, each failure where its line stands.
TChunkResult TColumnConverter::ConvertChunk(std::string_view text, std::int64_t firstLine,
                                            std::string& out,
                                            std::vector<TLineError>& errors) const {
    struct TLineSlot {
        std::size_t Start;
        std::size_t Length;
        std::size_t EndLength;
        TParse Kind;
        std::size_t Item; // the index in records and points, or in readErrors
    };
    std::vector<TLineSlot> lines;
    std::vector<TRecord> records;
    std::vector<TGeoPoint> points;
    std::vector<TLineError> readErrors;
    // The records outside the table's region, with their points as read, when watched.
    std::vector<std::pair<std::size_t, TGeoPoint>> outside;
    std::size_t nextOutside = 0;
    // A guess at the number of lines, to spare most reallocations.
    const std::size_t expected = text.size() / 24 + 1;
    lines.reserve(expected);
    records.reserve(expected);
    points.reserve(expected);

    std::size_t position = 0;
    TTextLine line{};
    TRecord record{};
    TGeoPoint point{};
    TLineError error;
    while (NextLine(text, position, true, line)) {
        // Line numbers count every line kept so far, blank and comment lines included.
        const auto lineNumber = firstLine + static_cast<std::int64_t>(lines.size());
        const TParse kind = ParseLine(line.Text, lineNumber, record, point, error);
        std::size_t item = 0;
        if (kind == TParse::Record) {
            item = records.size();
            records.push_back(record);
            points.push_back(point);
            if (Watched(point)) {
                outside.push_back({item, point});
            }
        } else if (kind == TParse::Failed) {
            item = readErrors.size();
            readErrors.push_back(std::move(error));
        }
        // The slot keeps the line's offset taken before position moves past the line and its
        // ending.
        lines.push_back({position, line.Text.size(), line.EndLength, kind, item});
        position += line.Text.size() + line.EndLength;
        // Without --keep-going, reading stops at the first bad line, and later lines are not
        // parsed.
        if (kind == TParse::Failed && !m_options.KeepGoing) {
            break;
        }
    }

    // The appended values are sized to the points only when a field is appended; otherwise the
    // transform gets an empty span.
    std::vector<long double> appended(m_options.Appended ? points.size() : 0, 0.0L);
    std::vector<TPointFailure> failures;
    if (!points.empty()) {
        m_transform(points, m_roleCount == 3, appended, failures);
        // Failures are sorted by point index so one forward cursor can match them with the slots
        // in order. Stable sorting keeps the first failure first for a point listed twice.
        std::stable_sort(
            failures.begin(), failures.end(),
            [](const TPointFailure& a, const TPointFailure& b) { return a.Index < b.Index; });
    }

    TChunkResult result;
    std::size_t nextFailure = 0;
    for (const TLineSlot& slot : lines) {
        const std::int64_t lineNumber = firstLine + result.Lines;
        ++result.Lines;
        const std::string_view lineText = text.substr(slot.Start, slot.Length);
        bool failed = false;
        if (slot.Kind == TParse::Copied) {
            out += lineText;
        } else {
            // Every line that is not copied counts as a record, failed ones included.
            ++result.Records;
            if (slot.Kind == TParse::Record) {
                // This skips failures for earlier points. A slot that failed on reading has no
                // point, so the cursor is moved only for parsed records.
                while (nextFailure < failures.size() && failures[nextFailure].Index < slot.Item) {
                    ++nextFailure;
                }
            }
            if (slot.Kind == TParse::Failed) {
                errors.push_back(std::move(readErrors[slot.Item]));
                failed = true;
            } else if (nextFailure < failures.size() && failures[nextFailure].Index == slot.Item) {
                errors.push_back({lineNumber, 0, std::move(failures[nextFailure].Message)});
                failed = true;
            } else if (!WriteRecord(lineText, lineNumber, records[slot.Item], points[slot.Item],
                                    appended.empty() ? 0.0L : appended[slot.Item], out, error)) {
                errors.push_back(std::move(error));
                failed = true;
            } else {
                // Outside entries are in item order too, so a second cursor walks them alongside.
                while (nextOutside < outside.size() && outside[nextOutside].first < slot.Item) {
                    ++nextOutside;
                }
                if (nextOutside < outside.size() && outside[nextOutside].first == slot.Item) {
                    NoteOutside(outside[nextOutside].second, lineNumber);
                }
            }
        }
        if (failed) {
            ++result.Failed;
            if (!m_options.KeepGoing) {
                // Consumed is the failing line's start: neither that line nor any after it was
                // written to out.
                result.Stopped = true;
                result.Consumed = slot.Start;
                return result;
            }
        } else {
            // A line's ending is copied only for lines written. Under --keep-going a failed line
            // leaves no text at all, not even its line break.
            out.append(text, slot.Start + slot.Length, slot.EndLength);
        }
    }
    // Every line was handled, so the whole text counts as consumed.
    result.Consumed = text.size();
    return result;
}

void AppendPreambleLine(std::string_view line, const TColumnOptions& options, std::string& out) {
    // A byte order mark is passed through in front, then removed so that it does not disturb the
    // blank test or the header.
    const bool mark = line.starts_with(Utf8ByteOrderMark);
    if (mark) {
        out += Utf8ByteOrderMark;
        line.remove_prefix(Utf8ByteOrderMark.size());
    }
    if (IsBlankOrComment(line)) {
        out += line;
        return;
    }
    // With an automatic delimiter, this one line decides it for the header.
    const TDelimiter delimiter = options.Delimiter == TDelimiter::Auto
                                     ? JudgeDelimiter(line, options.DecimalComma)
                                     : options.Delimiter;
    // Without --header the one line copied that is neither blank nor a comment is the header
    // found: its coordinate columns take the names of what they will hold.
    if (options.SourceUnit != options.TargetUnit && !options.HeaderLines) {
        const TColumnSelection columns =
            options.Columns ? *options.Columns
                            : NameHeaderColumns(line, delimiter, options.SourceUnit).Columns;
        AppendRenamedHeader(line, delimiter, columns, options.SourceUnit, out);
    } else {
        out += line;
    }
    if (!options.Appended) {
        return;
    }
    const char delimiterByte = DelimiterByte(delimiter);
    out += AppendedSeparator(delimiterByte);
    const std::string& name = options.Appended->Name;
    // The appended field's name is quoted only when it holds the delimiter or a quote. Inside the
    // quotes, each quote is doubled, so a"b becomes "a""b".
    if (delimiterByte == '\0' ||
        name.find_first_of(std::string{delimiterByte, '"'}) == std::string::npos) {
        out += name;
        return;
    }
    out += '"';
    for (const char c : name) {
        out.append(c == '"' ? 2 : 1, c);
    }
    out += '"';
}

} // namespace geodatum
