// The conversion pipeline: the threads, the pieces in flight and their order, whatever the
// format; and the format of coordinate files, cut at record boundaries found by the record
// scanner, each piece converted by the conversion loop, stopping at the first error exactly
// where the loop on one thread would.
#include "fileconv/conversion_pipeline.h"

#include "fileconv/convert_records.h"
#include "fileconv/record_scanner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace geodatum {

namespace {

// A piece of about 64 KiB holds 1500 to 2000 points, a millisecond or two of work: large enough
// that handing it over costs little, small enough that the pieces in flight stay a few
// megabytes. The record limit bounds the output of a piece of tiny records.
constexpr std::size_t DefaultPieceBytes = 64 * 1024;
constexpr std::uint64_t DefaultPieceRecords = 2048;
// A stretch without a record boundary longer than this (one record spread over a megabyte of
// blanks, or a line of a megabyte) is not held in memory: the rest converts as one stream.
constexpr std::size_t DefaultStreamAfter = 1024 * 1024;
// Pieces read but not yet written (MaxPiecesInFlight): each holds up to about 128 KiB of input
// and 2048 lines of at most about 120 bytes (a longitude and a height just below 2^120 written in
// full), so all of them stay well under 16 MB.
// How often the writing thread looks at the stop request while it waits.
constexpr std::chrono::milliseconds WakeInterval{100};

class TPipeline final : public TPieceQueue {
public:
    TPipeline(TTextFile& input, TPieceFormat& format, const TConvertOptions& options)
        : m_input(input), m_format(format), m_options(options), m_ticker(options, input),
          m_maxInFlight(std::min<std::size_t>(
              MaxPiecesInFlight, 4 + 2 * static_cast<std::size_t>(std::max(options.Threads, 1)))) {
        m_input.SetStopRequest(&m_readerStop);
    }

    ~TPipeline() {
        Cancel();
        if (m_reader.joinable()) {
            m_reader.join();
        }
        for (std::thread& worker : m_workers) {
            worker.join();
        }
        m_input.SetStopRequest(nullptr);
    }

    TPipeline(const TPipeline&) = delete;
    TPipeline& operator=(const TPipeline&) = delete;

    // Starts the workers, then the reading thread. Throws std::system_error when not even one
    // worker, or the reading thread, can be started; nothing is read then.
    void Start(int workers) {
        for (int i = 0; i < workers; ++i) {
            try {
                m_workers.emplace_back([this, i] { WorkLoop(i); });
            } catch (const std::system_error&) {
                if (m_workers.empty()) {
                    throw;
                }
                break; // as many as the system gives
            }
        }
        m_reader = std::thread([this] {
            TFileInput input(m_input);
            ReadPieces(input, m_format, *this);
        });
    }

    // Writes the pieces in input order until the format says the conversion has ended, or a
    // stop request is seen with the next piece ready (see RunPipeline).
    void Write(TTextFile& file) {
        TFileOutput output(file);
        for (;;) {
            std::unique_ptr<TPiece> piece = TakeFront();
            if (!m_draining && StopRequested()) {
                if (!m_waited) {
                    m_format.Interrupt(); // busy writing: the output is the slow side
                    return;
                }
                Drain();
            }
            if (piece->End == TPieceEnd::Streams) {
                m_reader.join(); // it ended with this piece; the input is this thread's now
                m_input.SetStopRequest(m_options.Stop);
                m_ticker.SetBase(m_points);
                TFileInput input(m_input);
                m_format.Stream(*piece, input, output, m_ticker);
                return;
            }
            const bool more = m_format.Write(*piece, output, m_points);
            m_ticker.Report(m_points);
            if (!more) {
                return;
            }
            Recycle(std::move(piece));
        }
    }

    std::unique_ptr<TPiece> NewPiece() override {
        std::unique_lock<std::mutex> hold(m_mutex);
        m_room.wait(hold, [this] { return m_cancelled || m_inFlight < m_maxInFlight; });
        if (m_cancelled) {
            return nullptr;
        }
        ++m_inFlight;
        if (m_spare.empty()) {
            hold.unlock();
            return m_format.MakePiece();
        }
        std::unique_ptr<TPiece> piece = std::move(m_spare.back());
        m_spare.pop_back();
        return piece;
    }

