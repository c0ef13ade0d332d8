// Column files as a format of the pipeline: the reading side deals with the lines before the data
// (finding the layout) and with lines too long to hold, and cuts the input into pieces of whole
// lines; workers convert the pieces with their own chunk converters; the calling thread writes
// them and reports their errors in input order. On one thread the same, in the calling thread.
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
    }
};

std::string_view Text(const std::vector<unsigned char>& bytes, std::size_t from = 0) {
    return {reinterpret_cast<const char*>(bytes.data()) + from, bytes.size() - from};
}

class TColumnFormat final : public TPieceFormat {
public:
    TColumnFormat(const TColumnConversion& conversion, const TConvertOptions& options,
                  TConvertReport& report, TColumnRun& run)
        : m_conversion(conversion), m_sizes(PieceSizes(options)), m_report(report), m_run(run),
          m_finder(conversion.Options),
          m_converters(static_cast<std::size_t>(std::max(options.Threads, 1))) {}

    std::unique_ptr<TPiece> MakePiece() override { return std::make_unique<TColumnPiece>(); }

    void Begin(TPiece& base) override {
        auto& piece = static_cast<TColumnPiece&>(base);
        piece.HasData = m_layoutKnown;
        piece.DataStart = 0;
        piece.FirstLine = m_lineNumber;
        m_scanned = 0;
        m_searched = 0;
        m_linesInPiece = 0;
    }

    void Append(TPiece& piece, std::span<const unsigned char> block, bool atEnd) override {
        if (m_skipping) {
            block = SkipLongLine(block, atEnd);
        }
        piece.Input.insert(piece.Input.end(), block.begin(), block.end());
    }

    // Deals with the whole lines of the piece from m_scanned: the lines before the data go
    // through the layout finder and are copied; data lines are counted. The piece is cut once it
    // is large enough, at a line too long to hold, and where the input pauses.
    TScanStop Scan(TPiece& base, const TScanState& state) override {
        auto& piece = static_cast<TColumnPiece&>(base);
        if (state.Final && !m_finderWaiting) {
            return {TScanStop::TKind::More, m_scanned};
        }
        const bool atEnd = state.AtEnd;
        // A line that comes in small reads is not searched again for every read: bytes already
        // searched held no line end.
        const std::string_view fresh = Text(piece.Input, std::max(m_searched, m_scanned));
        const bool noLineEnd = m_searched > m_scanned && piece.Input[m_searched - 1] != '\r' &&
                               fresh.find_first_of("\r\n") == std::string_view::npos;
        m_searched = piece.Input.size();
        // The layout finder waiting for lines answers alike until a line end comes in or what
        // follows its line reaches its look-ahead.
        const bool finderAnswersAlike =
            !m_finderWaiting || piece.Input.size() - m_scanned < TLayoutFinder::LookAheadBytes;
        if (noLineEnd && !atEnd && !state.Final && finderAnswersAlike) {
            return PartialLine(piece, state);
        }
        m_finderWaiting = false;
        TTextLine line{};
        while (NextLine(Text(piece.Input), m_scanned, atEnd, line)) {
            const std::size_t lineSize = line.Text.size() + line.EndLength;
            if (m_layoutKnown) {
                m_scanned += lineSize;
                ++m_lineNumber;
                if (++m_linesInPiece >= m_sizes.Records || m_scanned >= m_sizes.Bytes) {
                    return {TScanStop::TKind::Cut, m_scanned};
                }
                continue;
            }
            if (line.Text.size() > MaxLineLength) {
                m_scanned += lineSize;
                FailLine(piece, TMessage(TMessageCode::LineTooLong, {}));
                return {TScanStop::TKind::Cut, m_scanned};
            }
            std::string_view following = Text(piece.Input).substr(m_scanned + lineSize);
            if (state.Final) {
                // Nothing more comes: the layout is judged on the whole lines held.
                following = following.substr(0, WholeLinesLength(following, false));
            }
            switch (m_finder.Feed(line.Text, m_lineNumber, following, atEnd || state.Final)) {
            case TLayoutFinder::TStep::NeedMore:
                m_finderWaiting = true; // fed again once more is read
                break;
            case TLayoutFinder::TStep::Copy:
                AppendPreambleLine(line.Text, m_conversion.Options, piece.Output);
                piece.Output.append(
                    Text(piece.Input).substr(m_scanned + line.Text.size(), line.EndLength));
                m_scanned += lineSize;
                ++m_lineNumber;
                ++piece.Lines;
                // A long run of comments, blank or header lines streams through in pieces too.
                if (++m_linesInPiece >= m_sizes.Records || m_scanned >= m_sizes.Bytes) {
                    return {TScanStop::TKind::Cut, m_scanned};
                }
                break;
            case TLayoutFinder::TStep::Failed:
                ++piece.Lines;
                piece.LineError = m_finder.Error();
                piece.LayoutFailed = true;
                return {TScanStop::TKind::End, m_scanned}; // nothing after it is read
            case TLayoutFinder::TStep::Ready:
                for (std::size_t worker = 0; worker < m_converters.size(); ++worker) {
                    m_converters[worker] =
                        m_conversion.MakeConverter(static_cast<int>(worker), m_finder.Layout());
                }
                m_layoutKnown = true;
                if (m_lineNumber == 1 && line.Text.starts_with(Utf8ByteOrderMark)) {
                    piece.Output += Utf8ByteOrderMark;
                    m_scanned += Utf8ByteOrderMark.size();
                }
                piece.HasData = true;
                piece.DataStart = m_scanned;
                piece.FirstLine = m_lineNumber;
                break;
            }
            if (m_finderWaiting) {
                break;
            }
        }
        return atEnd ? TScanStop{TScanStop::TKind::More, m_scanned} : PartialLine(piece, state);
    }

