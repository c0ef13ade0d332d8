// Column files through the pipeline: the reading thread deals with the lines before the data
// (finding the layout) and with lines too long to hold, and cuts the data into pieces of whole
// lines; workers convert the pieces with their own chunk converters; the calling thread writes
// them and reports their errors in input order. On one thread, the column stream.
#include "fileconv/convert_columns.h"

#include "columns/csv_fields.h"
#include "fileconv/conversion_pipeline.h"
#include "fileconv/convert_records.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace geodatum {

namespace {

// A piece of a column file: the lines the reading thread dealt with itself (their output
// already in Output), then data lines from DataStart, then perhaps a line the reading thread
// failed.
struct TColumnPiece final : TPiece {
    // Filled by the reading thread.
    bool HasData = false;       // the layout is known: the bytes from DataStart are data lines
    std::size_t DataStart = 0;  // bytes before it are dealt with
    std::int64_t FirstLine = 0; // the line number at DataStart
    std::int64_t Lines = 0;     // lines dealt with before DataStart and LineError's line
    std::int64_t Records = 0;   // of those, lines that count as records (too long)
    // A line after the data that the reading thread failed: too long, or a header naming no
    // coordinates (LayoutFailed), which stops the conversion whatever KeepGoing says.
    std::optional<TLineError> LineError;
    bool LayoutFailed = false;
    // Filled by a worker.
    TChunkResult Chunk;
    std::vector<TLineError> Errors;
    std::exception_ptr Error; // thrown by the converter
    bool Interrupted = false; // not converted: a stop was requested

    void Clear() override {
        TPiece::Clear();
        HasData = false;
        DataStart = 0;
        FirstLine = 0;
        Lines = 0;
        Records = 0;
        LineError.reset();
        LayoutFailed = false;
        Chunk = {};
        Errors.clear();
        Error = nullptr;
        Interrupted = false;
    }
};

std::string_view Text(const std::vector<unsigned char>& bytes, std::size_t from = 0) {
    return {reinterpret_cast<const char*>(bytes.data()) + from, bytes.size() - from};
}

class TColumnFormat final : public TPieceFormat {
public:
    TColumnFormat(const TColumnConversion& conversion, const TConvertOptions& options,
                  TConvertReport& report, TColumnRun& run)
        : m_conversion(conversion), m_options(options), m_sizes(PieceSizes(options)),
          m_report(report), m_run(run), m_finder(conversion.Options),
          m_converters(static_cast<std::size_t>(std::max(options.Threads, 1))) {}

    std::unique_ptr<TPiece> MakePiece() override { return std::make_unique<TColumnPiece>(); }

    void Read(TTextFile& input, TPieceQueue& queue) override {
        std::unique_ptr<TPiece> piece = queue.NewPiece();
        if (!piece) {
            return;
        }
        Begin(*piece);
        try {
            for (;;) {
                if (queue.Stopping()) {
                    piece->End = TPieceEnd::Interrupted;
                    break;
                }
                std::span<const unsigned char> block = input.ReadBlock();
                const bool atEnd = block.empty();
                if (m_skipping) {
                    block = SkipLongLine(block, atEnd);
                }
                piece->Input.insert(piece->Input.end(), block.begin(), block.end());
                if (!Scan(piece, atEnd, queue)) {
                    return; // given up, or the header names no coordinates
                }
                if (atEnd) {
                    piece->End = TPieceEnd::InputEnd;
                    break;
                }
            }
        } catch (const EInterrupted&) {
            piece->End = TPieceEnd::Interrupted;
        } catch (...) {
            std::exception_ptr failure = std::current_exception();
            // The layout finder may be waiting for lines that will not come: it judges on the
            // whole lines held, so that they are dealt with as the column stream deals with them
            // (a converter that cannot be made for the layout then fails in its place).
            if (m_finderWaiting) {
                try {
                    if (!Scan(piece, false, queue, true)) {
                        return;
                    }
                } catch (...) {
                    failure = std::current_exception();
                }
            }
            piece->End = TPieceEnd::ReadFailed;
            piece->ReadFailure = failure;
        }
        queue.Submit(std::move(piece));
    }

