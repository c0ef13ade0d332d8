// An output moved into place whole: temporary names, the commit lock, the swap of the older set
// for the new one and its undoing.
#include "platform/safe_output.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace geodatum {

namespace fs = std::filesystem;

namespace {

std::mutex HookMutex;
TCommitHook Hook;                         // guarded by HookMutex
std::atomic<bool> RenameExchange{true};   // UseRenameExchange
std::atomic<unsigned long> NextNumber{0}; // the N of the temporary names

void CallHook(TCommitPoint point, const std::string& finalPath) {
    TCommitHook hook;
    {
        const std::lock_guard<std::mutex> hold(HookMutex);
        hook = Hook;
    }
    if (hook) {
        hook(point, finalPath);
    }
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder + "/" + name;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The names in a folder that start with prefix; none when it cannot be read.
std::vector<std::string> NamesStartingWith(const std::string& folder, std::string_view prefix) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.starts_with(prefix)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

// The side files a format keeps beside its main file (lower case, after the stem), so that an
// older one the new set lacks goes with the older set: a stale .qix would index other shapes, a
// stale -wal would be replayed into the new GeoPackage.
std::vector<std::string> OwnedSuffixes(const std::string& ext) {
    const std::string lower = Lower(ext);
    if (lower == ".shp") {
        return {".shx", ".dbf", ".prj", ".cpg", ".qix", ".sbn", ".sbx", ".fbn",
                ".fbx", ".ain", ".aih", ".atx", ".ixs", ".mxs", ".qpj", ".shp.xml"};
    }
    if (lower == ".gpkg" || lower == ".sqlite" || lower == ".sqlite3" || lower == ".db") {
        return {lower + "-wal", lower + "-shm", lower + "-journal"};
    }
    if (lower == ".tab") {
        return {".dat", ".id", ".map", ".ind"};
    }
    if (lower == ".mif") {
        return {".mid"};
    }
    return {};
}

bool Exists(const std::string& path, struct stat& info) {
    return ::lstat(path.c_str(), &info) == 0;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return Exists(path, info);
}

// fsync of one file or folder; a file system that cannot sync (EINVAL) gives no guarantee and
// no error.
int SyncOne(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | flags);
    if (fd < 0) {
        return errno;
    }
    int result = 0;
    if (::fsync(fd) != 0 && errno != EINVAL) {
        result = errno;
    }
    if (::close(fd) != 0 && result == 0 && errno != EINTR) {
        result = errno;
    }
    return result;
}

// Syncs a new file, or a new folder with every file and folder in it; the first errno, or 0.
int SyncTree(const std::string& path) {
    struct stat info {};
    if (!Exists(path, info)) {
        return errno;
    }
    if (S_ISREG(info.st_mode)) {
        return SyncOne(path, 0);
    }
    if (!S_ISDIR(info.st_mode)) {
        return 0;
    }
    std::error_code error;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end;
         it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        if (error) {
            break;
        }
        const int flags = fs::is_directory(status) ? O_DIRECTORY : 0;
        if (fs::is_regular_file(status) || fs::is_directory(status)) {
            if (const int result = SyncOne(it->path().string(), flags); result != 0) {
                return result;
            }
        }
    }
    if (error) {
        return error.value();
    }
    return SyncOne(path, O_DIRECTORY);
}

