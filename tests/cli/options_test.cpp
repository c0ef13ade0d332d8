// The command line of geodatum-convert: operands, options, and the usage errors.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace geodatum {
namespace {

using Arguments = std::vector<std::string>;

void ExpectUsageError(const Arguments& arguments, const std::string& problem) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    try {
        ParseCommandLine(arguments);
        ADD_FAILURE() << "no usage error";
    } catch (const EUsageError& error) {
        EXPECT_EQ(error.what(), problem);
    }
}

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
    struct Case {
        Arguments Given;
        int Threads;
    };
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
        EXPECT_EQ(line.Index, 2);
        EXPECT_EQ(line.Output, "out.txt");
    }
    for (const std::string value : {"0", "257", "x", "", "-1", "2.5", " 2"}) {
        ExpectUsageError({"--threads=" + value, "2", "in.txt", "out.txt"},
                         "--threads must be a whole number from 1 to 256, not '" + value + "'");
    }
    ExpectUsageError({"2", "in.txt", "out.txt", "--threads"}, "option '--threads' needs a value N");
}

TEST(CommandLineTest, ActionsThatStandAlone) {
    EXPECT_EQ(ParseCommandLine({"--list"}).Action, TCommandAction::List);
    EXPECT_EQ(ParseCommandLine({"--help"}).Action, TCommandAction::Help);
    EXPECT_EQ(ParseCommandLine({"-h"}).Action, TCommandAction::Help);
    EXPECT_EQ(ParseCommandLine({"--version"}).Action, TCommandAction::Version);
}

TEST(CommandLineTest, UsageErrors) {
    const std::string missing = "missing argument: INDEX INPUT OUTPUT expected";
    ExpectUsageError({}, missing);
    ExpectUsageError({"2", "in.txt"}, missing);
    ExpectUsageError({"2", "in.txt", "out.txt", "extra"}, "extra argument 'extra'");
    for (const std::string index : {"6", "-1", "2.0", "", "two", "+2", "1000"}) {
        ExpectUsageError({index, "in.txt", "out.txt"},
                         "INDEX must be a whole number from 0 to 5, not '" + index + "'");
    }
    ExpectUsageError({"--frobnicate"}, "unknown option '--frobnicate'");
    ExpectUsageError({"-x", "in.txt", "out.txt"}, "unknown option '-x'");
    ExpectUsageError({"--list=yes"}, "option '--list' takes no value");
    ExpectUsageError({"2", "in.txt", "out.txt", "--list"}, "option '--list' must stand alone");
    ExpectUsageError({"--list", "2"}, "extra argument '2'");
    ExpectUsageError({"--help", "--version"}, "option '--version' must stand alone");
}

} // namespace
} // namespace geodatum