    void Convert(TPiece& base, int worker) override {
        auto& piece = static_cast<TColumnPiece&>(base);
        if (m_options.Stop != nullptr && m_options.Stop->load(std::memory_order_relaxed) != 0) {
            piece.Interrupted = true;
            return;
        }
        if (!piece.HasData) {
            return;
        }
        std::string_view text = Text(piece.Input, piece.DataStart);
        if (piece.End == TPieceEnd::ReadFailed || piece.End == TPieceEnd::Interrupted) {
            text = text.substr(0, WholeLinesLength(text, false));
        }
        try {
            piece.Chunk = m_converters[static_cast<std::size_t>(worker)](
                text, piece.FirstLine, piece.Output, piece.Errors);
        } catch (...) {
            piece.Error = std::current_exception();
        }
    }

    bool Write(TPiece& base, TTextFile& output, std::uint64_t& points) override {
        auto& piece = static_cast<TColumnPiece&>(base);
        if (piece.Interrupted) {
            m_run.Interrupted = true;
            return false;
        }
        if (!piece.Output.empty()) {
            try {
                output.Write(piece.Output);
            } catch (const EInOutError&) {
                m_report.FailingFile = TFileSide::Output;
                throw;
            }
        }
        if (piece.Error) {
            std::rethrow_exception(piece.Error);
        }
        m_run.Lines += piece.Lines + piece.Chunk.Lines;
        m_run.Records += piece.Records + piece.Chunk.Records;
        points += static_cast<std::uint64_t>(piece.Chunk.Records - piece.Chunk.Failed);
        for (const TLineError& error : piece.Errors) {
            ++m_run.LeftOut;
            m_conversion.Errors(error);
        }
        if (piece.Chunk.Stopped) {
            m_run.Stopped = true;
            return false;
        }
        if (piece.LineError) {
            if (!piece.LayoutFailed) {
                ++m_run.LeftOut;
            }
            m_conversion.Errors(*piece.LineError);
            if (piece.LayoutFailed || !m_conversion.Options.KeepGoing) {
                m_run.Stopped = true;
                return false;
            }
        }
        switch (piece.End) {
        case TPieceEnd::Cut:
            return true;
        case TPieceEnd::ReadFailed:
            NoteReadFailure(piece.ReadFailure);
            std::rethrow_exception(piece.ReadFailure);
        case TPieceEnd::Interrupted:
            m_run.Interrupted = true;
            return false;
        case TPieceEnd::InputEnd:
        case TPieceEnd::Streams:
            break;
        }
        return false;
    }

private:
    // A failure of the input itself names the file; any other (a converter made for the
    // layout that cannot be) does not.
    void NoteReadFailure(const std::exception_ptr& failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const EInOutError&) {
            m_report.FailingFile = TFileSide::Input;
        } catch (...) {
        }
    }

    void Begin(TPiece& base) {
        auto& piece = static_cast<TColumnPiece&>(base);
        piece.HasData = m_layoutKnown;
        piece.DataStart = 0;
        piece.FirstLine = m_lineNumber;
        m_scanned = 0;
        m_linesInPiece = 0;
    }

    // Hands the piece on up to m_scanned and starts the next with the bytes after it; false
    // when the conversion was given up.
    bool Cut(std::unique_ptr<TPiece>& piece, TPieceQueue& queue) {
        std::unique_ptr<TPiece> next = queue.NewPiece();
        if (!next) {
            return false;
        }
        const auto cut = piece->Input.begin() + static_cast<std::ptrdiff_t>(m_scanned);
        next->Input.assign(cut, piece->Input.end());
        piece->Input.erase(cut, piece->Input.end());
        queue.Submit(std::move(piece));
        piece = std::move(next);
        Begin(*piece);
        return true;
    }