    // To the workers, or straight to the writer when it streams.
    void Submit(std::unique_ptr<TPiece> piece) override {
        {
            const std::lock_guard<std::mutex> hold(m_mutex);
            TPiece* submitted = piece.get();
            m_order.push_back(std::move(piece));
            if (submitted->End == TPieceEnd::Streams) {
                submitted->Done = true;
            } else {
                m_todo.push_back(submitted);
            }
        }
        m_work.notify_one();
        m_done.notify_one();
    }

    bool Stopping() const noexcept override {
        return m_readerStop.load(std::memory_order_relaxed) != 0;
    }

private:
    bool StopRequested() const noexcept {
        return m_options.Stop != nullptr && m_options.Stop->load(std::memory_order_relaxed) != 0;
    }

    void Cancel() {
        {
            const std::lock_guard<std::mutex> hold(m_mutex);
            m_cancelled = true;
        }
        m_readerStop.store(1);
        m_room.notify_all();
        m_work.notify_all();
        m_done.notify_all();
    }

    void Recycle(std::unique_ptr<TPiece> piece) {
        piece->Clear();
        {
            const std::lock_guard<std::mutex> hold(m_mutex);
            m_spare.push_back(std::move(piece));
            --m_inFlight;
        }
        m_room.notify_one();
    }

    void WorkLoop(int worker) {
        for (;;) {
            TPiece* piece = nullptr;
            {
                std::unique_lock<std::mutex> hold(m_mutex);
                m_work.wait(hold, [this] { return m_cancelled || !m_todo.empty(); });
                if (m_cancelled) {
                    return;
                }
                piece = m_todo.front();
                m_todo.pop_front();
            }
            m_format.Convert(*piece, worker);
            {
                const std::lock_guard<std::mutex> hold(m_mutex);
                piece->Done = true;
            }
            m_done.notify_one();
        }
    }

    // Reading ends on a stop request; every piece read is still converted and written.
    void Drain() {
        m_draining = true;
        m_readerStop.store(1);
    }

    // The next piece in input order once it is converted. A stop request seen while waiting is
    // passed on to the reading thread, which may be waiting for input, and every piece read
    // before it is then written.
    std::unique_ptr<TPiece> TakeFront() {
        std::unique_lock<std::mutex> hold(m_mutex);
        m_waited = false;
        for (;;) {
            if (!m_order.empty() && m_order.front()->Done) {
                std::unique_ptr<TPiece> piece = std::move(m_order.front());
                m_order.pop_front();
                return piece;
            }
            if (StopRequested()) {
                Drain();
            }
            m_waited = true;
            m_done.wait_for(hold, WakeInterval);
            hold.unlock();
            m_ticker.Report(m_points);
            hold.lock();
        }
    }

    TTextFile& m_input;
    TPieceFormat& m_format;
    const TConvertOptions& m_options;
    TProgressTicker m_ticker;   // the writing thread's
    std::uint64_t m_points = 0; // written so far
    bool m_draining = false;    // a stop was seen while waiting: the pieces read are written
    bool m_waited = false;      // the last piece taken was waited for: the input is the slow side
    const std::size_t m_maxInFlight;

    std::mutex m_mutex;
    std::condition_variable m_room;              // the reading thread waits for room for a piece
    std::condition_variable m_work;              // workers wait for a piece to convert
    std::condition_variable m_done;              // the writer waits for the next piece in order
    std::deque<std::unique_ptr<TPiece>> m_order; // read, in input order, not yet written
    std::deque<TPiece*> m_todo;                  // read, not yet taken by a worker
    std::vector<std::unique_ptr<TPiece>> m_spare;
    std::size_t m_inFlight = 0; // pieces out of m_spare: being filled, converted or written
    bool m_cancelled = false;
    // Makes the reading thread stop: set on cancelling, and when a stop is requested.
    std::atomic<int> m_readerStop{0};

    std::vector<std::thread> m_workers;
    std::thread m_reader;
};

// A piece of a coordinate file.
struct TRecordPiece final : TPiece {
    // Filled by a worker; lines are counted from 1 at the piece's start.
    TRecordsResult Result;
    std::exception_ptr Error;
    TConvertReport Report;
    std::int64_t LineEnds = 0; // line ends in the piece, when it converted to its end

    void Clear() override {
        TPiece::Clear();
        Result = {};
        Error = nullptr;
        Report = {};
        LineEnds = 0;
    }
};

// The bytes of a piece for a reader, then how the piece ends.
class TPieceSource {
public:
    explicit TPieceSource(const TPiece& piece) : m_piece(piece) {}

