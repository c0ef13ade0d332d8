// The batch command end to end: arguments, exit statuses, messages, standard streams, and the
// same output as the window's file mode.
#include "../columns/exact_decimal.h"
#include "engine/molodensky.h"
#include "fileconv/choose_file.h"
#include "fileconv/test_files.h"
#include "platform/conversions.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace geodatum {
namespace {

using testing::GoldenPath;
using testing::ReadBytes;

struct RunResult {
    int Status;
    std::string Out;
    std::string Err;
};

// Where a standard stream of the command comes from or goes to: a file opened with these flags,
// or a descriptor of the test's own when Fd is set.
struct Redirection {
    std::string Path;
    int Flags;
    int Fd = -1;
};

class GeodatumConvert : public testing::ScratchFolderTest {
protected:
    // Runs the command with the given arguments, standard input read from stdinPath, and
    // standard output and error caught in files (standard output sent to stdoutPath instead
    // when one is given).
    RunResult Run(const std::vector<std::string>& arguments,
                  const std::string& stdinPath = "/dev/null", const std::string& stdoutPath = "") {
        const bool caught = stdoutPath.empty();
        const RunResult result =
            RunRedirected(arguments, {stdinPath, O_RDONLY},
                          {caught ? Path("stdout") : stdoutPath, O_WRONLY | O_CREAT | O_TRUNC});
        return {result.Status, caught ? result.Out : "", result.Err};
    }

    // As Run, with standard input and output opened as given (the output is read back into Out
    // when it is a regular file). With newSession the command runs without a controlling
    // terminal.
    RunResult RunRedirected(const std::vector<std::string>& arguments, const Redirection& in,
                            const Redirection& out, bool newSession = false) {
        const pid_t pid = Start(arguments, in, out, newSession);
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status));
        const bool regular = out.Fd < 0 && std::filesystem::is_regular_file(out.Path);
        return {WEXITSTATUS(status), regular ? ReadBytes(out.Path) : "", ReadBytes(Path("stderr"))};
    }

    // Starts the command with standard error caught in the file "stderr" (or sent to errFd)
    // and SIGINT and SIGTERM at their default disposition, whatever the test runner's; returns
    // its process id.
    pid_t Start(const std::vector<std::string>& arguments, const Redirection& in,
                const Redirection& out, bool newSession = false, int errFd = -1) {
        const std::string errPath = Path("stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::pair<int, const Redirection*> streams[] = {{0, &in}, {1, &out}};
        for (const auto& [fd, redirection] : streams) {
            if (redirection->Fd >= 0) {
                posix_spawn_file_actions_adddup2(&actions, redirection->Fd, fd);
            } else {
                posix_spawn_file_actions_addopen(&actions, fd, redirection->Path.c_str(),
                                                 redirection->Flags, 0644);
            }
        }
        if (errFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, errFd, 2);
        } else {
            posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        std::vector<std::string> words{GEODATUM_CONVERT_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &none);
        int flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
        if (newSession) {
            flags |= POSIX_SPAWN_SETSID;
        }
        posix_spawnattr_setflags(&attributes, static_cast<short>(flags));
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        return pid;
    }
};

constexpr std::string_view Hint = "Try 'geodatum-convert --help' for more information.\n";

TEST_F(GeodatumConvert, ConvertsAFileIntoAnother) {
    const std::string output = Write("out.txt", "old content that is longer than the result\r\n");
    const RunResult result = Run({"2", GoldenPath("fileconv_two_lf.txt"), output});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(ReadBytes(output), ReadBytes(GoldenPath("fileconv_two_2.out")));
}

TEST_F(GeodatumConvert, DashIsStandardInputOrOutput) {
    const std::string expected = ReadBytes(GoldenPath("fileconv_two_2.out"));
    RunResult result = Run({"2", "-", "-"}, GoldenPath("fileconv_two_crlf.txt"));
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out, expected);
    result = Run({"2", GoldenPath("fileconv_two_crlf.txt"), "-"});
    EXPECT_EQ(result.Out, expected);
    result = Run({"2", "-", Path("out.txt")}, GoldenPath("fileconv_two_crlf.txt"));
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(ReadBytes(Path("out.txt")), expected);
}

TEST_F(GeodatumConvert, FailedConversionsSayWhyAndWhere) {
    struct Case {
        std::string Input;
        std::string Err;
        std::string Out;
    };
    const std::string first = "-30.5 -51.25 100\r\n";
    const std::string firstLine = "-30.5005 -51.2505 103.397\r\n";
    const Case cases[] = {
        {first + first + "-30 -51,5 0\r\n" + first,
         "geodatum-convert: line 3: Invalid numeric input.\n", firstLine + firstLine},
        {first + "\r\n-30 -51\r\n", "geodatum-convert: line 3: Read beyond end of file.\n",
         firstLine},
        {first + "1e21 0 0\r\n", "geodatum-convert: line 2: Floating point division by zero.\n",
         firstLine},
        // An unreadable number names its own line, not the one where its record begins.
        {first + "-30\r\n-51\r\n0,5\r\n", "geodatum-convert: line 4: Invalid numeric input.\n",
         firstLine},
        {first + "-30 -51\r\n\r\n1e4933\r\n",
         "geodatum-convert: line 4: Floating point overflow.\n", firstLine},
        // A record cut short by the end, or failing as a whole, is named by its first line.
        {first + "-30\r\n1e21\r\n", "geodatum-convert: line 2: Read beyond end of file.\n",
         firstLine},
        {first + "1e21\r\n0\r\n0\r\n",
         "geodatum-convert: warning: the record beginning on line 2 ends on line 4; for a file "
         "of latitude and longitude only, use --columns 1,2\n"
         "geodatum-convert: line 2: Floating point division by zero.\n",
         firstLine},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.Input);
        const RunResult result = Run({"2", Write("in.txt", failing.Input), "-"});
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Err, failing.Err);
        EXPECT_EQ(result.Out, failing.Out);
    }
}

TEST_F(GeodatumConvert, FilesThatCannotBeUsed) {
    const std::string input = Write("in.txt", "-30.5 -51.25 100\r\n");
    std::string records;
    for (int i = 0; i < 3000; ++i) { // about 80 000 bytes of output, more than one buffer
        records += "-30.5 -51.25 100\r\n";
    }
    const std::string many = Write("many.txt", records);
    struct Case {
        std::string InputArg;
        std::string OutputArg;
        std::string Err;
    };
    const Case cases[] = {
        // A file that cannot be opened or created is named.
        {Path("missing.txt"), Path("out.txt"),
         "geodatum-convert: " + Path("missing.txt") + ": File not found.\n"},
        {Path(""), Path("out.txt"), "geodatum-convert: " + Path("") + ": File access denied.\n"},
        {"", Path("out.txt"), "geodatum-convert: '': File not found.\n"},
        {input, "", "geodatum-convert: '': File not found.\n"},
        {input, Path(""), "geodatum-convert: " + Path("") + ": File access denied.\n"},
        // The input as the output, under its own name and another: refused, input intact.
        {input, input, "geodatum-convert: " + input + ": File access denied.\n"},
        {input, Path("./in.txt"),
         "geodatum-convert: " + Path("./in.txt") + ": File access denied.\n"},
        // A failed write names the output and no line, whether it fails when the output is
        // closed after the last record or while records are still converted.
        {input, "/dev/full", "geodatum-convert: /dev/full: I/O error 112.\n"},
        {many, "/dev/full", "geodatum-convert: /dev/full: I/O error 112.\n"},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.InputArg + " " + failing.OutputArg);
        const RunResult result = Run({"2", failing.InputArg, failing.OutputArg});
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Err, failing.Err);
        EXPECT_EQ(result.Out, "");
    }
    EXPECT_EQ(ReadBytes(input), "-30.5 -51.25 100\r\n");
    EXPECT_FALSE(std::filesystem::exists(Path("out.txt")));
}

// Standard input or output that is the very file on the other side (the shell opened it, so no
// name shows it) is refused like the file under its own name, before anything is emptied or
// written.
TEST_F(GeodatumConvert, StandardStreamThatIsTheOtherFileIsRefused) {
    const std::string content = "-30.5 -51.25 100\r\n-30 -51 0\r\n";
    const std::string file = Path("f.txt");
    struct Case {
        const char* Shell; // the command line it stands for
        std::vector<std::string> Arguments;
        Redirection In;
        Redirection Out;
        std::string Err;
    };
    const Case cases[] = {
        {"2 - f.txt < f.txt",
         {"2", "-", file},
         {file, O_RDONLY},
         {Path("stdout"), O_WRONLY | O_CREAT | O_TRUNC},
         "geodatum-convert: " + file + ": File access denied.\n"},
        {"2 f.txt - >> f.txt",
         {"2", file, "-"},
         {"/dev/null", O_RDONLY},
         {file, O_WRONLY | O_APPEND},
         "geodatum-convert: standard output: File access denied.\n"},
        {"2 f.txt - 1<> f.txt",
         {"2", file, "-"},
         {"/dev/null", O_RDONLY},
         {file, O_RDWR},
         "geodatum-convert: standard output: File access denied.\n"},
        {"2 - - < f.txt 1<> f.txt",
         {"2", "-", "-"},
         {file, O_RDONLY},
         {file, O_RDWR},
         "geodatum-convert: standard output: File access denied.\n"},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.Shell);
        Write("f.txt", content);
        const RunResult result = RunRedirected(refused.Arguments, refused.In, refused.Out);
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Err, refused.Err);
        EXPECT_EQ(ReadBytes(file), content);
    }

    // Standard input that is not used, another regular file and a device stay usable.
    Write("f.txt", content);
    const std::string expected = "-30.5005 -51.2505 103.397\r\n-30.0005 -51.0005 2.725\r\n";
    RunResult result = RunRedirected({"2", "-", Path("out.txt")}, {file, O_RDONLY},
                                     {Path("stdout"), O_WRONLY | O_CREAT | O_TRUNC});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(ReadBytes(Path("out.txt")), expected);
    result =
        RunRedirected({"2", file, "-"}, {file, O_RDONLY}, {Path("out.txt"), O_WRONLY | O_TRUNC});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out, expected);
    result = RunRedirected({"2", file, "-"}, {"/dev/null", O_RDONLY}, {"/dev/null", O_WRONLY});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Err, "");
}

