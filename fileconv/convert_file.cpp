// The conversion loop: read a record, transform it with the chosen row, write one line.
#include "fileconv/convert_file.h"

#include "engine/molodensky.h"
#include "platform/float_errors.h"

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

// Notes the file behind an input/output error of the system; the class library's own codes
// (an unreadable number, the end of the input) belong to the text, not to the file.
void NoteFileFailure(const EInOutError& error, TFileSide side, TConvertReport& report) {
    if (error.SystemError != 0 || side == TFileSide::Output) {
        report.FailingFile = side;
    }
}

// Reads the three numbers of the record that begins on recordLine, then skips the rest of the
// line where the third ended, which is endLine.
TGeoPoint ReadRecord(TTextFile& input, std::int64_t recordLine, std::int64_t& endLine,
                     TConvertReport& report) {
    TGeoPoint point{};
    for (long double* field : {&point.Latitude, &point.Longitude, &point.Height}) {
        try {
            *field = input.ReadNumber();
        } catch (const EInOutError& error) {
            NoteFileFailure(error, TFileSide::Input, report);
            if (report.FailingFile == TFileSide::None) {
                // Past the end of the input no number stands anywhere: the record is named.
                report.FailingLine =
                    error.ErrorCode == IoReadBeyondEnd ? recordLine : input.LineNumber();
            }
            throw;
        } catch (const EOverflow&) {
            report.FailingLine = input.LineNumber();
            throw;
        }
    }
    endLine = input.LineNumber();
    try {
        input.ReadLn();
    } catch (const EInOutError& error) {
        NoteFileFailure(error, TFileSide::Input, report);
        throw;
    }
    return point;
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

// The end test skips blanks and line ends first, before the first record too: trailing empty
// lines make no record, and an empty input gives an empty output.
bool AtEnd(TTextFile& input, TConvertReport& report) {
    try {
        return input.SeekEof();
    } catch (const EInOutError& error) {
        NoteFileFailure(error, TFileSide::Input, report);
        throw;
    }
}

} // namespace

void ConvertFile(TTextFile& input, TTextFile& output, const TIndexReader& currentIndex,
                 const TConvertOptions& options, TConvertReport& report) {
    report = {};
    input.SetStopRequest(options.Stop);
    const auto stopRequested = [&options] {
        return options.Stop != nullptr && options.Stop->load(std::memory_order_relaxed) != 0;
    };
    try {
        try {
            for (;;) {
                if (stopRequested()) {
                    report.Interrupted = true;
                    break;
                }
                if (AtEnd(input, report)) {
                    break;
                }
                const std::int64_t recordLine = input.LineNumber();
                std::int64_t endLine = 0;
                const TGeoPoint point = ReadRecord(input, recordLine, endLine, report);
                std::optional<TGeoPoint> converted;
                try {
                    converted = TransformPoint(currentIndex(), point, true);
                } catch (const EMathError&) {
                    report.FailingLine = recordLine;
                    throw;
                }
                if (converted) {
                    try {
                        WritePoint(output, *converted);
                    } catch (const EInOutError&) {
                        report.FailingFile = TFileSide::Output;
                        throw;
                    }
                }
                report.LastLine = endLine;
            }
        } catch (const EInterrupted&) {
            report.Interrupted = true; // the record awaited is given up
        }
        input.SetStopRequest(nullptr);
        try {
            input.Close();
        } catch (const EInOutError& error) {
            NoteFileFailure(error, TFileSide::Input, report);
            throw;
        }
        try {
            output.Close();
        } catch (const EInOutError&) {
            report.FailingFile = TFileSide::Output;
            throw;
        }
    } catch (...) {
        input.SetStopRequest(nullptr);
        CloseAfterError(input);
        CloseAfterError(output);
        throw;
    }
}

void ConvertFile(TTextFile& input, TTextFile& output, const TIndexReader& currentIndex) {
    TConvertReport report;
    ConvertFile(input, output, currentIndex, {}, report);
}

} // namespace geodatum
