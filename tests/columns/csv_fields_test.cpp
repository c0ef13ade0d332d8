// Lines and fields: every line end kept apart, CSV quoting, and the automatic delimiter.
#include "columns/csv_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace geodatum {
namespace {

// The lines of a text as "content|end" pieces, the end shown as CRLF, CR, LF or nothing.
std::vector<std::string> Lines(std::string_view text, bool atEnd) {
    std::vector<std::string> lines;
    std::size_t position = 0;
    TTextLine line{};
    while (NextLine(text, position, atEnd, line)) {
        const std::string_view end = text.substr(position + line.Text.size(), line.EndLength);
        lines.push_back(std::string(line.Text) + "|" +
                        (end == "\r\n" ? "CRLF"
                         : end == "\r" ? "CR"
                         : end == "\n" ? "LF"
                                       : ""));
        position += line.Text.size() + line.EndLength;
    }
    return lines;
}

TEST(NextLine, KeepsEachKindOfLineEnd) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Lines("a\r\nb\nc\rd", true), (V{"a|CRLF", "b|LF", "c|CR", "d|"}));
    EXPECT_EQ(Lines("\r\n\n\r\r\n", true), (V{"|CRLF", "|LF", "|CR", "|CRLF"}));
    EXPECT_EQ(Lines("a\n\rb", true), (V{"a|LF", "|CR", "b|"}));
    // Not at the end: a last line without its end, or a CR that an LF may follow, waits.
    EXPECT_EQ(Lines("a\r\nb", false), (V{"a|CRLF"}));
    EXPECT_EQ(Lines("a\nb\r", false), (V{"a|LF"}));
    EXPECT_EQ(Lines("a\nb\r", true), (V{"a|LF", "b|CR"}));
    EXPECT_EQ(Lines("", true), V{});
}

TEST(WholeLinesLength, CutsAfterTheLastCertainLineEnd) {
    struct Case {
        const char* Text;
        bool AtEnd;
        std::size_t Length;
    };
    const Case cases[] = {
        {"a\nb", false, 2}, {"a\nb", true, 3},   {"a\r\nb\r\n", false, 6},
        {"a\r", false, 0},  {"a\r\r", false, 2}, {"a\nb\r", false, 2},
        {"abc", false, 0},  {"a\rb", false, 2},  {"", false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WholeLinesLength(c.Text, c.AtEnd), c.Length) << c.Text;
    }
}

TEST(IsBlankOrComment, TellsCopiedLinesFromRecords) {
    // A spreadsheet's rows of empty cells after its data are blank lines.
    for (const char* line : {"", "  ", "\t", "#", "  # note", "\t#x,y", ";;;", ",,", " ; \t; "}) {
        EXPECT_TRUE(IsBlankOrComment(line)) << line;
    }
    for (const char* line : {"1,2", " x#", "\"#\",1", ";;1", ";#", ",\"\""}) {
        EXPECT_FALSE(IsBlankOrComment(line)) << line;
    }
}

TEST(JudgeDelimiter, TabThenSemicolonThenCommaThenBlanks) {
    struct Case {
        const char* Line;
        bool DecimalComma;
        TDelimiter Expected;
    };
    const Case cases[] = {
        {"1\t2;3,4", false, TDelimiter::Tab},
        {"1;2,3", false, TDelimiter::Semicolon},
        {"-23,5;-46,6", true, TDelimiter::Semicolon},
        {"1,2 3", false, TDelimiter::Comma},
        {"-23,5 -46,6", true, TDelimiter::Blanks},
        {"-23.5 -46.6", false, TDelimiter::Blanks},
        {"\"a;b\" 1,2", false, TDelimiter::Comma}, // a quoted ';' does not count
        {"\"a\tb\";1", false, TDelimiter::Semicolon},
        // A '"' after digits is a seconds mark, not a quote hiding the ','.
        {"23\xC2\xB0"
         "33'1.872\"S,46\xC2\xB0"
         "38'1.5\"W",
         false, TDelimiter::Comma},
        {"23 33 1.872\"S;46 38 1.5\"W", true, TDelimiter::Semicolon},
        // Under a decimal comma ',' delimits when the numbers holding commas are quoted.
        {"\"-23,55052\",\"-46,633309\",760", true, TDelimiter::Comma},
        {"1, \"-23,5\" ,\"-46,6\"", true, TDelimiter::Comma},
        {"\"-23,5\" -46,6", true, TDelimiter::Blanks},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JudgeDelimiter(c.Line, c.DecimalComma), c.Expected) << c.Line;
    }
}

