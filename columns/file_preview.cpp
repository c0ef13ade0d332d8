// A file's start read as column mode reads it, for a preview: nothing here converts.
#include "columns/file_preview.h"

#include "columns/coordinate_text.h"
#include "columns/csv_fields.h"

#include <algorithm>

namespace geodatum {

namespace {

// Whether the coordinate fields of a data line read with the options' decimal mark.
bool Reads(std::string_view line, const TColumnLayout& layout, const TColumnOptions& options) {
    TFieldCursor cursor(line, layout.Delimiter);
    TFieldSpan span{};
    int column = 0;
    int read = 0;
    std::string scratch;
    while (cursor.Next(span)) {
        // Columns are counted from 1, because the counter is raised before the comparison. Every
        // other field is passed over without being decoded.
        ++column;
        if (column != layout.Columns.Latitude && column != layout.Columns.Longitude) {
            continue;
        }
        const TFieldText text = FieldText(line, span);
        const std::string_view value = FieldValue(line, text, scratch);
        const TAxis axis = column == layout.Columns.Latitude ? TAxis::Latitude : TAxis::Longitude;
        // In metres both chosen fields are read as heights, so no axis range applies. Otherwise
        // each field is read as a coordinate of its own axis, under the decimal mark being tried.
        const TFieldValue field = options.SourceUnit == TCoordinateUnit::Metres
                                      ? ReadHeight(value, options.DecimalComma)
                                      : ReadCoordinate(value, axis, options.DecimalComma);
        // One field that fails makes the whole line unreadable, and the later fields are not read.
        if (field.Problem != TFieldProblem::None) {
            return false;
        }
        ++read;
    }
    // A line counts only when both coordinate fields were found. A line with fewer fields than the
    // higher of the two columns gives read below 2.
    return read == 2;
}

// The data lines of the start that read, of at most `lines`; -1 when no layout is found.
int ReadableLines(std::string_view start, bool atEnd, const TColumnOptions& options, int lines) {
    // The layout is found under these options, so the point and comma tries may reach different
    // layouts. The -1 result makes a try with no layout lose to one that has a layout, even when
    // that one reads 0 lines.
    const TPreviewLayout layout = FindPreviewLayout(start, atEnd, options);
    if (layout.Status != TPreviewStatus::Ready) {
        return -1;
    }
    int readable = 0;
    TTextLine line{};
    std::size_t at = layout.Preamble;
    // Only data lines count towards `lines`, while blank lines and comments are skipped uncounted.
    // The loop also stops at the first position that holds no whole line.
    for (int seen = 0; seen < lines && NextLine(start, at, atEnd, line);) {
        at += line.Text.size() + line.EndLength;
        if (IsBlankOrComment(line.Text)) {
            continue;
        }
        ++seen;
        readable += Reads(line.Text, layout.Layout, options) ? 1 : 0;
    }
    return readable;
}

} // namespace

TPreviewLayout FindPreviewLayout(std::string_view start, bool atEnd,
                                 const TColumnOptions& options) {
    TLayoutFinder finder(options);
    TPreviewLayout result;
    std::size_t position = 0;
    std::int64_t lineNumber = 1;
    TTextLine line{};
    while (NextLine(start, position, atEnd, line)) {
        // The length is checked before the line reaches the finder. The error names the line with
        // column 0.
        if (line.Text.size() > MaxLineLength) {
            result.Status = TPreviewStatus::Failed;
            result.Error = {lineNumber, 0, TMessage(TMessageCode::LineTooLong, {})};
            break;
        }
        const TLayoutFinder::TStep step =
            finder.Feed(line.Text, lineNumber,
                        start.substr(position + line.Text.size() + line.EndLength), atEnd);
        if (step == TLayoutFinder::TStep::NeedMore) {
            break;
        }
        if (step == TLayoutFinder::TStep::Ready) {
            result.Status = TPreviewStatus::Ready;
            result.Layout = finder.Layout();
            if (lineNumber == 1 && line.Text.starts_with(Utf8ByteOrderMark)) {
                position += Utf8ByteOrderMark.size();
            }
            break;
        }
        if (step == TLayoutFinder::TStep::Failed) {
            result.Status = TPreviewStatus::Failed;
            result.Error = finder.Error();
            break;
        }
        position += line.Text.size() + line.EndLength;
        ++lineNumber;
    }
    result.Preamble = position;
    result.FirstLine = lineNumber;
    // This runs only when the loop ended on NeedMore or ran out of whole lines. At the end of the
    // text that means no data line exists. Before the end, more than MaxLineLength bytes held past
    // position cannot finish as one line, so it fails as too long.
    if (result.Status == TPreviewStatus::NeedMore) {
        if (atEnd) {
            result.Status = TPreviewStatus::NoData;
        } else if (start.size() - position > MaxLineLength) {
            result.Status = TPreviewStatus::Failed;
            result.Error = {lineNumber, 0, TMessage(TMessageCode::LineTooLong, {})};
        }
    }
    return result;
}

bool JudgeDecimalComma(std::string_view start, bool atEnd, const TColumnOptions& options,
                       int lines) {
    TColumnOptions point = options;
    point.DecimalComma = false;
    TColumnOptions comma = options;
    comma.DecimalComma = true;
    // A comma wins only with strictly more readable lines. For example, 20 against 20 keeps the
    // point, and a layout failure under the comma (-1) loses to any result under the point.
    return ReadableLines(start, atEnd, comma, lines) > ReadableLines(start, atEnd, point, lines);
}

TFilePreview PreviewColumnFile(std::string_view start, bool atEnd, const TColumnOptions& options,
                               int maxLines) {
    TFilePreview preview;
    preview.Layout = FindPreviewLayout(start, atEnd, options);
    const bool ready = preview.Layout.Status == TPreviewStatus::Ready;
    std::size_t at = 0;
    // Lines are cut after the byte-order mark, so the mark is never shown, while numbering still
    // starts at 1.
    if (start.starts_with(Utf8ByteOrderMark)) {
        at = Utf8ByteOrderMark.size();
    }
    TTextLine line{};
    std::string scratch;
    for (std::int64_t number = 1; number <= maxLines && NextLine(start, at, atEnd, line);
         ++number) {
        TPreviewLine shown;
        shown.Number = number;
        shown.Kind = ready && at >= preview.Layout.Preamble ? TPreviewLineKind::Data
                                                            : TPreviewLineKind::Preamble;
        // Preamble lines that are neither blank nor comments are still cut with the found
        // delimiter.
        if (!ready || IsBlankOrComment(line.Text)) {
            shown.Fields.emplace_back(line.Text);
        } else {
            TFieldCursor cursor(line.Text, preview.Layout.Layout.Delimiter);
            TFieldSpan span{};
            while (cursor.Next(span)) {
                const TFieldText text = FieldText(line.Text, span);
                shown.Fields.emplace_back(FieldValue(line.Text, text, scratch));
            }
        }
        preview.FieldCount = std::max(preview.FieldCount, static_cast<int>(shown.Fields.size()));
        preview.Lines.push_back(std::move(shown));
        at += line.Text.size() + line.EndLength;
    }
    return preview;
}

} // namespace geodatum
