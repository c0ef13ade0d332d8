// The single-threaded column conversion: blocks read, whole lines converted, the partial line
// at the end of a block kept for the next.
#include "columns/column_stream.h"

#include "columns/csv_fields.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace geodatum {
namespace {

constexpr std::size_t ReadBlockSize = 64 * 1024;
constexpr std::size_t WriteBlockSize = 64 * 1024;
constexpr std::size_t BufferSize = MaxLineLength + ReadBlockSize;

// The length of the line end starting at text[at] (a CR or an LF), 0 when a CR ends the text
// and an LF may still follow it.
std::size_t LineEndLength(std::string_view text, std::size_t at, bool atEnd) {
    if (text[at] == '\n') {
        return 1;
    }
    if (at + 1 < text.size()) {
        return text[at + 1] == '\n' ? 2 : 1;
    }
    return atEnd ? 1 : 0;
}

class TStream {
public:
    TStream(const TColumnOptions& options, const TChunkConverterFactory& makeConverter,
            const TByteSource& source, const TByteSink& sink, const TErrorSink& errors,
            const TStreamControl& control)
        : m_options(options), m_makeConverter(makeConverter), m_source(source), m_sink(sink),
          m_errors(errors), m_control(control), m_finder(options) {}

    TColumnRun Run() {
        while (!m_atEnd && !m_readFailure) {
            if (StopRequested()) {
                break;
            }
            // Whole lines are looked for only when a line end has come in, so that a long line
            // read in small pieces is not searched again for every piece.
            const bool lineEnd = Read();
            if (StopRequested()) {
                break;
            }
            if (!lineEnd && !m_atEnd && !m_readFailure && !m_skipping && m_size <= MaxLineLength) {
                continue;
            }
            if (!SkipLongLine() || !CopyPreamble() || !ConvertRecords() || !CheckPartialLine()) {
                m_run.Stopped = true;
                break;
            }
            if (m_out.size() >= WriteBlockSize) {
                Flush();
            }
            if (m_control.Progress) {
                m_control.Progress(m_run);
            }
        }
        Flush();
        if (m_readFailure) {
            std::rethrow_exception(m_readFailure);
        }
        return m_run;
    }

private:
    std::string_view Buffered() const { return {m_buffer.get(), m_size}; }

    // A stop request has come: the run ends here, the lines held but not dealt with are left.
    bool StopRequested() {
        if (m_control.Stop == nullptr || m_control.Stop->load(std::memory_order_relaxed) == 0) {
            return false;
        }
        m_run.Interrupted = true;
        return true;
    }

    // Reads the next block after what is held; true when it brought a line end. A failure of
    // the source is kept for the end: the whole lines held are dealt with first.
    bool Read() {
        char* const next = m_buffer.get() + m_size;
        std::size_t got = 0;
        try {
            got = m_source(next, std::min(ReadBlockSize, BufferSize - m_size));
        } catch (...) {
            m_readFailure = std::current_exception();
            return true;
        }
        m_size += got;
        m_atEnd = got == 0;
        return std::string_view(next, got).find_first_of("\r\n") != std::string_view::npos;
    }

    // Moves what is left from m_position to the start of the buffer.
    void DropDealtWith() {
        std::memmove(m_buffer.get(), m_buffer.get() + m_position, m_size - m_position);
        m_size -= m_position;
        m_position = 0;
    }

    void Flush() {
        if (!m_out.empty()) {
            m_sink(m_out);
            m_out.clear();
        }
    }

    // A failed record: reported, counted; false when it stops the conversion.
    bool Fail(const TLineError& error) {
        ++m_run.LeftOut;
        if (!m_options.KeepGoing) {
            Flush();
        }
        m_errors(error);
        return m_options.KeepGoing;
    }

    // Drops the rest of a line already reported as too long, up to and including its line end.
    bool SkipLongLine() {
        if (!m_skipping) {
            return true;
        }
        const std::string_view text = Buffered();
        const std::size_t end = text.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            m_size = 0;
            m_skipping = !m_atEnd;
            return true;
        }
        const std::size_t endLength = LineEndLength(text, end, m_atEnd);
        if (endLength == 0) {
            m_position = end; // keep the CR until the next byte is known
            DropDealtWith();
            return true;
        }
        m_position = end + endLength;
        m_skipping = false;
        ++m_lineNumber;
        return true;
    }

