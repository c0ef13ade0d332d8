// geodatum-convert: converts a coordinate file with one of the six transformations, in the
// program's own format with the same loop, format and messages as the window's file mode, or in
// column mode, one record a line with its fields converted in place; or a column file between
// named systems by the official operations (or the table's rows by name), through the module
// that holds them and PROJ, opened for those alone.
#include "cli/load_official.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "columns/column_converter.h"
#include "columns/file_preview.h"
#include "columns/line_warnings.h"
#include "engine/transformation_table.h"
#include "fileconv/convert_columns.h"
#include "fileconv/convert_file.h"
#include "layers/load_layers.h"
#include "layers/vector_dataset.h"
#include "official/official_error.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/printable_text.h"
#include "platform/text_file.h"
#include "systems_run/official_module.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

using namespace geodatum;

constexpr std::string_view ProgramName = "geodatum-convert";

// Exit statuses; a conversion stopped by a signal exits with 128 plus its number.
constexpr int ExitSuccess = 0;
constexpr int ExitConversionFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitSignalBase = 128;

// The first stop signal received (SIGINT or SIGTERM), 0 before.
std::atomic<int> StopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

// The first signal asks the conversion to stop at the next record boundary; a second one ends
// the program at once, as if nothing caught it.
void OnStopSignal(int signalNumber) {
    int none = 0;
    if (!StopSignal.compare_exchange_strong(none, signalNumber)) {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signalNumber, &fallback, nullptr);
        raise(signalNumber); // delivered as soon as this handler returns
    }
}

// Catches SIGINT and SIGTERM, except one the program was started to ignore (a background job of
// a script keeps ignoring Ctrl-C). No SA_RESTART: a wait for input returns and sees the stop.
void CatchStopSignals() {
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(signalNumber, &action, nullptr);
    }
}

constexpr std::string_view UsageHead =
    "Usage: geodatum-convert [OPTION]... INDEX INPUT OUTPUT\n"
    "       geodatum-convert --from A --to B [OPTION]... INPUT OUTPUT\n"
    "       geodatum-convert --systems | --operations A B\n"
    "       geodatum-convert --list | --help | --version\n"
    "\n"
    "Converts INPUT with the transformation INDEX (0 to 5, see --list) into OUTPUT\n"
    "(replaced; \"-\" is standard input or output). INPUT holds three numbers a point:\n"
    "latitude, longitude (degrees), height (metres); OUTPUT gets one line a point.\n"
    "--columns, --delimiter, --decimal-comma or --header switch to column mode: one\n"
    "point a line in decimal degrees or DMS (N S E W L O), the coordinate fields\n"
    "replaced in place, every other byte copied. --dms takes S only after '=':\n"
    "\"--dms 2 in out\" is --dms with INDEX 2.\n"
    "--from and --to convert in column mode between named systems or EPSG codes\n"
    "(projected: easting, northing in metres, --columns E,N[,H]), each point by\n"
    "the most accurate official operation covering it. Operations between 2D systems\n"
    "leave the height column unchanged. Between a geographic and a projected system\n"
    "a header found gets the target's names (lat,lon and E,N swap); one given with\n"
    "--header is copied.\n"
    "An INPUT that is a GIS dataset (";

// After the extensions of GIS datasets, which follow UsageHead.
constexpr std::string_view UsageLayers =
    " or a\n"
    "folder) has every vertex of its layers converted the same way into OUTPUT, in\n"
    "the format of its extension; --from may be left out when the layers declare\n"
    "their system.\n"
    "\n";

constexpr std::string_view UsageTail =
    "\n"
    "A bad line stops the conversion there, every line before it written, unless\n"
    "--keep-going. Ctrl-C or SIGTERM stops after the line in progress, a second\n"
    "signal at once. Exit status: 0 converted, 1 failed, lines left out or a system\n"
    "unknown, 2 usage error, 130 or 143 stopped by SIGINT or SIGTERM.\n";

void Print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Every message goes out through PrintableText: many quote bytes of the input or of the command
// line (a field, a file name, an option's value, a system's name), and a terminal must neither
// hide nor obey them. The texts of the program itself are printable already and pass unchanged.

int UsageError(std::string_view problem) {
    std::string line(ProgramName);
    line += ": ";
    line += PrintableText(problem);
    line += "\nTry 'geodatum-convert --help' for more information.\n";
    Print(stderr, line);
    return ExitUsage;
}

