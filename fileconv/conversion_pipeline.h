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
#include <string>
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

// A file format as the pipeline drives it. Read runs in the reading thread, Convert in the
// workers (each piece in one, several pieces side by side), Write and Stream in the calling
// thread, each piece in input order.
class TPieceFormat {
public:
    virtual ~TPieceFormat() = default;

    virtual std::unique_ptr<TPiece> MakePiece() = 0;

    // Reads the input block by block (TTextFile::ReadBlock), cuts it into pieces and submits
    // them; the last piece says how the input ended. A read failure or interruption ends the
    // last piece (ReadFailed, Interrupted); nothing may escape.
    virtual void Read(TTextFile& input, TPieceQueue& queue) = 0;

    // Converts a piece, in worker number `worker` (0 to workers - 1). Whatever goes wrong is
    // kept in the piece for Write; nothing may escape.
    virtual void Convert(TPiece& piece, int worker) = 0;

    // Writes a converted piece and adds the points it converted to points. False when the
    // conversion ends with this piece; its error, if any, is thrown.
    virtual bool Write(TPiece& piece, TTextFile& output, std::uint64_t& points) = 0;

    // For a piece that ends in Streams: converts its bytes and the rest of the input in the
    // calling thread (the reading thread has ended). The ticker hears of the points converted.
    virtual void Stream(TPiece& piece, TTextFile& input, TTextFile& output,
                        TProgressTicker& ticker);
};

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
bool RunPipeline(TTextFile& input, TTextFile& output, TPieceFormat& format,
                 const TConvertOptions& options);

// Converts the open input into the open output with the row `index` as the one-thread loop
// does, through the pipeline. Leaves both files open; throws what the loop would throw, with
// report filled the same way. Returns false, having read nothing, when the threads cannot be
// started.
bool ConvertOnThreads(TTextFile& input, TTextFile& output, int index,
                      const TConvertOptions& options, TConvertReport& report);

} // namespace geodatum
