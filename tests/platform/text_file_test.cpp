// Text files: reading numbers and line ends, end tests, error codes and messages, sharing
// between openers, buffered writing.
#include "platform/text_file.h"

#include "platform/float_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace geodatum {
namespace {

namespace fs = std::filesystem;

// The size of the read buffer, so that tests can put a line end or a number across its edge.
constexpr std::size_t BufferSize = 64 * 1024;

// Checks the exception type, its code and its message together.
#define EXPECT_IO_ERROR(statement, code, message)                                                  \
    do {                                                                                           \
        try {                                                                                      \
            statement;                                                                             \
            ADD_FAILURE() << "no EInOutError from " #statement;                                    \
        } catch (const EInOutError& e) {                                                           \
            EXPECT_EQ(e.ErrorCode, code);                                                          \
            EXPECT_STREQ(e.what(), message);                                                       \
        }                                                                                          \
    } while (false)

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "geodatum-text-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    std::string WriteBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }

    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Opens bytes as an input file.
    void OpenInput(TTextFile& file, const std::string& bytes) const {
        file.AssignFile(WriteBytes("input.txt", bytes));
        file.Reset();
    }

    fs::path m_dir;
};

// The class library's own codes, which no system error number stands behind.
TEST(InOutErrorTest, MessagesByCode) {
    const std::vector<std::pair<int, const char*>> cases = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {112, "I/O error 112"},
        {103, "I/O error 103"},
    };
    for (const auto& [code, message] : cases) {
        const EInOutError error(code);
        EXPECT_EQ(error.ErrorCode, code);
        EXPECT_EQ(error.SystemError, 0);
        EXPECT_STREQ(error.what(), message) << code;
        EXPECT_EQ(InOutErrorMessage(code), message);
    }
}