// A pseudo-terminal pair: the test keeps one side, the command gets the other.
struct Terminal {
    int Master = -1;
    int Slave = -1;
    Terminal() {
        Master = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_NE(Master, -1);
        EXPECT_EQ(grantpt(Master), 0);
        EXPECT_EQ(unlockpt(Master), 0);
        Slave = open(ptsname(Master), O_RDWR | O_NOCTTY);
        EXPECT_NE(Slave, -1);
    }
    ~Terminal() {
        CloseMaster();
        CloseSlave();
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    void CloseMaster() {
        if (Master != -1) {
            close(Master);
            Master = -1;
        }
    }
    void CloseSlave() {
        if (Slave != -1) {
            close(Slave);
            Slave = -1;
        }
    }
};

// A failure of the system that has no name of its own shows its error number, which may equal a
// named code (EIO is 5, "File access denied" when named), and the C library's description; the
// file is named, no line.
TEST_F(GeodatumConvert, SystemErrorsShowTheirNumberAndDescription) {
    const std::string input = Write("in.txt", "-30.5 -51.25 100\r\n");
    {
        // Writing to a terminal whose other side is closed fails with EIO.
        Terminal terminal;
        terminal.CloseMaster();
        const RunResult result =
            RunRedirected({"2", input, "-"}, {"/dev/null", O_RDONLY}, {"", 0, terminal.Slave});
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Err,
                  "geodatum-convert: standard output: I/O error 5 (Input/output error).\n");
    }
    {
        // Reading one gives what was typed, then EIO: the records before are kept.
        Terminal terminal;
        const std::string typed = "-30.5 -51.25 100\n-30 -51 0\n"; // sent as CR LF
        ASSERT_EQ(write(terminal.Slave, typed.data(), typed.size()),
                  static_cast<ssize_t>(typed.size()));
        terminal.CloseSlave();
        const RunResult result =
            RunRedirected({"2", "-", Path("out.txt")}, {"", 0, terminal.Master},
                          {Path("stdout"), O_WRONLY | O_CREAT | O_TRUNC});
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Err,
                  "geodatum-convert: standard input: I/O error 5 (Input/output error).\n");
        EXPECT_EQ(ReadBytes(Path("out.txt")),
                  "-30.5005 -51.2505 103.397\r\n-30.0005 -51.0005 2.725\r\n");
    }
    // Without a controlling terminal /dev/tty cannot be opened: ENXIO, 6.
    const RunResult result =
        RunRedirected({"2", "/dev/tty", Path("out.txt")}, {"/dev/null", O_RDONLY},
                      {Path("stdout"), O_WRONLY | O_CREAT | O_TRUNC}, true);
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err, "geodatum-convert: /dev/tty: I/O error 6 (No such device or address).\n");
}

// Two records whose converted lines are known, repeated: the input of the stop tests.
constexpr std::string_view RecordA = "-30.5 -51.25 100\r\n";
constexpr std::string_view LineA = "-30.5005 -51.2505 103.397\r\n";
constexpr std::string_view RecordB = "-30 -51 0\r\n";
constexpr std::string_view LineB = "-30.0005 -51.0005 2.725\r\n";

std::string Repeated(std::string_view a, std::string_view b, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += i % 2 == 0 ? a : b;
    }
    return text;
}

// Reads a descriptor to its end.
std::string ReadAll(int fd) {
    std::string text;
    char block[65536];
    ssize_t count = 0;
    while ((count = read(fd, block, sizeof block)) != 0) {
        if (count < 0 && errno == EIO) {
            break; // a terminal whose other side is closed
        }
        if (count < 0) {
            EXPECT_EQ(errno, EINTR);
            continue;
        }
        text.append(block, static_cast<std::size_t>(count));
    }
    return text;
}