// Judged on several lines: the delimiter found on the most of them, so that a ';' or a tab in
// the text of one line, or a first line with its ',' only inside quotes, does not decide alone.
TEST(JudgeDelimiter, TheLinesMustAgree) {
    struct Case {
        std::vector<std::string_view> Lines;
        bool DecimalComma;
        TDelimiter Expected;
    };
    const Case cases[] = {
        {{"1,Rua A; casa 2,-23.5,-46.6", "2,Rua B,-22.9,-43.1", "3,Rua C,-15.7,-47.8"},
         false,
         TDelimiter::Comma},
        {{"1,Rua\tA,-23.5,-46.6", "2,Rua B,-22.9,-43.1"}, false, TDelimiter::Comma},
        {{"\"Silva, J\" -23.5 -46.6", "Costa -22.9 -43.1"}, false, TDelimiter::Blanks},
        {{"1;\"Silva, J\";-23,5;-46,6", "2;Costa;-22,9;-43,1"}, true, TDelimiter::Semicolon},
        // A tie goes to the earlier of tab, ';', ','.
        {{"1;a,b;-23.5;-46.6", "2;c,d;-22.9;-43.1"}, false, TDelimiter::Semicolon},
        // A bad line below does not outvote the first when nothing else agrees.
        {{"-23.5;-46.6", "-22.9 -43.1"}, false, TDelimiter::Semicolon},
        {{"-23,5 -46,6", "-22,9 -43,1"}, true, TDelimiter::Blanks},
        // Blanks are a candidate like the others: one ',' typed among blank-separated lines
        // does not outvote them, and a tie still goes to the delimiter byte.
        {{"-23.5 -46.6 760", "-22.9, -43.1 5", "-15.7 -47.8 1100", "-10.1 -50.2 5"},
         false,
         TDelimiter::Blanks},
        {{"P1 -23.5 -46.6", "P2;-22.9 -43.1", "P3 -15.7 -47.8"}, false, TDelimiter::Blanks},
        // Blanks inside values count for no line that holds another delimiter: a ',' left out
        // of one line, or a tab typed as blanks, does not outvote the others.
        {{"23 33 1.8 S,46 38 1.5 W", "22 54 24.6 S 43 10 22.4 W", "15 47 38 S,47 52 58 W"},
         false,
         TDelimiter::Comma},
        {{"-23.5\t-46.6", "-22.9 -43.1", "-15.7\t-47.8"}, false, TDelimiter::Tab},
        {{"1\tRua A\t-23.5", "2\tRua B\t-22.9"}, false, TDelimiter::Tab},
        {{"-23.5, -46.6", "-22.9 , -43.1", "-15.7 ,-47.8"}, false, TDelimiter::Comma},
        {{"-23,5 ; -46,6", "-22,9 ; -43,1"}, true, TDelimiter::Semicolon},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JudgeDelimiter(c.Lines, c.DecimalComma), c.Expected) << c.Lines.front();
    }
}

// The fields of a line as the text they stand for, quotes removed.
std::vector<std::string> Fields(std::string_view line, TDelimiter delimiter) {
    std::vector<std::string> fields;
    TFieldCursor cursor(line, delimiter);
    TFieldSpan span{};
    std::string scratch;
    while (cursor.Next(span)) {
        const TFieldText text = FieldText(line, span);
        fields.push_back(std::string(FieldValue(line, text, scratch)) + (text.Clean ? "" : "!"));
    }
    return fields;
}

TEST(TFieldCursor, SplitsUnderCsvQuoting) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Fields("a,,b,", TDelimiter::Comma), (V{"a", "", "b", ""}));
    EXPECT_EQ(Fields("", TDelimiter::Comma), (V{""}));
    EXPECT_EQ(Fields("1,\"Porto Alegre, RS\",2", TDelimiter::Comma),
              (V{"1", "Porto Alegre, RS", "2"}));
    EXPECT_EQ(Fields("\"say \"\"hi\"\"\";x", TDelimiter::Semicolon), (V{"say \"hi\"", "x"}));
    EXPECT_EQ(Fields("1, \"a,b\" ,2", TDelimiter::Comma), (V{"1", "a,b", "2"}));
    EXPECT_EQ(Fields(" -23.5 , -46.6 ", TDelimiter::Comma), (V{"-23.5", "-46.6"}));
    EXPECT_EQ(Fields("\"a\"b,c", TDelimiter::Comma), (V{"a!", "c"}));
    EXPECT_EQ(Fields("\"open,c", TDelimiter::Comma), (V{"open,c!"}));
    EXPECT_EQ(Fields("\"a\"\"\"", TDelimiter::Comma), (V{"a\""}));
    EXPECT_EQ(Fields("23\xC2\xB0"
                     "33'1.872\"S,x",
                     TDelimiter::Comma),
              (V{"23\xC2\xB0"
                 "33'1.872\"S",
                 "x"}));
    EXPECT_EQ(Fields("a\t b\t", TDelimiter::Tab), (V{"a", "b", ""}));
    EXPECT_EQ(Fields("\"a\tb\"\tc", TDelimiter::Tab), (V{"a\tb", "c"}));
    EXPECT_EQ(Fields("  -23.5 \t -46.6  100 ", TDelimiter::Blanks), (V{"-23.5", "-46.6", "100"}));
    EXPECT_EQ(Fields("\"46 38 1.5 W\" 1", TDelimiter::Blanks), (V{"46 38 1.5 W", "1"}));
    EXPECT_EQ(Fields("   ", TDelimiter::Blanks), V{});
    // Only a quote running to the line end is unclosed; text after a closing quote is not.
    const std::string_view open = "1,\"Rua A";
    EXPECT_TRUE(FieldText(open, {2, open.size()}).Unclosed);
    const std::string_view trailing = "\"a\"b";
    EXPECT_FALSE(FieldText(trailing, {0, trailing.size()}).Unclosed);
    EXPECT_FALSE(FieldText(trailing, {0, trailing.size()}).Clean);
}

TEST(TFieldCursor, SpansLeaveDelimitersOut) {
    const std::string_view line = "ab, \"c\" ,";
    TFieldCursor cursor(line, TDelimiter::Comma);
    TFieldSpan span{};
    ASSERT_TRUE(cursor.Next(span));
    EXPECT_EQ(line.substr(span.Begin, span.End - span.Begin), "ab");
    ASSERT_TRUE(cursor.Next(span));
    EXPECT_EQ(line.substr(span.Begin, span.End - span.Begin), " \"c\" ");
    const TFieldText text = FieldText(line, span);
    EXPECT_TRUE(text.Quoted);
    EXPECT_EQ(line.substr(text.Begin, text.End - text.Begin), "c");
    ASSERT_TRUE(cursor.Next(span));
    EXPECT_EQ(span.Begin, line.size());
    EXPECT_FALSE(cursor.Next(span));
}

} // namespace
} // namespace geodatum