// An error as the command states it: the error box's text, and for a failure of the system that
// has no code of its own ("I/O error 5") the C library's description of its number.
std::string ErrorText(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return std::string(OutOfMemoryMessage);
    }
    const auto* inOut = dynamic_cast<const EInOutError*>(&error);
    if (inOut != nullptr && inOut->ErrorCode == IoSystemError) {
        return std::string(error.what()) + " (" + std::strerror(inOut->SystemError) + ").";
    }
    return DefaultErrorText(error.what());
}

// A failed conversion: the error, after where it happened (the file that could not be opened,
// or the failing record's line) when that is known.
int ConversionError(const std::exception& error, std::string_view where = {}) {
    std::string text(ProgramName);
    text += ": ";
    if (!where.empty()) {
        text += PrintableText(where);
        text += ": ";
    }
    text += PrintableText(ErrorText(error));
    text += '\n';
    Print(stderr, text);
    return ExitConversionFailed;
}

int ListTransformations() {
    std::string text;
    for (int i = 0; i < TransformationCount; ++i) {
        text += std::to_string(i);
        text += '\t';
        text += Cp1252ToUtf8(TransformationTable[static_cast<std::size_t>(i)].Caption);
        text += '\n';
    }
    Print(stdout, text);
    return ExitSuccess;
}

// The warning of the program's own format about a record read over several lines, which is
// what a file of latitude and longitude only gives.
std::string SpanningRecordWarning(const TConvertReport& report) {
    return "warning: the record beginning on line " + std::to_string(report.SpanningRecordLine) +
           " ends on line " + std::to_string(report.SpanningRecordEndLine) +
           "; for a file of latitude and longitude only, use --columns 1,2";
}

std::string StreamOrFile(const std::string& argument) {
    return argument == "-" ? TTextFile::StandardStreamName() : argument;
}

// How a message names the file of an argument; an empty name shows as ''.
std::string FileLabel(const std::string& argument, bool input) {
    if (argument == "-") {
        return input ? "standard input" : "standard output";
    }
    return argument.empty() ? "''" : argument;
}

void PrintMessage(std::string_view text) {
    Print(stderr, std::string(ProgramName) + ": " + PrintableText(text) + "\n");
}

// A count with commas between thousands: "1,204".
std::string WithThousands(std::int64_t count) {
    std::string digits = std::to_string(count);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    }
    return digits;
}

// "line 14, column 3: message", the column left out when the error has none.
std::string LineErrorText(const TLineError& error) {
    std::string text = "line " + std::to_string(error.Line);
    if (error.Column > 0) {
        text += ", column " + std::to_string(error.Column);
    }
    return text + ": " + EnglishText(error.Message);
}

constexpr std::string_view ColumnFileHint =
    "hint: line 1 looks like a header or holds a delimiter: for a CSV file or a ';' export give "
    "the fields with --columns LAT,LON[,H] (or convert between named systems with --from and "
    "--to)";

// Whether the first line of a file the own format could not read is that of a column file: a
// field delimiter (',' or ';') or a word (two letters in a row: a header's name, never a number
// with a typo). Only a file that can be read again is looked at.
bool LooksLikeAColumnFile(const std::string& inputName) {
    if (inputName == "-") {
        return false;
    }
    std::ifstream file(inputName, std::ios::binary);
    std::string first;
    if (!file || !std::getline(file, first)) {
        return false;
    }
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i] == ',' || first[i] == ';' ||
            (i > 0 && letter(first[i]) && letter(first[i - 1]))) {
            return true;
        }
    }
    return false;
}

constexpr std::string_view DecimalCommaHint =
    "hint: numbers written with a decimal comma need --decimal-comma";

// Whether a line error refuses a field that reads as a number with a decimal comma ("-23,5"):
// digits on both sides of a comma inside the quoted text.
bool IsCommaNumber(const TLineError& error) {
    if (error.Message.Code != TMessageCode::InvalidNumber || error.Message.Values.empty()) {
        return false;
    }
    const std::string_view text = error.Message.Values.front();
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == ',' && isDigit(text[i - 1]) && isDigit(text[i + 1])) {
            return true;
        }
    }
    return false;
}

// How much of a column file's start is read to find its layout before OUTPUT is opened: the
// header and comments, then the data lines the delimiter is judged on.
constexpr std::size_t LayoutCheckBytes = 4 * TLayoutFinder::LookAheadBytes;