// A stop signal during a long conversion: the command stops at a record boundary, writes every
// line it converted, says after which input line, and exits with 128 plus the signal's number.
// The test reads the output through a pipe and signals when part of it has come, so the command
// is still converting then: it cannot get far ahead of a reader that stops reading.
TEST_F(GeodatumConvert, StopSignalEndsAtARecordBoundaryKeepingWholeLines) {
    constexpr int Records = 200000;
    struct Case {
        const char* Name;
        std::vector<std::string> Options;
        std::string Input;
        std::string Expected;
    };
    const Case cases[] = {
        {"own format", {}, Repeated(RecordA, RecordB, Records), Repeated(LineA, LineB, Records)},
        // In column mode the header is a line too.
        {"column mode, one thread",
         {"--delimiter", ",", "--decimals", "4", "--threads", "1"},
         "lat,lon,h\r\n" + Repeated("-30.5,-51.25,100\r\n", "-30,-51,0\r\n", Records),
         "lat,lon,h\r\n" +
             Repeated("-30.5005,-51.2505,103.397\r\n", "-30.0005,-51.0005,2.725\r\n", Records)},
        {"column mode, three threads",
         {"--delimiter", ",", "--decimals", "4", "--threads", "3"},
         "lat,lon,h\r\n" + Repeated("-30.5,-51.25,100\r\n", "-30,-51,0\r\n", Records),
         "lat,lon,h\r\n" +
             Repeated("-30.5005,-51.2505,103.397\r\n", "-30.0005,-51.0005,2.725\r\n", Records)},
    };
    for (const Case& c : cases) {
        const std::string input = Write("big.txt", c.Input);
        std::vector<std::string> arguments = c.Options;
        arguments.insert(arguments.end(), {"2", input, "-"});
        for (const auto& [signalNumber, status] :
             {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
            SCOPED_TRACE(std::string(c.Name) + ", signal " + std::to_string(signalNumber));
            int output[2];
            ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
            const pid_t pid = Start(arguments, {"/dev/null", O_RDONLY}, {"", 0, output[1]});
            close(output[1]);
            std::string out;
            char block[4096];
            while (out.size() < 100000) {
                const ssize_t count = read(output[0], block, sizeof block);
                ASSERT_GT(count, 0);
                out.append(block, static_cast<std::size_t>(count));
            }
            ASSERT_EQ(kill(pid, signalNumber), 0);
            out += ReadAll(output[0]);
            close(output[0]);
            int waited = 0;
            ASSERT_EQ(waitpid(pid, &waited, 0), pid);
            ASSERT_TRUE(WIFEXITED(waited));
            EXPECT_EQ(WEXITSTATUS(waited), status);
            const auto lines = std::count(out.begin(), out.end(), '\n');
            EXPECT_LT(lines, Records);
            EXPECT_TRUE(out.ends_with("\r\n"));
            EXPECT_TRUE(c.Expected.starts_with(out))
                << "output is not the lines of the first records";
            EXPECT_EQ(ReadBytes(Path("stderr")),
                      "geodatum-convert: interrupted after line " + std::to_string(lines) + ".\n");
        }
    }
}

// A record that spans lines counts by the line where it ends; a stop while the command waits
// for input that does not come ends it all the same.
// On one thread the signal may come between the read and the records' conversion; on several,
// every whole record read is converted and written, whenever the signal comes.
TEST_F(GeodatumConvert, StopSignalWhileWaitingForInput) {
    for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(threads);
        int input[2];
        ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
        const pid_t pid = Start({"--threads", threads, "2", "-", Path("out.txt")},
                                {"", 0, input[0]}, {Path("stdout"), O_WRONLY | O_CREAT | O_TRUNC});
        // Two records, ending on lines 2 and 5, and the start of a third.
        const std::string typed = "-30.5 -51.25\r\n100\r\n-30\r\n-51\r\n0\r\n-30 -51";
        ASSERT_EQ(write(input[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        // Once the command has taken everything, it converts two records and waits for the third.
        int waiting = 1;
        while (waiting > 0) {
            ASSERT_EQ(ioctl(input[0], FIONREAD, &waiting), 0);
            usleep(1000);
        }
        close(input[0]);
        ASSERT_EQ(kill(pid, SIGINT), 0);
        int waited = 0;
        ASSERT_EQ(waitpid(pid, &waited, 0), pid);
        close(input[1]);
        ASSERT_TRUE(WIFEXITED(waited));
        EXPECT_EQ(WEXITSTATUS(waited), 130);
        const std::pair<std::string, std::string> got{ReadBytes(Path("out.txt")),
                                                      ReadBytes(Path("stderr"))};
        const std::string spanning = "geodatum-convert: warning: the record beginning on line 1 "
                                     "ends on line 2; for a file of latitude and longitude only, "
                                     "use --columns 1,2\n";
        const std::pair<std::string, std::string> whole{
            std::string(LineA) + std::string(LineB),
            spanning + "geodatum-convert: interrupted after line 5.\n"};
        std::vector<std::pair<std::string, std::string>> possible = {whole};
        if (std::string_view(threads) == "1") {
            possible.push_back({"", "geodatum-convert: interrupted after line 0.\n"});
            possible.push_back(
                {std::string(LineA), spanning + "geodatum-convert: interrupted after line 2.\n"});
        }
        EXPECT_NE(std::find(possible.begin(), possible.end(), got), possible.end())
            << got.first << got.second;
    }
}

TEST_F(GeodatumConvert, SecondSignalEndsAtOnce) {
    const std::string input = Write("big.txt", Repeated(RecordA, RecordB, 20000));
    int output[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    const pid_t pid = Start({"2", input, "-"}, {"/dev/null", O_RDONLY}, {"", 0, output[1]});
    close(output[1]);
    // Nobody reads the output: once the pipe is full the command waits to write.
    const int capacity = fcntl(output[0], F_GETPIPE_SZ);
    int queued = 0;
    while (queued < capacity) {
        ASSERT_EQ(ioctl(output[0], FIONREAD, &queued), 0);
        usleep(1000);
    }
    ASSERT_EQ(kill(pid, SIGINT), 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int waited = 0;
    ASSERT_EQ(waitpid(pid, &waited, 0), pid);
    close(output[0]);
    ASSERT_TRUE(WIFSIGNALED(waited));
    EXPECT_TRUE(WTERMSIG(waited) == SIGTERM || WTERMSIG(waited) == SIGINT) << WTERMSIG(waited);
}

// On a terminal a conversion that runs for more than a second shows its progress on standard
// error, and erases it at the end; --quiet shows none (nor does a standard error that is no
// terminal, as every other test here checks). The input comes through a pipe that stays silent
// for a while, so the conversion lasts long enough; its size is unknown, so there is no share.
// Two threads: a pipeline waiting for its input reports meanwhile.
TEST_F(GeodatumConvert, ProgressLineOnATerminal) {
    // Both runs side by side, one pause for both.
    struct Run {
        bool Quiet;
        Terminal Screen;
        int Input[2] = {-1, -1};
        pid_t Pid = 0;
    };
    Run runs[] = {{false, {}}, {true, {}}};
    for (Run& run : runs) {
        ASSERT_EQ(pipe2(run.Input, O_CLOEXEC), 0);
        const std::string out = Path(run.Quiet ? "quiet.txt" : "out.txt");
        std::vector<std::string> arguments = {"--threads", "2", "2", "-", out};
        if (run.Quiet) {
            arguments.insert(arguments.begin(), "--quiet");
        }
        run.Pid = Start(arguments, {"", 0, run.Input[0]},
                        {Path("stdout"), O_WRONLY | O_CREAT | O_TRUNC}, false, run.Screen.Slave);
        close(run.Input[0]);
    }
    // More than a piece: some points are converted before the pause.
    const std::string records = Repeated(RecordA, RecordB, 5000);
    for (Run& run : runs) {
        ASSERT_EQ(write(run.Input[1], records.data(), records.size()),
                  static_cast<ssize_t>(records.size()));
    }
    usleep(1500000);
    for (Run& run : runs) {
        ASSERT_EQ(write(run.Input[1], records.data(), records.size()),
                  static_cast<ssize_t>(records.size()));
        close(run.Input[1]);
    }
    for (Run& run : runs) {
        SCOPED_TRACE(run.Quiet ? "quiet" : "not quiet");
        int waited = 0;
        ASSERT_EQ(waitpid(run.Pid, &waited, 0), run.Pid);
        EXPECT_TRUE(WIFEXITED(waited) && WEXITSTATUS(waited) == 0);
        run.Screen.CloseSlave();
        const std::string shown = ReadAll(run.Screen.Master);
        if (run.Quiet) {
            EXPECT_EQ(shown, "");
        } else {
            EXPECT_TRUE(shown.starts_with("\rgeodatum-convert: ")) << shown;
            EXPECT_FALSE(shown.starts_with("\rgeodatum-convert: 0 points")) << shown;
            EXPECT_NE(shown.find(" points/s\x1b[K"), std::string::npos) << shown;
            EXPECT_TRUE(shown.ends_with("\r\x1b[K")) << shown;
        }
        EXPECT_EQ(ReadBytes(Path(run.Quiet ? "quiet.txt" : "out.txt")),
                  Repeated(LineA, LineB, 10000));
    }
}

TEST_F(GeodatumConvert, UsageErrorsExitWithTwoAndAHint) {
    const std::string input = GoldenPath("fileconv_zero.txt");
    const std::string output = Path("out.txt");
    const std::string shapefile = Write("in.shp", "");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"2"},
        {"2", input},
        {"2", input, output, "extra"},
        {"6", input, output},
        {"-1", input, output},
        {"2.0", input, output},
        {"", input, output},
        {"two", input, output},
        {"--frobnicate"},
        {"2", input, output, "--list"},
        {"--list", "2"},
        {"-x", input, output},
        {"--dms", "2", input, output},
        {"--keep-going", "2", input, output},
        {"--columns", "1", "2", input, output},
        {"--delimiter", "|", "2", input, output},
        {"--decimals", "19", "2", input, output},
        {"--dms=16", "--columns", "1,2", "2", input, output},
        {"--header", "-1", "2", input, output},
        // A GIS dataset after INDEX, or without --to.
        {"4", shapefile, Path("out.shp")},
        {shapefile, Path("out.shp")},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const RunResult result = Run(arguments);
        EXPECT_EQ(result.Status, 2);
        EXPECT_EQ(result.Out, "");
        ASSERT_TRUE(result.Err.starts_with("geodatum-convert: ")) << result.Err;
        EXPECT_TRUE(result.Err.ends_with(Hint)) << result.Err;
        EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 2) << result.Err;
    }
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_FALSE(std::filesystem::exists(Path("out.shp")));
    EXPECT_EQ(Run({"4", shapefile, Path("out.shp")}).Err,
              "geodatum-convert: INDEX does not go with a GIS dataset as INPUT ('" + shapefile +
                  "'): give --to B (and --from A when its layers declare no system) in place of "
                  "INDEX\n" +
                  std::string(Hint));
    EXPECT_EQ(Run({shapefile, Path("out.shp")}).Err,
              "geodatum-convert: --to is missing: a GIS dataset as INPUT ('" + shapefile +
                  "') needs --to B (and --from A when its layers declare no system)\n" +
                  std::string(Hint));
}

TEST_F(GeodatumConvert, ListHelpAndVersion) {
    RunResult result = Run({"--list"});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out, "0\tSAD/69 \u2014\u2014\u203A C\u00D3RREGO ALEGRE\n"
                          "1\tC\u00D3RREGO ALEGRE   \u2014\u203A SAD/69\n"
                          "2\tSAD/69 \u2014\u2014\u2014\u2014\u2014\u2014\u2014\u203A WGS84\n"
                          "3\tWGS84 \u2014\u2014\u2014\u2014\u2014\u2014\u2014\u203A  SAD/69\n"
                          "4\tSAD/69-------------\u203ASIRGAS\n"
                          "5\tSIRGAS-------------\u203ASAD/69\n");
    result = Run({"--version"});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out, std::string("geodatum-convert ") + GEODATUM_VERSION + "\n");
    result = Run({"--help"});
    EXPECT_EQ(result.Status, 0);
    EXPECT_TRUE(result.Out.starts_with("Usage: geodatum-convert [OPTION]... INDEX INPUT OUTPUT\n"));
    EXPECT_EQ(result.Err, "");
    const RunResult shortHelp = Run({"-h"});
    EXPECT_EQ(shortHelp.Status, 0);
    EXPECT_EQ(shortHelp.Out, result.Out);
    // Every option, on a screen of 80 columns.
    for (const char* option :
         {"--columns LAT,LON[,H]", "--delimiter D", "--decimal-comma", "--header N",
          "--decimals D[,H]", "--dms[=S]", "--keep-going", "--from A", "--to B", "--method M",
          "--compare", "--report", "--threads N", "-q, --quiet", "--list", "--systems",
          "--operations A B", "-h, --help", "--version"}) {
        EXPECT_NE(result.Out.find(std::string("  ") + option + "  "), std::string::npos) << option;
    }
    for (const char* option : {"--layer NAME", "--format DRIVER"}) {
        EXPECT_NE(result.Out.find(std::string("  ") + option + "  "), std::string::npos) << option;
    }
    EXPECT_NE(result.Out.find("between 2D systems\nleave the height column unchanged"),
              std::string::npos);
    EXPECT_NE(result.Out.find("\nAn INPUT that is a GIS dataset (.gpkg .shp .geojson .json .kml "
                              ".gpx .fgb or a\nfolder) has every vertex"),
              std::string::npos);
    std::size_t lineStart = 0;
    for (std::size_t end = result.Out.find('\n'); end != std::string::npos;
         end = result.Out.find('\n', lineStart)) {
        EXPECT_LT(end - lineStart, 80u) << result.Out.substr(lineStart, end - lineStart);
        lineStart = end + 1;
    }
}

// The batch command and the window's file mode write the same bytes for every row.
TEST_F(GeodatumConvert, SameOutputAsTheWindow) {
    std::string input;
    for (int i = -9; i <= 9; ++i) {
        input += std::to_string(i * 9.87654321) + " " + std::to_string(i * -19.5 + 0.25) + " " +
                 std::to_string(i * 123.456) + "\r\n";
    }
    input += "-33.7 -70.1 6000\n1e-9 -1e-9 -0.0005\r\n";
    const std::string inputPath = Write("in.txt", input);
    for (int index = -1; index <= 6; ++index) {
        SCOPED_TRACE(index);
        const std::string windowOutput = Path("window.txt");
        std::filesystem::remove(windowOutput);
        {
            testing::ScriptedDialogs dialogs;
            dialogs.ExpectFileDialog(TFileDialogKind::Open, inputPath)
                .ExpectFileDialog(TFileDialogKind::Save, windowOutput);
            ConvertChosenFiles(dialogs, [index] { return index; });
        }
        if (index < 0 || index > 5) {
            EXPECT_EQ(ReadBytes(windowOutput), "");
            continue;
        }
        const RunResult result = Run({std::to_string(index), inputPath, "-"});
        EXPECT_EQ(result.Status, 0);
        EXPECT_EQ(std::count(result.Out.begin(), result.Out.end(), '\n'), 21);
        EXPECT_EQ(result.Out, ReadBytes(windowOutput));
    }
}