    std::span<const unsigned char> operator()() {
        if (!m_given) {
            m_given = true;
            if (!m_piece.Input.empty()) {
                return {m_piece.Input.data(), m_piece.Input.size()};
            }
        }
        switch (m_piece.End) {
        case TPieceEnd::ReadFailed:
            std::rethrow_exception(m_piece.ReadFailure);
        case TPieceEnd::Interrupted:
            throw EInterrupted();
        case TPieceEnd::Cut:
        case TPieceEnd::InputEnd:
        case TPieceEnd::Streams:
            break;
        }
        return {};
    }

private:
    const TPiece& m_piece;
    bool m_given = false;
};

// Coordinate files: three numbers a record, records free to span lines.
class TRecordFormat final : public TPieceFormat {
public:
    TRecordFormat(int index, const TConvertOptions& options, TConvertReport& report)
        : m_index(index), m_options(options), m_workerOptions(options),
          m_sizes(PieceSizes(options)), m_report(report) {
        // A worker converts its piece whole: the stop request is the writer's to act on.
        m_workerOptions.Stop = nullptr;
    }

    std::unique_ptr<TPiece> MakePiece() override { return std::make_unique<TRecordPiece>(); }

    void Begin(TPiece&) override {
        m_scanner.StartChunk();
        m_scanned = 0;
    }

    // Cuts at the first record boundary after the piece size.
    TScanStop Scan(TPiece& piece, const TScanState& state) override {
        if (state.Final) {
            return {TScanStop::TKind::More, m_scanned};
        }
        const TRecordScanner::TStop stop = m_scanner.Scan(
            piece.Input.data(), m_scanned, piece.Input.size(), m_sizes.Bytes, m_sizes.Records);
        switch (stop.Kind) {
        case TRecordScanner::TStopKind::Cut:
            m_scanned = stop.Position;
            return {TScanStop::TKind::Cut, stop.Position};
        case TRecordScanner::TStopKind::CtrlZ:
            return {TScanStop::TKind::End, stop.Position}; // nothing after it is read
        case TRecordScanner::TStopKind::More:
            break;
        }
        m_scanned = piece.Input.size();
        if (state.Paused && m_scanned > 0 && m_scanner.BetweenRecords()) {
            return {TScanStop::TKind::Cut, m_scanned};
        }
        if (piece.Input.size() > m_sizes.StreamAfter) {
            return {TScanStop::TKind::Streams, piece.Input.size()};
        }
        return {TScanStop::TKind::More, m_scanned};
    }

    void Convert(TPiece& base, int) override {
        auto& piece = static_cast<TRecordPiece&>(base);
        TTextReader reader(TPieceSource(piece), 1);
        TStringWriter writer(piece.Output);
        try {
            piece.Result = ConvertRecords(reader, writer, m_index, m_workerOptions, piece.Report);
            piece.LineEnds = reader.LineNumber() - 1;
        } catch (const EInOutError& error) {
            if (piece.End == TPieceEnd::Cut && error.ErrorCode == IoReadBeyondEnd) {
                // The scanner and the loop disagree on where a record ends.
                piece.Error = std::make_exception_ptr(std::logic_error("record across a cut"));
            } else {
                piece.Error = std::current_exception();
            }
        } catch (...) {
            piece.Error = std::current_exception();
        }
    }

    bool Write(TPiece& base, TPieceOutput& output, std::uint64_t& points) override {
        auto& piece = static_cast<TRecordPiece&>(base);
        points += piece.Result.Points;
        if (!piece.Output.empty()) {
            try {
                output.Write(piece.Output);
            } catch (const EInOutError&) {
                m_report.FailingFile = TFileSide::Output;
                throw;
            }
        }
        if (piece.Report.LastLine > 0) {
            m_lastLine = m_lineOffset + piece.Report.LastLine;
        }
        m_report.LastLine = m_lastLine;
        if (m_report.SpanningRecordLine == 0 && piece.Report.SpanningRecordLine > 0) {
            m_report.SpanningRecordLine = m_lineOffset + piece.Report.SpanningRecordLine;
            m_report.SpanningRecordEndLine = m_lineOffset + piece.Report.SpanningRecordEndLine;
        }
        if (piece.Error) {
            m_report.FailingLine =
                piece.Report.FailingLine > 0 ? m_lineOffset + piece.Report.FailingLine : 0;
            m_report.FailingFile = piece.Report.FailingFile;
            std::rethrow_exception(piece.Error);
        }
        if (piece.Result.Interrupted) {
            m_report.Interrupted = true;
            return false;
        }
        if (piece.End != TPieceEnd::Cut) {
            return false;
        }
        m_lineOffset += piece.LineEnds;
        return true;
    }

