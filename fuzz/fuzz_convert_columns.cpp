// Fuzzes whole column files through the real text files: the column format run in the calling
// thread in pieces of the default size, and on three workers in pieces of a few bytes, must
// write the same bytes, report the same line errors in the same order and count the same lines.
//
// The first input byte chooses the transformation index (bits 0-2, taken modulo 6), --keep-going
// (bit 3), --decimal-comma (bit 4) and --dms (bit 5); the second the delimiter (bits 0-2: auto,
// ',', ';', tab, blanks), the piece size (bits 3-5, 1 to 8 bytes) and the header (bits 6-7:
// found, --header 1, --columns 2,3, --columns 3,1,2). The other bytes are the file.
#include "columns/column_converter.h"
#include "fileconv/convert_columns.h"
#include "fuzz/memory_file.h"
#include "platform/text_file.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace geodatum;

using fuzzing::Contents;
using fuzzing::Fill;
using fuzzing::MakeMemoryFile;
using fuzzing::MemoryFile;

// Everything a conversion shows, as text.
std::string Run(std::string_view file, const TColumnOptions& columns, int index, int threads,
                std::size_t pieceBytes) {
    static const MemoryFile in = MakeMemoryFile("fuzz-in");
    static const MemoryFile out = MakeMemoryFile("fuzz-out");
    Fill(in, file);
    Fill(out, "");
    TTextFile input;
    input.AssignFile(in.name);
    input.Reset();
    TTextFile output;
    output.AssignFile(out.name);
    output.Rewrite();
    std::string shown;
    TColumnConversion conversion;
    conversion.Options = columns;
    conversion.MakeConverter = [&](int worker, const TColumnLayout& layout) {
        if (worker < 0 || worker >= threads) {
            std::abort();
        }
        return TChunkConverter(
            [converter = TColumnConverter(layout, columns, MakeTableTransform(index))](
                std::string_view text, std::int64_t firstLine, std::string& lines,
                std::vector<TLineError>& errors) {
                return converter.ConvertChunk(text, firstLine, lines, errors);
            });
    };
    conversion.Errors = [&shown](const TLineError& error) {
        shown += "line " + std::to_string(error.Line) + ", column " + std::to_string(error.Column) +
                 ": " + EnglishText(error.Message) + "\n";
    };
    TConvertOptions options;
    options.Threads = threads;
    if (pieceBytes != 0) {
        options.PieceBytes = pieceBytes;
        options.PieceRecords = 2;
    }
    TConvertReport report;
    try {
        const TColumnRun run = ConvertColumnFile(input, output, conversion, options, report);
        shown += "lines " + std::to_string(run.Lines) + ", records " + std::to_string(run.Records) +
                 ", left out " + std::to_string(run.LeftOut) + (run.Stopped ? ", stopped" : "") +
                 (run.Interrupted ? ", interrupted" : "") + "\n";
    } catch (const std::exception& error) {
        shown += std::string("thrown: ") + error.what() + "\n";
    }
    if (input.IsOpen() || output.IsOpen()) {
        std::fprintf(stderr, "fuzz_convert_columns: a file is left open\n");
        std::abort();
    }
    return shown + "output:\n" + Contents(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const int index = (data[0] & 7) % 6;
    TColumnOptions columns;
    columns.KeepGoing = (data[0] & 0x08) != 0;
    columns.DecimalComma = (data[0] & 0x10) != 0;
    if ((data[0] & 0x20) != 0) {
        columns.SecondsDecimals = 4;
    }
    constexpr TDelimiter Delimiters[] = {TDelimiter::Auto, TDelimiter::Comma, TDelimiter::Semicolon,
                                         TDelimiter::Tab, TDelimiter::Blanks};
    columns.Delimiter = Delimiters[(data[1] & 7) % 5];
    const std::size_t pieceBytes = 1 + ((data[1] >> 3) & 7);
    switch (data[1] >> 6) {
    case 1:
        columns.HeaderLines = 1;
        break;
    case 2:
        columns.Columns = TColumnSelection{2, 3, 0};
        break;
    case 3:
        columns.Columns = TColumnSelection{3, 1, 2};
        break;
    default:
        break;
    }
    const std::string_view file(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string single = Run(file, columns, index, 1, 0);
    const std::string threaded = Run(file, columns, index, 3, pieceBytes);
    if (single != threaded) {
        std::fprintf(stderr,
                     "fuzz_convert_columns: three threads differ from one\n-- one:\n%s\n-- three:\n"
                     "%s\n",
                     single.c_str(), threaded.c_str());
        std::abort();
    }
    return 0;
}