// Column mode on the golden files (their outputs computed by tests/columns/make_golden.py from
// the reference vectors), on one thread and on three, from a file and from standard input.
TEST_F(GeodatumConvert, ColumnModeOnTheGoldenFiles) {
    // columns_ids.csv holds a point in Africa, outside the table's region: converted, and
    // warned about once.
    const std::string africa =
        "geodatum-convert: warning: line 4: the point lies outside the region the table's rows "
        "were made for (40 S to 10 N, 80 W to 25 W); converted all the same\n";
    struct Case {
        std::vector<std::string> Options;
        const char* Index;
        const char* Input;
        const char* Expected;
        std::string Err;
    };
    const Case cases[] = {
        // A spreadsheet export: ';' found, decimal comma, CR LF.
        {{"--decimal-comma"}, "2", "columns_br_export.csv", "columns_br_export_2.csv", ""},
        // IDs first, attributes after, quoted fields, a comment, no line end at the end.
        {{"--delimiter", ","}, "2", "columns_ids.csv", "columns_ids_2.csv", africa},
        {{"--delimiter=auto", "--decimals", "9,4"},
         "2",
         "columns_ids.csv",
         "columns_ids_2_d9.csv",
         africa},
        // Every DMS form and letter, written back in DMS.
        {{"--header", "1", "--dms"}, "3", "columns_dms.txt", "columns_dms_3.txt", ""},
    };
    for (const Case& c : cases) {
        const std::string expected = ReadBytes(GoldenPath(c.Expected));
        for (const char* threads : {"1", "3"}) {
            SCOPED_TRACE(std::string(c.Input) + " on threads " + threads);
            std::vector<std::string> arguments = c.Options;
            arguments.insert(arguments.end(),
                             {"--threads", threads, c.Index, GoldenPath(c.Input), Path("out")});
            RunResult result = Run(arguments);
            EXPECT_EQ(result.Status, 0);
            EXPECT_EQ(result.Err, c.Err);
            EXPECT_EQ(ReadBytes(Path("out")), expected);
            arguments.end()[-2] = "-";
            arguments.end()[-1] = "-";
            result = Run(arguments, GoldenPath(c.Input));
            EXPECT_EQ(result.Status, 0);
            EXPECT_EQ(result.Out, expected);
        }
    }
}

