// Buffered text files for coordinate files, with the class library's sharing rules and its
// input/output error codes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace geodatum {

// Input/output error codes and their messages.
inline constexpr int IoFileNotFound = 2;          // "File not found"
inline constexpr int IoInvalidFilename = 3;       // "Invalid filename"
inline constexpr int IoTooManyOpenFiles = 4;      // "Too many open files"
inline constexpr int IoAccessDenied = 5;          // "File access denied"
inline constexpr int IoReadBeyondEnd = 100;       // "Read beyond end of file"
inline constexpr int IoDiskFull = 101;            // "Disk full"
inline constexpr int IoInvalidNumericInput = 106; // "Invalid numeric input"
inline constexpr int IoDiskFullSystem = 112;      // "I/O error 112", the system's full disk
// A failure of the system with no code of its own: the message shows the system's error number
// ("I/O error 5" for EIO), which never stands for one of the codes above.
inline constexpr int IoSystemError = -1;

// The message of an input/output error code; "I/O error %d" for a code without its own.
std::string InOutErrorMessage(int code);

// The code of a Linux errno value: one of the codes above for the conditions that are that
// one, IoSystemError for every other.
int InOutErrorCode(int errnoValue) noexcept;

// A failed input/output operation; what() is InOutErrorMessage(ErrorCode), or "I/O error N"
// with N = SystemError when ErrorCode is IoSystemError.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(int code, int systemError = 0);
    // The error of a failed system call. An errno of 0 (a failure that left no number) counts as
    // EIO.
    static EInOutError FromErrno(int errnoValue);

    int ErrorCode;   // the class library's code, or IoSystemError
    int SystemError; // the errno value behind it; 0 when the failure is not the system's
};

// A read that gave up waiting for input because a stop was requested (TTextFile::SetStopRequest).
class EInterrupted : public std::runtime_error {
public:
    EInterrupted();
};

// The reading rules of coordinate files over bytes that come block by block: numbers, line
// ends, the end of the input, line numbers.
class TTextReader {
public:
    // Gives the next block of the input (valid until the next call), or an empty one at the end,
    // after which it is not called again. What it throws passes through the reading call.
    using TSource = std::function<std::span<const unsigned char>()>;

    TTextReader() = default; // an empty input
    explicit TTextReader(TSource source);
    // An input whose first line counts as firstLine.
    TTextReader(TSource source, std::int64_t firstLine);

    // Reads one number: skips blanks (bytes 0..32 except Ctrl-Z) and line ends, reads a run of at
    // most 64 non-blank bytes. Throws EInOutError(106) for a run that is not a number (or is
    // longer than 64 bytes), EInOutError(100) at the end of the input, EOverflow for a value
    // beyond the extended range.
    long double ReadNumber();
    // Skips to just after the next line end (CR LF, CR or LF), or to the end of the input.
    void ReadLn();
    // True when no byte is left or the next byte is Ctrl-Z.
    bool Eof();
    // Skips blanks and line ends, then tests Eof().
    bool SeekEof();
    // Number of the line the next read starts on.
    std::int64_t LineNumber() const noexcept;
    // The bytes of the current block not consumed yet, which count as consumed from now on.
    std::span<const unsigned char> TakeUnread() noexcept;
    // How many bytes of the current block are not consumed yet.
    std::size_t Unread() const noexcept { return m_end - m_pos; }

private:
    bool Fill();
    int Peek();
    void CountLineEnd(unsigned char c) noexcept;
    void SkipBlanks();

    TSource m_source;
    const unsigned char* m_data = nullptr; // bytes m_pos..m_end of it are not consumed yet
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_atEnd = false;
    std::int64_t m_line = 1;
    bool m_afterCr = false; // the last byte consumed was a CR, so a LF next is part of its end
};

// One text file, bound to a name, open for reading or for writing at a time.
class TTextFile {
public:
    TTextFile();
    ~TTextFile(); // closes without reporting errors
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    // Binds the handle to a file name (bytes, as the system takes them). Standard input or output
    // stand in for the file with the special names returned by StandardStreamName().
    void AssignFile(std::string fileName);
    const std::string& FileName() const noexcept;
    static const std::string& StandardStreamName() noexcept;

    // Opens the bound file for reading, letting others read but not write it (fails with code 5
    // while a cooperating opener writes it). A folder is not a file (code 5). An open handle is
    // closed first. Throws EInOutError.
    void Reset();
    // Creates the bound file for writing, replacing its content, letting others only read it;
    // fails with code 5, before anything is truncated, when the file is open for reading or
    // writing by a cooperating opener. An open handle is closed first. Throws EInOutError.
    // Standard output is written from where it stands and is never emptied.
    void Rewrite();
    // Standard input and output take no lock; a regular file behind one of them is shared with
    // the other handles of this process by the same rule: neither side may be open for writing
    // while the other is open (code 5).

    bool IsOpen() const noexcept;

    // A stop request for reading (nullptr for none, the default): while a read waits for a pipe,
    // terminal or device to give input, a non-zero value makes it throw EInterrupted. It is
    // looked at a few times a second and may be set from a signal handler or another thread.
    void SetStopRequest(const std::atomic<int>* stop) noexcept;

    // Reading or writing a closed handle throws EInOutError(103), reading one open for writing
    // 104, writing one open for reading 105 ("I/O error %d").

    // Reads one number: skips blanks (bytes 0..32 except Ctrl-Z) and line ends, reads a run of at
    // most 64 non-blank bytes. Throws EInOutError(106) for a run that is not a number (or is
    // longer than 64 bytes), EInOutError(100) at the end of the input, EOverflow for a value
    // beyond the extended range.
    long double ReadNumber();
    // Skips to just after the next line end (CR LF, CR or LF), or to the end of the input.
    void ReadLn();
    // True when no byte is left or the next byte is Ctrl-Z.
    bool Eof();
    // Skips blanks and line ends, then tests Eof().
    bool SeekEof();
    // Number of the line the next read starts on, counting from 1.
    std::int64_t LineNumber() const noexcept;

    // The input's bytes as they come, for a reader of the caller's own: first those the calls
    // above received and left unconsumed, then block after block from the file; empty at the
    // end. Valid until the next call. Throws EInOutError, or EInterrupted while waiting.
    std::span<const unsigned char> ReadBlock();
    // False when a read now would wait: a pipe, terminal or device with nothing to read yet and
    // no bytes held. A regular file, the end of the input and a failure count as ready.
    bool InputReady() const noexcept;
    // Whether the open file is a regular file (not a pipe, terminal or device).
    bool IsRegularFile() const noexcept;
    // The size of an input that is a regular file, when it was opened; 0 for any other.
    std::uint64_t InputSize() const noexcept;
    // The bytes read from the input so far; may be asked from another thread.
    std::uint64_t BytesRead() const noexcept;

    // Writes value right-aligned in width characters with the given decimals (AppendFileFixed).
    void WriteFixed(long double value, int width, int decimals);
    void WriteChar(char c);
    // Writes CR LF.
    void WriteLn();
    // Writes bytes as they are.
    void Write(std::string_view bytes);
    // What is written reaches the file in blocks of exactly 64 KiB, whatever the pieces it was
    // written in, and the rest when the file is closed.

    // Flushes what is buffered and closes; throws EInOutError when the last write fails (the
    // file is closed all the same). Does nothing on a closed handle. Standard input and output
    // are flushed but stay open.
    void Close();

private:
    struct TImpl;
    std::unique_ptr<TImpl> m_impl;
};

} // namespace geodatum
