// The command line of geodatum-convert: operands, options, and the usage errors.
#include "cli/options.h"

#include "layers/vector_dataset.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace geodatum {
namespace {

using Arguments = std::vector<std::string>;

// Runs the parser on the arguments and passes only if it throws EUsageError whose what() text
// equals problem exactly, so a changed wording fails these tests. Any other exception type is not
// caught and leaves the calling test.
void ExpectUsageError(const Arguments& arguments, const std::string& problem) {
    // Prints the arguments with any failure, so a failing case inside a loop of calls can be told
    // apart.
    SCOPED_TRACE(::testing::PrintToString(arguments));
    try {
        ParseCommandLine(arguments);
        // Reached only when parsing returned normally. ADD_FAILURE is non-fatal, so the caller's
        // remaining cases still run.
        ADD_FAILURE() << "no usage error";
    } catch (const EUsageError& error) {
        // what() is a const char*, so EXPECT_EQ against the std::string compares the texts, not
        // pointers.
        EXPECT_EQ(error.what(), problem);
    }
}

// INDEX, INPUT and OUTPUT in that order with no options: leading zeros are accepted ("005" gives
// 5), and both "-" and an empty string pass as file names.
TEST(CommandLineTest, ConversionOperands) {
    struct Case {
        Arguments Given;
        int Index;
        std::string Input;
        std::string Output;
    };
    const Case cases[] = {
        {{"2", "in.txt", "out.txt"}, 2, "in.txt", "out.txt"},
        {{"0", "-", "-"}, 0, "-", "-"},
        {{"5", "", "out.txt"}, 5, "", "out.txt"},
        {{"005", "a", "b"}, 5, "a", "b"},
        // After "--" a name may begin with "-".
        {{"--", "3", "-in.txt", "--out.txt"}, 3, "-in.txt", "--out.txt"},
        {{"3", "--", "-in.txt", "-"}, 3, "-in.txt", "-"},
    };
    // Each case must come out as a conversion with exactly the expected three operands.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Given));
        const TCommandLine line = ParseCommandLine(c.Given);
        EXPECT_EQ(line.Action, TCommandAction::Convert);
        EXPECT_EQ(line.Index, c.Index);
        EXPECT_EQ(line.Input, c.Input);
        EXPECT_EQ(line.Output, c.Output);
    }
}

// An option with a value takes it from the next argument or after "="; options stand anywhere
// among the operands, the last of a kind counts.
TEST(CommandLineTest, ThreadsOption) {
    // Threads is the expected value of TCommandLine::Threads; 0 stands for the option not given.
    struct Case {
        Arguments Given;
        int Threads;
    };
    // Covers the value as the next argument and after "=", before, between and after the operands,
    // the upper bound 256 itself, and two occurrences where the later 2 replaces the earlier 4.
    const Case cases[] = {
        {{"2", "in.txt", "out.txt"}, 0},
        {{"--threads", "3", "2", "in.txt", "out.txt"}, 3},
        {{"2", "--threads=1", "in.txt", "out.txt"}, 1},
        {{"2", "in.txt", "out.txt", "--threads", "256"}, 256},
        {{"--threads", "4", "--threads=2", "2", "in.txt", "out.txt"}, 2},
        // After "--" what looks like an option is an operand (here INPUT).
        {{"--threads", "8", "--", "2", "--threads", "out.txt"}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Given));
        const TCommandLine line = ParseCommandLine(c.Given);
        EXPECT_EQ(line.Threads, c.Threads);
        // Every case puts INDEX 2 and OUTPUT "out.txt", so these checks show that the option and
        // its value were never taken as operands.
        EXPECT_EQ(line.Index, 2);
        EXPECT_EQ(line.Output, "out.txt");
    }
    // The loop variable is a std::string built from each literal, so the concatenations below are
    // string additions. The values are rejected for being out of range (0, 257), not numbers,
    // empty, negative, fractional, or having a leading blank.
    for (const std::string value : {"0", "257", "x", "", "-1", "2.5", " 2"}) {
        ExpectUsageError({"--threads=" + value, "2", "in.txt", "out.txt"},
                         "--threads must be a whole number from 1 to 256, not '" + value + "'");
    }
    // A value-taking option at the very end has nothing to take, which is a separate message from
    // a bad value.
    ExpectUsageError({"2", "in.txt", "out.txt", "--threads"}, "option '--threads' needs a value N");
}

