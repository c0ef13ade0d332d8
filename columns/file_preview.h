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
    TLayoutResult Layout{};
    std::vector<TPreviewLine> Lines;
    int FieldCount = 0; // the most fields of a line
};

// Finds the layout of a file's start as column mode does (FindLayout) and cuts its first
// `maxLines` whole lines into fields with the layout's delimiter (a preamble line too; with no
// layout found, each line is one field). A byte-order mark is not shown.
TFilePreview PreviewColumnFile(std::string_view start, bool atEnd, const TColumnOptions& options,
                               int maxLines = 50);

} // namespace geodatum
