// The layout step run over a whole text held in memory, and the start of a file written as
// column mode writes it: for tests of the layout rules on their own, without the conversion.
#pragma once

#include "columns/column_converter.h"
#include "columns/column_layout.h"
#include "columns/csv_fields.h"
#include "columns/file_preview.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace geodatum {

// The layout step over a text in memory is the preview's.
using TLayoutStatus = TPreviewStatus;
using TLayoutResult = TPreviewLayout;

inline TLayoutResult FindLayout(std::string_view start, bool atEnd, const TColumnOptions& options) {
    return FindPreviewLayout(start, atEnd, options);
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