    // Deals with the whole lines of the piece from m_scanned: the lines before the data go
    // through the layout finder; data lines are counted, and the piece cut once it is large
    // enough; a line too long to hold ends the piece. readFailed: nothing more will be read,
    // though the input has not ended. False when reading ends here.
    bool Scan(std::unique_ptr<TPiece>& piece, bool atEnd, TPieceQueue& queue,
              bool readFailed = false) {
        m_finderWaiting = false;
        TTextLine line{};
        while (NextLine(Text(piece->Input), m_scanned, atEnd, line)) {
            const std::size_t lineSize = line.Text.size() + line.EndLength;
            auto& columnPiece = static_cast<TColumnPiece&>(*piece);
            if (m_layoutKnown) {
                m_scanned += lineSize;
                ++m_lineNumber;
                ++m_linesInPiece;
                if (m_scanned >= m_sizes.Bytes || m_linesInPiece >= m_sizes.Records) {
                    if (!Cut(piece, queue)) {
                        return false;
                    }
                }
                continue;
            }
            if (line.Text.size() > MaxLineLength) {
                m_scanned += lineSize;
                FailLine(columnPiece, LineTooLongMessage);
                if (!Cut(piece, queue)) {
                    return false;
                }
                continue;
            }
            std::string_view following = Text(piece->Input).substr(m_scanned + lineSize);
            if (readFailed) {
                following = following.substr(0, WholeLinesLength(following, false));
            }
            switch (m_finder.Feed(line.Text, m_lineNumber, following, atEnd || readFailed)) {
            case TLayoutFinder::TStep::NeedMore:
                m_finderWaiting = true; // fed again once more is read
                break;
            case TLayoutFinder::TStep::Copy:
                AppendPreambleLine(line.Text, m_conversion.Options, piece->Output);
                piece->Output.append(
                    Text(piece->Input).substr(m_scanned + line.Text.size(), line.EndLength));
                m_scanned += lineSize;
                ++m_lineNumber;
                ++columnPiece.Lines;
                break;
            case TLayoutFinder::TStep::Failed:
                ++columnPiece.Lines;
                columnPiece.LineError = m_finder.Error();
                columnPiece.LayoutFailed = true;
                piece->Input.resize(m_scanned);
                piece->End = TPieceEnd::InputEnd; // nothing after it is read
                queue.Submit(std::move(piece));
                return false;
            case TLayoutFinder::TStep::Ready:
                for (std::size_t worker = 0; worker < m_converters.size(); ++worker) {
                    m_converters[worker] =
                        m_conversion.MakeConverter(static_cast<int>(worker), m_finder.Layout());
                }
                m_layoutKnown = true;
                if (m_lineNumber == 1 && line.Text.starts_with(Utf8ByteOrderMark)) {
                    piece->Output += Utf8ByteOrderMark;
                    m_scanned += Utf8ByteOrderMark.size();
                }
                columnPiece.HasData = true;
                columnPiece.DataStart = m_scanned;
                columnPiece.FirstLine = m_lineNumber;
                break;
            }
            if (m_finderWaiting) {
                break;
            }
        }
        // What is left is the start of a line, ended by a CR when it ends in one.
        const std::size_t held = piece->Input.size() - m_scanned;
        const bool endsInCr = held > 0 && piece->Input.back() == '\r';
        if (!atEnd && held - (endsInCr ? 1 : 0) > MaxLineLength) {
            piece->Input.resize(m_scanned);
            m_skipping = true;
            m_skipAfterCr = endsInCr;
            FailLine(static_cast<TColumnPiece&>(*piece), LineTooLongMessage);
            return Cut(piece, queue);
        }
        return true;
    }

    // The line at m_lineNumber fails in the reading thread; it ends the piece.
    void FailLine(TColumnPiece& piece, std::string_view message) {
        ++piece.Lines;
        ++piece.Records;
        piece.LineError = TLineError{m_lineNumber, 0, std::string(message)};
        ++m_lineNumber;
    }

