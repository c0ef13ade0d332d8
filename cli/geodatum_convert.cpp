// geodatum-convert: converts a coordinate file with one of the six transformations, with the
// same loop, format and messages as the window's file mode.
#include "engine/transformation_table.h"
#include "fileconv/convert_file.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/text_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace geodatum;

constexpr std::string_view ProgramName = "geodatum-convert";

// Exit statuses.
constexpr int ExitSuccess = 0;
constexpr int ExitConversionFailed = 1;
constexpr int ExitUsage = 2;

constexpr std::string_view UsageText =
    "Usage: geodatum-convert INDEX INPUT OUTPUT\n"
    "       geodatum-convert --list | --help | --version\n"
    "\n"
    "Converts a file of points (latitude and longitude in decimal degrees, ellipsoidal height\n"
    "in metres, three numbers a point) with the transformation INDEX (0 to 5, see --list) and\n"
    "writes one line a point to OUTPUT, which is replaced when it exists. \"-\" as INPUT or\n"
    "OUTPUT is standard input or output.\n"
    "\n"
    "  --list     print the transformations: index, tab, description\n"
    "  --help     print this help\n"
    "  --version  print the version\n"
    "\n"
    "Exit status: 0 converted, 1 conversion failed, 2 usage error.\n";

void Print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

int UsageError(std::string_view problem) {
    std::string line(ProgramName);
    line += ": ";
    line += problem;
    line += "\nTry 'geodatum-convert --help' for more information.\n";
    Print(stderr, line);
    return ExitUsage;
}

// An error as the command states it: the error box's text, and for a failure of the system that
// has no code of its own ("I/O error 5") the C library's description of its number.
std::string ErrorText(const std::exception& error) {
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
        text += where;
        text += ": ";
    }
    text += ErrorText(error);
    text += '\n';
    Print(stderr, text);
    return ExitConversionFailed;
}

bool IsOption(std::string_view argument) {
    return argument.size() > 1 && argument[0] == '-' && (argument[1] < '0' || argument[1] > '9');
}

// The transformation index: one whole number from 0 to 5, digits only.
bool ParseIndex(std::string_view text, int& index) {
    if (text.empty() || text.size() > 3) {
        return false;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value >= TransformationCount) {
        return false;
    }
    index = value;
    return true;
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

int Convert(int index, const std::string& inputName, const std::string& outputName) {
    TTextFile input;
    TTextFile output;
    try {
        input.AssignFile(StreamOrFile(inputName));
        input.Reset();
    } catch (const std::exception& error) {
        return ConversionError(error, FileLabel(inputName, true));
    }
    try {
        output.AssignFile(StreamOrFile(outputName));
        output.Rewrite();
    } catch (const std::exception& error) {
        return ConversionError(error, FileLabel(outputName, false));
    }
    TConvertReport report;
    try {
        ConvertFile(
            input, output, [index] { return index; }, report);
    } catch (const std::exception& error) {
        switch (report.FailingFile) {
        case TFileSide::Input:
            return ConversionError(error, FileLabel(inputName, true));
        case TFileSide::Output:
            return ConversionError(error, FileLabel(outputName, false));
        case TFileSide::None:
            break;
        }
        return ConversionError(
            error, report.FailingLine > 0 ? "line " + std::to_string(report.FailingLine) : "");
    }
    return ExitSuccess;
}

int Run(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (IsOption(argument) && argument != "--list" && argument != "--help" &&
            argument != "--version") {
            return UsageError("unknown option '" + argument + "'");
        }
    }
    if (!arguments.empty() && IsOption(arguments[0])) {
        if (arguments.size() > 1) {
            return UsageError("extra argument '" + arguments[1] + "'");
        }
        if (arguments[0] == "--list") {
            return ListTransformations();
        }
        if (arguments[0] == "--help") {
            Print(stdout, UsageText);
            return ExitSuccess;
        }
        Print(stdout, std::string(ProgramName) + " " + GEODATUM_VERSION + "\n");
        return ExitSuccess;
    }
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (IsOption(arguments[i])) {
            return UsageError("option '" + arguments[i] + "' must stand alone");
        }
    }
    if (arguments.size() < 3) {
        return UsageError("missing argument: INDEX INPUT OUTPUT expected");
    }
    if (arguments.size() > 3) {
        return UsageError("extra argument '" + arguments[3] + "'");
    }
    int index = 0;
    if (!ParseIndex(arguments[0], index)) {
        return UsageError("INDEX must be a whole number from 0 to 5, not '" + arguments[0] + "'");
    }
    return Convert(index, arguments[1], arguments[2]);
}

} // namespace

int main(int argc, char** argv) {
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