    // What is left after the whole lines is the start of a line, ended by a CR when it ends in
    // one: beyond the longest line it fails, and the rest of it is skipped as it comes.
    TScanStop PartialLine(TColumnPiece& piece, const TScanState& state) {
        const std::size_t held = piece.Input.size() - m_scanned;
        const bool endsInCr = held > 0 && piece.Input.back() == '\r';
        if (held - (endsInCr ? 1 : 0) > MaxLineLength) {
            piece.Input.resize(m_scanned);
            m_skipping = true;
            m_skipAfterCr = endsInCr;
            FailLine(piece, TMessage(TMessageCode::LineTooLong, {}));
            return {TScanStop::TKind::Cut, m_scanned};
        }
        if (state.Paused && m_scanned > 0) {
            return {TScanStop::TKind::Cut, m_scanned};
        }
        return {TScanStop::TKind::More, m_scanned};
    }

    void Convert(TPiece& base, int worker) override {
        auto& piece = static_cast<TColumnPiece&>(base);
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

    bool Write(TPiece& base, TPieceOutput& output, std::uint64_t& points) override {
        auto& piece = static_cast<TColumnPiece&>(base);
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

    void Interrupt() override { m_run.Interrupted = true; }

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

    // The line at m_lineNumber fails in the reading thread; it ends the piece.
    void FailLine(TColumnPiece& piece, TMessage message) {
        ++piece.Lines;
        ++piece.Records;
        piece.LineError = TLineError{m_lineNumber, 0, std::move(message)};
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
    const TPieceSizes m_sizes;
    TConvertReport& m_report;
    TColumnRun& m_run;

    // The reading thread's.
    TLayoutFinder m_finder;
    bool m_finderWaiting = false; // the finder asked for more input on the line at m_scanned
    bool m_layoutKnown = false;
    std::int64_t m_lineNumber = 1; // of the line at m_scanned
    std::size_t m_scanned = 0;     // bytes of the piece being filled dealt with
    std::size_t m_searched = 0;    // bytes of it searched for a line end
    std::uint64_t m_linesInPiece = 0;
    bool m_skipping = false;    // inside a line reported as too long
    bool m_skipAfterCr = false; // that line ended in a CR the last block ended with
    // One a worker, made by the reading thread once the layout is known, before the first
    // piece of data is handed on.
    std::vector<TChunkConverter> m_converters;
};

// A byte source as the pipeline reads it. A source that gives nothing once a stop is requested
// was waiting for input: reading was stopped, the input has not ended.
class TSourceInput final : public TPieceInput {
public:
    TSourceInput(const TByteSource& source, const std::atomic<int>* stop)
        : m_source(source), m_stop(stop) {}

    std::span<const unsigned char> ReadBlock() override {
        const std::size_t got = m_source(m_buffer.data(), m_buffer.size());
        if (got == 0 && m_stop != nullptr && m_stop->load(std::memory_order_relaxed) != 0) {
            throw EInterrupted();
        }
        return {reinterpret_cast<const unsigned char*>(m_buffer.data()), got};
    }

private:
    const TByteSource& m_source;
    const std::atomic<int>* m_stop;
    std::vector<char> m_buffer = std::vector<char>(64 * 1024);
};

class TSinkOutput final : public TPieceOutput {
public:
    explicit TSinkOutput(const TByteSink& sink) : m_sink(sink) {}
    void Write(std::string_view bytes) override { m_sink(bytes); }

private:
    const TByteSink& m_sink;
};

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
            resolved.Threads = 1;
            run = {};
            TColumnFormat format(conversion, resolved, report, run);
            TProgressTicker ticker(options, input);
            TFileInput in(input);
            TFileOutput out(output);
            input.SetStopRequest(options.Stop);
            RunOnCallingThread(in, out, format, resolved,
                               [&ticker](std::uint64_t points) { ticker.Report(points); });
            input.SetStopRequest(nullptr);
        }
        report.Interrupted = run.Interrupted;
        report.LastLine = run.Lines;
    });
    return run;
}

TColumnRun ConvertColumnStream(const TColumnOptions& options, const TPointTransform& transform,
                               const TByteSource& source, const TByteSink& sink,
                               const TErrorSink& errors) {
    const TChunkConverterFactory makeConverter = [&](const TColumnLayout& layout) {
        return TChunkConverter([converter = TColumnConverter(layout, options, transform)](
                                   std::string_view text, std::int64_t firstLine, std::string& out,
                                   std::vector<TLineError>& lineErrors) {
            return converter.ConvertChunk(text, firstLine, out, lineErrors);
        });
    };
    return ConvertColumnStream(options, makeConverter, source, sink, errors);
}

TColumnRun ConvertColumnStream(const TColumnOptions& options,
                               const TChunkConverterFactory& makeConverter,
                               const TByteSource& source, const TByteSink& sink,
                               const TErrorSink& errors, const TStreamControl& control) {
    TColumnConversion conversion;
    conversion.Options = options;
    conversion.MakeConverter = [&makeConverter](int, const TColumnLayout& layout) {
        return makeConverter(layout);
    };
    conversion.Errors = errors;
    TConvertOptions pipeline;
    pipeline.Threads = 1;
    pipeline.Stop = control.Stop;
    TConvertReport report;
    TColumnRun run;
    TColumnFormat format(conversion, pipeline, report, run);
    TSourceInput input(source, control.Stop);
    TSinkOutput output(sink);
    std::function<void(std::uint64_t)> progress;
    if (control.Progress) {
        progress = [&](std::uint64_t) { control.Progress(run); };
    }
    RunOnCallingThread(input, output, format, pipeline, progress);
    return run;
}

} // namespace geodatum