// The refusal of a column file's first lines (a header naming no coordinates, or two candidates
// for one) found before OUTPUT is opened, so that it leaves OUTPUT as it was: the layout step
// run over the start of a regular INPUT file as the conversion runs it. Nothing when the layout
// is found, when the start does not decide it, or for an INPUT that can be read only once.
std::optional<TLineError> LayoutRefusal(const std::string& inputName,
                                        const TColumnOptions& options) {
    std::error_code error;
    if (inputName == "-" || !std::filesystem::is_regular_file(inputName, error)) {
        return std::nullopt;
    }
    std::ifstream file(inputName, std::ios::binary);
    std::string start(LayoutCheckBytes, '\0');
    file.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(file.gcount()));
    const TPreviewLayout layout = FindPreviewLayout(start, file.eof(), options);
    // A line too long is the conversion's to report, a record left out under --keep-going.
    if (layout.Status != TPreviewStatus::Failed || layout.Error.Message == LineTooLongMessage) {
        return std::nullopt;
    }
    return layout.Error;
}

// The converters of column mode: the table's row `index` for the file's layout, its lines
// noted in warnings.
TWorkerConverterFactory TableConverters(const TColumnOptions& options, int index,
                                        TLineWarnings& warnings) {
    return [options, index, &warnings](int, const TColumnLayout& layout) {
        TColumnConverter converter(layout, options, MakeTableTransform(index));
        converter.WatchLines(&warnings, true);
        return TChunkConverter(
            [converter = std::move(converter)](std::string_view text, std::int64_t firstLine,
                                               std::string& out, std::vector<TLineError>& errors) {
                return converter.ConvertChunk(text, firstLine, out, errors);
            });
    };
}

// The converters of column mode between named systems: each worker's own from the run.
TWorkerConverterFactory SystemsConverters(TSystemsConversion& systems) {
    return [&systems](int worker, const TColumnLayout& layout) {
        return systems.ChunkConverter(worker, layout);
    };
}

// A factory that keeps the warnings the layout found, from the first worker's call (every
// worker gets the same layout).
TWorkerConverterFactory KeepingLayoutWarnings(TWorkerConverterFactory factory,
                                              std::vector<TLineError>& warnings) {
    return [factory = std::move(factory), &warnings](int worker, const TColumnLayout& layout) {
        if (worker == 0) {
            warnings = layout.Warnings;
        }
        return factory(worker, layout);
    };
}

// Runs a step that may refuse the named systems, the layers or their setup: true when it ran;
// false, with the reason printed, on a refusal or an allocation failure.
bool RunOrSayWhy(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const ELayerError& error) {
        PrintMessage(error.what());
    } catch (const EOfficialError& error) {
        PrintMessage(error.what());
    } catch (const std::bad_alloc&) {
        PrintMessage(OutOfMemoryMessage);
    }
    return false;
}

// The text of --systems or --operations A B, or the reason it cannot be made.
int PrintSystemsListing(const TCommandLine& line) {
    std::string text;
    if (!RunOrSayWhy([&] {
            const TOfficialModule& module = OfficialModule();
            text = line.Action == TCommandAction::Systems
                       ? module.SystemsText()
                       : module.OperationsText(*line.From, *line.To);
        })) {
        return ExitConversionFailed;
    }
    Print(stdout, text);
    return ExitSuccess;
}

// A vector dataset's layers, each vertex through the official operations (or the table's rows):
// checked whole before anything is written, the output moved into place only when complete.
int ConvertLayerDataset(const TCommandLine& line) {
    TLayerSettings settings;
    settings.From = line.From;
    settings.To = *line.To;
    settings.Method = line.Method;
    settings.Compare = line.Compare;
    settings.Layers = line.Layers;
    settings.Format = line.Format;
    settings.InputEncoding = line.InputEncoding;
    settings.KeepGoing = line.Columns.KeepGoing;
    settings.Threads = WorkerCount(line.Threads);
    settings.Stop = &StopSignal;
    // The progress line goes to a terminal only, and is gone before any message.
    std::optional<TProgressLine> progress;
    if (!line.Quiet && isatty(STDERR_FILENO) == 1) {
        progress.emplace([](std::string_view text) { Print(stderr, text); },
                         TProgressLine::TClock::now(), "features");
        settings.Progress = [&progress](std::int64_t done, std::int64_t total) {
            const auto features = static_cast<std::uint64_t>(done);
            progress->Update(
                {features, total > 0 ? static_cast<std::uint64_t>(total) : 0, features},
                TProgressLine::TClock::now());
        };
    }
    const auto erase = [&progress] {
        if (progress) {
            progress->Erase();
        }
    };
    settings.Message = [&erase](const TMessage& text) {
        erase();
        PrintMessage(EnglishText(text));
    };
    settings.Note = settings.Message;
    CatchStopSignals();
    TLayerRun run;
    const bool ran = RunOrSayWhy(
        [&] { run = LayersModule().ConvertLayers(line.Input, line.Output, settings, nullptr); });
    erase();
    if (!ran) {
        return ExitConversionFailed;
    }
    if (run.Interrupted) {
        PrintMessage("interrupted; " + FileLabel(line.Output, false) + " not written.");
        return ExitSignalBase + StopSignal.load();
    }
    if (run.LeftOut > 0) {
        PrintMessage(WithThousands(run.LeftOut) + " of " + WithThousands(run.Features) +
                     (run.Features == 1 ? " feature" : " features") + " left out.");
    }
    if (line.Report) {
        Print(stderr, run.Report);
    }
    return run.LeftOut > 0 ? ExitConversionFailed : ExitSuccess;
}