    void Interrupt() override {
        m_report.LastLine = m_lastLine;
        m_report.Interrupted = true;
    }

    // Converts the piece's bytes and the rest of the input in this thread, as one stream.
    void Stream(TPiece& piece, TPieceInput& input, TPieceOutput& output,
                TProgressTicker& ticker) override {
        bool given = false;
        TTextReader reader(
            [&]() -> std::span<const unsigned char> {
                if (!given) {
                    given = true;
                    if (!piece.Input.empty()) {
                        return {piece.Input.data(), piece.Input.size()};
                    }
                }
                return input.ReadBlock();
            },
            m_lineOffset + 1);
        m_report.LastLine = m_lastLine;
        const TRecordsResult result =
            ConvertRecords(reader, output, m_index, m_options, m_report, &ticker);
        m_report.Interrupted = result.Interrupted;
    }

private:
    const int m_index;
    const TConvertOptions& m_options;
    TConvertOptions m_workerOptions;
    const TPieceSizes m_sizes;
    TConvertReport& m_report;
    // The reading thread's.
    TRecordScanner m_scanner;
    std::size_t m_scanned = 0; // bytes of the piece being filled scanned
    // The writer's: line ends before the piece being written, the last line converted.
    std::int64_t m_lineOffset = 0;
    std::int64_t m_lastLine = 0;
};

// The pipeline run in the calling thread: each piece converted and written as it is submitted.
class TInlineQueue final : public TPieceQueue {
public:
    TInlineQueue(TPieceFormat& format, TPieceOutput& output, const TConvertOptions& options,
                 const std::function<void(std::uint64_t)>& progress)
        : m_format(format), m_output(output), m_options(options), m_progress(progress) {}

    std::unique_ptr<TPiece> NewPiece() override {
        if (m_ended) {
            return nullptr;
        }
        if (m_spare.empty()) {
            return m_format.MakePiece();
        }
        std::unique_ptr<TPiece> piece = std::move(m_spare.back());
        m_spare.pop_back();
        return piece;
    }

    void Submit(std::unique_ptr<TPiece> piece) override {
        if (m_ended) {
            return;
        }
        if (piece->End == TPieceEnd::Streams) {
            throw std::logic_error("a piece streams on the calling thread");
        }
        m_format.Convert(*piece, 0);
        m_ended = !m_format.Write(*piece, m_output, m_points);
        if (m_progress) {
            m_progress(m_points);
        }
        piece->Clear();
        m_spare.push_back(std::move(piece));
    }

    bool Stopping() const noexcept override {
        return m_ended ||
               (m_options.Stop != nullptr && m_options.Stop->load(std::memory_order_relaxed) != 0);
    }

private:
    TPieceFormat& m_format;
    TPieceOutput& m_output;
    const TConvertOptions& m_options;
    const std::function<void(std::uint64_t)>& m_progress;
    std::vector<std::unique_ptr<TPiece>> m_spare;
    std::uint64_t m_points = 0;
    bool m_ended = false;
};

} // namespace

namespace {

// What Submit threw, carried past the handlers of read failures.
struct TSubmitFailure {
    std::exception_ptr Error;
};

} // namespace