    // Feeds whole lines to the layout finder until it knows the layout.
    bool CopyPreamble() {
        TTextLine line{};
        while (!m_converter && !m_skipping && NextLine(Buffered(), m_position, m_atEnd, line)) {
            ++m_run.Lines;
            const std::size_t lineSize = line.Text.size() + line.EndLength;
            if (line.Text.size() > MaxLineLength) {
                ++m_run.Records;
                if (!Fail({m_lineNumber, 0, std::string(LineTooLongMessage)})) {
                    return false;
                }
                m_position += lineSize;
                ++m_lineNumber;
                continue;
            }
            // After a failed read nothing more comes: the layout is judged on the whole lines
            // held.
            std::string_view following = Buffered().substr(m_position + lineSize);
            if (m_readFailure) {
                following = following.substr(0, WholeLinesLength(following, false));
            }
            switch (m_finder.Feed(line.Text, m_lineNumber, following,
                                  m_atEnd || m_readFailure != nullptr)) {
            case TLayoutFinder::TStep::NeedMore:
                --m_run.Lines; // fed again once more is read
                return true;
            case TLayoutFinder::TStep::Copy:
                AppendPreambleLine(line.Text, m_options, m_out);
                m_out.append(Buffered().substr(m_position + line.Text.size(), line.EndLength));
                m_position += lineSize;
                ++m_lineNumber;
                break;
            case TLayoutFinder::TStep::Failed:
                Flush();
                m_errors(m_finder.Error());
                return false;
            case TLayoutFinder::TStep::Ready:
                --m_run.Lines; // the converter counts it
                m_converter = m_makeConverter(m_finder.Layout());
                if (m_lineNumber == 1 && line.Text.starts_with(Utf8ByteOrderMark)) {
                    m_out += Utf8ByteOrderMark;
                    m_position += Utf8ByteOrderMark.size();
                }
                break;
            }
        }
        return true;
    }

    bool ConvertRecords() {
        if (!m_converter || m_skipping) {
            return true;
        }
        const std::string_view rest = Buffered().substr(m_position);
        const std::size_t whole = WholeLinesLength(rest, m_atEnd);
        m_lineErrors.clear();
        const TChunkResult chunk =
            m_converter(rest.substr(0, whole), m_lineNumber, m_out, m_lineErrors);
        m_run.Lines += chunk.Lines;
        m_run.Records += chunk.Records;
        m_lineNumber += chunk.Lines;
        m_position += chunk.Consumed;
        for (const TLineError& error : m_lineErrors) {
            if (!Fail(error)) {
                return false;
            }
        }
        return true;
    }

    // What is left is the start of a line; beyond the longest line it is an error, and the rest
    // of that line is skipped. A CR at the end is the line's end, whatever follows it.
    bool CheckPartialLine() {
        DropDealtWith();
        const bool endsInCr = m_size > 0 && m_buffer[m_size - 1] == '\r';
        if (m_skipping || m_size - (endsInCr ? 1 : 0) <= MaxLineLength) {
            return true;
        }
        ++m_run.Lines;
        ++m_run.Records;
        const TLineError error{m_lineNumber, 0, std::string(LineTooLongMessage)};
        m_size = 0;
        m_skipping = true;
        return Fail(error);
    }

    const TColumnOptions& m_options;
    const TChunkConverterFactory& m_makeConverter;
    const TByteSource& m_source;
    const TByteSink& m_sink;
    const TErrorSink& m_errors;
    const TStreamControl& m_control;
    TLayoutFinder m_finder;
    TChunkConverter m_converter; // empty until the layout is known
    // Bytes read: dealt with up to m_position, held up to m_size. What is held between reads is
    // at most one line of MaxLineLength bytes, so one block more always fits.
    std::unique_ptr<char[]> m_buffer = std::make_unique_for_overwrite<char[]>(BufferSize);
    std::size_t m_size = 0;
    std::size_t m_position = 0;
    bool m_atEnd = false;
    std::exception_ptr m_readFailure; // what the source threw; nothing is read after it
    bool m_skipping = false;          // inside a line reported as too long
    std::int64_t m_lineNumber = 1;
    std::string m_out;
    std::vector<TLineError> m_lineErrors;
    TColumnRun m_run;
};

} // namespace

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
    return TStream(options, makeConverter, source, sink, errors, {}).Run();
}

TColumnRun ConvertColumnStream(const TColumnOptions& options,
                               const TChunkConverterFactory& makeConverter,
                               const TByteSource& source, const TByteSink& sink,
                               const TErrorSink& errors, const TStreamControl& control) {
    return TStream(options, makeConverter, source, sink, errors, control).Run();
}

} // namespace geodatum