int Convert(const TCommandLine& line) {
    if (line.LayerMode) {
        return ConvertLayerDataset(line);
    }
    const std::string& inputName = line.Input;
    const std::string& outputName = line.Output;
    const int index = line.Index;
    // The number of threads, for the conversion and the named systems' converters alike.
    const int workers = WorkerCount(line.Threads);
    // Between named systems every system is checked and the first worker's PROJ objects made
    // before a file is opened: a refusal leaves the output as it was.
    std::unique_ptr<TSystemsConversion> systems;
    if (line.From && !RunOrSayWhy([&] {
            systems = OfficialModule().StartConversion(
                TSystemsSettings{*line.From, *line.To, line.Method, line.Compare, workers},
                line.Columns);
        })) {
        return ExitConversionFailed;
    }
    TTextFile input;
    TTextFile output;
    try {
        input.AssignFile(StreamOrFile(inputName));
        input.Reset();
    } catch (const std::exception& error) {
        return ConversionError(error, FileLabel(inputName, true));
    }
    const TColumnOptions& columnOptions = systems ? systems->ColumnOptions() : line.Columns;
    if (line.ColumnMode) {
        if (const std::optional<TLineError> refusal = LayoutRefusal(inputName, columnOptions)) {
            PrintMessage(LineErrorText(*refusal));
            return ExitConversionFailed;
        }
    }
    // An OUTPUT this run creates is removed again when the first lines of an INPUT read once
    // (standard input, a pipe) are refused: nothing was converted into it.
    std::error_code statusError;
    const bool outputIsNew =
        outputName != "-" && std::filesystem::symlink_status(outputName, statusError).type() ==
                                 std::filesystem::file_type::not_found;
    try {
        output.AssignFile(StreamOrFile(outputName));
        output.Rewrite();
    } catch (const std::exception& error) {
        return ConversionError(error, FileLabel(outputName, false));
    }
    CatchStopSignals();
    TConvertOptions options;
    options.Stop = &StopSignal;
    options.Threads = workers;
    if (line.Decimals) {
        options.DegreeDecimals = line.Decimals->Degrees;
        options.MetreDecimals = line.Decimals->Metres;
    }
    // The progress line goes to a terminal only, and is gone before any message.
    std::optional<TProgressLine> progress;
    if (!line.Quiet && isatty(STDERR_FILENO) == 1) {
        progress.emplace([](std::string_view text) { Print(stderr, text); },
                         TProgressLine::TClock::now());
        options.Progress = [&progress](const TConvertProgress& state) {
            progress->Update(state, TProgressLine::TClock::now());
        };
    }
    const auto erase = [&progress] {
        if (progress) {
            progress->Erase();
        }
    };
    TConvertReport report;
    TColumnRun run;
    bool commaNumber = false; // a field refused looked like a number with a decimal comma
    // Warnings are shown once each, after the errors: those the layout found, then those of the
    // lines, up to the line that stopped the conversion.
    TLineWarnings lineWarnings;
    std::vector<TLineError> layoutWarnings;
    std::int64_t lastErrorLine = 0;
    const auto printWarnings = [&] {
        for (const TLineError& warning : layoutWarnings) {
            PrintMessage("warning: " + LineErrorText(warning));
        }
        for (const TLineError& warning : lineWarnings.Collected()) {
            if (!run.Stopped || warning.Line < lastErrorLine) {
                PrintMessage("warning: " + LineErrorText(warning));
            }
        }
    };
    try {
        if (line.ColumnMode) {
            TColumnConversion conversion;
            conversion.Options = columnOptions;
            if (systems) {
                systems->WatchLines(&lineWarnings);
            }
            conversion.MakeConverter =
                KeepingLayoutWarnings(systems ? SystemsConverters(*systems)
                                              : TableConverters(line.Columns, index, lineWarnings),
                                      layoutWarnings);
            conversion.Errors = [&](const TLineError& error) {
                erase();
                PrintMessage(LineErrorText(error));
                lastErrorLine = error.Line;
                commaNumber = commaNumber || (!line.Columns.DecimalComma && IsCommaNumber(error));
            };
            run = ConvertColumnFile(input, output, conversion, options, report);
        } else {
            ConvertFile(
                input, output, [index] { return index; }, options, report);
        }
        erase();
    } catch (const std::exception& error) {
        erase();
        if (report.SpanningRecordLine > 0) {
            PrintMessage(SpanningRecordWarning(report));
        }
        switch (report.FailingFile) {
        case TFileSide::Input:
            return ConversionError(error, FileLabel(inputName, true));
        case TFileSide::Output:
            return ConversionError(error, FileLabel(outputName, false));
        case TFileSide::None:
            break;
        }
        const int status = ConversionError(
            error, report.FailingLine > 0 ? "line " + std::to_string(report.FailingLine) : "");
        if (!line.ColumnMode && report.FailingLine > 0 && LooksLikeAColumnFile(inputName)) {
            PrintMessage(ColumnFileHint);
        }
        return status;
    }
    if (report.SpanningRecordLine > 0) {
        PrintMessage(SpanningRecordWarning(report));
    }
    // Stopped before any record: the layout was refused.
    if (outputIsNew && run.Stopped && run.Records == 0 && !report.Interrupted) {
        std::remove(outputName.c_str());
    }
    printWarnings();
    if (run.LeftOut > 0 && line.Columns.KeepGoing) {
        PrintMessage(WithThousands(run.LeftOut) + " of " + WithThousands(run.Records) +
                     (run.Records == 1 ? " line" : " lines") + " left out.");
    }
    if (commaNumber) {
        PrintMessage(DecimalCommaHint);
    }
    // The report counts only a conversion that read its whole input.
    if (line.Report && systems && !run.Stopped && !report.Interrupted) {
        Print(stderr, systems->Report());
    }
    if (report.Interrupted) {
        PrintMessage("interrupted after line " + std::to_string(report.LastLine) + ".");
        return ExitSignalBase + StopSignal.load();
    }
    return run.LeftOut > 0 || run.Stopped ? ExitConversionFailed : ExitSuccess;
}

