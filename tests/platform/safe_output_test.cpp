// Outputs moved into place whole: a file keeps its mode and owner and a link stays a link, a set
// of files or a folder replaces the older one entirely or not at all, a second committer is
// refused, nothing hidden stays behind, devices and pipes are written through.
#include "platform/safe_output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace geodatum {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

mode_t Mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Every file and folder under a folder, hidden ones included, by relative name: a file's
// bytes, a folder as "<folder>", a link as "-> target", anything else (a pipe) as "<other>".
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink()) {
            tree[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            tree[name] = "<folder>";
        } else if (entry.is_regular_file()) {
            tree[name] = ReadFile(entry.path());
        } else {
            tree[name] = "<other>";
        }
    }
    return tree;
}

// A new folder in the temporary folder, removed with what it holds.
class TScratch {
public:
    TScratch() {
        std::string pattern = (fs::temp_directory_path() / "geodatum-safe-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = pattern;
    }
    ~TScratch() {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;
    const fs::path& Path() const { return m_path; }
    fs::path operator/(const std::string& name) const { return m_path / name; }

private:
    fs::path m_path;
};

// The commit hook for the scope of a test.
class THookScope {
public:
    explicit THookScope(TCommitHook hook)
        : m_previous(TSafeOutput::SetCommitHook(std::move(hook))) {}
    ~THookScope() { TSafeOutput::SetCommitHook(std::move(m_previous)); }
    THookScope(const THookScope&) = delete;
    THookScope& operator=(const THookScope&) = delete;

private:
    TCommitHook m_previous;
};

// Writes the files of a set under the output's temporary stem: suffix and bytes.
void WriteTemporarySet(const TSafeOutput& output,
                       const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [suffix, bytes] : files) {
        WriteFile(output.TempPathFor(suffix), bytes);
    }
}

// Each test runs with RENAME_EXCHANGE and with the older files moved aside, as on a file system
// without the exchange.
class SafeOutput : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { TSafeOutput::UseRenameExchange(GetParam()); }
    void TearDown() override { TSafeOutput::UseRenameExchange(true); }
};

INSTANTIATE_TEST_SUITE_P(Moves, SafeOutput, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Exchanged" : "MovedAside";
                         });