// The exclusive lock of one output's commit: flock on DIR/.NAME.lock, which is removed while
// still locked, so that a process that opened it before sees on locking that the name now leads
// elsewhere and opens again.
class TCommitLock {
public:
    TCommitLock(const std::string& folder, const std::string& name, const std::string& finalPath)
        : m_path(Join(folder, "." + name + ".lock")) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            // Read-only: another user who may write the folder can still open and lock it.
            m_fd = ::open(m_path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (m_fd < 0) {
                throw ESafeOutputError(finalPath, errno);
            }
            int result = 0;
            while ((result = ::flock(m_fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
            }
            if (result != 0) {
                const int error = errno;
                if (error == EWOULDBLOCK) {
                    ::close(m_fd);
                    m_fd = -1;
                    throw ESafeOutputError(finalPath, EBUSY,
                                           "it is being written by another process");
                }
                // A file system without locks (ENOLCK, EOPNOTSUPP) gives no protection, as with
                // a writer that does not cooperate: the commit goes on unlocked.
                return;
            }
            struct stat held {};
            struct stat named {};
            if (::fstat(m_fd, &held) == 0 && ::lstat(m_path.c_str(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
                return;
            }
            ::close(m_fd);
            m_fd = -1;
        }
        throw ESafeOutputError(finalPath, EBUSY, "it is being written by another process");
    }
    ~TCommitLock() {
        if (m_fd >= 0) {
            ::unlink(m_path.c_str());
            ::close(m_fd);
        }
    }
    TCommitLock(const TCommitLock&) = delete;
    TCommitLock& operator=(const TCommitLock&) = delete;

private:
    std::string m_path;
    int m_fd = -1;
};

// One move of the commit, undone in reverse order when a later one fails.
struct TStep {
    enum TKind {
        Aside,   // FINAL+suffix moved to ASIDE+suffix
        In,      // TEMP+suffix renamed to FINAL+suffix, which was free
        Swapped, // TEMP+suffix and FINAL+suffix exchanged: the older file is at TEMP+suffix
    };
    TKind Kind;
    const std::string* Suffix; // in the commit's own lists, so that recording allocates nothing
};

int Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int Exchange(const std::string& first, const std::string& second) {
    return ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0
               ? 0
               : errno;
}

// Gives a new file the older one's owner and mode, where the system allows it: a file system
// without them (FAT) refuses with EPERM or EOPNOTSUPP, and a user may not give a file away.
int KeepAttributes(const std::string& path, const struct stat& older) {
    const auto refused = [] { return errno == EPERM || errno == EOPNOTSUPP; };
    // Owner first: changing it clears the set-user-ID and set-group-ID bits.
    if (::lchown(path.c_str(), older.st_uid, older.st_gid) != 0 && !refused()) {
        return errno;
    }
    return ::chmod(path.c_str(), older.st_mode & 07777) == 0 || refused() ? 0 : errno;
}

} // namespace

ESafeOutputError::ESafeOutputError(const std::string& path, int systemError)
    : ESafeOutputError(path, systemError, std::strerror(systemError != 0 ? systemError : EIO)) {}

ESafeOutputError::ESafeOutputError(const std::string& path, int systemError,
                                   const std::string& reason)
    : std::runtime_error("cannot write '" + path + "': " + reason), m_path(path), m_reason(reason),
      m_systemError(systemError != 0 ? systemError : EIO) {}

bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int CopyFileInto(const std::string& from, int to) noexcept {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return errno;
    }
    int error = 0;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t put =
                ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno != EINTR) {
                error = errno;
            } else if (put > 0) {
                done += put;
            }
        }
        if (error != 0) {
            break;
        }
    }
    ::close(in);
    return error;
}

