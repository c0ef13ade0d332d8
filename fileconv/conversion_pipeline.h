// The conversion pipeline: a reading thread cuts the input into pieces, workers convert the
// pieces side by side, the calling thread writes them in input order. It is told the file's
// format: where the input may be cut, how a piece converts and what writing it means.
#pragma once

#include "fileconv/convert_file.h"
#include "platform/text_file.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace geodatum {

class TProgressTicker;

// How the bytes of a piece end.
enum class TPieceEnd {
    Cut,         // where the next piece goes on
    InputEnd,    // at the end of the input
    ReadFailed,  // where reading failed (TPiece::ReadFailure)
    Interrupted, // where reading was stopped on request
    Streams,     // the calling thread converts these bytes and the rest of the input itself
};

// A piece of the input on its way through the pipeline. A format's pieces carry more.
struct TPiece {
    virtual ~TPiece() = default;
    // Ready for the next use; a format that adds fields clears them too.
    virtual void Clear();

    // Filled by the reading thread.
    std::vector<unsigned char> Input;
    TPieceEnd End = TPieceEnd::Cut;
    std::exception_ptr ReadFailure;
    // Filled by a worker.
    std::string Output;
    bool Done = false; // the pipeline's own
};

// The input as the pipeline reads it.
class TPieceInput {
public:
    // The next block (valid until the next call), empty at the end of the input. Throws
    // EInterrupted while waiting for input on a stop request, EInOutError when reading fails.
    virtual std::span<const unsigned char> ReadBlock() = 0;
    // True when a read now would wait (a pipe or terminal that has nothing more yet).
    virtual bool Paused() const noexcept { return false; }

protected:
    ~TPieceInput() = default;
};

// The output as the formats write it.
class TPieceOutput {
public:
    virtual void Write(std::string_view bytes) = 0;

protected:
    ~TPieceOutput() = default;
};

// What the reading side of a format gets from the pipeline.
class TPieceQueue {
public:
    // A piece to fill, once fewer than the limit are in flight; nullptr once the conversion is
    // given up, and then reading ends.
    virtual std::unique_ptr<TPiece> NewPiece() = 0;
    // Hands a filled piece on, in input order. The last one submitted ends other than Cut.
    virtual void Submit(std::unique_ptr<TPiece> piece) = 0;
    // True once reading should end: the piece being filled then ends Interrupted.
    virtual bool Stopping() const noexcept = 0;

protected:
    ~TPieceQueue() = default;
};

// Sizes of the pieces, from TConvertOptions with the defaults filled in.
struct TPieceSizes {
    std::size_t Bytes;       // a piece is cut at the first boundary after this many bytes
    std::uint64_t Records;   // or after this many records
    std::size_t StreamAfter; // with no boundary within this many bytes, the rest streams
};
TPieceSizes PieceSizes(const TConvertOptions& options) noexcept;

// How the input read so far is to be looked at by a format's Scan.
struct TScanState {
    bool AtEnd = false;  // nothing more will be read: the input has ended
    bool Paused = false; // nothing more to read right now: cut at the last boundary there is
    // Nothing more will be read though the input has not ended (reading failed or was stopped):
    // the whole lines held are all there is.
    bool Final = false;
};

// Where a format's Scan stopped in the bytes of the piece being filled.
struct TScanStop {
    enum class TKind {
        More,    // every byte held was looked at; more are needed to go on
        Cut,     // the piece ends at Position; the bytes after it begin the next one
        End,     // the input ends at Position (nothing after it is read)
        Streams, // the piece ends in Streams
    };
    TKind Kind;
    std::size_t Position = 0;
};

// A file format as the pipeline drives it. Begin, Append and Scan run in the reading thread,
// Convert in the workers (each piece in one, several pieces side by side), Write and Stream in
// the calling thread, each piece in input order. On one thread all of them run in the calling
// thread, one piece after the other.
class TPieceFormat {
public:
    virtual ~TPieceFormat() = default;

    virtual std::unique_ptr<TPiece> MakePiece() = 0;