TEST_P(SafeOutput, ReplacesAFileKeepingItsModeAndOwner) {
    TScratch folder;
    const fs::path final = folder / "out.txt";
    WriteFile(final, "older\n");
    ASSERT_EQ(::chmod(final.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(final.c_str(), 1234, 5678), 0);
    }
    {
        TSafeOutput output(final.string());
        EXPECT_EQ(fs::path(output.TempPath()).parent_path(), folder.Path());
        EXPECT_TRUE(fs::path(output.TempPath()).filename().string().starts_with(".out.geodatum-"));
        EXPECT_EQ(fs::path(output.TempPath()).extension(), ".txt");
        EXPECT_FALSE(output.IsStream());
        WriteFile(output.TempPath(), "newer\n");
        output.Commit();
        EXPECT_TRUE(output.Committed());
    }
    EXPECT_EQ(Tree(folder.Path()), (std::map<std::string, std::string>{{"out.txt", "newer\n"}}));
    EXPECT_EQ(Mode(final), 0640u);
    if (root) {
        struct stat info {};
        ASSERT_EQ(::stat(final.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 1234u);
        EXPECT_EQ(info.st_gid, 5678u);
    }
}

TEST_P(SafeOutput, ReplacesTheFileALinkLeadsToAndKeepsTheLink) {
    TScratch folder;
    fs::create_directory(folder / "data");
    WriteFile(folder / "data" / "real.txt", "older\n");
    ASSERT_EQ(::chmod((folder / "data" / "real.txt").c_str(), 0600), 0);
    fs::create_symlink("data/real.txt", folder / "link.txt");
    {
        TSafeOutput output((folder / "link.txt").string());
        EXPECT_EQ(output.FinalPath(), (folder / "link.txt").string());
        EXPECT_EQ(fs::path(output.Target()), folder / "data" / "real.txt");
        // Beside the target, so that the rename stays within its file system.
        EXPECT_EQ(fs::path(output.TempPath()).parent_path(), folder / "data");
        WriteFile(output.TempPath(), "newer\n");
        output.Commit();
    }
    EXPECT_EQ(Tree(folder.Path()),
              (std::map<std::string, std::string>{{"data", "<folder>"},
                                                  {"data/real.txt", "newer\n"},
                                                  {"link.txt", "-> data/real.txt"}}));
    EXPECT_EQ(Mode(folder / "data" / "real.txt"), 0600u);
}

// The new set replaces the older one, and the older side files the new set lacks go with it;
// neighbours that are not the format's own stay.
TEST_P(SafeOutput, ASetReplacesTheOlderSetWhole) {
    struct TCase {
        const char* Final;
        std::map<std::string, std::string> Older;             // with neighbours
        std::vector<std::pair<std::string, std::string>> New; // the main file first
        std::map<std::string, std::string> Expected;
    };
    const TCase cases[] = {
        {"out.shp",
         {{"out.shp", "old shp"},
          {"out.shx", "old shx"},
          {"out.dbf", "old dbf"},
          {"out.qix", "old qix"},
          {"out.sbn", "old sbn"},
          {"out.sbx", "old sbx"},
          {"out.CPG", "old cpg"},
          {"out.shp.xml", "old xml"},
          {"out.csv", "a neighbour"},
          {"other.shp", "another dataset"},
          {"output.dbf", "another stem"}},
         {{".shp", "new shp"}, {".shx", "new shx"}, {".dbf", "new dbf"}, {".prj", "new prj"}},
         {{"out.shp", "new shp"},
          {"out.shx", "new shx"},
          {"out.dbf", "new dbf"},
          {"out.prj", "new prj"},
          {"out.csv", "a neighbour"},
          {"other.shp", "another dataset"},
          {"output.dbf", "another stem"}}},
        // A GeoPackage's older journal would be replayed into the new file.
        {"out.gpkg",
         {{"out.gpkg", "old gpkg"},
          {"out.gpkg-wal", "old wal"},
          {"out.gpkg-shm", "old shm"},
          {"out.shp", "a neighbour"}},
         {{".gpkg", "new gpkg"}},
         {{"out.gpkg", "new gpkg"}, {"out.shp", "a neighbour"}}},
        // A journal still in use goes in with its file.
        {"out.gpkg",
         {{"out.gpkg", "old gpkg"}, {"out.gpkg-shm", "old shm"}},
         {{".gpkg", "new gpkg"}, {".gpkg-wal", "new wal"}},
         {{"out.gpkg", "new gpkg"}, {"out.gpkg-wal", "new wal"}}},
        // No older set.
        {"new.shp",
         {{"out.shp", "a neighbour"}},
         {{".shp", "new shp"}, {".dbf", "new dbf"}},
         {{"new.shp", "new shp"}, {"new.dbf", "new dbf"}, {"out.shp", "a neighbour"}}},
        // A name without extension.
        {"out",
         {{"out", "old"}, {"out.dbf", "a neighbour"}},
         {{"", "new"}},
         {{"out", "new"}, {"out.dbf", "a neighbour"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Final);
        TScratch folder;
        for (const auto& [name, bytes] : c.Older) {
            WriteFile(folder / name, bytes);
        }
        // A reader that finds the new main file finds every new side file beside it.
        const std::string finalStem = fs::path(c.Final).stem().string();
        const THookScope hook([&](TCommitPoint point, const std::string&) {
            if (point != TCommitPoint::Renamed || !fs::exists(folder / c.Final) ||
                ReadFile(folder / c.Final) != c.New.front().second) {
                return;
            }
            for (const auto& [suffix, bytes] : c.New) {
                EXPECT_EQ(ReadFile(folder / (finalStem + suffix)), bytes) << suffix;
            }
        });
        {
            TSafeOutput output((folder / c.Final).string());
            WriteTemporarySet(output, c.New);
            output.Commit();
        }
        EXPECT_EQ(Tree(folder.Path()), c.Expected);
    }
}

// A new side file takes its older namesake's mode, or the older main file's when it has none.
TEST_P(SafeOutput, ASetKeepsTheOlderModes) {
    TScratch folder;
    WriteFile(folder / "out.shp", "old shp");
    WriteFile(folder / "out.dbf", "old dbf");
    ASSERT_EQ(::chmod((folder / "out.shp").c_str(), 0640), 0);
    ASSERT_EQ(::chmod((folder / "out.dbf").c_str(), 0600), 0);
    {
        TSafeOutput output((folder / "out.shp").string());
        WriteTemporarySet(output, {{".shp", "new shp"}, {".dbf", "new dbf"}, {".prj", "new prj"}});
        output.Commit();
    }
    EXPECT_EQ(Mode(folder / "out.shp"), 0640u);
    EXPECT_EQ(Mode(folder / "out.dbf"), 0600u);
    EXPECT_EQ(Mode(folder / "out.prj"), 0640u);
}

// A failure at any point of the commit puts the older set back byte for byte and leaves no
// hidden file: the failure comes from the hook, at the n-th time it reaches a point.
TEST_P(SafeOutput, AFailureMidSetPutsTheOlderSetBack) {
    struct TCase {
        TCommitPoint Point;
        int Count;
        const char* Label;
    };
    const TCase cases[] = {
        {TCommitPoint::Locked, 1, "locked"},
        {TCommitPoint::MovedAside, 1, "first stale file aside"},
        {TCommitPoint::MovedAside, 2, "second stale file aside"},
        {TCommitPoint::Renamed, 1, "first new file in"},
        {TCommitPoint::Renamed, 2, "second new file in"},
        {TCommitPoint::Renamed, 3, "main file in"},
        {TCommitPoint::Installed, 1, "whole set in"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TScratch folder;
        for (const char* name : {"out.shp", "out.shx", "out.dbf", "out.qix", "out.cpg"}) {
            WriteFile(folder / name, std::string("older ") + name);
        }
        WriteFile(folder / "out.csv", "a neighbour");
        const std::map<std::string, std::string> before = Tree(folder.Path());
        int reached = 0;
        const THookScope hook([&](TCommitPoint point, const std::string&) {
            if (point == c.Point && ++reached == c.Count) {
                throw ESafeOutputError((folder / "out.shp").string(), ENOSPC);
            }
        });
        {
            TSafeOutput output((folder / "out.shp").string());
            WriteTemporarySet(output,
                              {{".shp", "new shp"}, {".shx", "new shx"}, {".dbf", "new dbf"}});
            try {
                output.Commit();
                ADD_FAILURE() << "the commit went through";
            } catch (const ESafeOutputError& error) {
                EXPECT_EQ(std::string(error.what()), "cannot write '" +
                                                         (folder / "out.shp").string() +
                                                         "': No space left on device");
            }
            EXPECT_FALSE(output.Committed());
            EXPECT_EQ(reached, c.Count);
            // The older set is back before the temporary files go.
            EXPECT_EQ(Tree(folder.Path()).count("out.qix"), 1u);
        }
        EXPECT_EQ(Tree(folder.Path()), before);
    }
}

// The file system's own refusal: a side file that may not be replaced (immutable, which root
// too must respect) stops the commit after another side file went in.
TEST_P(SafeOutput, ARefusedRenamePutsTheOlderSetBack) {
    TScratch folder;
    for (const char* name : {"out.shp", "out.shx", "out.dbf"}) {
        WriteFile(folder / name, std::string("older ") + name);
    }
    const fs::path locked = folder / "out.shx";
    const int fd = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
        (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)) {
        ::close(fd);
        GTEST_SKIP() << "no immutable files here (needs CAP_LINUX_IMMUTABLE)";
    }
    const std::map<std::string, std::string> before = Tree(folder.Path());
    std::optional<std::string> message;
    {
        TSafeOutput output((folder / "out.shp").string());
        WriteTemporarySet(output, {{".shp", "new shp"}, {".shx", "new shx"}, {".dbf", "new dbf"}});
        try {
            output.Commit();
        } catch (const ESafeOutputError& error) {
            message = error.what();
        }
    }
    flags &= ~FS_IMMUTABLE_FL;
    EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
    ::close(fd);
    EXPECT_EQ(message,
              "cannot write '" + (folder / "out.shp").string() + "': Operation not permitted");
    EXPECT_EQ(Tree(folder.Path()), before);
}

// Two writers of one output, the second committing while the first holds the lock (just locked,
// or between its renames): the second is refused, the output is the first's whole set, and once
// the first is done the second may commit.
TEST_P(SafeOutput, ASecondCommitterIsRefused) {
    for (const TCommitPoint point : {TCommitPoint::Locked, TCommitPoint::Renamed}) {
        SCOPED_TRACE(static_cast<int>(point));
        TScratch folder;
        const std::string final = (folder / "out.shp").string();
        WriteFile(folder / "out.shp", "older shp");
        WriteFile(folder / "out.shx", "older shx");
        TSafeOutput first(final);
        TSafeOutput second(final);
        EXPECT_NE(first.TempPath(), second.TempPath());
        WriteTemporarySet(first,
                          {{".shp", "first shp"}, {".shx", "first shx"}, {".dbf", "first dbf"}});
        WriteTemporarySet(second, {{".shp", "second shp"}, {".shx", "second shx"}});
        std::optional<std::string> refusal;
        int refusalCode = 0;
        {
            bool raced = false;
            const THookScope hook([&](TCommitPoint reached, const std::string&) {
                if (reached != point || raced) {
                    return;
                }
                raced = true;
                try {
                    second.Commit();
                } catch (const ESafeOutputError& error) {
                    refusal = error.what();
                    refusalCode = error.SystemError();
                }
            });
            first.Commit();
        }
        EXPECT_EQ(refusal, "cannot write '" + final + "': it is being written by another process");
        EXPECT_EQ(refusalCode, EBUSY);
        EXPECT_FALSE(second.Committed());
        const std::map<std::string, std::string> firstSet = {
            {"out.shp", "first shp"}, {"out.shx", "first shx"}, {"out.dbf", "first dbf"}};
        std::map<std::string, std::string> withSecondsTemporaries = Tree(folder.Path());
        std::erase_if(withSecondsTemporaries,
                      [](const auto& entry) { return entry.first.starts_with(".out.geodatum-"); });
        EXPECT_EQ(withSecondsTemporaries, firstSet);

        second.Commit();
        EXPECT_EQ(Tree(folder.Path()), (std::map<std::string, std::string>{
                                           {"out.shp", "second shp"}, {"out.shx", "second shx"}}));
    }
}

// The lock holds between processes: a child holding the commit lock keeps the parent out.
TEST(SafeOutputLock, ACommitInAnotherProcessRefusesThisOne) {
    TScratch folder;
    const std::string final = (folder / "out.txt").string();
    WriteFile(folder / "out.txt", "older");
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Holds the lock until the parent has tried.
        TSafeOutput::SetCommitHook([&](TCommitPoint point, const std::string&) {
            if (point == TCommitPoint::Locked) {
                char byte = 'L';
                (void)!::write(toParent[1], &byte, 1);
                (void)!::read(toChild[0], &byte, 1);
            }
        });
        int status = 1;
        try {
            TSafeOutput output(final);
            std::ofstream(output.TempPath()) << "child";
            output.Commit();
            status = 0;
        } catch (...) {
        }
        ::_exit(status);
    }
    char byte = 0;
    ASSERT_EQ(::read(toParent[0], &byte, 1), 1);
    std::optional<std::string> refusal;
    {
        TSafeOutput output(final);
        WriteFile(output.TempPath(), "parent");
        try {
            output.Commit();
        } catch (const ESafeOutputError& error) {
            refusal = error.what();
        }
    }
    ASSERT_EQ(::write(toChild[1], &byte, 1), 1);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(refusal, "cannot write '" + final + "': it is being written by another process");
    EXPECT_EQ(Tree(folder.Path()), (std::map<std::string, std::string>{{"out.txt", "child"}}));
    for (const int end : {toParent[0], toParent[1], toChild[0], toChild[1]}) {
        ::close(end);
    }
}

// A folder of datasets is replaced whole, keeping the older folder's mode; a failure puts the
// older folder back as it was.
TEST_P(SafeOutput, AFolderIsReplacedOrPutBackWhole) {
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing" : "committed");
        TScratch folder;
        fs::create_directory(folder / "out");
        WriteFile(folder / "out" / "a.shp", "older a");
        WriteFile(folder / "out" / "b.shp", "older b");
        ASSERT_EQ(::chmod((folder / "out").c_str(), 0750), 0);
        const std::map<std::string, std::string> before = Tree(folder.Path());
        const THookScope hook([fail](TCommitPoint point, const std::string&) {
            if (fail && point == TCommitPoint::Installed) {
                throw std::runtime_error("injected");
            }
        });
        {
            TSafeOutput output((folder / "out").string());
            fs::create_directory(output.TempPath());
            WriteFile(fs::path(output.TempPath()) / "c.shp", "new c");
            if (fail) {
                EXPECT_THROW(output.Commit(), std::runtime_error);
            } else {
                output.Commit();
            }
        }
        if (fail) {
            EXPECT_EQ(Tree(folder.Path()), before);
        } else {
            EXPECT_EQ(Tree(folder.Path()), (std::map<std::string, std::string>{
                                               {"out", "<folder>"}, {"out/c.shp", "new c"}}));
        }
        EXPECT_EQ(Mode(folder / "out"), 0750u);
    }
}

// A folder never silently takes the place of a file, nor a file of a folder.
TEST(SafeOutputKinds, AFolderAndAFileDoNotReplaceEachOther) {
    TScratch folder;
    fs::create_directory(folder / "data.shp");
    WriteFile(folder / "data.shp" / "kept", "kept");
    WriteFile(folder / "out", "kept");
    const std::map<std::string, std::string> before = Tree(folder.Path());
    {
        TSafeOutput file((folder / "data.shp").string());
        WriteFile(file.TempPath(), "a file");
        try {
            file.Commit();
            ADD_FAILURE() << "a file replaced a folder";
        } catch (const ESafeOutputError& error) {
            EXPECT_EQ(error.SystemError(), EISDIR);
            EXPECT_EQ(error.Reason(), "Is a directory");
        }
        TSafeOutput tree((folder / "out").string());
        fs::create_directory(tree.TempPath());
        try {
            tree.Commit();
            ADD_FAILURE() << "a folder replaced a file";
        } catch (const ESafeOutputError& error) {
            EXPECT_EQ(error.SystemError(), ENOTDIR);
        }
    }
    EXPECT_EQ(Tree(folder.Path()), before);
}

// Whatever was written, a set, a folder, nothing at all, goes with the object when it is not
// committed, and an exception thrown while writing changes nothing.
TEST(SafeOutputDiscard, NothingIsLeftWithoutACommit) {
    TScratch folder;
    WriteFile(folder / "out.shp", "older");
    const std::map<std::string, std::string> before = Tree(folder.Path());
    {
        TSafeOutput set((folder / "out.shp").string());
        WriteTemporarySet(set, {{".shp", "new"}, {".dbf", "new"}, {".cpg", "UTF-8"}});
        TSafeOutput tree((folder / "dir").string());
        fs::create_directories(fs::path(tree.TempPath()) / "sub");
        WriteFile(fs::path(tree.TempPath()) / "sub" / "a.shp", "new");
        TSafeOutput unused((folder / "other.gpkg").string());
    }
    EXPECT_EQ(Tree(folder.Path()), before);
    try {
        TSafeOutput output((folder / "out.shp").string());
        WriteFile(output.TempPath(), "half");
        throw std::runtime_error("the writer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Tree(folder.Path()), before);

    TSafeOutput nothing((folder / "out.shp").string());
    try {
        nothing.Commit();
        ADD_FAILURE() << "a commit without a file went through";
    } catch (const ESafeOutputError& error) {
        EXPECT_EQ(error.SystemError(), ENOENT);
    }
    EXPECT_EQ(Tree(folder.Path()), before);
}

// Temporary names stay apart from files a crashed run left under the same process number.
TEST(SafeOutputNames, ATemporaryNameAvoidsFilesLeftBehind) {
    TScratch folder;
    const std::string prefix = ".out.geodatum-" + std::to_string(::getpid()) + "-";
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        TSafeOutput probe((folder / "out.shp").string());
        names.push_back(fs::path(probe.TempPath()).filename().string());
        // What a crash would have left of the next one.
    }
    ASSERT_TRUE(names[2].starts_with(prefix));
    const unsigned long next =
        std::stoul(names[2].substr(prefix.size(), names[2].size() - prefix.size() - 4)) + 1;
    WriteFile(folder / (prefix + std::to_string(next) + ".dbf"), "left behind");
    TSafeOutput output((folder / "out.shp").string());
    EXPECT_NE(fs::path(output.TempPath()).filename().string(),
              prefix + std::to_string(next) + ".shp");
    WriteFile(output.TempPath(), "new shp");
    output.Commit();
    EXPECT_EQ(ReadFile(folder / "out.shp"), "new shp");
    EXPECT_FALSE(fs::exists(folder / "out.dbf"));
}

// A device or a pipe is written through, never replaced by a file; a set cannot go there.
TEST(SafeOutputStream, DevicesAndPipesAreWrittenThrough) {
    TScratch folder;
    {
        TSafeOutput null("/dev/null");
        EXPECT_TRUE(null.IsStream());
        EXPECT_EQ(fs::path(null.TempPath()).parent_path(), fs::temp_directory_path());
        WriteFile(null.TempPath(), "gone");
        null.Commit();
    }
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    const fs::path fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    {
        TSafeOutput output(fifo.string());
        EXPECT_TRUE(output.IsStream());
        WriteFile(output.TempPath(), "through the pipe");
        output.Commit();
    }
    char bytes[64] = {};
    EXPECT_EQ(::read(reader, bytes, sizeof bytes), 16);
    EXPECT_EQ(std::string(bytes), "through the pipe");
    ::close(reader);

    // As /dev/stdout does for a piped standard output: links to a name no path reaches.
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    fs::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), folder / "stdout");
    {
        TSafeOutput output((folder / "stdout").string());
        EXPECT_TRUE(output.IsStream());
        WriteFile(output.TempPath(), "piped");
        output.Commit();
    }
    ::close(ends[1]);
    char piped[16] = {};
    EXPECT_EQ(::read(ends[0], piped, sizeof piped), 5);
    EXPECT_EQ(std::string(piped), "piped");
    ::close(ends[0]);
    fs::remove(folder / "stdout");

    // /dev/full answers every write with ENOSPC, as a full disk does.
    std::string temporary;
    {
        TSafeOutput full("/dev/full");
        temporary = full.TempPath();
        WriteFile(full.TempPath(), "x");
        try {
            full.Commit();
            ADD_FAILURE() << "/dev/full took the bytes";
        } catch (const ESafeOutputError& error) {
            EXPECT_STREQ(error.what(), "cannot write '/dev/full': No space left on device");
            EXPECT_EQ(error.SystemError(), ENOSPC);
        }
    }
    EXPECT_FALSE(fs::exists(temporary));
    {
        TSafeOutput set(fifo.string());
        WriteTemporarySet(set, {{"", "main"}, {".dbf", "side"}});
        EXPECT_THROW(set.Commit(), ESafeOutputError);
    }
    EXPECT_EQ(Tree(folder.Path()), (std::map<std::string, std::string>{{"pipe", "<other>"}}));
}