TSafeOutput::TSafeOutput(const std::string& finalPath) : m_final(finalPath), m_target(finalPath) {
    if (finalPath.empty()) {
        throw ESafeOutputError(finalPath, ENOENT);
    }
    // A device or a pipe, reached through links or not, is written where it is: /dev/stdout
    // leads through /proc/self/fd/1 to a name like "pipe:[1234]" that no path reaches.
    struct stat info {};
    m_stream =
        ::stat(finalPath.c_str(), &info) == 0 && (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ||
                                                  S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
    if (!m_stream && ::lstat(finalPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // Written where the link leads, as writing through it would: the link stays a link.
        std::error_code error;
        const fs::path target = fs::weakly_canonical(finalPath, error);
        if (error) {
            throw ESafeOutputError(finalPath, error.value());
        }
        m_target = target.string();
    }
    fs::path target(m_target);
    if (!target.has_filename()) {
        target = target.parent_path(); // "out/" names the folder out
    }
    m_name = target.filename().string();
    if (m_name.empty() || m_name == "." || m_name == "..") {
        throw ESafeOutputError(finalPath, EINVAL, "not a file name");
    }
    m_folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    m_stem = fs::path(m_name).stem().string();
    m_ext = fs::path(m_name).extension().string();
    m_tempFolder = m_folder;
    if (m_stream) {
        std::error_code error;
        const fs::path temporary = fs::temp_directory_path(error);
        m_tempFolder = error ? std::string("/tmp") : temporary.string();
    }
    // A number free in the folder, so that no file a crashed process left joins the set.
    const std::string prefix = "." + m_stem + ".geodatum-" + std::to_string(::getpid()) + "-";
    const std::vector<std::string> taken = NamesStartingWith(m_tempFolder, prefix);
    for (;;) {
        const std::string stem = prefix + std::to_string(NextNumber.fetch_add(1));
        const bool used = std::any_of(taken.begin(), taken.end(), [&stem](const std::string& n) {
            return n.starts_with(stem) &&
                   (n.size() == stem.size() || n[stem.size()] == '.' || n[stem.size()] == '-');
        });
        if (!used) {
            m_tempStem = stem;
            break;
        }
    }
    m_temp = TempPathFor(m_ext);
}

TSafeOutput::~TSafeOutput() {
    if (!m_committed) {
        Discard();
    }
}

std::string TSafeOutput::TempPathFor(const std::string& suffix) const {
    return Join(m_tempFolder, m_tempStem + suffix);
}

TCommitHook TSafeOutput::SetCommitHook(TCommitHook hook) {
    const std::lock_guard<std::mutex> hold(HookMutex);
    return std::exchange(Hook, std::move(hook));
}

void TSafeOutput::UseRenameExchange(bool use) noexcept {
    RenameExchange.store(use);
}

// The suffixes of the temporary stem's files: "" for a name without extension, ".shp", ".dbf",
// ".gpkg-wal".
std::vector<std::string> TSafeOutput::TempSuffixes() const {
    std::vector<std::string> suffixes;
    for (const std::string& name : NamesStartingWith(m_tempFolder, m_tempStem)) {
        if (name.size() == m_tempStem.size() || name[m_tempStem.size()] == '.') {
            suffixes.push_back(name.substr(m_tempStem.size()));
        }
    }
    return suffixes;
}

void TSafeOutput::Commit() {
    if (m_committed) {
        return;
    }
    if (m_stream) {
        CommitToStream();
    } else {
        CommitSet();
    }
    m_committed = true;
}

void TSafeOutput::CommitToStream() {
    struct stat info {};
    if (!Exists(m_temp, info)) {
        throw ESafeOutputError(m_final, ENOENT);
    }
    if (!S_ISREG(info.st_mode) || TempSuffixes().size() != 1) {
        throw ESafeOutputError(m_final, EINVAL,
                               "a device or a pipe takes one file, not a set of files or a folder");
    }
    const int out = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) {
        throw ESafeOutputError(m_final, errno);
    }
    int error = CopyFileInto(m_temp, out);
    if (::close(out) != 0 && error == 0 && errno != EINTR) {
        error = errno;
    }
    if (error != 0) {
        throw ESafeOutputError(m_final, error);
    }
    Discard();
}

void TSafeOutput::CommitSet() {
    const TCommitLock lock(m_folder, m_name, m_final);
    CallHook(TCommitPoint::Locked, m_final);

    std::vector<std::string> suffixes = TempSuffixes();
    const auto main = std::find(suffixes.begin(), suffixes.end(), m_ext);
    if (main == suffixes.end()) {
        throw ESafeOutputError(m_final, ENOENT);
    }
    // The main file last: a reader finds the side files in place when it appears.
    suffixes.erase(main);
    std::sort(suffixes.begin(), suffixes.end());
    suffixes.push_back(m_ext);

    const auto finalOf = [this](const std::string& suffix) {
        return Join(m_folder, m_stem + suffix);
    };
    const auto asideOf = [this](const std::string& suffix) {
        return Join(m_folder, m_tempStem + "-old" + suffix);
    };
    struct stat newMain {};
    struct stat oldMain {};
    if (!Exists(m_temp, newMain)) {
        throw ESafeOutputError(m_final, errno);
    }
    const bool hadOld = Exists(m_target, oldMain);
    if (hadOld && S_ISDIR(oldMain.st_mode) != S_ISDIR(newMain.st_mode)) {
        throw ESafeOutputError(m_final, S_ISDIR(oldMain.st_mode) ? EISDIR : ENOTDIR);
    }
    for (const std::string& suffix : suffixes) {
        if (const int error = SyncTree(TempPathFor(suffix)); error != 0) {
            throw ESafeOutputError(m_final, error);
        }
        struct stat older {};
        const bool own =
            Exists(finalOf(suffix), older) && (S_ISREG(older.st_mode) || S_ISDIR(older.st_mode));
        if (own || (hadOld && (S_ISREG(oldMain.st_mode) || S_ISDIR(oldMain.st_mode)))) {
            if (const int error = KeepAttributes(TempPathFor(suffix), own ? older : oldMain);
                error != 0) {
                throw ESafeOutputError(m_final, error);
            }
        }
    }
    // The older side files the new set has no file for, whatever their letters' case.
    std::vector<std::string> stale;
    const std::vector<std::string> owned = OwnedSuffixes(m_ext);
    for (const std::string& name : NamesStartingWith(m_folder, m_stem)) {
        const std::string suffix = name.substr(m_stem.size());
        if (std::find(suffixes.begin(), suffixes.end(), suffix) == suffixes.end() &&
            std::find(owned.begin(), owned.end(), Lower(suffix)) != owned.end()) {
            stale.push_back(suffix);
        }
    }

    // Room for every step beforehand: a step that happened is always recorded.
    std::vector<TStep> done;
    done.reserve(stale.size() + 2 * suffixes.size());
    const auto fail = [this](int error) { throw ESafeOutputError(m_final, error); };
    try {
        for (const std::string& suffix : stale) {
            if (const int error = Rename(finalOf(suffix), asideOf(suffix)); error != 0) {
                fail(error);
            }
            done.push_back({TStep::Aside, &suffix});
            CallHook(TCommitPoint::MovedAside, m_final);
        }
        for (const std::string& suffix : suffixes) {
            const std::string temp = TempPathFor(suffix);
            const std::string final = finalOf(suffix);
            if (Exists(final)) {
                int error = RenameExchange.load() ? Exchange(temp, final) : EINVAL;
                if (error == 0) {
                    done.push_back({TStep::Swapped, &suffix});
                } else if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
                    // No exchange on this file system: the older file aside, the new one in.
                    if ((error = Rename(final, asideOf(suffix))) != 0) {
                        fail(error);
                    }
                    done.push_back({TStep::Aside, &suffix});
                    if ((error = Rename(temp, final)) != 0) {
                        fail(error);
                    }
                    done.push_back({TStep::In, &suffix});
                } else {
                    fail(error);
                }
            } else {
                if (const int error = Rename(temp, final); error != 0) {
                    fail(error);
                }
                done.push_back({TStep::In, &suffix});
            }
            CallHook(TCommitPoint::Renamed, m_final);
        }
        if (const int error = SyncOne(m_folder, O_DIRECTORY); error != 0) {
            fail(error);
        }
        CallHook(TCommitPoint::Installed, m_final);
    } catch (...) {
        // The older set back whole: each step undone, the latest first. The new files go back
        // to their temporary names, which Discard removes.
        for (auto step = done.rbegin(); step != done.rend(); ++step) {
            const std::string temp = TempPathFor(*step->Suffix);
            const std::string final = finalOf(*step->Suffix);
            int error = 0;
            switch (step->Kind) {
            case TStep::Aside:
                error = Rename(asideOf(*step->Suffix), final);
                break;
            case TStep::In:
                error = Rename(final, temp);
                break;
            case TStep::Swapped:
                error = Exchange(temp, final);
                break;
            }
            m_keepHidden = m_keepHidden || error != 0;
        }
        SyncOne(m_folder, O_DIRECTORY);
        if (m_keepHidden) {
            // Nothing older may be lost: the hidden files stay, for a person to sort out.
            const std::string kept = "the older files could not all be put back and are kept "
                                     "under names beginning with " +
                                     m_tempStem;
            try {
                throw;
            } catch (const ESafeOutputError& error) {
                throw ESafeOutputError(m_final, error.SystemError(), error.Reason() + "; " + kept);
            } catch (...) {
                throw ESafeOutputError(m_final, EIO, kept);
            }
        }
        throw;
    }
    // The older set, now under hidden names, goes.
    std::error_code error;
    for (const TStep& step : done) {
        if (step.Kind == TStep::Swapped) {
            fs::remove_all(TempPathFor(*step.Suffix), error);
        } else if (step.Kind == TStep::Aside) {
            fs::remove_all(asideOf(*step.Suffix), error);
        }
    }
    SyncOne(m_folder, O_DIRECTORY);
}

void TSafeOutput::Discard() noexcept {
    if (m_committed || m_keepHidden) {
        return;
    }
    try {
        for (const std::string& name : NamesStartingWith(m_tempFolder, m_tempStem)) {
            const char next = name.size() > m_tempStem.size() ? name[m_tempStem.size()] : '\0';
            const bool aside = name.compare(m_tempStem.size(), 4, "-old") == 0;
            if (next == '\0' || next == '.' || aside) {
                std::error_code error;
                fs::remove_all(Join(m_tempFolder, name), error);
            }
        }
    } catch (...) {
        // Out of memory: nothing more can be removed.
    }
}

} // namespace geodatum