// Any of --columns, --delimiter, --decimal-comma and --header asks for column mode; --decimals
// applies to columns there and stays apart for the own format; --dms takes its value only after
// "=".
TEST(CommandLineTest, ColumnOptions) {
    // Plain operands give the own format: no column mode, and Decimals left empty.
    TCommandLine line = ParseCommandLine({"2", "in", "out"});
    EXPECT_FALSE(line.ColumnMode);
    EXPECT_FALSE(line.Decimals.has_value());

    // The fields map in the order given: latitude 3, longitude 2, height 5. A single --decimals
    // value sets only the degree decimals, and metre decimals keep their default of 3.
    line = ParseCommandLine({"--columns", "3,2,5", "--decimals", "9", "2", "in", "out"});
    EXPECT_TRUE(line.ColumnMode);
    ASSERT_TRUE(line.Columns.Columns.has_value());
    EXPECT_EQ(line.Columns.Columns->Latitude, 3);
    EXPECT_EQ(line.Columns.Columns->Longitude, 2);
    EXPECT_EQ(line.Columns.Columns->Height, 5);
    EXPECT_EQ(line.Columns.DegreeDecimals, 9);
    EXPECT_EQ(line.Columns.MetreDecimals, 3);

    // --header consumes the first "2" as its line count, but --dms takes no separate argument, so
    // the second "2" is INDEX. Without a value, --dms gives 4 decimals of seconds and the degree
    // decimals stay at their default of 8.
    line = ParseCommandLine({"--delimiter=;", "--decimal-comma", "--header", "2", "--dms",
                             "--keep-going", "2", "in", "out"});
    EXPECT_TRUE(line.ColumnMode);
    EXPECT_EQ(line.Columns.Delimiter, TDelimiter::Semicolon);
    EXPECT_TRUE(line.Columns.DecimalComma);
    EXPECT_EQ(line.Columns.HeaderLines, 2);
    EXPECT_EQ(line.Columns.SecondsDecimals, 4);
    EXPECT_TRUE(line.Columns.KeepGoing);
    EXPECT_EQ(line.Columns.DegreeDecimals, 8);

    // "--dms 2": 2 is INDEX.
    line = ParseCommandLine({"--decimal-comma", "--dms", "2", "in", "out"});
    EXPECT_EQ(line.Index, 2);
    EXPECT_EQ(line.Columns.SecondsDecimals, 4);
    // Zero is accepted both for --header and as a --dms value after "=".
    line = ParseCommandLine({"--header", "0", "--dms=0", "5", "in", "out"});
    EXPECT_EQ(line.Columns.SecondsDecimals, 0);
    EXPECT_EQ(line.Columns.HeaderLines, 0);

    // With --dms, --decimals gives the seconds' decimals, in either order; --dms=S still does,
    // and wins over --decimals.
    for (const Arguments& arguments :
         {Arguments{"--dms", "--decimals", "3,2", "--header", "0", "5", "in", "out"},
          Arguments{"--decimals=3,2", "--header", "0", "--dms", "5", "in", "out"},
          Arguments{"--dms=3", "--decimals", "7,2", "--header", "0", "5", "in", "out"}}) {
        // In the first two lists the first part of --decimals (3) becomes the seconds' decimals.
        // In the third, --dms=3 sets the seconds, the 7 from --decimals is overridden, and its
        // second part still sets metres to 2.
        line = ParseCommandLine(arguments);
        // front() names the case, since the three lists begin differently.
        EXPECT_EQ(line.Columns.SecondsDecimals, 3) << arguments.front();
        EXPECT_EQ(line.Columns.MetreDecimals, 2) << arguments.front();
        EXPECT_EQ(line.Index, 5) << arguments.front();
    }

    // The own format keeps its defaults unless --decimals is given.
    line = ParseCommandLine({"--decimals", "6,2", "2", "in", "out"});
    // --decimals alone does not switch to column mode. Its two parts fill Decimals, degrees and
    // then metres.
    EXPECT_FALSE(line.ColumnMode);
    ASSERT_TRUE(line.Decimals.has_value());
    EXPECT_EQ(line.Decimals->Degrees, 6);
    EXPECT_EQ(line.Decimals->Metres, 2);

    // Each word or sign on the left must select the delimiter on the right; semicolon is covered
    // above.
    for (const auto& [option, delimiter] :
         {std::pair{"tab", TDelimiter::Tab}, std::pair{"space", TDelimiter::Blanks},
          std::pair{",", TDelimiter::Comma}, std::pair{"auto", TDelimiter::Auto}}) {
        EXPECT_EQ(ParseCommandLine({"--delimiter", option, "2", "in", "out"}).Columns.Delimiter,
                  delimiter)
            << option;
    }
}

