// The first lines of a column file as a window previews them: the layout column mode would find,
// the decimal mark judged on the data, and each line cut into its fields.
#pragma once

#include "columns/column_layout.h"
#include "columns/column_options.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace geodatum {

// The bytes of a file's start a preview reads.
inline constexpr std::size_t PreviewBytes = 64 * 1024;

// Whether the data lines of a file's start are written with a decimal comma: the layout is found
// both ways (options otherwise as given) and the data lines whose coordinate fields read are
// counted on up to `lines` data lines; a comma only when more lines read with it.
bool JudgeDecimalComma(std::string_view start, bool atEnd, const TColumnOptions& options,
                       int lines = 20);

// The layout found on a file's start held in memory.
enum class TPreviewStatus {
    Ready,    // Layout is known; the first data line begins at Preamble
    NeedMore, // the whole lines of the start hold no data line yet
    NoData,   // the whole text (at its end) holds no data line
    Failed,   // Error says why (a header naming no coordinates, a line longer than 1 MiB)
};

struct TPreviewLayout {
    TPreviewStatus Status = TPreviewStatus::NeedMore;
    std::size_t Preamble = 0;   // bytes before the first data line (a byte-order mark too)
    std::int64_t FirstLine = 1; // the line the data begins on
    TColumnLayout Layout;
    TLineError Error{0, 0, {}};
};

// Runs a TLayoutFinder, as column mode does, over the whole lines of `start` (see NextLine;
// atEnd when nothing follows it). More than a line's limit held after the last whole line, with
// no data line found, fails as a line too long.
TPreviewLayout FindPreviewLayout(std::string_view start, bool atEnd, const TColumnOptions& options);

enum class TPreviewLineKind {
    Preamble, // copied unchanged before the data: a header line, a comment, a blank line
    Data,     // a record, or a blank line or a comment among the records
};

struct TPreviewLine {
    std::int64_t Number = 0; // from 1
    TPreviewLineKind Kind = TPreviewLineKind::Data;
    std::vector<std::string> Fields; // the fields' texts, quotes removed; one for a comment
};

struct TFilePreview {
    TPreviewLayout Layout;
    std::vector<TPreviewLine> Lines;
    int FieldCount = 0; // the most fields of a line
};

// Finds the layout of a file's start as column mode does (FindPreviewLayout) and cuts its first
// `maxLines` whole lines into fields with the layout's delimiter (a preamble line too; with no
// layout found, each line is one field). A byte-order mark is not shown.
TFilePreview PreviewColumnFile(std::string_view start, bool atEnd, const TColumnOptions& options,
                               int maxLines = 50);

} // namespace geodatum
