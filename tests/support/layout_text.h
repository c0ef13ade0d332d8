// The layout step run over a whole text held in memory, and the start of a file written as
// column mode writes it: for tests of the layout rules on their own, without the conversion.
#pragma once

#include "columns/column_converter.h"
#include "columns/column_layout.h"
#include "columns/csv_fields.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace geodatum {

enum class TLayoutStatus {
    Ready,    // Layout is known; the first data line begins at Preamble
    NeedMore, // the whole lines of the text hold no data line yet
    NoData,   // the whole text (at its end) holds no data line: copy it all
    Failed,   // Error says why (a header naming no coordinates, a line longer than 1 MiB)
};

struct TLayoutResult {
    TLayoutStatus Status;
    std::size_t Preamble;   // bytes copied unchanged before the data (a byte-order mark too)
    std::int64_t FirstLine; // the line the data begins on
    TColumnLayout Layout;
    TLineError Error;
};

// Runs a TLayoutFinder over the whole lines of `start` (see NextLine; atEnd when nothing
// follows it).
inline TLayoutResult FindLayout(std::string_view start, bool atEnd, const TColumnOptions& options) {
    TLayoutFinder finder(options);
    TLayoutResult result{TLayoutStatus::NeedMore, 0, 1, {}, {}};
    std::size_t position = 0;
    std::int64_t lineNumber = 1;
    TTextLine line{};
    while (NextLine(start, position, atEnd, line)) {
        if (line.Text.size() > MaxLineLength) {
            result.Status = TLayoutStatus::Failed;
            result.Error = {lineNumber, 0, std::string(LineTooLongMessage)};
            break;
        }
        const TLayoutFinder::TStep step =
            finder.Feed(line.Text, lineNumber,
                        start.substr(position + line.Text.size() + line.EndLength), atEnd);
        if (step == TLayoutFinder::TStep::NeedMore) {
            break;
        }
        if (step == TLayoutFinder::TStep::Ready) {
            result.Status = TLayoutStatus::Ready;
            result.Layout = finder.Layout();
            if (lineNumber == 1 && line.Text.starts_with(Utf8ByteOrderMark)) {
                position += Utf8ByteOrderMark.size();
            }
            break;
        }
        if (step == TLayoutFinder::TStep::Failed) {
            result.Status = TLayoutStatus::Failed;
            result.Error = finder.Error();
            break;
        }
        position += line.Text.size() + line.EndLength;
        ++lineNumber;
    }
    result.Preamble = position;
    result.FirstLine = lineNumber;
    if (result.Status == TLayoutStatus::NeedMore) {
        if (atEnd) {
            result.Status = TLayoutStatus::NoData;
        } else if (start.size() - position > MaxLineLength) {
            result.Status = TLayoutStatus::Failed;
            result.Error = {lineNumber, 0, std::string(LineTooLongMessage)};
        }
    }
    return result;
}

// Appends the whole start of a file up to its first data line (TLayoutResult::Preamble bytes,
// a byte-order mark included) with each line as AppendPreambleLine writes it.
inline void AppendPreamble(std::string_view preamble, const TColumnOptions& options,
                           std::string& out) {
    std::size_t position = 0;
    if (preamble.starts_with(Utf8ByteOrderMark)) {
        out += Utf8ByteOrderMark;
        position = Utf8ByteOrderMark.size();
    }
    TTextLine line{};
    while (NextLine(preamble, position, true, line)) {
        AppendPreambleLine(line.Text, options, out);
        out.append(preamble, position + line.Text.size(), line.EndLength);
        position += line.Text.size() + line.EndLength;
    }
}

} // namespace geodatum
