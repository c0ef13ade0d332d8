// Buffered text files over POSIX descriptors: open file description locks for the sharing
// rules, one 64 KiB buffer per file, the reading rules over blocks of bytes (TTextReader), and
// the fixed-point writer that hands the file whole 64 KiB blocks.
#include "platform/text_file.h"

#include "platform/conversions.h"
#include "platform/float_errors.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace geodatum {

namespace {

constexpr unsigned char CtrlZ = 26;
constexpr unsigned char Cr = 13;
constexpr unsigned char Lf = 10;

// Large enough that a read or write syscall costs little per record, small enough to stay in
// the first-level caches' neighbourhood; files of any size stream through it.
constexpr std::size_t BufferSize = 64 * 1024;

// Input/output errors of the class library that the system reports by these codes.
constexpr int IoFileNotOpen = 103;
constexpr int IoNotOpenForInput = 104;
constexpr int IoNotOpenForOutput = 105;

// A blank separates numbers: any byte up to 32 except Ctrl-Z, which ends the file.
constexpr bool IsBlank(unsigned char c) noexcept {
    return c <= 32 && c != CtrlZ;
}

// Where the run of non-blank bytes (bytes above 32) that starts at data[p] ends: the offset of
// the first byte up to 32 at or after p, or end. Eight bytes are tested at a time: a byte below
// 33 sets the top bit of its lane in (word - 0x21 in every lane) & ~word; a borrow can set it in
// a later lane too, but never in one before the first such byte, the lowest lane set.
std::size_t RunEnd(const unsigned char* data, std::size_t p, std::size_t end) noexcept {
    static_assert(std::endian::native == std::endian::little);
    constexpr std::uint64_t Lanes33 = 0x2121212121212121;
    constexpr std::uint64_t TopBits = 0x8080808080808080;
    while (end - p >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + p, 8);
        const std::uint64_t below33 = (word - Lanes33) & ~word & TopBits;
        if (below33 != 0) {
            return p + static_cast<std::size_t>(std::countr_zero(below33) / 8);
        }
        p += 8;
    }
    while (p < end && data[p] > 32) {
        ++p;
    }
    return p;
}

// The value of a number read, or the error of a token that gives none.
long double NumberValue(const TFileNumber& number) {
    switch (number.Status) {
    case TFileNumberStatus::Ok:
        return number.Value;
    case TFileNumberStatus::Overflow:
        throw EOverflow();
    case TFileNumberStatus::Invalid:
        break;
    }
    throw EInOutError(IoInvalidNumericInput);
}

[[noreturn]] void ThrowErrno(int errnoValue) {
    throw EInOutError::FromErrno(errnoValue);
}

// Takes a lock over the whole file; false when another open file description holds a
// conflicting one. File systems without such locks give no protection, as with a reader that
// does not cooperate.
bool LockWholeFile(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    lock.l_pid = 0; // must be 0 for open file description locks
    while (fcntl(fd, F_OFD_SETLK, &lock) == -1) {
        if (errno == EINTR) {
            continue;
        }
        return errno != EAGAIN && errno != EACCES;
    }
    return true;
}

// The regular files this process has open through TTextFile. Standard input and output take no
// lock (their open file description may be shared with the shell that started the program and
// outlive it), so the sharing rule between them and the other side of a conversion is kept here:
// a file may not be written through one handle and read or written through another when either
// handle is a standard stream. Named files are kept apart by their locks alone.
class TOpenFiles {
public:
    struct TEntry {
        dev_t Device;
        ino_t Inode;
        bool Standard;
        bool Writing;
        std::uint64_t Id;
    };

    // Registers a file; 0 when it conflicts with one already open.
    std::uint64_t Add(const struct stat& info, bool standard, bool writing) {
        const std::lock_guard<std::mutex> hold(m_mutex);
        for (const TEntry& open : m_entries) {
            if (open.Device == info.st_dev && open.Inode == info.st_ino &&
                (open.Standard || standard) && (open.Writing || writing)) {
                return 0;
            }
        }
        m_entries.push_back({info.st_dev, info.st_ino, standard, writing, ++m_lastId});
        return m_lastId;
    }

    void Remove(std::uint64_t id) noexcept {
        const std::lock_guard<std::mutex> hold(m_mutex);
        std::erase_if(m_entries, [id](const TEntry& entry) { return entry.Id == id; });
    }

private:
    std::mutex m_mutex;
    std::vector<TEntry> m_entries;
    std::uint64_t m_lastId = 0;
};

TOpenFiles& OpenFiles() {
    static TOpenFiles files;
    return files;
}

} // namespace