TEST(CommandLineTest, ColumnOptionErrors) {
    // Every error case gets the same valid INDEX INPUT OUTPUT, so only the options can cause the
    // error.
    const Arguments operands = {"2", "in", "out"};
    // options is taken by value, so each call appends the operands to its own copy.
    const auto with = [&operands](Arguments options) {
        options.insert(options.end(), operands.begin(), operands.end());
        return options;
    };
    // Shared tail of the message for options that need column mode. --dms, --keep-going and
    // --decimals do not switch it on themselves.
    const std::string needsColumns = " needs one record a line: give the fields with --columns "
                                     "LAT,LON[,H] (or --delimiter, --decimal-comma, --header)";
    ExpectUsageError(with({"--dms"}), "--dms" + needsColumns);
    ExpectUsageError(with({"--keep-going", "--decimals", "4"}), "--keep-going" + needsColumns);
    // Rejected: one field, a repeated position, position 0, four fields, non-numbers, an empty
    // field, and an empty value.
    for (const std::string value : {"1", "1,1", "0,2", "1,2,3,4", "a,b", "1,,2", ""}) {
        ExpectUsageError(with({"--columns", value}),
                         "--columns must be LAT,LON or LAT,LON,H (distinct field positions from "
                         "1), not '" +
                             value + "'");
    }
    ExpectUsageError(with({"--delimiter", "|"}),
                     "--delimiter must be ',', ';', tab, space or auto, not '|'");
    // D and H range from 0 to 18, so 19 fails in either place. A trailing comma and an empty value
    // also fail.
    for (const std::string value : {"19", "8,19", "-1", "8,", ""}) {
        ExpectUsageError(with({"--decimals=" + value}),
                         "--decimals must be D or D,H with D and H from 0 to 18, not '" + value +
                             "'");
    }
    // Decimals of seconds have a tighter range, 0 to 15, than degrees.
    ExpectUsageError(with({"--columns", "1,2", "--dms=16"}),
                     "--dms must be a number of decimals of seconds from 0 to 15, not '16'");
    // With --dms, --decimals is checked against the seconds' range, and its message quotes the
    // number without apostrophes.
    ExpectUsageError(with({"--columns", "1,2", "--dms", "--decimals", "16"}),
                     "--decimals with --dms gives decimals of seconds, from 0 to 15, not 16");
    // An "=" with nothing after it gets its own message instead of a range error.
    ExpectUsageError(with({"--columns", "1,2", "--dms="}),
                     "option '--dms=' needs a value after '='");
    ExpectUsageError(with({"--header", "x"}), "--header must be a whole number of lines, not 'x'");
    ExpectUsageError(with({"--decimal-comma=yes"}), "option '--decimal-comma' takes no value");
}

// --from and --to in place of INDEX: column mode, the two operands, the method and switches;
// --operations followed by its two systems.
TEST(CommandLineTest, NamedSystems) {
    // The options are interleaved with the two operands, and --to uses the "=" form. Naming both
    // systems switches on column mode.
    TCommandLine line = ParseCommandLine({"--from", "SAD69", "in.csv", "--to=EPSG:31983", "-",
                                          "--method", "table", "--compare", "--report"});
    EXPECT_EQ(line.Action, TCommandAction::Convert);
    EXPECT_EQ(line.From, "SAD69");
    EXPECT_EQ(line.To, "EPSG:31983");
    EXPECT_TRUE(line.ColumnMode);
    EXPECT_EQ(line.Input, "in.csv");
    EXPECT_EQ(line.Output, "-");
    EXPECT_EQ(line.Method, TSystemsMethod::Table);
    EXPECT_TRUE(line.Compare);
    EXPECT_TRUE(line.Report);

    // Because --dms takes its value after "=", "2" is INPUT here, not INDEX. Without --method, the
    // method is Official.
    line = ParseCommandLine({"--from", "A", "--to", "B", "--keep-going", "--dms=2", "2", "out"});
    EXPECT_EQ(line.Method, TSystemsMethod::Official);
    EXPECT_EQ(line.Input, "2");
    EXPECT_TRUE(line.Columns.KeepGoing);

    // --operations takes exactly the next two operands as From and To.
    line = ParseCommandLine({"--operations", "SAD69", "EPSG:4674"});
    EXPECT_EQ(line.Action, TCommandAction::Operations);
    EXPECT_EQ(line.From, "SAD69");
    EXPECT_EQ(line.To, "EPSG:4674");
    EXPECT_EQ(ParseCommandLine({"--systems"}).Action, TCommandAction::Systems);

    // Covers pairing rules (--from with --to, and --method, --compare and --report needing both),
    // operand counts, case-sensitive method names, and GIS-dataset inputs. "Pontos.GPKG" shows
    // that the extension matches in upper case too.
    const std::pair<Arguments, std::string> errors[] = {
        {{"--from", "A", "in", "out"}, "--from needs --to"},
        {{"--to", "B", "in", "out"}, "--to needs --from"},
        {{"--from", "A", "--to", "B", "4", "in", "out"},
         "INDEX does not go with --from and --to: INPUT OUTPUT expected"},
        {{"--from", "A", "--to", "B", "in"}, "missing argument: INPUT OUTPUT expected"},
        {{"--method", "table", "4", "in", "out"}, "--method needs --from and --to"},
        {{"--method", "official", "4", "in", "out"}, "--method needs --from and --to"},
        {{"--compare", "4", "in", "out"}, "--compare needs --from and --to"},
        {{"--report", "4", "in", "out"}, "--report needs --from and --to"},
        {{"--from", "A", "--to", "B", "--method", "Table", "in", "out"},
         "--method must be official or table, not 'Table'"},
        {{"--operations", "A"}, "missing argument: A B expected after --operations"},
        {{"--operations", "A", "B", "C"}, "extra argument 'C'"},
        {{"--operations", "A", "B", "--quiet"}, "extra argument '--quiet'"},
        {{"--systems", "A"}, "extra argument 'A'"},
        {{"4", "in", "out", "--systems"}, "option '--systems' must stand alone"},
        // A GIS dataset as INPUT goes with --to, never with INDEX.
        {{"4", "in.shp", "out.shp"},
         "INDEX does not go with a GIS dataset as INPUT ('in.shp'): give --to B (and --from A "
         "when its layers declare no system) in place of INDEX"},
        {{"--columns", "1,2", "0", "Pontos.GPKG", "out.csv"},
         "INDEX does not go with a GIS dataset as INPUT ('Pontos.GPKG'): give --to B (and --from "
         "A when its layers declare no system) in place of INDEX"},
        {{"in.shp", "out.gpkg"},
         "--to is missing: a GIS dataset as INPUT ('in.shp') needs --to B (and --from A when its "
         "layers declare no system)"},
        {{"--from", "SAD69", "in.geojson", "out.geojson"}, "--from needs --to"},
    };
    for (const auto& [arguments, problem] : errors) {
        ExpectUsageError(arguments, problem);
    }
}