// Only the conditions that are the named ones get a name; every other error number of the
// system is shown as it is, even where it equals a named code (EIO 5, ENETDOWN 100, EISCONN
// 106), and a failure that left no number is the general input/output error.
TEST(InOutErrorTest, SystemErrorsByNumber) {
    struct Case {
        int Errno;
        int Code;
        int System;
        const char* Message;
    };
    const std::vector<Case> cases = {
        {ENOENT, 2, ENOENT, "File not found"},
        {ENOTDIR, 3, ENOTDIR, "Invalid filename"},
        {ENAMETOOLONG, 3, ENAMETOOLONG, "Invalid filename"},
        {EMFILE, 4, EMFILE, "Too many open files"},
        {ENFILE, 4, ENFILE, "Too many open files"},
        {EACCES, 5, EACCES, "File access denied"},
        {EPERM, 5, EPERM, "File access denied"},
        {EISDIR, 5, EISDIR, "File access denied"},
        {EROFS, 5, EROFS, "File access denied"},
        {ENOSPC, 112, ENOSPC, "I/O error 112"},
        {EIO, IoSystemError, EIO, "I/O error 5"},
        {ENETDOWN, IoSystemError, ENETDOWN, "I/O error 100"},
        {ENETUNREACH, IoSystemError, ENETUNREACH, "I/O error 101"},
        {EISCONN, IoSystemError, EISCONN, "I/O error 106"},
        {ENXIO, IoSystemError, ENXIO, "I/O error 6"},
        {EXDEV, IoSystemError, EXDEV, "I/O error 18"},
        {EDQUOT, IoSystemError, EDQUOT, "I/O error 122"},
        {0, IoSystemError, EIO, "I/O error 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Errno);
        const EInOutError error = EInOutError::FromErrno(c.Errno);
        EXPECT_EQ(error.ErrorCode, c.Code);
        EXPECT_EQ(error.SystemError, c.System);
        EXPECT_STREQ(error.what(), c.Message);
    }
}

// Reads records of three numbers, skipping the rest of each line, until Eof() as the
// conversion loop does; returns the numbers and the line each record started on.
struct Records {
    std::vector<long double> Numbers;
    std::vector<std::int64_t> Lines;
};

Records ReadRecords(TTextFile& file) {
    Records records;
    while (!file.Eof()) {
        for (int i = 0; i < 3; ++i) {
            records.Numbers.push_back(file.ReadNumber());
            if (i == 0) {
                records.Lines.push_back(file.LineNumber());
            }
        }
        file.ReadLn();
    }
    return records;
}

TEST_F(TextFileTest, EachKindOfLineEndEndsARecord) {
    for (const std::string eol : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(eol == "\r\n" ? "CR LF" : eol == "\n" ? "LF" : "CR");
        TTextFile file;
        // The fourth number of the first line is dropped by the skip; the second record spans
        // two lines.
        OpenInput(file, "1 2 3 9" + eol + "4 5" + eol + "6" + eol + "7\t8 9" + eol);
        const Records records = ReadRecords(file);
        EXPECT_EQ(records.Numbers, (std::vector<long double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(records.Lines, (std::vector<std::int64_t>{1, 2, 4}));
        EXPECT_EQ(file.LineNumber(), 5);
        file.Close();
    }
}

TEST_F(TextFileTest, LineNumbersCountCrLfAsOneLineEnd) {
    TTextFile file;
    // LF CR is two line ends; CR LF is one.
    OpenInput(file, "1\r\n2\n3\r4\n\r5\r\n\r\n6");
    std::vector<std::int64_t> lines;
    for (int i = 0; i < 6; ++i) {
        file.ReadNumber();
        lines.push_back(file.LineNumber());
    }
    EXPECT_EQ(lines, (std::vector<std::int64_t>{1, 2, 3, 4, 6, 8}));
}

TEST_F(TextFileTest, LineEndAndNumberAcrossTheBufferEdge) {
    // The CR is the last byte of the first buffer, its LF the first of the next; a number
    // straddles the edge of the second buffer.
    std::string bytes = "1";
    bytes.resize(BufferSize - 1, ' ');
    bytes += "\r\n2 3 ";
    bytes.resize(2 * BufferSize - 2, ' ');
    bytes += "12345\r\n7";
    for (const bool skipLine : {false, true}) {
        SCOPED_TRACE(skipLine ? "ReadLn" : "ReadNumber");
        TTextFile file;
        OpenInput(file, bytes);
        EXPECT_EQ(file.ReadNumber(), 1);
        if (skipLine) {
            file.ReadLn();
            EXPECT_EQ(file.LineNumber(), 2);
        }
        EXPECT_EQ(file.ReadNumber(), 2);
        EXPECT_EQ(file.LineNumber(), 2);
        EXPECT_EQ(file.ReadNumber(), 3);
        EXPECT_EQ(file.ReadNumber(), 12345);
        file.ReadLn();
        EXPECT_EQ(file.LineNumber(), 3);
        EXPECT_EQ(file.ReadNumber(), 7);
        EXPECT_TRUE(file.Eof());
    }
}

TEST_F(TextFileTest, CtrlZEndsTheFileWhereverItStands) {
    struct Case {
        const char* Name;
        std::string Bytes;
    };
    const std::vector<Case> cases = {
        {"at a line start", std::string("1 2 3\r\n\x1A", 8) + "4 5 6\r\n"},
        {"inside a number", std::string("1 2 3\x1A", 6) + "4 5 6\r\n"},
        {"before the line end", std::string("1 2 3 \x1A\r\n4 5 6\r\n", 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTextFile file;
        OpenInput(file, c.Bytes);
        EXPECT_EQ(ReadRecords(file).Numbers, (std::vector<long double>{1, 2, 3}));
        EXPECT_TRUE(file.Eof());
        EXPECT_TRUE(file.SeekEof());
        EXPECT_IO_ERROR(file.ReadNumber(), 100, "Read beyond end of file");
    }
}

TEST_F(TextFileTest, EndOfInputInsideARecordIsReadBeyondEnd) {
    for (const std::string bytes : {"", "1 2", "1 2\r\n \r\n"}) {
        SCOPED_TRACE(bytes);
        TTextFile file;
        OpenInput(file, bytes);
        const int present = bytes.empty() ? 0 : 2;
        for (int i = 0; i < present; ++i) {
            file.ReadNumber();
        }
        EXPECT_IO_ERROR(file.ReadNumber(), 100, "Read beyond end of file");
        EXPECT_IO_ERROR(file.ReadNumber(), 100, "Read beyond end of file");
    }
}

TEST_F(TextFileTest, SeekEofSkipsTrailingBlankLinesButEofDoesNot) {
    TTextFile file;
    OpenInput(file, "1 2 3\r\n\r\n \t\n\r\n");
    file.ReadNumber();
    file.ReadNumber();
    file.ReadNumber();
    file.ReadLn();
    EXPECT_FALSE(file.Eof());
    EXPECT_TRUE(file.SeekEof());

    OpenInput(file, "1 2 3\r\n\r\n  4 5 6");
    for (int i = 0; i < 3; ++i) {
        file.ReadNumber();
    }
    file.ReadLn();
    EXPECT_FALSE(file.SeekEof());
    EXPECT_EQ(file.LineNumber(), 3);
    EXPECT_EQ(file.ReadNumber(), 4);
}

TEST_F(TextFileTest, UnreadableRunsAreInvalidNumericInput) {
    const std::string run64 = std::string(63, '0') + "7";
    struct Case {
        const char* Name;
        std::string Bytes;
        int Good; // numbers read before the unreadable one
    };
    const std::vector<Case> cases = {
        {"byte above 127", "1 2 3\xB0 8", 2},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "1 8",
         0},
        {"65-byte run", "1 " + run64 + "5 8", 1},
        {"decimal comma", "1,5 8", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTextFile file;
        OpenInput(file, c.Bytes);
        for (int i = 0; i < c.Good; ++i) {
            file.ReadNumber();
        }
        EXPECT_IO_ERROR(file.ReadNumber(), 106, "Invalid numeric input");
        // The whole run is consumed: the next number is the one after it.
        EXPECT_EQ(file.ReadNumber(), 8);
    }

    TTextFile file;
    OpenInput(file, "1 " + run64 + " 8");
    EXPECT_EQ(file.ReadNumber(), 1);
    EXPECT_EQ(file.ReadNumber(), 7);
    EXPECT_EQ(file.ReadNumber(), 8);
}

TEST_F(TextFileTest, ValueBeyondExtendedRangeOverflowsRightAfterReading) {
    TTextFile file;
    OpenInput(file, "1 2e4932 3\r\n4");
    EXPECT_EQ(file.ReadNumber(), 1);
    EXPECT_THROW(file.ReadNumber(), EOverflow);
    EXPECT_EQ(file.ReadNumber(), 3);
}

TEST_F(TextFileTest, OpeningFailuresByCodeAndMessage) {
    const std::string plain = WriteBytes("plain.txt", "1 2 3\r\n");
    fs::create_directory(Path("folder"));
    struct Case {
        const char* Name;
        std::string FileName;
        bool ForReading;
        int Code;
        const char* Message;
    };
    const std::vector<Case> cases = {
        {"missing file", Path("missing.txt"), true, 2, "File not found"},
        {"name in a missing folder", Path("nowhere/a.txt"), true, 2, "File not found"},
        {"create in a missing folder", Path("nowhere/a.txt"), false, 2, "File not found"},
        {"a folder", Path("folder"), true, 5, "File access denied"},
        {"create over a folder", Path("folder"), false, 5, "File access denied"},
        {"a file as a folder", plain + "/a.txt", true, 3, "Invalid filename"},
        {"name too long", Path(std::string(300, 'n')), false, 3, "Invalid filename"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTextFile file;
        file.AssignFile(c.FileName);
        EXPECT_IO_ERROR(c.ForReading ? file.Reset() : file.Rewrite(), c.Code, c.Message);
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST_F(TextFileTest, MisuseOfAHandleIsAnInOutError) {
    TTextFile file;
    EXPECT_IO_ERROR(file.ReadNumber(), 103, "I/O error 103");
    EXPECT_IO_ERROR(file.WriteChar('x'), 103, "I/O error 103");
    file.AssignFile(Path("out.txt"));
    file.Rewrite();
    EXPECT_IO_ERROR(file.ReadNumber(), 104, "I/O error 104");
    file.Close();
    file.Reset();
    EXPECT_IO_ERROR(file.WriteLn(), 105, "I/O error 105");
}

TEST_F(TextFileTest, WritesFixedNumbersAndCrLfAndReplacesOldContent) {
    const std::string path = WriteBytes("out.txt", std::string(200, 'x'));
    TTextFile file;
    file.AssignFile(path);
    file.Rewrite();
    file.WriteFixed(-30.50049L, 4, 4);
    file.WriteChar(' ');
    file.WriteFixed(-0.00003L, 4, 4);
    file.WriteChar(' ');
    file.WriteFixed(103.3974L, 4, 3);
    file.WriteLn();
    EXPECT_EQ(ReadBytes(path), "") << "a line end does not flush";
    file.Close();
    EXPECT_EQ(ReadBytes(path), "-30.5005 -0.0000 103.397\r\n");

    // The handle opens again after Close.
    file.Rewrite();
    file.WriteChar('7');
    file.Close();
    EXPECT_EQ(ReadBytes(path), "7");
}

TEST_F(TextFileTest, LongOutputStreamsThroughTheBuffer) {
    const std::string path = Path("long.txt");
    TTextFile file;
    file.AssignFile(path);
    file.Rewrite();
    constexpr int Lines = 20000; // several buffers' worth
    for (int i = 0; i < Lines; ++i) {
        file.WriteFixed(i, 4, 4);
        file.WriteLn();
    }
    file.Close();
    file.Reset();
    for (int i = 0; i < Lines; ++i) {
        ASSERT_EQ(file.ReadNumber(), i);
        file.ReadLn();
    }
    EXPECT_TRUE(file.Eof());
}

// The output reaches the file in blocks of exactly 64 KiB, however it was written: lines, or
// runs longer than a block.
TEST_F(TextFileTest, OutputReachesTheFileInWholeBlocks) {
    const std::string path = Path("blocks.txt");
    TTextFile file;
    file.AssignFile(path);
    file.Rewrite();
    const std::string line = "-30.5005 -51.2505 103.397\r\n"; // 27 bytes
    std::string written;
    for (int i = 0; i < 2427; ++i) { // 65529 bytes
        file.Write(line);
        written += line;
    }
    EXPECT_EQ(fs::file_size(path), 0u);
    file.WriteFixed(-1.5L, 4, 4); // 7 bytes more: the first block is complete
    written += "-1.5000";
    EXPECT_EQ(fs::file_size(path), BufferSize);
    const std::string run(3 * BufferSize + 100, 'x');
    file.Write(run);
    written += run;
    EXPECT_EQ(fs::file_size(path), 4 * BufferSize);
    file.WriteLn();
    written += "\r\n";
    file.Close();
    EXPECT_EQ(ReadBytes(path), written);
}

// The bytes of an input as they come, for a reader of one's own: what the number reading left
// in its buffer first, then the rest of the file.
TEST_F(TextFileTest, ReadBlockGivesTheUnreadBytes) {
    std::string bytes = "1 2 3\r\n";
    bytes.resize(BufferSize + 1000, '4');
    TTextFile file;
    OpenInput(file, bytes);
    EXPECT_EQ(file.ReadNumber(), 1);
    std::string rest;
    for (std::span<const unsigned char> block = file.ReadBlock(); !block.empty();
         block = file.ReadBlock()) {
        rest.append(reinterpret_cast<const char*>(block.data()), block.size());
    }
    EXPECT_EQ(rest, bytes.substr(1));
    EXPECT_TRUE(file.ReadBlock().empty());
}

// A reader over blocks of memory keeps the rules across the blocks' edges and counts lines from
// the number it is given.
TEST(TextReaderTest, ReadsAcrossBlocksFromAGivenLine) {
    const std::vector<std::string> blocks = {"1", "2 3", "\r", "\n4 ", "5\r", "\n\n6", ""};
    std::size_t next = 0;
    TTextReader reader(
        [&]() -> std::span<const unsigned char> {
            const std::string& block = blocks[std::min(next++, blocks.size() - 1)];
            return {reinterpret_cast<const unsigned char*>(block.data()), block.size()};
        },
        41);
    EXPECT_EQ(reader.ReadNumber(), 12);
    EXPECT_EQ(reader.ReadNumber(), 3);
    reader.ReadLn();
    EXPECT_EQ(reader.LineNumber(), 42);
    EXPECT_EQ(reader.ReadNumber(), 4);
    EXPECT_EQ(reader.ReadNumber(), 5);
    EXPECT_EQ(reader.ReadNumber(), 6);
    EXPECT_EQ(reader.LineNumber(), 44);
    EXPECT_TRUE(reader.SeekEof());
    EXPECT_IO_ERROR(reader.ReadNumber(), 100, "Read beyond end of file");
}

// A reader of bytes given as one block, then the end.
class OneBlock {
public:
    explicit OneBlock(std::string bytes) : m_bytes(std::move(bytes)) {}
    TTextReader Reader() {
        return TTextReader([this, given = false]() mutable -> std::span<const unsigned char> {
            if (std::exchange(given, true)) {
                return {};
            }
            return {reinterpret_cast<const unsigned char*>(m_bytes.data()), m_bytes.size()};
        });
    }

private:
    std::string m_bytes;
};

TEST(TextReaderTest, EveryBlankEndsARunWhereverItStands) {
    // Runs of 1 to 19 ones end at each byte up to 32; the byte after the run sits at every place
    // of an eight-byte word. Ctrl-Z ends the input too.
    for (int end = 0; end <= 32; ++end) {
        for (int length = 1; length <= 19; ++length) {
            SCOPED_TRACE(::testing::Message() << "byte " << end << ", length " << length);
            OneBlock block(std::string(static_cast<std::size_t>(length), '1') +
                           static_cast<char>(end) + "5 ");
            TTextReader reader = block.Reader();
            std::uint64_t ones = 0;
            for (int i = 0; i < length; ++i) {
                ones = ones * 10 + 1;
            }
            EXPECT_EQ(reader.ReadNumber(), static_cast<long double>(ones));
            if (end == 26) {
                EXPECT_TRUE(reader.Eof());
            } else {
                EXPECT_EQ(reader.ReadNumber(), 5);
            }
        }
    }
}

TEST(TextReaderTest, BytesAbove32NeverEndARun) {
    // One such byte anywhere in a run makes it unreadable as a whole; the next number follows.
    for (const int inside : {0x21, 0x7F, 0x80, 0xA0, 0xA1, 0xFF}) {
        for (int before = 0; before <= 17; ++before) {
            SCOPED_TRACE(::testing::Message() << "byte " << inside << " after " << before);
            OneBlock block(std::string(static_cast<std::size_t>(before), '7') +
                           static_cast<char>(inside) + "77 5 ");
            TTextReader reader = block.Reader();
            EXPECT_IO_ERROR(reader.ReadNumber(), 106, "Invalid numeric input");
            EXPECT_EQ(reader.ReadNumber(), 5);
        }
    }
}

TEST_F(TextFileTest, WriteToAFullDeviceFailsWithCode112) {
    TTextFile file;
    file.AssignFile("/dev/full");
    file.Rewrite();
    file.WriteFixed(1.5L, 4, 4);
    file.WriteLn();
    EXPECT_IO_ERROR(file.Close(), 112, "I/O error 112");
    EXPECT_FALSE(file.IsOpen());
    file.Close(); // nothing left to report

    // A full buffer is written out on the way, and fails there.
    file.Rewrite();
    bool failed = false;
    for (std::size_t i = 0; i <= BufferSize && !failed; ++i) {
        try {
            file.WriteChar('x');
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode, 112);
            failed = true;
        }
    }
    EXPECT_TRUE(failed);
    file.Close(); // the failed buffer is not written twice
}

TEST_F(TextFileTest, DevicesAreNotLocked) {
    // Sharing rules are for files: two writers of one device (another program's, or a test run
    // beside this one) both get it, and a device is read while it is written.
    TTextFile first;
    TTextFile second;
    TTextFile reader;
    first.AssignFile("/dev/full");
    second.AssignFile("/dev/full");
    reader.AssignFile("/dev/null");
    TTextFile writer;
    writer.AssignFile("/dev/null");
    EXPECT_NO_THROW(first.Rewrite());
    EXPECT_NO_THROW(second.Rewrite());
    EXPECT_NO_THROW(writer.Rewrite());
    EXPECT_NO_THROW(reader.Reset());
    EXPECT_TRUE(reader.SeekEof());
}

TEST_F(TextFileTest, InputChosenAsOutputIsRefusedAndKept) {
    const std::string content = "1 2 3\r\n";
    const std::string path = WriteBytes("both.txt", content);
    TTextFile input;
    input.AssignFile(path);
    input.Reset();
    TTextFile output;
    output.AssignFile(path);
    EXPECT_IO_ERROR(output.Rewrite(), 5, "File access denied");
    EXPECT_EQ(ReadBytes(path), content);
    EXPECT_EQ(input.ReadNumber(), 1);

    // A second reader is welcome; a file being written cannot be read.
    TTextFile reader;
    reader.AssignFile(path);
    reader.Reset();
    reader.Close();
    input.Close();
    output.Rewrite();
    EXPECT_IO_ERROR(reader.Reset(), 5, "File access denied");
    EXPECT_IO_ERROR(input.Rewrite(), 5, "File access denied");
    output.Close();
    EXPECT_EQ(ReadBytes(path), "");
}

TEST_F(TextFileTest, LockHoldsAcrossProcesses) {
    const std::string content = "4 5 6\r\n";
    const std::string path = WriteBytes("shared.txt", content);
    TTextFile input;
    input.AssignFile(path);
    input.Reset();

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int code = 0;
        try {
            TTextFile output;
            output.AssignFile(path);
            output.Rewrite();
        } catch (const EInOutError& e) {
            code = e.ErrorCode;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 5);
    EXPECT_EQ(ReadBytes(path), content);
}

TEST_F(TextFileTest, StandardInputStaysOpenAfterClose) {
    const std::string path = WriteBytes("stdin.txt", "1 2 3\n4 5 6\n");
    const int saved = dup(STDIN_FILENO);
    ASSERT_NE(saved, -1);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_NE(fd, -1);
    ASSERT_NE(dup2(fd, STDIN_FILENO), -1);
    close(fd);

    TTextFile file;
    file.AssignFile(TTextFile::StandardStreamName());
    file.Reset();
    const Records records = ReadRecords(file);
    // The file standard input reads cannot be created for writing while it is open, and can be
    // once it is closed.
    TTextFile output;
    output.AssignFile(path);
    EXPECT_IO_ERROR(output.Rewrite(), 5, "File access denied");
    file.Close();
    const bool stillOpen = fcntl(STDIN_FILENO, F_GETFD) != -1;
    EXPECT_NO_THROW(output.Rewrite());
    output.Close();

    dup2(saved, STDIN_FILENO);
    close(saved);
    EXPECT_EQ(records.Numbers, (std::vector<long double>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(ReadBytes(path), "");
}

} // namespace
} // namespace geodatum