std::string InOutErrorMessage(int code) {
    switch (code) {
    case IoFileNotFound:
        return "File not found";
    case IoInvalidFilename:
        return "Invalid filename";
    case IoTooManyOpenFiles:
        return "Too many open files";
    case IoAccessDenied:
        return "File access denied";
    case IoReadBeyondEnd:
        return "Read beyond end of file";
    case IoDiskFull:
        return "Disk full";
    case IoInvalidNumericInput:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

int InOutErrorCode(int errnoValue) noexcept {
    switch (errnoValue) {
    case ENOENT:
        return IoFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return IoInvalidFilename;
    case EMFILE:
    case ENFILE:
        return IoTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return IoAccessDenied;
    case ENOSPC:
        return IoDiskFullSystem;
    default:
        return IoSystemError;
    }
}

namespace {

std::string InOutErrorText(int code, int systemError) {
    if (code == IoSystemError) {
        return "I/O error " + std::to_string(systemError);
    }
    return InOutErrorMessage(code);
}

} // namespace

EInOutError::EInOutError(int code, int systemError)
    : std::runtime_error(InOutErrorText(code, systemError)), ErrorCode(code),
      SystemError(systemError) {}

EInterrupted::EInterrupted() : std::runtime_error("Interrupted") {}

EInOutError EInOutError::FromErrno(int errnoValue) {
    // A failure that left no number is the system's general input/output error, never one of
    // the conditions with a name.
    const int system = errnoValue != 0 ? errnoValue : EIO;
    return EInOutError(InOutErrorCode(system), system);
}

TTextReader::TTextReader(TSource source) : m_source(std::move(source)) {}

TTextReader::TTextReader(TSource source, std::int64_t firstLine)
    : m_source(std::move(source)), m_line(firstLine) {}

// Takes the next block from the source; false at the end of the input.
bool TTextReader::Fill() {
    if (m_atEnd || !m_source) {
        m_atEnd = true;
        return false;
    }
    const std::span<const unsigned char> block = m_source();
    if (block.empty()) {
        m_atEnd = true;
        return false;
    }
    m_data = block.data();
    m_pos = 0;
    m_end = block.size();
    return true;
}

// The next byte without consuming it, or -1 at the end of the input.
int TTextReader::Peek() {
    if (m_pos == m_end && !Fill()) {
        return -1;
    }
    return m_data[m_pos];
}

// Counts a consumed line-end byte: CR, LF, and CR LF are one line end each.
void TTextReader::CountLineEnd(unsigned char c) noexcept {
    if (c == Cr) {
        ++m_line;
        m_afterCr = true;
    } else {
        if (c == Lf && !m_afterCr) {
            ++m_line;
        }
        m_afterCr = false;
    }
}

// Consumes blanks, line ends included; stops before the first other byte, Ctrl-Z, or the end
// of the input.
void TTextReader::SkipBlanks() {
    for (;;) {
        if (m_pos == m_end && !Fill()) {
            return;
        }
        while (m_pos < m_end) {
            const unsigned char c = m_data[m_pos];
            if (!IsBlank(c)) {
                return;
            }
            CountLineEnd(c);
            ++m_pos;
        }
    }
}

long double TTextReader::ReadNumber() {
    // Commonly the number starts at once, or after one space: nothing else to skip or count.
    if (m_pos + 1 < m_end && m_data[m_pos] == ' ' && m_data[m_pos + 1] > 32) {
        ++m_pos;
    } else if (m_pos == m_end || m_data[m_pos] <= 32) {
        SkipBlanks();
        const int first = Peek();
        if (first < 0 || first == CtrlZ) {
            throw EInOutError(IoReadBeyondEnd);
        }
    }
    m_afterCr = false;
    // A run that ends inside the current block is read where it stands.
    const std::size_t start = m_pos;
    const std::size_t stop = RunEnd(m_data, start, m_end);
    if (stop < m_end) {
        m_pos = stop;
        if (stop - start > FileNumberMaxLength) {
            throw EInOutError(IoInvalidNumericInput);
        }
        return NumberValue(ReadFileNumber(
            std::string_view(reinterpret_cast<const char*>(m_data) + start, stop - start)));
    }
    // Otherwise the run is kept up to one byte past the limit; the rest of a longer run is
    // consumed unseen, so the next number starts after the whole run.
    std::array<char, FileNumberMaxLength + 1> token;
    std::size_t length = 0;
    for (;;) {
        while (m_pos < m_end && m_data[m_pos] > 32) {
            if (length < token.size()) {
                token[length++] = static_cast<char>(m_data[m_pos]);
            }
            ++m_pos;
        }
        if (m_pos < m_end || !Fill()) {
            break;
        }
    }
    if (length > FileNumberMaxLength) {
        throw EInOutError(IoInvalidNumericInput);
    }
    return NumberValue(ReadFileNumber(std::string_view(token.data(), length)));
}

void TTextReader::ReadLn() {
    for (;;) {
        if (m_pos == m_end && !Fill()) {
            return;
        }
        while (m_pos < m_end) {
            const unsigned char c = m_data[m_pos];
            if (c == CtrlZ) {
                return;
            }
            ++m_pos;
            if (c == Lf) {
                // A blank skip never stops between a CR and its LF, so this LF is a line end
                // of its own.
                CountLineEnd(c);
                return;
            }
            if (c == Cr) {
                CountLineEnd(c);
                if (Peek() == Lf) {
                    ++m_pos;
                }
                m_afterCr = false;
                return;
            }
            m_afterCr = false;
        }
    }
}

bool TTextReader::Eof() {
    const int next = Peek();
    return next < 0 || next == CtrlZ;
}

bool TTextReader::SeekEof() {
    SkipBlanks();
    return Eof();
}

std::int64_t TTextReader::LineNumber() const noexcept {
    return m_line;
}

std::span<const unsigned char> TTextReader::TakeUnread() noexcept {
    const std::span<const unsigned char> unread(m_data + m_pos, m_end - m_pos);
    m_pos = m_end;
    return unread;
}

struct TTextFile::TImpl {
    enum class TMode { Closed, Input, Output };

    std::string m_fileName;
    TMode m_mode = TMode::Closed;
    int m_fd = -1;
    bool m_ownsFd = false;          // false for standard input and output, which stay open
    std::uint64_t m_registered = 0; // its entry in OpenFiles(), 0 for a device or a pipe
    const std::atomic<int>* m_stop = nullptr;

    // Input: the block last read into m_buffer, handed to m_reader; m_atEnd once read() gave 0.
    std::array<unsigned char, BufferSize> m_buffer{};
    bool m_atEnd = false;
    TTextReader m_reader;
    std::uint64_t m_size = 0;                  // of a regular file when it was opened
    std::atomic<std::uint64_t> m_bytesRead{0}; // looked at by other threads

    // Output: what is not written yet.
    std::string m_out;

    void Open(int fd, bool ownsFd, std::uint64_t registered, TMode mode) {
        m_fd = fd;
        m_ownsFd = ownsFd;
        m_registered = registered;
        m_mode = mode;
        m_atEnd = false;
        m_reader =
            mode == TMode::Input ? TTextReader([this] { return ReadBlock(); }) : TTextReader();
        m_bytesRead.store(0, std::memory_order_relaxed);
        struct stat info {};
        m_size = mode == TMode::Input && registered != 0 && fstat(fd, &info) == 0
                     ? static_cast<std::uint64_t>(info.st_size)
                     : 0;
        m_out.clear();
        if (mode == TMode::Output) {
            m_out.reserve(BufferSize);
        }
    }

    void RequireInput() const {
        if (m_mode != TMode::Input) {
            throw EInOutError(m_mode == TMode::Closed ? IoFileNotOpen : IoNotOpenForInput);
        }
    }

    void RequireOutput() const {
        if (m_mode != TMode::Output) {
            throw EInOutError(m_mode == TMode::Closed ? IoFileNotOpen : IoNotOpenForOutput);
        }
    }

    bool StopRequested() const noexcept {
        return m_stop != nullptr && m_stop->load(std::memory_order_relaxed) != 0;
    }

    // Waits until a pipe, terminal or device has something to read (or has hung up, which read()
    // then tells), looking at the stop request a few times a second. A regular file is always
    // ready.
    void WaitForInput() {
        if (m_stop == nullptr || m_registered != 0) {
            return;
        }
        pollfd wanted{m_fd, POLLIN, 0};
        for (;;) {
            if (StopRequested()) {
                throw EInterrupted();
            }
            const int ready = poll(&wanted, 1, 100);
            if (ready > 0 || (ready < 0 && errno != EINTR)) {
                return;
            }
        }
    }

    // Reads the next block of the file; empty at its end, and from then on.
    std::span<const unsigned char> ReadBlock() {
        if (m_atEnd) {
            return {};
        }
        for (;;) {
            WaitForInput();
            const ssize_t count = read(m_fd, m_buffer.data(), m_buffer.size());
            if (count > 0) {
                m_bytesRead.fetch_add(static_cast<std::uint64_t>(count), std::memory_order_relaxed);
                return {m_buffer.data(), static_cast<std::size_t>(count)};
            }
            if (count == 0) {
                m_atEnd = true;
                return {};
            }
            if (errno != EINTR) {
                ThrowErrno(errno);
            }
        }
    }

    // Writes all the bytes, or throws.
    void WriteAll(const char* data, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t count = write(m_fd, data + done, size - done);
            if (count > 0) {
                done += static_cast<std::size_t>(count);
            } else if (count == 0) {
                throw EInOutError(IoDiskFull); // nothing more could be written
            } else if (errno != EINTR) {
                ThrowErrno(errno);
            }
        }
    }

    // Writes out the first `size` bytes of the buffer. The buffer is emptied when writing
    // fails, so a failure is reported once.
    void FlushFront(std::size_t size) {
        try {
            WriteAll(m_out.data(), size);
        } catch (...) {
            m_out.clear();
            throw;
        }
        m_out.erase(0, size);
    }

    // The output reaches the file in blocks of exactly BufferSize bytes, whatever the pieces it
    // was written in, and the rest when the file is closed: where a full disk stops it does not
    // depend on how the lines were put together.
    void FlushWholeBlocks() {
        if (m_out.size() >= BufferSize) {
            FlushFront(m_out.size() - m_out.size() % BufferSize);
        }
    }

    void Flush() { FlushFront(m_out.size()); }

    // Appends bytes, writing whole blocks of a long run straight from it.
    void Append(std::string_view bytes) {
        if (m_out.size() + bytes.size() < BufferSize) {
            m_out.append(bytes);
            return;
        }
        const std::size_t fill = BufferSize - m_out.size() % BufferSize;
        m_out.append(bytes.substr(0, fill));
        FlushWholeBlocks();
        bytes.remove_prefix(fill);
        const std::size_t whole = bytes.size() - bytes.size() % BufferSize;
        WriteAll(bytes.data(), whole);
        m_out.assign(bytes.substr(whole));
    }

    // Closes the descriptor and returns the first error, reporting nothing.
    std::optional<EInOutError> CloseQuietly() noexcept {
        std::optional<EInOutError> error;
        if (m_mode == TMode::Output) {
            try {
                Flush();
            } catch (const EInOutError& e) {
                error = e;
            }
        }
        if (m_ownsFd && close(m_fd) == -1 && !error && errno != EINTR) {
            error = EInOutError::FromErrno(errno);
        }
        if (m_registered != 0) {
            OpenFiles().Remove(m_registered);
        }
        m_fd = -1;
        m_ownsFd = false;
        m_registered = 0;
        m_mode = TMode::Closed;
        m_out = std::string();
        return error;
    }
};

TTextFile::TTextFile() : m_impl(std::make_unique<TImpl>()) {}

TTextFile::~TTextFile() {
    if (m_impl->m_mode != TImpl::TMode::Closed) {
        m_impl->CloseQuietly();
    }
}

void TTextFile::AssignFile(std::string fileName) {
    m_impl->m_fileName = std::move(fileName);
}

const std::string& TTextFile::FileName() const noexcept {
    return m_impl->m_fileName;
}

const std::string& TTextFile::StandardStreamName() noexcept {
    static const std::string name = "-";
    return name;
}

namespace {

// Opens the bound file for one use: standard input or output for their special name, otherwise
// the named file with the given flags. A regular file is registered in OpenFiles() and then
// prepared by `prepare` (which throws EInOutError when the file may not be used); a named file
// is closed again when opening fails. Returns the descriptor; ownsFd tells whether it is ours to
// close, registered its entry (0 for a device or a pipe).
template <typename Prepare>
int OpenBoundFile(const std::string& fileName, int standardFd, int flags, Prepare prepare,
                  bool& ownsFd, std::uint64_t& registered) {
    ownsFd = fileName != TTextFile::StandardStreamName();
    registered = 0;
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    int fd = standardFd;
    if (ownsFd) {
        fd = open(fileName.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd == -1) {
            ThrowErrno(errno);
        }
    }
    try {
        struct stat info {};
        if (fstat(fd, &info) == -1) {
            ThrowErrno(errno);
        }
        if (S_ISREG(info.st_mode)) {
            // Before `prepare`, which may empty the file.
            registered = OpenFiles().Add(info, !ownsFd, writing);
            if (registered == 0) {
                throw EInOutError(IoAccessDenied);
            }
        }
        prepare(fd, info);
    } catch (...) {
        if (registered != 0) {
            OpenFiles().Remove(registered);
            registered = 0;
        }
        if (ownsFd) {
            close(fd);
        }
        throw;
    }
    return fd;
}

} // namespace

void TTextFile::Reset() {
    if (IsOpen()) {
        Close();
    }
    bool ownsFd = false;
    std::uint64_t registered = 0;
    const int fd = OpenBoundFile(
        m_impl->m_fileName, STDIN_FILENO, O_RDONLY,
        [&ownsFd](int opened, const struct stat& info) {
            if (S_ISDIR(info.st_mode)) {
                throw EInOutError(IoAccessDenied); // a folder is not a file
            }
            if (ownsFd && S_ISREG(info.st_mode) && !LockWholeFile(opened, F_RDLCK)) {
                throw EInOutError(IoAccessDenied);
            }
        },
        ownsFd, registered);
    m_impl->Open(fd, ownsFd, registered, TImpl::TMode::Input);
}

void TTextFile::Rewrite() {
    if (IsOpen()) {
        Close();
    }
    bool ownsFd = false;
    std::uint64_t registered = 0;
    // Not O_TRUNC: the old content may only go once the write lock shows nobody is reading it.
    // Standard output is written where it stands, as the shell opened it.
    const int fd = OpenBoundFile(
        m_impl->m_fileName, STDOUT_FILENO, O_WRONLY | O_CREAT,
        [&ownsFd](int opened, const struct stat& info) {
            if (!ownsFd || !S_ISREG(info.st_mode)) {
                return; // a device or a pipe is shared as it is and has nothing to empty
            }
            if (!LockWholeFile(opened, F_WRLCK)) {
                throw EInOutError(IoAccessDenied);
            }
            if (ftruncate(opened, 0) == -1) {
                ThrowErrno(errno);
            }
        },
        ownsFd, registered);
    m_impl->Open(fd, ownsFd, registered, TImpl::TMode::Output);
}

void TTextFile::SetStopRequest(const std::atomic<int>* stop) noexcept {
    m_impl->m_stop = stop;
}

bool TTextFile::IsOpen() const noexcept {
    return m_impl->m_mode != TImpl::TMode::Closed;
}

long double TTextFile::ReadNumber() {
    m_impl->RequireInput();
    return m_impl->m_reader.ReadNumber();
}

void TTextFile::ReadLn() {
    m_impl->RequireInput();
    m_impl->m_reader.ReadLn();
}

bool TTextFile::Eof() {
    m_impl->RequireInput();
    return m_impl->m_reader.Eof();
}

bool TTextFile::SeekEof() {
    m_impl->RequireInput();
    return m_impl->m_reader.SeekEof();
}

std::int64_t TTextFile::LineNumber() const noexcept {
    return m_impl->m_reader.LineNumber();
}

std::span<const unsigned char> TTextFile::ReadBlock() {
    m_impl->RequireInput();
    const std::span<const unsigned char> unread = m_impl->m_reader.TakeUnread();
    return unread.empty() ? m_impl->ReadBlock() : unread;
}

bool TTextFile::InputReady() const noexcept {
    if (m_impl->m_mode != TImpl::TMode::Input || m_impl->m_registered != 0 || m_impl->m_atEnd ||
        m_impl->m_reader.Unread() > 0) {
        return true;
    }
    pollfd wanted{m_impl->m_fd, POLLIN, 0};
    return poll(&wanted, 1, 0) != 0; // an error too: the read tells it
}

bool TTextFile::IsRegularFile() const noexcept {
    return m_impl->m_registered != 0;
}

std::uint64_t TTextFile::InputSize() const noexcept {
    return m_impl->m_size;
}

std::uint64_t TTextFile::BytesRead() const noexcept {
    return m_impl->m_bytesRead.load(std::memory_order_relaxed);
}

void TTextFile::WriteFixed(long double value, int width, int decimals) {
    m_impl->RequireOutput();
    AppendFileFixed(m_impl->m_out, value, width, decimals);
    m_impl->FlushWholeBlocks();
}

void TTextFile::WriteChar(char c) {
    m_impl->RequireOutput();
    m_impl->m_out.push_back(c);
    m_impl->FlushWholeBlocks();
}

void TTextFile::WriteLn() {
    m_impl->RequireOutput();
    m_impl->m_out.append("\r\n");
    m_impl->FlushWholeBlocks();
}

void TTextFile::Write(std::string_view bytes) {
    m_impl->RequireOutput();
    m_impl->Append(bytes);
}

void TTextFile::Close() {
    if (!IsOpen()) {
        return;
    }
    const std::optional<EInOutError> error = m_impl->CloseQuietly();
    if (error) {
        throw *error;
    }
}

} // namespace geodatum