// The point -30.5, -51.25, 100 with row 2 is "-30.5005 -51.2505 103.397" at 4 and 3 decimals
// (the worked example of the file format): the header found or given, the columns named or
// given, quoted fields and the fields around them kept.
TEST_F(GeodatumConvert, ColumnModeHeadersAndQuotedFields) {
    struct Case {
        const char* Name;
        std::vector<std::string> Options;
        std::string Input;
        std::string Output;
    };
    const std::vector<std::string> four = {"--decimals", "4"};
    const auto with = [&four](std::vector<std::string> options) {
        options.insert(options.end(), four.begin(), four.end());
        return options;
    };
    const Case cases[] = {
        {"a header found", with({"--delimiter", ","}), "lat,lon\r\n-30.5,-51.25\r\n",
         "lat,lon\r\n-30.5005,-51.2505\r\n"},
        {"the header names the columns, in any order and case, with accents",
         with({"--delimiter", ","}), "nome,LONG,Latitude,Altura\nP,-51.25,-30.5,100\n",
         "nome,LONG,Latitude,Altura\nP,-51.2505,-30.5005,103.397\n"},
        {"no header: fields 1, 2 and 3", with({"--delimiter", "space"}),
         "  -30.5   -51.25 100 resto\n", "  -30.5005   -51.2505 103.397 resto\n"},
        {"no height column: no height written", with({"--columns", "2,1"}), "-51.25\t-30.5\tP1\n",
         "-51.2505\t-30.5005\tP1\n"},
        {"--header 2 copies two lines, data or not", with({"--header", "2", "--columns", "1,2,3"}),
         "t\xEDtulo\n-1,-2\n-30.5,-51.25,100\n", "t\xEDtulo\n-1,-2\n-30.5005,-51.2505,103.397\n"},
        {"quoted fields", with({"--delimiter", ","}),
         "id,lat,lon\n\"a, \"\"b\"\"\",\"-30.5\",-51.25,\"x,y\"\n",
         "id,lat,lon\n\"a, \"\"b\"\"\",\"-30.5005\",-51.2505,\"x,y\"\n"},
        {"decimal comma, comments and blank lines", with({"--decimal-comma"}),
         "# lista\r\n\r\nlat;lon;h\r\n-30,5;-51,25;100\r\n",
         "# lista\r\n\r\nlat;lon;h\r\n-30,5005;-51,2505;103,397\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> arguments = c.Options;
        arguments.insert(arguments.end(), {"2", Write("in.txt", c.Input), "-"});
        const RunResult result = Run(arguments);
        EXPECT_EQ(result.Status, 0);
        EXPECT_EQ(result.Err, "");
        EXPECT_EQ(result.Out, c.Output);
    }
}

// A bad line stops the conversion with its line and column; every line before it is written.
// The good lines hold the worked examples (-30.5, -51.25 and -30, -51 with row 2).
TEST_F(GeodatumConvert, ColumnModeErrorsNameTheLineAndColumn) {
    struct Case {
        std::vector<std::string> Options;
        std::string Input;
        std::string Err;
        std::string Out;
    };
    const Case cases[] = {
        {{"--decimal-comma"},
         "lat;lon\n-30,5;-51,25\n23,5.1;-46\n-30;-51\n",
         "geodatum-convert: line 3, column 1: Invalid numeric input: '23,5.1'\n",
         "lat;lon\n-30,5005;-51,2505\n"},
        {{"--columns", "2,3"},
         "P1,-30.5,-51.25\r\nP2,-30,123.5.\r\n",
         "geodatum-convert: line 2, column 3: Invalid numeric input: '123.5.'\n",
         "P1,-30.5005,-51.2505\r\n"},
        {{"--delimiter", ","},
         "-30.5,-51.25\n123.5,4\n-30,-51\n",
         "geodatum-convert: line 2, column 1: latitude out of range: 123.5\n",
         "-30.5005,-51.2505\n"},
        {{"--delimiter", "tab"},
         "30 30 0 S\t51 15 0 W\n23 61 0 S\t46 0 0 W\n",
         "geodatum-convert: line 2, column 1: minutes must not exceed 60: 23 61 0 S\n",
         "-30.5005\t-51.2505\n"},
        {{"--delimiter", ","},
         "-30,-51\r-30,W 51 0 60.5\r",
         "geodatum-convert: line 2, column 2: seconds must not exceed 60: W 51 0 60.5\n",
         "-30.0005,-51.0005\r"},
        {{"--delimiter", ","},
         "-30,-51\n-23.5S,-46\n",
         "geodatum-convert: line 2, column 1: sign and hemisphere letter together: -23.5S\n",
         "-30.0005,-51.0005\n"},
        {{"--delimiter", ","},
         "-30,-51\n-23.5N,-46\n",
         "geodatum-convert: line 2, column 1: sign and hemisphere letter together: -23.5N\n",
         "-30.0005,-51.0005\n"},
        // A decimal comma without --decimal-comma: a hint after the error.
        {{"--delimiter", ";"},
         "lat;lon\n-30,5;-51,25\n",
         "geodatum-convert: line 2, column 1: Invalid numeric input: '-30,5'\n"
         "geodatum-convert: hint: numbers written with a decimal comma need --decimal-comma\n",
         "lat;lon\n"},
        // A header that names no coordinates belongs to no column: refused before anything is
        // written.
        {{"--delimiter", ","},
         "north,east\n1,2\n",
         "geodatum-convert: line 1: the header names no latitude column; give the columns with "
         "--columns LAT,LON[,H]\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Input);
        std::vector<std::string> arguments = c.Options;
        arguments.insert(arguments.end(), {"--decimals", "4", "2", Write("in.txt", c.Input), "-"});
        const RunResult result = Run(arguments);
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Err, c.Err);
        EXPECT_EQ(result.Out, c.Out);
    }
}

// A refusal before the first data line (a header naming no longitude, two candidates for one
// column, two coordinate pairs) writes nothing: no OUTPUT is made and no file beside it, an
// older OUTPUT stays as it was; by INDEX and between named systems, from a file and from
// standard input.
TEST_F(GeodatumConvert, ColumnModeRefusalBeforeTheDataWritesNothing) {
    struct Case {
        const char* Input;
        const char* Err;
    };
    const Case cases[] = {
        {"lat,nome\n-23.5,P\n",
         "geodatum-convert: line 1: the header names no longitude column; give the columns with "
         "--columns LAT,LON[,H]\n"},
        {"# pontos\nid,lat,lon,LAT_SAD69\n1,-23.5,-46.6,-23.4\n",
         "geodatum-convert: line 2, column 4: the header names two latitude columns, 'lat' "
         "(column 2) and 'LAT_SAD69' (column 4); give the columns with --columns LAT,LON[,H]\n"},
        {"LAT1,LONG1,LATITUDE,LONGITUD\n-23.5,-46.6,23 30 0 S,46 36 0 W\n",
         "geodatum-convert: line 1: the header names two coordinate pairs: LAT1/LONG1 and "
         "LATITUDE/LONGITUD; give the pair to convert with --columns 1,2 or --columns 3,4\n"},
    };
    const std::vector<std::string> commands[] = {
        {"--delimiter", ",", "2"},
        {"--from", "SAD69", "--to", "SIRGAS2000", "--method", "table"},
    };
    // The folder's files but those the test catches the command's streams in.
    const auto files = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path(""))) {
            const std::string name = entry.path().filename().string();
            if (name != "stdout" && name != "stderr") {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::string older = "older output\n";
    for (const Case& c : cases) {
        for (const std::vector<std::string>& command : commands) {
            SCOPED_TRACE(std::string(c.Input) + " " + command.front());
            const std::string input = Write("in.csv", c.Input);
            std::filesystem::remove(Path("out.csv"));
            const std::vector<std::string> before = files();
            for (const bool fromStdin : {false, true}) {
                std::vector<std::string> arguments = command;
                arguments.insert(arguments.end(), {fromStdin ? "-" : input, Path("out.csv")});
                const RunResult result = Run(arguments, fromStdin ? input : "/dev/null");
                EXPECT_EQ(result.Status, 1);
                EXPECT_EQ(result.Err, c.Err);
                EXPECT_EQ(files(), before) << fromStdin;
            }
            // An older output read from a file is left as it was.
            Write("out.csv", older);
            std::vector<std::string> arguments = command;
            arguments.insert(arguments.end(), {input, Path("out.csv")});
            EXPECT_EQ(Run(arguments).Status, 1);
            EXPECT_EQ(ReadBytes(Path("out.csv")), older);
        }
    }
}

// A data line is never taken for a header and copied unconverted: a first line holding
// coordinates is converted, or fails with its column, on one thread and on three. The points
// are the worked examples (-30.5, -51.25, 100 and -30, -51 with row 2).
TEST_F(GeodatumConvert, ColumnModeFirstLineHoldingCoordinatesIsNeverAHeader) {
    struct Case {
        const char* Name;
        std::vector<std::string> Options;
        std::string Input;
        int Status;
        std::string Err;
        std::string Out;
    };
    const Case cases[] = {
        {"numbers with decimal commas quoted in a ','-separated export",
         {"--decimal-comma"},
         "\"-30,5\",\"-51,25\",100\n\"-30,5\",\"-51,25\",100\n",
         0,
         "",
         "\"-30,5005\",\"-51,2505\",\"103,397\"\n\"-30,5005\",\"-51,2505\",\"103,397\"\n"},
        {"seconds marks that are no quotes",
         {"--delimiter", "auto"},
         "30\xC2\xB0"
         "30'0\"S,51\xC2\xB0"
         "15'0\"W\n30\xC2\xB0"
         "0'0\"S,51\xC2\xB0"
         "0'0\"W\n",
         0,
         "",
         "-30.5005,-51.2505\n-30.0005,-51.0005\n"},
        {"a typo in the first line",
         {"--delimiter", "auto"},
         "S 30 30 0.0.1;W 51 15 0\nS 30 0 0;W 51 0 0\nS 30 30 0;W 51 15 0\n",
         1,
         "geodatum-convert: line 1, column 1: Invalid numeric input: 'S 30 30 0.0.1'\n",
         ""},
        {"a typo in the first line, --keep-going",
         {"--keep-going", "--delimiter", "auto"},
         "S 30 30 0.0.1;W 51 15 0\nS 30 0 0;W 51 0 0\nS 30 30 0;W 51 15 0\n",
         1,
         "geodatum-convert: line 1, column 1: Invalid numeric input: 'S 30 30 0.0.1'\n"
         "geodatum-convert: 1 of 3 lines left out.\n",
         "-30.0005;-51.0005\n-30.5005;-51.2505\n"},
        {"a latitude out of range",
         {"--delimiter", "auto"},
         "S 95;W 46.6\n-30;-51\n",
         1,
         "geodatum-convert: line 1, column 1: latitude out of range: S 95\n",
         ""},
        {"a longitude letter on a latitude",
         {"--delimiter", "auto"},
         "E 23;W 46.6\n-30;-51\n",
         1,
         "geodatum-convert: line 1, column 1: longitude letter in a latitude: E 23\n",
         ""},
        {"minutes above 60",
         {"--delimiter", "auto"},
         "-30;W 51 61\n-30;-51\n",
         1,
         "geodatum-convert: line 1, column 2: minutes must not exceed 60: W 51 61\n",
         ""},
    };
    for (const Case& c : cases) {
        for (const char* threads : {"1", "3"}) {
            SCOPED_TRACE(std::string(c.Name) + ", threads " + threads);
            // --delimiter auto: column mode with the delimiter judged.
            std::vector<std::string> arguments = c.Options;
            arguments.insert(arguments.end(), {"--threads", threads, "--decimals", "4", "2",
                                               Write("in.txt", c.Input), "-"});
            const RunResult result = Run(arguments);
            EXPECT_EQ(result.Status, c.Status);
            EXPECT_EQ(result.Err, c.Err);
            EXPECT_EQ(result.Out, c.Out);
        }
    }
}

// A quoted field holding a line break cuts its record in two: the line with the open quote is
// an error that says so, never written, with --keep-going or without.
TEST_F(GeodatumConvert, ColumnModeQuoteLeftOpenAtTheLineEnd) {
    const std::string input =
        Write("in.txt", "lat,lon,nome\n-30.5,-51.25,\"Rua A\nfundos\"\n-30,-51,x\n");
    for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(threads);
        const RunResult stopped =
            Run({"--delimiter", "auto", "--threads", threads, "--decimals", "4", "2", input, "-"});
        EXPECT_EQ(stopped.Status, 1);
        EXPECT_EQ(stopped.Err,
                  "geodatum-convert: line 2, column 3: a quoted field is not closed\n");
        EXPECT_EQ(stopped.Out, "lat,lon,nome\n");
        const RunResult going = Run({"--keep-going", "--delimiter", "auto", "--threads", threads,
                                     "--decimals", "4", "2", input, "-"});
        EXPECT_EQ(going.Status, 1);
        EXPECT_EQ(going.Err, "geodatum-convert: line 2, column 3: a quoted field is not closed\n"
                             "geodatum-convert: line 3, column 1: Invalid numeric input: "
                             "'fundos\"'\n"
                             "geodatum-convert: 2 of 3 lines left out.\n");
        EXPECT_EQ(going.Out, "lat,lon,nome\n-30.0005,-51.0005,x\n");
    }
}

// --keep-going leaves each bad line out, reports each in input order and counts them; the same
// on one thread and on three.
TEST_F(GeodatumConvert, ColumnModeKeepGoingCountsTheLinesLeftOut) {
    std::string input = "\xEF\xBB\xBFid;lat;lon\r\n";
    std::string expected = input;
    std::string errors;
    for (int i = 1; i <= 1204; ++i) {
        if (i == 14 || i == 600 || i == 1204) {
            input += std::to_string(i) + ";23,5.1;-46,6\r\n";
            errors += "geodatum-convert: line " + std::to_string(i + 1) +
                      ", column 2: Invalid numeric input: '23,5.1'\n";
        } else {
            input += std::to_string(i) + ";-30,5;-51,25\r\n";
            expected += std::to_string(i) + ";-30,5005;-51,2505\r\n";
        }
    }
    errors += "geodatum-convert: 3 of 1,204 lines left out.\n";
    const std::string inputPath = Write("in.txt", input);
    for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(threads);
        const RunResult result = Run({"--decimal-comma", "--keep-going", "--decimals=4",
                                      "--threads", threads, "2", inputPath, "-"});
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Out, expected);
        EXPECT_EQ(result.Err, errors);
    }
    // Nothing left out: status 0, no count.
    const RunResult clean = Run({"--keep-going", "--columns", "1,2", "--decimals", "4", "2",
                                 Write("clean.txt", "-30.5,-51.25\n"), "-"});
    EXPECT_EQ(clean.Status, 0);
    EXPECT_EQ(clean.Err, "");
    EXPECT_EQ(clean.Out, "-30.5005,-51.2505\n");
}

// In the program's own format a record read over several lines (a file of latitude and
// longitude only) converts as ever, with one warning naming the first such record in input
// order, whatever the threads.
TEST_F(GeodatumConvert, RecordOverSeveralLinesWarnsOnce) {
    std::string input;
    for (int i = 0; i < 3000; ++i) {
        input += RecordA;
    }
    input += "-30.5 -51.25\r\n-30 -51\r\n-30.5 -51.25\r\n-30 -51\r\n";
    const std::string inputPath = Write("in.txt", input);
    std::string first;
    for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(threads);
        const RunResult result = Run({"--threads", threads, "2", inputPath, "-"});
        EXPECT_EQ(result.Status, 0);
        EXPECT_EQ(result.Err, "geodatum-convert: warning: the record beginning on line 3001 ends "
                              "on line 3002; for a file of latitude and longitude only, use "
                              "--columns 1,2\n");
        // Each two lines make one point, the second line's latitude its height.
        EXPECT_EQ(std::count(result.Out.begin(), result.Out.end(), '\n'), 3002);
        if (first.empty()) {
            first = result.Out;
        }
        EXPECT_EQ(result.Out, first);
    }
    // Read as columns, every line is a point.
    const RunResult columns = Run({"--columns", "1,2", "--decimals", "4", "2",
                                   Write("two.txt", "-30.5 -51.25\r\n-30 -51\r\n"), "-"});
    EXPECT_EQ(columns.Status, 0);
    EXPECT_EQ(columns.Err, "");
    EXPECT_EQ(columns.Out, "-30.5005 -51.2505\r\n-30.0005 -51.0005\r\n");
}

