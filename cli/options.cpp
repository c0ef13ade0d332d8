// The options of geodatum-convert as one table: its names, whether it takes a value, its line
// in the help and what it sets. Adding an option is adding a row.
#include "cli/options.h"

#include "engine/transformation_table.h"
#include "layers/vector_dataset.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

namespace geodatum {

namespace {

// How an option takes its value: an Optional value is only ever written after '=', and
// ParseCommandLine refuses "--dms=" with nothing after the '='.
enum class TValue {
    None,     // "--list"
    Needed,   // "--threads N" or "--threads=N"
    Optional, // "--dms" or "--dms=S", never from the next argument
};

// One row of the table. ParseCommandLine finds a row by Long or Short and calls Apply; OptionsHelp
// builds the row's head from Short, Long, Value and Operands.
struct TOption {
    std::string_view Long;  // "--list"
    std::string_view Short; // "-h", or empty
    TValue Takes;
    // The value's name in the help ("N"), empty for an option without a value.
    std::string_view Value;
    // Alone on the command line: it names the action, and nothing may go with it.
    bool StandsAlone;
    // Printed after the head, in a column that starts two spaces past the widest head.
    std::string_view Help;
    // Sets what the option asks for; value is empty for an option without one (or without its
    // optional one). Throws EUsageError for a value it cannot take.
    void (*Apply)(TCommandLine& line, std::string_view value);
    // The operands that follow an option standing alone ("A B" of --operations), named in the
    // help; none when empty.
    std::string_view Operands = {};
    // ParseCommandLine needs at least this many operands after an option standing alone, and
    // allows no more than this many arguments after it; for --operations the two operands become
    // From and To.
    int OperandCount = 0;
};

// The most converting threads: far more than the pieces in flight can keep busy.
constexpr int MaxThreads = 256;

// Accepts 1 to MaxThreads, so "0", "300" or "four" throw EUsageError and leave Threads as it was.
void SetThreads(TCommandLine& line, std::string_view value) {
    const std::optional<int> threads = ParseWholeNumber(value, 1, MaxThreads);
    if (!threads) {
        throw EUsageError("--threads must be a whole number from 1 to " +
                          std::to_string(MaxThreads) + ", not '" + std::string(value) + "'");
    }
    line.Threads = *threads;
}

// Gives every refused value the same message, e.g. "--method must be official or table, not
// 'best'"; [[noreturn]] lets the setters fall through without a return.
[[noreturn]] void Refuse(std::string_view option, std::string_view expected,
                         std::string_view value) {
    throw EUsageError(std::string(option) + " must be " + std::string(expected) + ", not '" +
                      std::string(value) + "'");
}

// Setting any column option turns on ColumnMode, which later clashes with a vector dataset as
// INPUT and is what lets --dms and --keep-going pass.
void SetColumns(TCommandLine& line, std::string_view value) {
    const std::optional<TColumnSelection> columns = ParseColumns(value);
    if (!columns) {
        Refuse("--columns", "LAT,LON or LAT,LON,H (distinct field positions from 1)", value);
    }
    line.ColumnMode = true;
    line.Columns.Columns = *columns;
}

void SetDelimiter(TCommandLine& line, std::string_view value) {
    const std::optional<TDelimiter> delimiter = ParseDelimiter(value);
    if (!delimiter) {
        Refuse("--delimiter", "',', ';', tab, space or auto", value);
    }
    line.ColumnMode = true;
    line.Columns.Delimiter = *delimiter;
}

void SetHeader(TCommandLine& line, std::string_view value) {
    const std::optional<int> lines = ParseHeaderLines(value);
    if (!lines) {
        Refuse("--header", "a whole number of lines", value);
    }
    line.ColumnMode = true;
    line.Columns.HeaderLines = *lines;
}

// Leaves ColumnMode alone: the degrees and metres reach Columns only at the end of
// ParseCommandLine, and only in column mode.
void SetDecimals(TCommandLine& line, std::string_view value) {
    const std::optional<TDecimals> decimals = ParseDecimals(value, DefaultMetreDecimals);
    if (!decimals) {
        Refuse("--decimals", "D or D,H with D and H from 0 to " + std::to_string(MaxDecimals),
               value);
    }
    line.Decimals = *decimals;
}

// Bare --dms takes DefaultSecondsDecimals and leaves DmsDecimalsGiven false, so a --decimals D
// anywhere on the line can still set the seconds' decimals; --dms=S sets the flag, and S then wins
// over --decimals.
void SetDms(TCommandLine& line, std::string_view value) {
    if (value.empty()) {
        line.Columns.SecondsDecimals = DefaultSecondsDecimals;
        return;
    }
    const std::optional<int> decimals = ParseSecondsDecimals(value);
    if (!decimals) {
        Refuse("--dms",
               "a number of decimals of seconds from 0 to " + std::to_string(MaxSecondsDecimals),
               value);
    }
    line.Columns.SecondsDecimals = *decimals;
    line.DmsDecimalsGiven = true;
}

// Only these two exact words are taken; "Official" is refused.
void SetMethod(TCommandLine& line, std::string_view value) {
    if (value == "official") {
        line.Method = TSystemsMethod::Official;
    } else if (value == "table") {
        line.Method = TSystemsMethod::Table;
    } else {
        Refuse("--method", "official or table", value);
    }
}

// The table, in the order of the help.
constexpr std::array Options = {
    TOption{"--columns", "", TValue::Needed, "LAT,LON[,H]", false,
            "fields of lat/E, lon/N[, h] (default: by header)", SetColumns},
    TOption{"--delimiter", "", TValue::Needed, "D", false,
            "',' ';' tab space or auto (default: auto)", SetDelimiter},
    TOption{"--decimal-comma", "", TValue::None, "", false,
            "',' as the decimal mark, read and written",
            [](TCommandLine& line, std::string_view) {
                // Like the other column options, this switches on one record a line.
                line.ColumnMode = true;
                line.Columns.DecimalComma = true;
            }},
    TOption{"--header", "", TValue::Needed, "N", false, "copy N header lines (default: found)",
            SetHeader},
    TOption{"--decimals", "", TValue::Needed, "D[,H]", false,
            "decimals of degrees, metres (8,3; own format 4,3)", SetDecimals},
    TOption{"--dms", "", TValue::Optional, "[=S]", false, "write DMS, --decimals S of seconds (4)",
            SetDms},
    TOption{"--keep-going", "", TValue::None, "", false,
            "leave bad lines out, report them and go on",
            [](TCommandLine& line, std::string_view) { line.Columns.KeepGoing = true; }},
    TOption{"--from", "", TValue::Needed, "A", false, "from system A (see --systems) or EPSG:code",
            [](TCommandLine& line, std::string_view value) { line.From = std::string(value); }},
    TOption{"--to", "", TValue::Needed, "B", false, "to system B or EPSG:code",
            [](TCommandLine& line, std::string_view value) { line.To = std::string(value); }},
    TOption{"--method", "", TValue::Needed, "M", false,
            "official (default) or table: the table's rows", SetMethod},
    TOption{"--compare", "", TValue::None, "", false,
            "append distance_m: metres from table to official",
            [](TCommandLine& line, std::string_view) { line.Compare = true; }},
    TOption{"--report", "", TValue::None, "", false, "print the points each operation converted",
            [](TCommandLine& line, std::string_view) { line.Report = true; }},
    TOption{"--layer", "", TValue::Needed, "NAME", false,
            "GIS input: convert layer NAME only (repeatable)",
            [](TCommandLine& line, std::string_view value) { line.Layers.emplace_back(value); }},
    TOption{"--format", "", TValue::Needed, "DRIVER", false,
            "GIS output: GDAL's DRIVER (default: by extension)",
            [](TCommandLine& line, std::string_view value) { line.Format = std::string(value); }},
    TOption{"--input-encoding", "", TValue::Needed, "NAME", false,
            "GIS input: its text is in NAME (CP1252, ...)",
            [](TCommandLine& line, std::string_view value) {
                // Stored here but checked later: ParseCommandLine refuses it unless the run is in
                // LayerMode.
                line.InputEncoding = std::string(value);
            }},
    TOption{"--threads", "", TValue::Needed, "N", false,
            "convert on N threads (default: one a processor)", SetThreads},
    TOption{"--quiet", "-q", TValue::None, "", false, "show no progress line",
            [](TCommandLine& line, std::string_view) { line.Quiet = true; }},
    TOption{"--list", "", TValue::None, "", true, "print the transformations: index, tab, name",
            [](TCommandLine& line, std::string_view) { line.Action = TCommandAction::List; }},
    TOption{"--systems", "", TValue::None, "", true, "print the named systems and UTM zones",
            [](TCommandLine& line, std::string_view) { line.Action = TCommandAction::Systems; }},
    TOption{"--operations", "", TValue::None, "", true,
            "print the operations from A to B, best first",
            [](TCommandLine& line, std::string_view) { line.Action = TCommandAction::Operations; },
            "A B", 2},
    TOption{"--help", "-h", TValue::None, "", true, "print this help",
            [](TCommandLine& line, std::string_view) { line.Action = TCommandAction::Help; }},
    TOption{"--version", "", TValue::None, "", true, "print the version",
            [](TCommandLine& line, std::string_view) { line.Action = TCommandAction::Version; }},
};

// Every usage error goes through here, so a refusal never returns to the parser.
[[noreturn]] void Fail(const std::string& problem) {
    throw EUsageError(problem);
}

// An option is "-" and a letter, or "--" and a name; "-" alone and "-5" are operands.
bool IsOption(std::string_view argument) {
    // A digit after '-' makes the argument an operand, so "-5" reaches the operands as a number,
    // and "-" (size 1) is an operand too.
    return argument.size() > 1 && argument[0] == '-' && (argument[1] < '0' || argument[1] > '9');
}

// A linear search of the table. The empty-Short check keeps rows without a short form from
// matching on an empty Short.
const TOption* FindOption(std::string_view name) {
    const auto found = std::find_if(Options.begin(), Options.end(), [name](const TOption& option) {
        return option.Long == name || (!option.Short.empty() && option.Short == name);
    });
    return found == Options.end() ? nullptr : &*found;
}

// The transformation index: one whole number from 0 to 5, digits only.
std::optional<int> ParseIndex(std::string_view text) {
    // The length check turns away digit strings longer than three, such as "0002", before the
    // whole-number parse bounds the value by TransformationCount.
    return text.size() > 3 ? std::nullopt : ParseWholeNumber(text, 0, TransformationCount - 1);
}

} // namespace

// Runs in two stages: first it applies each option in order and collects the operands, then it
// checks the combinations and fills in INDEX, INPUT and OUTPUT. Any failure throws EUsageError.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    TCommandLine line;
    std::vector<std::string> operands;
    const TOption* alone = nullptr;
    bool methodGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After "--", even "--list" or "-q" is kept as an operand.
        if (optionsEnded || !IsOption(argument)) {
            operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Only long options are split at '=', so "-q=1" is looked up whole and fails as unknown.
        const std::size_t equals =
            argument.starts_with("--") ? argument.find('=') : std::string::npos;
        const std::string_view name = std::string_view(argument).substr(0, equals);
        const TOption* option = FindOption(name);
        if (option == nullptr) {
            Fail("unknown option '" + std::string(name) + "'");
        }
        std::string_view value;
        if (option->Takes == TValue::None) {
            if (equals != std::string::npos) {
                Fail("option '" + std::string(name) + "' takes no value");
            }
        } else if (equals != std::string::npos) {
            value = std::string_view(argument).substr(equals + 1);
            // A Needed option written as "--threads=" goes on to its setter with an empty value;
            // only an Optional one is refused here.
            if (value.empty() && option->Takes == TValue::Optional) {
                Fail("option '" + std::string(name) + "=' needs a value after '='");
            }
        } else if (option->Takes == TValue::Optional) {
            // Its value is never the next argument.
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like, so "--from -x" sets From to "-x".
            // The index moves past the value so it is not read again as an argument.
            value = arguments[++i];
        } else {
            Fail("option '" + std::string(name) + "' needs a value " + std::string(option->Value));
        }
        if (option->StandsAlone) {
            // An action must be the first argument: "-q --list" fails here, while "--list -q"
            // fails below as an extra argument.
            if (i != 0) {
                Fail("option '" + argument + "' must stand alone");
            }
            alone = option;
        }
        // Options are applied in command-line order, so a repeated --to keeps the last value,
        // while --layer adds one entry each time.
        option->Apply(line, value);
        // Kept as a flag because only whether --method was given matters later, not the value it
        // set.
        methodGiven = methodGiven || option->Long == "--method";
    }
    if (alone != nullptr) {
        const auto count = static_cast<std::size_t>(alone->OperandCount);
        if (operands.size() < count) {
            Fail("missing argument: " + std::string(alone->Operands) + " expected after " +
                 std::string(alone->Long));
        }
        // Counts all arguments, not just operands: "--operations A B C" has 4 > 2 + 1 and fails on
        // 'C', and "--list x" fails on 'x'.
        if (arguments.size() > count + 1) {
            Fail("extra argument '" + arguments[count + 1] + "'");
        }
        if (line.Action == TCommandAction::Operations) {
            line.From = operands[0];
            line.To = operands[1];
        }
        return line;
    }
    // Either --from or --to chooses the named-systems form over the INDEX form.
    const bool systems = line.From || line.To;
    // A vector dataset as INPUT: the layers take their own systems when --from is left out.
    line.LayerMode = line.To && operands.size() == 2 && IsVectorDatasetName(operands[0]);
    if (!line.LayerMode &&
        (!line.Layers.empty() || !line.Format.empty() || !line.InputEncoding.empty())) {
        // When several layer options are given, the message names the first of --layer, --format
        // and --input-encoding.
        Fail(std::string(!line.Layers.empty()   ? "--layer"
                         : !line.Format.empty() ? "--format"
                                                : "--input-encoding") +
             " needs --to and a vector dataset as INPUT (" + VectorExtensionList(", ", ", ") +
             " or a folder)");
    }
    if (line.LayerMode && line.ColumnMode) {
        Fail("column options do not go with a vector dataset as INPUT");
    }
    if (systems) {
        // LayerMode already implies --to, so this refuses --from without --to, and --to without
        // --from outside a layer run.
        if ((!line.From && !line.LayerMode) || !line.To) {
            Fail(line.From ? "--from needs --to" : "--to needs --from");
        }
        // A run between named systems always reads one record a line, which is what later lets
        // --dms and --keep-going through.
        line.ColumnMode = true;
        if (operands.size() == 3) {
            Fail("INDEX does not go with --from and --to: INPUT OUTPUT expected");
        }
    } else {
        // Without named systems, the first of --method, --compare and --report that was given is
        // refused.
        for (const auto& [given, name] :
             {std::pair{methodGiven, "--method"}, std::pair{line.Compare, "--compare"},
              std::pair{line.Report, "--report"}}) {
            if (given) {
                Fail(std::string(name) + " needs --from and --to");
            }
        }
    }
    // A GIS dataset goes between named systems only: the INDEX form would read a file named as
    // one for numbers (and make an empty OUTPUT), and without --to the operands look one short.
    // A folder after INDEX is left to fail as the file it is not.
    if (!systems && (operands.size() == 2 || operands.size() == 3)) {
        // With three operands the INPUT is the second one; with two it is the first, meaning --to
        // was forgotten.
        const bool indexForm = operands.size() == 3;
        const std::string& input = operands[indexForm ? 1 : 0];
        std::error_code folderError;
        if (IsVectorDatasetName(input) &&
            !(indexForm && std::filesystem::is_directory(input, folderError))) {
            const std::string toAndFrom = "--to B (and --from A when its layers declare no system)";
            Fail(indexForm ? "INDEX does not go with a GIS dataset as INPUT ('" + input +
                                 "'): give " + toAndFrom + " in place of INDEX"
                           : "--to is missing: a GIS dataset as INPUT ('" + input + "') needs " +
                                 toAndFrom);
        }
    }
    // 2 operands for named systems, 3 for INDEX INPUT OUTPUT; INPUT and OUTPUT are always the last
    // two, which is why they are indexed from expected.
    const std::size_t expected = systems ? 2 : 3;
    if (operands.size() < expected) {
        Fail(systems ? "missing argument: INPUT OUTPUT expected"
                     : "missing argument: INDEX INPUT OUTPUT expected");
    }
    if (operands.size() > expected) {
        Fail("extra argument '" + operands[expected] + "'");
    }
    if (!systems) {
        // Reached only in the INDEX form, where operands[0] is the INDEX.
        const std::optional<int> index = ParseIndex(operands[0]);
        if (!index) {
            Fail("INDEX must be a whole number from 0 to 5, not '" + operands[0] + "'");
        }
        line.Index = *index;
    }
    line.Input = operands[expected - 2];
    line.Output = operands[expected - 1];
    // Only the INDEX form with no column option reaches here; it has no fields for --dms or
    // --keep-going to act on.
    if (!line.ColumnMode) {
        for (const auto& [given, name] :
             {std::pair{line.Columns.SecondsDecimals.has_value(), "--dms"},
              std::pair{line.Columns.KeepGoing, "--keep-going"}}) {
            if (given) {
                Fail(std::string(name) +
                     " needs one record a line: give the fields with --columns LAT,LON[,H] (or "
                     "--delimiter, --decimal-comma, --header)");
            }
        }
    }
    // Handled after the loop, so the result is the same whatever the order of --dms and
    // --decimals. Example: bare --dms with "--decimals 6,3" gives 6 decimals of degrees, 3 of
    // metres and 6 of seconds, as long as 6 is within MaxSecondsDecimals.
    if (line.Decimals && line.ColumnMode) {
        line.Columns.DegreeDecimals = line.Decimals->Degrees;
        line.Columns.MetreDecimals = line.Decimals->Metres;
        if (line.Columns.SecondsDecimals && !line.DmsDecimalsGiven) {
            if (line.Decimals->Degrees > MaxSecondsDecimals) {
                Fail("--decimals with --dms gives decimals of seconds, from 0 to " +
                     std::to_string(MaxSecondsDecimals) + ", not " +
                     std::to_string(line.Decimals->Degrees));
            }
            line.Columns.SecondsDecimals = line.Decimals->Degrees;
        }
    }
    return line;
}

// Makes two passes over the table: one finds the widest head, the other pads each head to that
// width plus two spaces and appends the help text.
std::string OptionsHelp() {
    // "  -h, --help" or "      --threads N", then the help text in one column.
    const auto head = [](const TOption& option) {
        std::string text =
            option.Short.empty() ? "      " : "  " + std::string(option.Short) + ", ";
        text += option.Long;
        // Only a Needed value is set apart by a space ("--threads N"); an Optional Value already
        // holds its brackets and is joined on ("--dms[=S]").
        if (option.Takes == TValue::Needed) {
            text += ' ';
        }
        text += option.Value;
        if (!option.Operands.empty()) {
            text += ' ';
            text += option.Operands;
        }
        return text;
    };
    std::size_t width = 0;
    for (const TOption& option : Options) {
        width = std::max(width, head(option).size());
    }
    std::string help;
    for (const TOption& option : Options) {
        std::string text = head(option);
        // Since width is the widest head, this only pads and never cuts a head short.
        text.resize(width + 2, ' ');
        help += text;
        help += option.Help;
        help += '\n';
    }
    return help;
}

} // namespace geodatum