int Run(const std::vector<std::string>& arguments) {
    TCommandLine line;
    try {
        line = ParseCommandLine(arguments);
    } catch (const EUsageError& error) {
        return UsageError(error.what());
    }
    switch (line.Action) {
    case TCommandAction::List:
        return ListTransformations();
    case TCommandAction::Systems:
    case TCommandAction::Operations:
        return PrintSystemsListing(line);
    case TCommandAction::Help:
        Print(stdout, std::string(UsageHead) + VectorExtensionList(" ", " ") +
                          std::string(UsageLayers) + OptionsHelp() + std::string(UsageTail));
        return ExitSuccess;
    case TCommandAction::Version:
        Print(stdout, std::string(ProgramName) + " " + GEODATUM_VERSION + "\n");
        return ExitSuccess;
    case TCommandAction::Convert:
        break;
    }
    return Convert(line);
}

} // namespace

int main(int argc, char** argv) {
    // Each thread that allocates would otherwise reserve an arena of 64 MB of address space or
    // more: under an address-space limit (ulimit -v) PROJ's own allocations then fail on a few
    // threads. The workers allocate little once they run, so two arenas cost no speed.
    mallopt(M_ARENA_MAX, 2);
    // Past a file size limit (ulimit -f) a write then fails with EFBIG, which the conversion
    // reports and cleans up after, instead of the signal ending the program midway.
    std::signal(SIGXFSZ, SIG_IGN);
    int status = ExitSuccess;
    try {
        status = Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        status = ConversionError(error);
    }
    // What went through stdio (the list, the help, the version) must have reached its reader.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        const EInOutError error = EInOutError::FromErrno(errno);
        return status == ExitSuccess ? ConversionError(error) : status;
    }
    return status;
}