// --decimals in the program's own format changes the number of decimals only. The expected
// values are those of the golden file columns_ids_2_d9.csv (from the reference vectors).
TEST_F(GeodatumConvert, DecimalsInTheOwnFormat) {
    const std::string input =
        Write("in.txt", "-32 -51.86152 1932.6\r\n-30.37391121 33.26299550 3970.78\r\n");
    const RunResult nine = Run({"--decimals", "9,4", "2", input, "-"});
    EXPECT_EQ(nine.Status, 0);
    EXPECT_EQ(nine.Out, "-32.000503549 -51.862048035 1937.9091\r\n"
                        "-30.374450401 33.263415078 3966.9335\r\n");
    // D alone keeps 3 decimals of metres; a number shorter than 4 characters is right-aligned
    // in 4, as the format has it.
    const RunResult zero = Run({"--decimals=0", "2", input, "-"});
    EXPECT_EQ(zero.Out, " -32  -52 1937.909\r\n -30   33 3966.933\r\n");
}

// The same points in the program's own format and in columns give the same coordinates, digit
// for digit, at the same decimals.
TEST_F(GeodatumConvert, ColumnModeAndOwnFormatAgree) {
    std::string own;
    std::string csv = "lat,lon,h\n";
    for (int i = 0; i < 500; ++i) {
        const std::string latitude = std::to_string(-33.75 + i * 0.0771);
        const std::string longitude = std::to_string(-73.99 + i * 0.0787);
        const std::string height = std::to_string(-50 + i * 6.1);
        own += latitude + " " + longitude + " " + height + "\r\n";
        csv += latitude + "," + longitude + "," + height + "\n";
    }
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        const std::string digits = std::to_string(index + 7);
        const RunResult fromOwn =
            Run({"--decimals", digits, std::to_string(index), Write("own.txt", own), "-"});
        const RunResult fromColumns = Run({"--decimals", digits, "--delimiter", ",",
                                           std::to_string(index), Write("in.csv", csv), "-"});
        ASSERT_EQ(fromOwn.Status, 0);
        ASSERT_EQ(fromColumns.Status, 0);
        std::string expected = "lat,lon,h\n" + fromOwn.Out;
        std::replace(expected.begin(), expected.end(), ' ', ',');
        expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
        EXPECT_EQ(fromColumns.Out, expected);
    }
}

// Column mode writes the exact result rounded once at the last decimal, at every --decimals:
// the engine's point, expanded digit by digit in the test. The latitude of this point is
// -19.60748090490472346665...: "...723" at 15 decimals, "...723467" at 18.
TEST_F(GeodatumConvert, ColumnDecimalsAreTheExactResultCorrectlyRounded) {
    const std::string input = Write("in.csv", "-19.607,-41.09367106,1981.88\n");
    const TGeoPoint point = *TransformPoint(
        4, {StrToFloat("-19.607"), StrToFloat("-41.09367106"), StrToFloat("1981.88")}, true);
    for (const int decimals : {12, 15, 18}) {
        SCOPED_TRACE(decimals);
        const std::string digits = std::to_string(decimals);
        const RunResult result =
            Run({"--columns", "1,2,3", "--decimals", digits + "," + digits, "4", input, "-"});
        EXPECT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(result.Out, testing::ExpectedFixed(point.Latitude, decimals) + "," +
                                  testing::ExpectedFixed(point.Longitude, decimals) + "," +
                                  testing::ExpectedFixed(point.Height, decimals) + "\n");
    }
    EXPECT_EQ(testing::ExpectedFixed(point.Latitude, 15), "-19.607480904904723");
    EXPECT_EQ(testing::ExpectedFixed(point.Latitude, 18), "-19.607480904904723467");
}

// The files of column mode are guarded like those of the own format, and a failing input keeps
// the lines converted before.
TEST_F(GeodatumConvert, ColumnModeFilesAndTheirErrors) {
    const std::string file = Write("f.txt", "-30.5,-51.25\r\n");
    RunResult result = RunRedirected({"--columns", "1,2", "2", "-", file}, {file, O_RDONLY},
                                     {Path("stdout"), O_WRONLY | O_CREAT | O_TRUNC});
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err, "geodatum-convert: " + file + ": File access denied.\n");
    EXPECT_EQ(ReadBytes(file), "-30.5,-51.25\r\n");
    result = Run({"--columns", "1,2", "2", file, "/dev/full"});
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err, "geodatum-convert: /dev/full: I/O error 112.\n");

    for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(threads);
        // A terminal gives what was typed, then EIO.
        Terminal terminal;
        const std::string typed = "lat,lon\n-30.5,-51.25\n-30,-51\n"; // sent as CR LF
        ASSERT_EQ(write(terminal.Slave, typed.data(), typed.size()),
                  static_cast<ssize_t>(typed.size()));
        terminal.CloseSlave();
        result = RunRedirected(
            {"--delimiter", ",", "--decimals", "4", "--threads", threads, "2", "-", Path("o")},
            {"", 0, terminal.Master}, {Path("stdout"), O_WRONLY | O_CREAT | O_TRUNC});
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Err,
                  "geodatum-convert: standard input: I/O error 5 (Input/output error).\n");
        EXPECT_EQ(ReadBytes(Path("o")), "lat,lon\r\n-30.5005,-51.2505\r\n-30.0005,-51.0005\r\n");
    }
}

// The usual mistakes, explained through the command: warnings come once each, after the
// errors, and leave the exit status alone; hints follow the error they explain.
TEST_F(GeodatumConvert, ColumnModeWarningsAndHintsForTheUsualMistakes) {
    const std::string prefix = "geodatum-convert: ";
    struct Case {
        const char* Name;
        std::vector<std::string> Options;
        std::string Input;
        int Status;
        std::string Err;
    };
    const std::string outside =
        "the point lies outside the region the table's rows were made for (40 S to 10 N, 80 W to "
        "25 W); converted all the same";
    const Case cases[] = {
        {"a height column not recognised",
         {"--delimiter", ","},
         "id,lat,lon,hgt\nP,-23.5,-46.6,760\n",
         0,
         prefix + "warning: line 1, column 4: 'hgt' may be a height column, but it is not read: "
                  "the heights are taken as 0 and not converted; to read it, give --columns "
                  "2,3,4\n"},
        {"longitude first: outside the region, inside swapped, warned once",
         {"--delimiter", ","},
         "-46.6,-23.5\n-46.7,-23.6\n",
         0,
         prefix + "warning: line 1: " + outside +
             "; latitude and longitude may be swapped: give --columns 2,1\n"},
        {"outside the region, swapped too: no hint",
         {"--delimiter", ","},
         "-23.5,-46.6\n40.4,-3.7\n",
         0,
         prefix + "warning: line 2: " + outside + "\n"},
        {"a DMS value without the S the others have (3 N, inside the table's region)",
         {"--delimiter", ";"},
         "23 33 1.8 S;46 38 1.5 W\n3 33 1.8;46 38 1.5 W\n22 54 25 S;43 10 22 W\n",
         0,
         prefix + "warning: line 2, column 1: degrees, minutes and seconds without a sign or "
                  "hemisphere letter, where other lines have one: north or east is taken (is an "
                  "S or W missing?)\n"},
        {"seconds and minutes of 60 carried: one warning counting them",
         {"--delimiter", ";"},
         "10 59 60 S;46 59 60 W\n23 33 1.8 S;46 38 1.5 W\n22 60 S;43 10 22 W\n",
         0,
         prefix + "warning: line 1, column 1: 60 seconds or minutes carried into the next minute "
                  "or degree (10 59 60 read as 11 00 00) in 3 values, the first here\n"},
        {"one value carried",
         {"--delimiter", ";"},
         "-23.5;-46.6\n22 54 60 S;-43.2\n",
         0,
         prefix + "warning: line 2, column 1: 60 seconds or minutes carried into the next minute "
                  "or degree (10 59 60 read as 11 00 00) in 1 value\n"},
        {"no hemisphere anywhere: nothing to compare with",
         {"--delimiter", ";"},
         "-23 33 1.8;-46 38 1.5\n",
         0,
         ""},
        {"a CSV given to the INDEX form",
         {},
         "id,lat,lon\nP,-23.5,-46.6\n",
         1,
         prefix + "line 1: Invalid numeric input.\n" + prefix +
             "hint: line 1 looks like a header or holds a delimiter: for a CSV file or a ';' "
             "export give the fields with --columns LAT,LON[,H] (or convert between named "
             "systems with --from and --to)\n"},
        {"a ';' export given to the INDEX form",
         {},
         "-23,5;-46,6;760\n",
         1,
         prefix + "line 1: Invalid numeric input.\n" + prefix +
             "hint: line 1 looks like a header or holds a delimiter: for a CSV file or a ';' "
             "export give the fields with --columns LAT,LON[,H] (or convert between named "
             "systems with --from and --to)\n"},
        {"--decimal-comma with a ',' header",
         {"--decimal-comma"},
         "lat,lon\n-23,5;-46,6\n",
         1,
         prefix + "line 1: the header names no latitude column: split by ';' its fields are "
                  "'lat,lon'; with --delimiter ',' they name the columns\n"},
        {"a spreadsheet's empty rows after the data are copied",
         {"--decimal-comma"},
         "lat;lon\n-23,5;-46,6\n;;\n;;\n",
         0,
         ""},
        {"a mark no grammar takes, named",
         {"--delimiter", ","},
         "23\xC2\xB0"
         "33\xE2\x80\x9A"
         "01.8S,46W\n",
         1,
         prefix + "line 1, column 1: unexpected character '\xE2\x80\x9A' (U+201A): 23\xC2\xB0"
                  "33\xE2\x80\x9A"
                  "01.8S\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const char* threads : {"1", "3"}) {
            std::vector<std::string> arguments = c.Options;
            arguments.insert(arguments.end(),
                             {"--threads", threads, "2", Write("in.csv", c.Input), Path("out")});
            const RunResult result = Run(arguments);
            EXPECT_EQ(result.Status, c.Status);
            EXPECT_EQ(result.Err, c.Err);
        }
    }
    // The empty rows are written as they were, the typographic marks read as the plain ones.
    Run({"--decimal-comma", "2", Write("in.csv", "lat;lon\n-23,5;-46,6\n;;\n;;\n"), Path("out")});
    EXPECT_TRUE(ReadBytes(Path("out")).ends_with("\n;;\n;;\n"));
    Run({"--delimiter", ",", "2", Write("in.csv", "23\xC2\xB0 33' 1.8\" S,46W\n"), Path("plain")});
    Run({"--delimiter", ",", "2",
         Write("in.csv", "23\xC2\xB0 33\xE2\x80\x99 1.8\xE2\x80\x9D S,46W\n"), Path("out")});
    EXPECT_EQ(ReadBytes(Path("out")), ReadBytes(Path("plain")));
    // A value carried converts as the carried form typed: the same bytes out.
    Run({"--delimiter", ";", "2", Write("in.csv", "11 00 00 S;47 0 0 W\n"), Path("plain")});
    Run({"--delimiter", ";", "2", Write("in.csv", "10 59 60 S;46 59 60 W\n"), Path("out")});
    EXPECT_EQ(ReadBytes(Path("out")), ReadBytes(Path("plain")));
}