// A full file system: a tiny tmpfs in a mount namespace of this process alone (root only).
// With no inode left, the commit cannot even take its lock: the older file stays, the message
// names the full disk, and the temporary file goes.
TEST(SafeOutputFullDisk, AFullFileSystemIsReportedAndChangesNothing) {
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        GTEST_SKIP() << "a tmpfs needs root and a mount namespace of its own";
    }
    TScratch folder;
    ASSERT_EQ(::mount("tmpfs", folder.Path().c_str(), "tmpfs", 0, "size=64k,nr_inodes=4"), 0);
    WriteFile(folder / "out.txt", "older");
    std::optional<std::string> message;
    {
        TSafeOutput output((folder / "out.txt").string());
        WriteFile(output.TempPath(), "newer");
        // The last inode.
        std::ofstream(folder / "filler").put('x');
        try {
            output.Commit();
        } catch (const ESafeOutputError& error) {
            message = error.what();
        }
    }
    EXPECT_EQ(message,
              "cannot write '" + (folder / "out.txt").string() + "': No space left on device");
    EXPECT_EQ(Tree(folder.Path()),
              (std::map<std::string, std::string>{{"out.txt", "older"}, {"filler", "x"}}));
    EXPECT_EQ(::umount(folder.Path().c_str()), 0);
}

// IsSameFile: one file under any name, links followed; false when either is missing.
TEST(IsSameFile, OneFileUnderAnyName) {
    TScratch folder;
    WriteFile(folder / "in.txt", "x");
    WriteFile(folder / "other.txt", "x");
    fs::create_hard_link(folder / "in.txt", folder / "hard.txt");
    fs::create_symlink("in.txt", folder / "soft.txt");
    const std::string in = (folder / "in.txt").string();
    struct TCase {
        std::string Other;
        bool Same;
    };
    const TCase cases[] = {
        {in, true},
        {(folder / "hard.txt").string(), true},
        {(folder / "soft.txt").string(), true},
        {(folder.Path() / "." / "in.txt").string(), true},
        {(folder / "other.txt").string(), false},
        {(folder / "missing.txt").string(), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Other);
        EXPECT_EQ(IsSameFile(in, c.Other), c.Same);
        EXPECT_EQ(IsSameFile(c.Other, in), c.Same);
    }
    EXPECT_FALSE(IsSameFile((folder / "missing.txt").string(), (folder / "missing.txt").string()));
}

} // namespace
} // namespace geodatum
