// An output written beside its final name and moved into place whole, or not at all: one file,
// a set of files sharing a stem (a Shapefile's .shp, .shx, .dbf ...), or a folder.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace geodatum {

// A failure to write an output. what() is one line naming the output as it was given and the
// reason: "cannot write 'out.shp': No space left on device".
class ESafeOutputError : public std::runtime_error {
public:
    // The reason is the system's text for the errno value (strerror), or the given one.
    ESafeOutputError(const std::string& path, int systemError);
    ESafeOutputError(const std::string& path, int systemError, const std::string& reason);

    const std::string& Path() const noexcept { return m_path; }
    // "No space left on device": what() without "cannot write 'PATH': ".
    const std::string& Reason() const noexcept { return m_reason; }
    // The errno value behind it: ENOSPC, EFBIG ...; EBUSY when another process is committing
    // the same output (Reason() then says so).
    int SystemError() const noexcept { return m_systemError; }

private:
    std::string m_path;
    std::string m_reason;
    int m_systemError;
};

// Whether two names reach the same file (one file under two names, links followed): the same
// device and inode. False when either does not exist.
bool IsSameFile(const std::string& first, const std::string& second);

// Copies the bytes of the file from into the open descriptor to, whole: 0, or the errno of the
// open, read or write that failed.
int CopyFileInto(const std::string& from, int to) noexcept;

// The points of TSafeOutput::Commit where the test hook is called.
enum class TCommitPoint {
    Locked,     // the commit lock on the final name is taken; nothing moved yet
    MovedAside, // an older file the new set does not have was moved to a hidden name
    Renamed,    // one new file is in place (the older one of that name, if any, under a hidden one)
    Installed,  // the whole new set is in place; the older set is still kept under hidden names
};

// Called at each TCommitPoint with the output's final name as given. It may throw: the commit
// then puts the older set back and passes the exception on, as it does for a failing rename.
using TCommitHook = std::function<void(TCommitPoint point, const std::string& finalPath)>;

// An output under construction beside its final name, in the manner of QSaveFile: the caller
// writes the temporary path(s), then Commit() moves the new files into place. The destructor
// removes every temporary file unless Commit() succeeded, so no hidden file is left behind,
// whatever is thrown.
//
// Names: for the final name DIR/STEM.EXT the temporary is DIR/.STEM.geodatum-PID-N.EXT, N unique
// within the process and free in the folder. Files the writer makes beside it with the same
// temporary stem (.STEM.geodatum-PID-N.shx, .STEM.geodatum-PID-N.gpkg-wal) belong to the set
// and go in as STEM.shx, STEM.gpkg-wal. When the temporary is a folder, the output is a folder.
//
// A final name that is a symbolic link: the file it points to is replaced and the link stays.
// A final name that is a device or a pipe (/dev/stdout, /dev/null): see IsStream().
//
// Not thread-safe within one object; distinct objects may be used from distinct threads.
class TSafeOutput {
public:
    // Throws ESafeOutputError for a name that cannot be an output (empty, "." or "..", a link
    // that cannot be followed). A folder that does not exist is not checked here: writing the
    // temporary fails.
    explicit TSafeOutput(const std::string& finalPath);
    ~TSafeOutput();
    TSafeOutput(const TSafeOutput&) = delete;
    TSafeOutput& operator=(const TSafeOutput&) = delete;

    // The name as given, as messages show it.
    const std::string& FinalPath() const noexcept { return m_final; }
    // The file that is replaced: FinalPath(), or where the link FinalPath() leads; a stream is
    // written through FinalPath() as given.
    const std::string& Target() const noexcept { return m_target; }
    // The main temporary file (or folder) to write: a hidden name in the target's folder, or,
    // for a stream, in the temporary folder (TMPDIR or /tmp). Nothing is created here.
    const std::string& TempPath() const noexcept { return m_temp; }
    // The temporary name of a side file: TempPathFor(".dbf") is the temporary stem + ".dbf".
    std::string TempPathFor(const std::string& suffix) const;

    // Whether the target is a character or block device, a pipe or a socket: never replaced by
    // a regular file. Commit() then copies the one temporary file's bytes into it (no lock, no
    // older file kept), and refuses a set of files or a folder. A caller that cannot write
    // through a stream checks this first and refuses before writing.
    bool IsStream() const noexcept { return m_stream; }

    // Moves the new set into place; the writer has closed every file of it (a GDAL dataset
    // closed), so that what Commit() syncs is all there is. In order:
    //  1. takes an exclusive lock on the target (flock on DIR/.NAME.lock, removed at the end);
    //     when another process holds it, throws at once with SystemError() EBUSY and the reason
    //     "it is being written by another process";
    //  2. syncs every new file (and each file and folder of a new folder) to the disk;
    //  3. gives each new file the older one's mode and, where allowed, owner (a new side file
    //     without an older one takes the older main file's);
    //  4. moves the older files the new set does not have (an old .qix beside out.shp, an old
    //     out.gpkg-wal) to hidden names, then swaps each new file with the older one of its name
    //     (renameat2 RENAME_EXCHANGE; moved aside then renamed where the file system has no
    //     exchange), the main file last so that a reader finds the side files in place;
    //  5. syncs the folder, then removes the older set.
    // When a move of 4 fails, the folder cannot be synced or the hook throws, the older set is
    // put back whole, every hidden file is removed and the error passes on: what was there
    // before is as it was (and a failure in 1 to 3 moved nothing). (Should
    // putting back fail too, the hidden files are all kept and the message says under which
    // names: nothing older is lost.)
    // Throws ESafeOutputError naming FinalPath() (ENOENT when no temporary file was written,
    // EISDIR / ENOTDIR when a folder would replace a file or a file a folder). Once it has
    // succeeded, further calls do nothing.
    void Commit();

    // Removes the temporary files now (the destructor does it too). Does nothing after Commit().
    void Discard() noexcept;

    bool Committed() const noexcept { return m_committed; }

    // For tests: replaces the process-wide hook called during Commit() (an empty one for none)
    // and returns the one it replaces.
    static TCommitHook SetCommitHook(TCommitHook hook);
    // For tests: false makes Commit() move older files aside and rename the new ones in, as on a
    // file system without RENAME_EXCHANGE. Process-wide; true by default.
    static void UseRenameExchange(bool use) noexcept;

private:
    std::vector<std::string> TempSuffixes() const;
    void CommitToStream();
    void CommitSet();

    std::string m_final;      // as given
    std::string m_target;     // the name replaced
    std::string m_folder;     // the target's folder ("." for a bare name)
    std::string m_name;       // the target's file name
    std::string m_stem;       // the target's name less its last extension
    std::string m_ext;        // that extension, with its dot, or empty
    std::string m_tempFolder; // m_folder, or the temporary folder for a stream
    std::string m_tempStem;   // ".STEM.geodatum-PID-N", a name in m_tempFolder
    std::string m_temp;
    bool m_stream = false;
    bool m_committed = false;
    // Putting the older set back failed: every hidden file stays, none is discarded.
    bool m_keepHidden = false;
};

} // namespace geodatum
