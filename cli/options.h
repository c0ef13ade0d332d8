// The command line of geodatum-convert: what it asks for, read through one table of options.
#pragma once

#include "columns/column_options.h"
#include "systems_run/official_run.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace geodatum {

// What the command is asked to do.
enum class TCommandAction { Convert, List, Systems, Operations, Help, Version };

// The command line, read. Fields an action does not use keep their defaults.
struct TCommandLine {
    TCommandAction Action = TCommandAction::Convert;
    int Index = 0;      // transformation index, 0 to 5, without From and To
    std::string Input;  // file name, "-" for standard input
    std::string Output; // file name, "-" for standard output
    int Threads = 0;    // converting threads, 0 for the number of processors
    bool Quiet = false; // no progress line
    // Column mode: one record a line, asked for by --columns, --delimiter, --decimal-comma or
    // --header. Columns holds the column options given, --dms and --keep-going included.
    bool ColumnMode = false;
    TColumnOptions Columns;
    // --decimals as given: in column mode it sets Columns' decimals (with --dms, D is the
    // seconds' decimals); in the program's own format it changes the number of decimals only (4
    // and 3 without it).
    std::optional<TDecimals> Decimals;
    bool DmsDecimalsGiven = false; // --dms=S
    // --from and --to: a conversion between named systems (or EPSG codes) in column mode, in
    // place of INDEX; for --operations, its two systems. Both or neither.
    std::optional<std::string> From;
    std::optional<std::string> To;
    TSystemsMethod Method = TSystemsMethod::Official;
    bool Compare = false; // --compare: the distance between the two methods appended
    bool Report = false;  // --report: the points each operation converted, at the end
    // A vector dataset as INPUT (IsVectorDatasetName) with --to: its layers converted, --from
    // optional (each layer's declared system), --layer and --format allowed.
    bool LayerMode = false;
    std::vector<std::string> Layers; // --layer, repeatable: the layers to convert
    std::string Format;              // --format: GDAL's driver of OUTPUT
    std::string InputEncoding;       // --input-encoding: the GIS input's text encoding
};

// A command line that cannot be followed; what() says why, in one line.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments that follow the program's name. Options may stand anywhere among the
// operands INDEX INPUT OUTPUT, a value after its option or joined to it with "="; an optional
// value (--dms[=S]) only joined, so that "--dms 2 in out" reads 2 as INDEX; with --dms,
// --decimals D gives the seconds' decimals (0 to 15) unless --dms=S gave them. After "--" every
// argument is an operand. An argument of "-" alone, or a "-" followed by a digit, is an
// operand. --list, --help (-h) and --version stand alone. --dms and --keep-going need column
// mode. --from and --to go together and take the operands INPUT OUTPUT, with column mode, unless
// INPUT is a vector dataset: then --to alone will do, and --layer and --format, which need one,
// may be given (a vector dataset as INPUT without --to, or after INDEX, is refused naming --to);
// --method, --compare and --report need them. --operations stands first, followed by its two
// systems. Throws EUsageError.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The lines of --help that list the options, one an option, ending in a line feed.
std::string OptionsHelp();

} // namespace geodatum
