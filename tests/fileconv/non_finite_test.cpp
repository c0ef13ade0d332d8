// Records whose numbers read as infinities: the conversion stops at them and keeps what came
// before, and no non-finite number is ever written.
#include "fileconv/convert_file.h"

#include "fileconv/test_files.h"
#include "platform/float_errors.h"

#include <gtest/gtest.h>

#include <string>

namespace geodatum {
namespace {

class NonFiniteRecord : public testing::ScratchFolderTest {};

TEST_F(NonFiniteRecord, InfiniteHeightFailsAsInvalidOperation) {
    struct Case {
        const char* height;
    };
    // A decimal exponent of 5120 or more reads as an infinity of the number's sign.
    for (const Case c : {Case{"1e5120"}, Case{"-1e5120"}, Case{"+1E+5121"}}) {
        const std::string inputPath = Write("in.txt", std::string("-30.5 -51.25 100\r\n0 0 ") +
                                                          c.height + "\r\n-30 -51 0\r\n");
        const std::string outputPath = Path("out.txt");
        TTextFile input;
        input.AssignFile(inputPath);
        input.Reset();
        TTextFile output;
        output.AssignFile(outputPath);
        output.Rewrite();
        TConvertReport report;
        report.FailingLine = -1;
        try {
            ConvertFile(
                input, output, [] { return 2; }, TConvertOptions{}, report);
            ADD_FAILURE() << c.height << ": no error";
        } catch (const EInvalidOp& error) {
            EXPECT_STREQ(error.what(), "Invalid floating point operation") << c.height;
        }
        EXPECT_EQ(report.FailingLine, 2) << c.height;
        EXPECT_FALSE(input.IsOpen());
        EXPECT_FALSE(output.IsOpen());
        // The record before is kept; nothing of the failing record or after it is written.
        EXPECT_EQ(testing::ReadBytes(outputPath), "-30.5005 -51.2505 103.397\r\n") << c.height;
    }
}

} // namespace
} // namespace geodatum
