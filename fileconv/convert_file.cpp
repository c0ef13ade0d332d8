// The conversion loop: read a record, transform it with the chosen row, write one line.
#include "fileconv/convert_file.h"

#include "engine/molodensky.h"

namespace geodatum {

namespace {

// Closes a file on the way out of a failed conversion; the error that stopped the conversion
// is the one reported, not a second one from closing.
void CloseAfterError(TTextFile& file) noexcept {
    try {
        if (file.IsOpen()) {
            file.Close();
        }
    } catch (...) {
        // Close releases the file even when its last write fails.
    }
}

// One output line: latitude and longitude with 4 decimals, height with 3, CR LF.
void WritePoint(TTextFile& output, const TGeoPoint& point) {
    output.WriteFixed(point.Latitude, 4, 4);
    output.WriteChar(' ');
    output.WriteFixed(point.Longitude, 4, 4);
    output.WriteChar(' ');
    output.WriteFixed(point.Height, 4, 3);
    output.WriteLn();
}

} // namespace

void ConvertFile(TTextFile& input, TTextFile& output, const TIndexReader& currentIndex,
                 std::int64_t& failingLine) {
    failingLine = 0;
    try {
        // The end test skips blanks and line ends first, before the first record too: trailing
        // empty lines make no record, and an empty input gives an empty output.
        while (!input.SeekEof()) {
            failingLine = input.LineNumber();
            TGeoPoint point{};
            point.Latitude = input.ReadNumber();
            point.Longitude = input.ReadNumber();
            point.Height = input.ReadNumber();
            input.ReadLn();
            const std::optional<TGeoPoint> converted = TransformPoint(currentIndex(), point, true);
            failingLine = 0;
            if (converted) {
                WritePoint(output, *converted);
            }
        }
        failingLine = 0;
        input.Close();
        output.Close();
    } catch (...) {
        CloseAfterError(input);
        CloseAfterError(output);
        throw;
    }
}

void ConvertFile(TTextFile& input, TTextFile& output, const TIndexReader& currentIndex) {
    std::int64_t failingLine = 0;
    ConvertFile(input, output, currentIndex, failingLine);
}

} // namespace geodatum