// Near the poles the table's abridged formulas give no coordinates (SAD/69 to SIRGAS at 90, -57:
// latitude 90.00035, longitude -7905223009441.86): the point fails on its line, by INDEX and by
// the systems' names, in decimals and in DMS, and the lines around it are written as they would
// be alone.
TEST_F(GeodatumConvert, ColumnModeRefusesResultsPastThePoles) {
    const std::string good = "-30,-51\n";
    const std::string poles[] = {"90,-57\n", "-90,-46.6\n"};
    const std::string refused = "the transformation is not defined at this point\n";
    const std::vector<std::vector<std::string>> commands = {
        {"--delimiter", ",", "4"},
        {"--delimiter", ",", "--dms", "4"},
        {"--from", "SAD69", "--to", "SIRGAS2000", "--method", "table"},
        {"--from", "SAD69", "--to", "SIRGAS2000", "--method", "table", "--dms=2"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(::testing::PrintToString(command));
        const auto run = [&](const std::string& text, bool keepGoing) {
            std::vector<std::string> arguments = command;
            if (keepGoing) {
                arguments.push_back("--keep-going");
            }
            arguments.insert(arguments.end(), {Write("in.csv", text), "-"});
            return Run(arguments);
        };
        const RunResult alone = run(good, false);
        ASSERT_EQ(alone.Status, 0) << alone.Err;
        for (const std::string& pole : poles) {
            SCOPED_TRACE(pole);
            const RunResult stopped = run(good + pole + good, false);
            EXPECT_EQ(stopped.Status, 1);
            EXPECT_EQ(stopped.Out, alone.Out);
            EXPECT_EQ(stopped.Err, "geodatum-convert: line 2: " + refused);
        }
        const RunResult kept = run(good + poles[0] + good + poles[1] + good, true);
        EXPECT_EQ(kept.Status, 1);
        EXPECT_EQ(kept.Out, alone.Out + alone.Out + alone.Out);
        EXPECT_EQ(kept.Err, "geodatum-convert: line 2: " + refused + "geodatum-convert: line 4: " +
                                refused + "geodatum-convert: 2 of 5 lines left out.\n");
    }
}

// Bytes of the input or of the command line quoted in a message never reach the terminal raw:
// NUL, controls and bytes that are no UTF-8 are shown escaped, text as it is.
TEST_F(GeodatumConvert, MessagesShowControlsAndBadBytesEscaped) {
    using namespace std::string_literals;
    const std::string head = "-30,-51\n";
    const struct {
        std::string Field;
        std::string Shown;
    } fields[] = {
        {"-2\0"s
         "3",
         "-2\\03"},
        {"\x1B[2J", "\\x1B[2J"},
        {"1\xFF", "1\\xFF"},
        {"23\xB0"
         "33x",
         "23\\xB033x"}, // a Windows-1252 degree sign
        {"23°33x", "23°33x"},
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.Shown);
        const RunResult result =
            Run({"--delimiter", ",", "4", Write("in.csv", head + field.Field + ",-46\n"), "-"});
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Err, "geodatum-convert: line 2, column 1: Invalid numeric input: '" +
                                  field.Shown + "'\n");
    }
    const std::string input = Write("in.csv", head);
    const struct {
        std::vector<std::string> Arguments;
        int Status;
        std::string Err;
    } commands[] = {
        {{"--threads", "\x1B[31m", "4", input, "-"},
         2,
         "geodatum-convert: --threads must be a whole number from 1 to 256, not '\\x1B[31m'\n" +
             std::string(Hint)},
        {{"--\xFF", "4", input, "-"},
         2,
         "geodatum-convert: unknown option '--\\xFF'\n" + std::string(Hint)},
        {{"4", Path("in\x1B.txt"), "-"},
         1,
         "geodatum-convert: " + Path("in") + "\\x1B.txt: File not found.\n"},
        {{"--from", "SAD\xFF", "--to", "SIRGAS2000", "--method", "table", input, "-"},
         1,
         "geodatum-convert: the table has no system SAD\\xFF; it has SAD69, CA1970-72 or CA1961 "
         "(Corrego Alegre), WGS84 and SIRGAS2000\n"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.Err);
        const RunResult result = Run(c.Arguments);
        EXPECT_EQ(result.Status, c.Status);
        EXPECT_EQ(result.Err, c.Err);
    }
}

TEST_F(GeodatumConvert, InformationThatCannotBeWrittenIsAFailure) {
    for (const char* option : {"--list", "--help", "--version"}) {
        const RunResult result = Run({option}, "/dev/null", "/dev/full");
        EXPECT_EQ(result.Status, 1) << option;
        EXPECT_EQ(result.Err, "geodatum-convert: I/O error 112.\n") << option;
    }
}

// Waits until the command has read everything written into the pipe it reads.
void WaitUntilTaken(int readEnd) {
    int waiting = 1;
    while (waiting > 0) {
        ASSERT_EQ(ioctl(readEnd, FIONREAD, &waiting), 0);
        usleep(1000);
    }
}

// The command's exit status and its peak resident memory in KiB, once it has ended.
std::pair<int, long> WaitWithPeakMemory(pid_t pid) {
    int status = 0;
    rusage usage{};
    EXPECT_EQ(wait4(pid, &status, 0, &usage), pid);
    EXPECT_TRUE(WIFEXITED(status));
    return {WEXITSTATUS(status), usage.ru_maxrss};
}

// Writes `line` count times, then `tail`, into a pipe or file from a thread of its own, then
// closes it. The text is made as it goes: the peak memory a child reports includes what its
// parent held when it started it, so the test never holds a large input.
std::thread Feed(int fd, std::string line, long count, std::string tail) {
    return std::thread([fd, line = std::move(line), count, tail = std::move(tail)] {
        const auto put = [fd](std::string_view text) {
            while (!text.empty()) {
                const ssize_t n = write(fd, text.data(), text.size());
                if (n <= 0) {
                    return false;
                }
                text.remove_prefix(static_cast<std::size_t>(n));
            }
            return true;
        };
        std::string chunk;
        for (long i = 0; i < count;) {
            chunk.clear();
            for (; i < count && chunk.size() < 65536; ++i) {
                chunk += line;
            }
            if (!put(chunk)) {
                break;
            }
        }
        put(tail);
        close(fd);
    });
}

// Writes a large file as Feed does.
std::string WriteLarge(const std::string& path, std::string line, long count, std::string tail) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    Feed(fd, std::move(line), count, std::move(tail)).join();
    return path;
}

// A stop while the input pauses writes every line received so far, in both formats and on any
// number of threads: what is written is what converting those lines from a file writes.
TEST_F(GeodatumConvert, StopOnAPausedPipeWritesEveryLineReceived) {
    struct Case {
        const char* Name;
        std::vector<std::string> Options;
        std::string Received;
        int LastLine;
    };
    const Case cases[] = {
        {"own format", {"2"}, std::string(RecordA) + std::string(RecordB), 2},
        {"column mode", {"--delimiter", ",", "4"}, "id,lat,lon\nA,-23.5,-46.6\nB,-22.9,-43.1\n", 3},
    };
    for (const Case& c : cases) {
        std::vector<std::string> fromFile = c.Options;
        fromFile.insert(fromFile.begin(), "-q");
        fromFile.push_back(Write("received.txt", c.Received));
        fromFile.push_back(Path("expected.txt"));
        ASSERT_EQ(Run(fromFile).Status, 0) << c.Name;
        const std::string expected = ReadBytes(Path("expected.txt"));
        ASSERT_FALSE(expected.empty());
        for (const char* threads : {"1", "3"}) {
            SCOPED_TRACE(std::string(c.Name) + ", threads " + threads);
            int input[2];
            ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
            std::vector<std::string> arguments{"-q", "--threads", threads};
            arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
            arguments.push_back("-");
            arguments.push_back(Path("out.txt"));
            const pid_t pid =
                Start(arguments, {"", 0, input[0]}, {Path("stdout"), O_WRONLY | O_CREAT | O_TRUNC});
            ASSERT_EQ(write(input[1], c.Received.data(), c.Received.size()),
                      static_cast<ssize_t>(c.Received.size()));
            WaitUntilTaken(input[0]);
            // The lines are read; on one thread the own format converts them right after.
            usleep(300000);
            ASSERT_EQ(kill(pid, SIGTERM), 0);
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            close(input[0]);
            close(input[1]);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 143);
            EXPECT_EQ(ReadBytes(Path("out.txt")), expected);
            EXPECT_EQ(ReadBytes(Path("stderr")), "geodatum-convert: interrupted after line " +
                                                     std::to_string(c.LastLine) + ".\n");
        }
    }
}