    // Drops the bytes of a line reported as too long, up to and including its line end; what
    // follows it is returned.
    std::span<const unsigned char> SkipLongLine(std::span<const unsigned char> block, bool atEnd) {
        std::size_t i = 0;
        if (m_skipAfterCr) {
            if (!block.empty() && block[0] == '\n') {
                i = 1;
            }
            m_skipping = block.empty() && !atEnd;
            m_skipAfterCr = m_skipping;
            return block.subspan(i);
        }
        while (i < block.size() && block[i] != '\n' && block[i] != '\r') {
            ++i;
        }
        if (i == block.size()) {
            m_skipping = !atEnd;
            return {};
        }
        if (block[i] == '\r' && i + 1 == block.size()) {
            m_skipAfterCr = true; // an LF may still come
            return {};
        }
        const std::size_t end = i + (block[i] == '\r' && block[i + 1] == '\n' ? 2 : 1);
        m_skipping = false;
        return block.subspan(end);
    }

    const TColumnConversion& m_conversion;
    const TConvertOptions& m_options;
    const TPieceSizes m_sizes;
    TConvertReport& m_report;
    TColumnRun& m_run;

    // The reading thread's.
    TLayoutFinder m_finder;
    bool m_finderWaiting = false; // the finder asked for more input on the line at m_scanned
    bool m_layoutKnown = false;
    std::int64_t m_lineNumber = 1; // of the line at m_scanned
    std::size_t m_scanned = 0;     // bytes of the piece being filled dealt with
    std::uint64_t m_linesInPiece = 0;
    bool m_skipping = false;    // inside a line reported as too long
    bool m_skipAfterCr = false; // that line ended in a CR the last block ended with
    // One a worker, made by the reading thread once the layout is known, before the first
    // piece of data is handed on.
    std::vector<TChunkConverter> m_converters;
};

// The input's blocks for the column stream, copied out as it asks. A read given up on a stop
// request gives nothing; the stream sees the request.
class TBlockSource {
public:
    TBlockSource(TTextFile& input, TConvertReport& report) : m_input(input), m_report(report) {}

    std::size_t operator()(char* buffer, std::size_t capacity) {
        if (m_block.empty()) {
            try {
                m_block = m_input.ReadBlock();
            } catch (const EInterrupted&) {
                return 0;
            } catch (const EInOutError&) {
                m_report.FailingFile = TFileSide::Input;
                throw;
            }
        }
        if (m_block.empty()) {
            return 0; // the end of the input
        }
        const std::size_t count = std::min(capacity, m_block.size());
        std::memcpy(buffer, m_block.data(), count);
        m_block = m_block.subspan(count);
        return count;
    }

private:
    TTextFile& m_input;
    TConvertReport& m_report;
    std::span<const unsigned char> m_block;
};

TColumnRun ConvertOnOneThread(TTextFile& input, TTextFile& output,
                              const TColumnConversion& conversion, const TConvertOptions& options,
                              TConvertReport& report) {
    input.SetStopRequest(options.Stop);
    TProgressTicker ticker(options, input);
    TStreamControl control;
    control.Stop = options.Stop;
    if (options.Progress) {
        control.Progress = [&ticker](const TColumnRun& run) {
            ticker.Report(static_cast<std::uint64_t>(run.Records - run.LeftOut));
        };
    }
    const TColumnRun run = ConvertColumnStream(
        conversion.Options,
        [&conversion](const TColumnLayout& layout) { return conversion.MakeConverter(0, layout); },
        TBlockSource(input, report),
        [&](std::string_view bytes) {
            try {
                output.Write(bytes);
            } catch (const EInOutError&) {
                report.FailingFile = TFileSide::Output;
                throw;
            }
        },
        conversion.Errors, control);
    input.SetStopRequest(nullptr);
    return run;
}

} // namespace

TColumnRun ConvertColumnFile(TTextFile& input, TTextFile& output,
                             const TColumnConversion& conversion, const TConvertOptions& options,
                             TConvertReport& report) {
    TColumnRun run;
    ConvertAndClose(input, output, report, [&] {
        TConvertOptions resolved = options;
        resolved.Threads = WorkerCount(options.Threads);
        bool converted = false;
        if (resolved.Threads > 1) {
            TColumnFormat format(conversion, resolved, report, run);
            converted = RunPipeline(input, output, format, resolved);
        }
        if (!converted) {
            run = ConvertOnOneThread(input, output, conversion, options, report);
        }
        report.Interrupted = run.Interrupted;
        report.LastLine = run.Lines;
    });
    return run;
}

} // namespace geodatum