// Each of these options, alone on the line, selects its action; -h is the short form of --help.
TEST(CommandLineTest, ActionsThatStandAlone) {
    EXPECT_EQ(ParseCommandLine({"--list"}).Action, TCommandAction::List);
    EXPECT_EQ(ParseCommandLine({"--help"}).Action, TCommandAction::Help);
    EXPECT_EQ(ParseCommandLine({"-h"}).Action, TCommandAction::Help);
    EXPECT_EQ(ParseCommandLine({"--version"}).Action, TCommandAction::Version);
}

TEST(CommandLineTest, UsageErrors) {
    // Without --from and --to, the message asks for all three operands.
    const std::string missing = "missing argument: INDEX INPUT OUTPUT expected";
    ExpectUsageError({}, missing);
    ExpectUsageError({"2", "in.txt"}, missing);
    ExpectUsageError({"2", "in.txt", "out.txt", "extra"}, "extra argument 'extra'");
    // INDEX runs from 0 to 5. A "+" sign, a decimal point, an empty value and 1000 are all
    // refused, while leading zeros pass as shown earlier.
    for (const std::string index : {"6", "-1", "2.0", "", "two", "+2", "1000"}) {
        ExpectUsageError({index, "in.txt", "out.txt"},
                         "INDEX must be a whole number from 0 to 5, not '" + index + "'");
    }
    ExpectUsageError({"--frobnicate"}, "unknown option '--frobnicate'");
    ExpectUsageError({"-x", "in.txt", "out.txt"}, "unknown option '-x'");
    ExpectUsageError({"--list=yes"}, "option '--list' takes no value");
    ExpectUsageError({"2", "in.txt", "out.txt", "--list"}, "option '--list' must stand alone");
    // After a stand-alone action, any operand counts as extra.
    ExpectUsageError({"--list", "2"}, "extra argument '2'");
    // Only the first stand-alone action is accepted; a second one is reported.
    ExpectUsageError({"--help", "--version"}, "option '--version' must stand alone");
    // --layer is refused unless --to is given and INPUT is a vector dataset.
    ExpectUsageError({"--layer", "roads", "2", "in.txt", "out.txt"},
                     "--layer needs --to and a vector dataset as INPUT (.gpkg, .shp, .geojson, "
                     ".json, .kml, .gpx, .fgb or a folder)");
}

// The extensions of GIS datasets as the texts that name them have them, each of the command's
// and the windows' texts typed out.
TEST(VectorExtensionList, NamesEveryExtensionInOrder) {
    // With no arguments, the last two extensions are joined by " or " and the rest by ", ". With
    // the same separator passed twice, all seven are joined evenly, in the same fixed order.
    EXPECT_EQ(VectorExtensionList(), ".gpkg, .shp, .geojson, .json, .kml, .gpx or .fgb");
    EXPECT_EQ(VectorExtensionList(", ", ", "), ".gpkg, .shp, .geojson, .json, .kml, .gpx, .fgb");
    EXPECT_EQ(VectorExtensionList(" ", " "), ".gpkg .shp .geojson .json .kml .gpx .fgb");
}

} // namespace
} // namespace geodatum