// A stop while the command waits for a reader of its output to take more ends the conversion
// once that write is done: the output is a whole-line start of the full output, the last line
// named is the last one written, and the rest of the input is never converted.
TEST_F(GeodatumConvert, StopSeenWhileTheWriterIsBlocked) {
    constexpr int Records = 100000; // several megabytes: far more than the pieces in flight
    struct Case {
        const char* Name;
        std::vector<std::string> Options;
        std::string Input;
        int HeaderLines;
    };
    const Case cases[] = {
        {"own format", {"2"}, Repeated(RecordA, RecordB, Records), 0},
        {"column mode",
         {"--delimiter", ",", "2"},
         "lat,lon,h\r\n" + Repeated("-30.5,-51.25,100\r\n", "-30,-51,0\r\n", Records),
         1},
    };
    for (const Case& c : cases) {
        const std::string inputPath = Write("in.txt", c.Input);
        std::vector<std::string> fromFile = c.Options;
        fromFile.insert(fromFile.begin(), "-q");
        fromFile.push_back(inputPath);
        fromFile.push_back(Path("full.txt"));
        ASSERT_EQ(Run(fromFile).Status, 0) << c.Name;
        const std::string full = ReadBytes(Path("full.txt"));
        for (const char* threads : {"1", "3"}) {
            SCOPED_TRACE(std::string(c.Name) + ", threads " + threads);
            int output[2];
            ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
            std::vector<std::string> arguments{"-q", "--threads", threads};
            arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
            arguments.push_back(inputPath);
            arguments.push_back("-");
            const pid_t pid = Start(arguments, {"/dev/null", O_RDONLY}, {"", 0, output[1]});
            close(output[1]);
            // The pipe fills and the command blocks writing; give it time to read ahead.
            int held = 0;
            while (held < 65536) {
                ASSERT_EQ(ioctl(output[0], FIONREAD, &held), 0);
                usleep(1000);
            }
            usleep(500000);
            ASSERT_EQ(kill(pid, SIGTERM), 0);
            std::string written;
            char buffer[65536];
            for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;) {
                written.append(buffer, static_cast<std::size_t>(n));
            }
            close(output[0]);
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 143);
            EXPECT_LT(written.size(), full.size() / 2);
            EXPECT_TRUE(full.starts_with(written));
            ASSERT_TRUE(written.ends_with("\n"));
            const auto lines = std::count(written.begin(), written.end(), '\n');
            EXPECT_EQ(ReadBytes(Path("stderr")),
                      "geodatum-convert: interrupted after line " + std::to_string(lines) + ".\n");
        }
    }
}

// Whatever comes before the first data line streams through: a long run of comments, of blank
// lines or of header lines read from a pipe keeps the command's peak memory small on one thread
// and on three.
TEST_F(GeodatumConvert, PeakMemoryStaysSmallOverALongPreamble) {
    constexpr long LimitKiB = 32 * 1024;
    struct Case {
        const char* Name;
        std::vector<std::string> Options;
        const char* Line;
        long Count;
        const char* Tail;
    };
    const Case cases[] = {
        {"comments", {"--delimiter", ","}, "# a comment line of text\n", 1500000, "-30.5,-51.25\n"},
        {"blank lines", {"--delimiter", ","}, "\n", 40000000, "-30.5,-51.25\n"},
        {"header lines",
         {"--delimiter", ",", "--header", "999999"},
         "a header line, of text\n",
         999998,
         "lat,lon\n-30.5,-51.25\n"},
    };
    for (const Case& c : cases) {
        for (const char* threads : {"1", "3"}) {
            SCOPED_TRACE(std::string(c.Name) + ", threads " + threads);
            int input[2];
            ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
            std::vector<std::string> arguments{"-q", "--threads", threads};
            arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
            arguments.insert(arguments.end(), {"--decimals", "4", "2", "-", Path("out.txt")});
            const pid_t pid = Start(arguments, {"", 0, input[0]}, {"/dev/null", O_WRONLY});
            close(input[0]);
            std::thread feeder = Feed(input[1], c.Line, c.Count, c.Tail);
            const auto [status, peak] = WaitWithPeakMemory(pid);
            feeder.join();
            EXPECT_EQ(status, 0) << ReadBytes(Path("stderr"));
            EXPECT_LT(peak, LimitKiB);
            // Everything before the data is copied, the data line converted.
            EXPECT_EQ(std::filesystem::file_size(Path("out.txt")),
                      std::strlen(c.Line) * static_cast<std::size_t>(c.Count) +
                          std::strlen(c.Tail) + std::strlen("-30.5005,-51.2505") -
                          std::strlen("-30.5,-51.25"));
        }
    }
}

// The pieces in flight are bounded: under a slow reader of the output, and over one record
// spread across 64 MB of blanks, the peak memory stays small.
TEST_F(GeodatumConvert, PeakMemoryStaysSmallUnderASlowReaderAndALongRecord) {
    constexpr long LimitKiB = 32 * 1024;
    const std::string many = WriteLarge(
        Path("many.txt"), std::string(RecordA) + std::string(RecordB), 500000, ""); // 14 MB
    {
        int output[2];
        ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
        const pid_t pid = Start({"-q", "--threads", "3", "2", many, "-"}, {"/dev/null", O_RDONLY},
                                {"", 0, output[1]});
        close(output[1]);
        std::size_t total = 0;
        char buffer[16384];
        for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;) {
            total += static_cast<std::size_t>(n);
            usleep(500); // about 30 MB a second at most
        }
        close(output[0]);
        const auto [status, peak] = WaitWithPeakMemory(pid);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(total, 500000 * (LineA.size() + LineB.size()));
        EXPECT_LT(peak, LimitKiB);
    }
    const std::string longRecord =
        WriteLarge(Path("long.txt"), " ", 64 << 20, "-51.25 100\r\n" + std::string(RecordB));
    for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(threads);
        // The record begins with its latitude, then 64 MB of blanks before its longitude.
        const int fd = open(longRecord.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        int input[2];
        ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
        const pid_t pid = Start({"-q", "--threads", threads, "2", "-", Path("out.txt")},
                                {"", 0, input[0]}, {Path("stdout"), O_WRONLY | O_CREAT});
        close(input[0]);
        ASSERT_EQ(write(input[1], "-30.5", 5), 5);
        std::thread copier([&] {
            char buffer[65536];
            for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
                if (write(input[1], buffer, static_cast<std::size_t>(n)) != n) {
                    break;
                }
            }
            close(input[1]);
        });
        const auto [status, peak] = WaitWithPeakMemory(pid);
        copier.join();
        close(fd);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadBytes(Path("out.txt")), std::string(LineA) + std::string(LineB));
        EXPECT_LT(peak, LimitKiB);
    }
}

// The progress line is for a terminal: with standard error a regular file, a run longer than a
// second writes nothing there.
TEST_F(GeodatumConvert, NoProgressLineIntoARegularFile) {
    int input[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    const pid_t pid = Start({"--threads", "3", "2", "-", Path("out.txt")}, {"", 0, input[0]},
                            {Path("stdout"), O_WRONLY | O_CREAT | O_TRUNC});
    close(input[0]);
    ASSERT_EQ(write(input[1], RecordA.data(), RecordA.size()),
              static_cast<ssize_t>(RecordA.size()));
    usleep(1500000);
    ASSERT_EQ(write(input[1], RecordB.data(), RecordB.size()),
              static_cast<ssize_t>(RecordB.size()));
    close(input[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(Path("out.txt")), std::string(LineA) + std::string(LineB));
    EXPECT_EQ(ReadBytes(Path("stderr")), "");
}

// A line too long to hold, after a bad line in the same piece: both reported in line order.
TEST_F(GeodatumConvert, LineTooLongAfterABadLineReportedInOrder) {
    const std::string input =
        Write("long.csv",
              "lat,lon\n-30.5,x\n-30,-51\n" + std::string((1 << 20) + 1, '7') + "\n-30.5,-51.25\n");
    for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(threads);
        const RunResult result = Run({"--keep-going", "--delimiter", ",", "--decimals", "4",
                                      "--threads", threads, "2", input, "-"});
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Out, "lat,lon\n-30.0005,-51.0005\n-30.5005,-51.2505\n");
        EXPECT_EQ(result.Err, "geodatum-convert: line 2, column 2: Invalid numeric input: 'x'\n"
                              "geodatum-convert: line 4: line longer than 1 MiB\n"
                              "geodatum-convert: 2 of 4 lines left out.\n");
    }
}

} // namespace
} // namespace geodatum