void ReadPieces(TPieceInput& input, TPieceFormat& format, TPieceQueue& queue) {
    std::unique_ptr<TPiece> piece = queue.NewPiece();
    if (!piece) {
        return;
    }
    format.Begin(*piece);
    TScanState state;
    enum class TNext { Read, Ended, GivenUp };
    TNext next = TNext::Read;
    // Has the format look at what the piece holds, cutting where it says, until it needs more
    // input. Ended: the piece is the last one.
    const auto scan = [&]() {
        for (;;) {
            const TScanStop stop = format.Scan(*piece, state);
            switch (stop.Kind) {
            case TScanStop::TKind::More:
                return TNext::Read;
            case TScanStop::TKind::Cut: {
                std::unique_ptr<TPiece> fresh = queue.NewPiece();
                if (!fresh) {
                    return TNext::GivenUp;
                }
                const auto rest = piece->Input.begin() + static_cast<std::ptrdiff_t>(stop.Position);
                fresh->Input.assign(rest, piece->Input.end());
                piece->Input.erase(rest, piece->Input.end());
                try {
                    queue.Submit(std::move(piece));
                } catch (...) {
                    throw TSubmitFailure{std::current_exception()};
                }
                piece = std::move(fresh);
                format.Begin(*piece);
                break;
            }
            case TScanStop::TKind::End:
                piece->Input.resize(stop.Position);
                piece->End = TPieceEnd::InputEnd;
                return TNext::Ended;
            case TScanStop::TKind::Streams:
                piece->End = TPieceEnd::Streams;
                return TNext::Ended;
            }
        }
    };
    // Reading ends before the input does: the format deals with the whole lines it holds, then
    // the piece ends as `end` says unless the format ended it.
    const auto finish = [&](TPieceEnd end, std::exception_ptr failure) {
        state = {false, false, true};
        try {
            next = scan();
        } catch (const TSubmitFailure& submit) {
            std::rethrow_exception(submit.Error);
        } catch (...) {
            failure = std::current_exception();
            end = TPieceEnd::ReadFailed;
            next = TNext::Read;
        }
        if (next == TNext::Read) {
            piece->End = end;
            piece->ReadFailure = failure;
            next = TNext::Ended;
        }
    };
    while (next == TNext::Read) {
        if (queue.Stopping()) {
            finish(TPieceEnd::Interrupted, nullptr);
            break;
        }
        std::exception_ptr failure;
        bool interrupted = false;
        try {
            const std::span<const unsigned char> block = input.ReadBlock();
            state.AtEnd = block.empty();
            format.Append(*piece, block, state.AtEnd);
            state.Paused = !state.AtEnd && input.Paused();
            next = scan();
            if (next == TNext::Read && state.AtEnd) {
                piece->End = TPieceEnd::InputEnd;
                next = TNext::Ended;
            }
        } catch (const TSubmitFailure& submit) {
            std::rethrow_exception(submit.Error);
        } catch (const EInterrupted&) {
            interrupted = true;
        } catch (...) {
            failure = std::current_exception();
        }
        if (interrupted) {
            finish(TPieceEnd::Interrupted, nullptr);
        } else if (failure) {
            finish(TPieceEnd::ReadFailed, failure);
        }
    }
    if (next != TNext::GivenUp) {
        queue.Submit(std::move(piece));
    }
}

void TPiece::Clear() {
    Input.clear();
    End = TPieceEnd::Cut;
    ReadFailure = nullptr;
    Output.clear();
    Done = false;
}

void TPieceFormat::Append(TPiece& piece, std::span<const unsigned char> block, bool) {
    piece.Input.insert(piece.Input.end(), block.begin(), block.end());
}

void TPieceFormat::Stream(TPiece&, TPieceInput&, TPieceOutput&, TProgressTicker&) {
    throw std::logic_error("this format does not stream");
}

TPieceSizes PieceSizes(const TConvertOptions& options) noexcept {
    return {options.PieceBytes != 0 ? options.PieceBytes : DefaultPieceBytes,
            options.PieceRecords != 0 ? options.PieceRecords : DefaultPieceRecords,
            options.StreamAfter != 0 ? options.StreamAfter : DefaultStreamAfter};
}

bool RunPipeline(TTextFile& input, TTextFile& output, TPieceFormat& format,
                 const TConvertOptions& options) {
    if (options.Stop != nullptr && options.Stop->load(std::memory_order_relaxed) != 0) {
        format.Interrupt(); // stopped before the start: nothing is read
        return true;
    }
    TPipeline pipeline(input, format, options);
    try {
        pipeline.Start(std::max(options.Threads, 1));
    } catch (const std::system_error&) {
        return false;
    }
    pipeline.Write(output);
    return true;
}

void RunOnCallingThread(TPieceInput& input, TPieceOutput& output, TPieceFormat& format,
                        const TConvertOptions& options,
                        const std::function<void(std::uint64_t points)>& progress) {
    TInlineQueue queue(format, output, options, progress);
    ReadPieces(input, format, queue);
}

bool ConvertOnThreads(TTextFile& input, TTextFile& output, int index,
                      const TConvertOptions& options, TConvertReport& report) {
    TRecordFormat format(index, options, report);
    return RunPipeline(input, output, format, options);
}

} // namespace geodatum