    // A new piece to fill begins where the last one was cut (its Input already holds the bytes
    // read after the cut).
    virtual void Begin(TPiece& piece) = 0;
    // Adds a block read to the piece's input; a format may drop bytes it has no use for.
    virtual void Append(TPiece& piece, std::span<const unsigned char> block, bool atEnd);
    // Looks at the piece's bytes not looked at yet and says where it may be cut. What it throws
    // ends reading as a read failure would.
    virtual TScanStop Scan(TPiece& piece, const TScanState& state) = 0;

    // Converts a piece, in worker number `worker` (0 to workers - 1). Whatever goes wrong is
    // kept in the piece for Write; nothing may escape.
    virtual void Convert(TPiece& piece, int worker) = 0;

    // Writes a converted piece and adds the points it converted to points. False when the
    // conversion ends with this piece; its error, if any, is thrown.
    virtual bool Write(TPiece& piece, TPieceOutput& output, std::uint64_t& points) = 0;

    // The conversion ends on a stop request after the pieces written, before the others read.
    virtual void Interrupt() = 0;

    // For a piece that ends in Streams: converts its bytes and the rest of the input in the
    // calling thread (the reading thread has ended). The ticker hears of the points converted.
    virtual void Stream(TPiece& piece, TPieceInput& input, TPieceOutput& output,
                        TProgressTicker& ticker);
};

// Reads the input block by block, has the format cut it into pieces and submits them; the last
// piece says how the input ended: at its end, where reading failed (ReadFailed) or where it was
// stopped (Interrupted). When the input pauses, the piece is cut at its last boundary, so that
// what came in is converted and written while the input waits. What Submit throws passes
// through; nothing else escapes.
void ReadPieces(TPieceInput& input, TPieceFormat& format, TPieceQueue& queue);

// Runs convert, then closes the input and the output. On an error both files are closed, the
// output keeping what was written, report.LastLine is cleared and the error is rethrown; a
// failure to close names its file in report.FailingFile. Clears report first.
void ConvertAndClose(TTextFile& input, TTextFile& output, TConvertReport& report,
                     const std::function<void()>& convert);

// Converts the open input into the open output through the format on options.Threads workers
// (1 when it is 0) besides a reading thread and the calling one. The reading thread reads with
// a stop request of its own, set when the conversion is given up or options.Stop is seen set.
// Leaves both files open; throws what Write and Stream throw. Returns false, having read
// nothing, when the threads cannot be started.
//
// A stop request seen by the writing thread while it waits for the next piece (the input is the
// slow side) ends reading, and every piece read is converted and written; seen when the next
// piece was ready without waiting (the output is the slow side), it ends the conversion after the
// piece written, as the loop on one thread ends after the record in progress. A stop requested
// before the start reads nothing.
bool RunPipeline(TTextFile& input, TTextFile& output, TPieceFormat& format,
                 const TConvertOptions& options);

// Converts the open input into the open output through the format in the calling thread, one
// piece after the other: read, converted by worker 0, written. A stop request ends reading; the
// piece being filled is converted and written. Leaves both files open; throws what Write throws.
// progress, when not empty, hears of the points written after every piece.
void RunOnCallingThread(TPieceInput& input, TPieceOutput& output, TPieceFormat& format,
                        const TConvertOptions& options,
                        const std::function<void(std::uint64_t points)>& progress);

// The open text files as the pipeline reads and writes them.
class TFileInput final : public TPieceInput {
public:
    explicit TFileInput(TTextFile& file) : m_file(file) {}
    std::span<const unsigned char> ReadBlock() override { return m_file.ReadBlock(); }
    bool Paused() const noexcept override { return !m_file.InputReady(); }

private:
    TTextFile& m_file;
};

class TFileOutput final : public TPieceOutput {
public:
    explicit TFileOutput(TTextFile& file) : m_file(file) {}
    void Write(std::string_view bytes) override { m_file.Write(bytes); }

private:
    TTextFile& m_file;
};

// Converts the open input into the open output with the row `index` as the one-thread loop
// does, through the pipeline. Leaves both files open; throws what the loop would throw, with
// report filled the same way. Returns false, having read nothing, when the threads cannot be
// started.
bool ConvertOnThreads(TTextFile& input, TTextFile& output, int index,
                      const TConvertOptions& options, TConvertReport& report);

} // namespace geodatum
