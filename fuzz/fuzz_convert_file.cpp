// Fuzzes whole coordinate files through the real text file reader and conversion loop, and
// holds the output bytes, the error and its line against a small model of the reading rules
// written here afresh: blanks, the three line ends, Ctrl-Z, the token limit, the end test, a
// record cut by the end of the file. The model reads each token with the platform's number
// reader, transforms with the engine and writes with the fixed-point writer; those have fuzzers
// and tests of their own.
//
// The first input byte chooses the transformation index (bits 0-2, giving -1 to 6) and whether
// the file starts with a pad of blanks or line ends (bits 3-5: 1 blanks, 2 LF, 3 CR LF, others
// none) that puts the refill of the reader's 64 KiB buffer at a position chosen by the second
// byte, and whether the conversion runs on several threads (bit 6); the other bytes are the file.
// The model is not instrumented for coverage: the fuzzer steers by the program's, and tracing the
// model's comparisons over a pad would slow it down.
#include "engine/molodensky.h"
#include "fileconv/convert_file.h"
#include "fuzz/memory_file.h"
#include "platform/conversions.h"
#include "platform/float_errors.h"
#include "platform/text_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace geodatum;

constexpr unsigned char CtrlZ = 26;
constexpr unsigned char Cr = 13;
constexpr unsigned char Lf = 10;

// The reader's buffer size: a pad of this length less the second byte puts the refill that
// many bytes into the fuzzed text.
constexpr std::size_t ReaderBufferSize = 64 * 1024;

// How a conversion ended: the bytes written, and the error (empty when none) with its line.
struct Outcome {
    std::string output;
    std::string error; // "I/O error code N" or a floating-point error's message
    std::int64_t line = 0;
};

std::string IoError(int code) {
    return "I/O error code " + std::to_string(code);
}

// ---- The model ----------------------------------------------------------------------------

// The line each failure names. A number that cannot be read (input/output error 106) or whose
// value is beyond the extended range names the line it stands on (true here) rather than the line
// where its record begins; a record cut by the end of the file and a failed transformation name
// the line where their record begins.
constexpr bool UnreadableNumberNamesItsOwnLine = true;

class Model {
public:
    Model(std::string_view file, int index) : m_file(file), m_index(index) {}

    [[clang::no_sanitize("coverage")]] Outcome Convert() {
        Outcome outcome;
        std::size_t p = 0;
        for (;;) {
            // The end test skips blanks and line ends first.
            p = SkipBlanks(p);
            if (AtEnd(p)) {
                return outcome;
            }
            const std::int64_t recordLine = LineAt(p);
            TGeoPoint point{};
            long double* const fields[] = {&point.Latitude, &point.Longitude, &point.Height};
            for (long double* field : fields) {
                p = SkipBlanks(p);
                if (AtEnd(p)) {
                    return Fail(outcome, IoError(IoReadBeyondEnd), recordLine);
                }
                const std::size_t start = p;
                while (p < m_file.size() && static_cast<unsigned char>(m_file[p]) > 32) {
                    ++p;
                }
                // A run longer than 64 bytes is no number.
                const std::string_view token = m_file.substr(start, p - start);
                const TFileNumber number = token.size() > FileNumberMaxLength
                                               ? TFileNumber{TFileNumberStatus::Invalid, 0.0L}
                                               : ReadFileNumber(token);
                if (number.Status == TFileNumberStatus::Invalid) {
                    return Fail(outcome, IoError(IoInvalidNumericInput),
                                UnreadableNumberNamesItsOwnLine ? LineAt(start) : recordLine);
                }
                if (number.Status == TFileNumberStatus::Overflow) {
                    return Fail(outcome, EOverflow().what(),
                                UnreadableNumberNamesItsOwnLine ? LineAt(start) : recordLine);
                }
                *field = number.Value;
            }
            p = SkipRestOfLine(p);
            std::optional<TGeoPoint> converted;
            try {
                converted = TransformPoint(m_index, point, true);
            } catch (const EMathError& error) {
                return Fail(outcome, error.what(), recordLine);
            }
            if (converted) {
                AppendFileFixed(outcome.output, converted->Latitude, 4, 4);
                outcome.output += ' ';
                AppendFileFixed(outcome.output, converted->Longitude, 4, 4);
                outcome.output += ' ';
                AppendFileFixed(outcome.output, converted->Height, 4, 3);
                outcome.output += "\r\n";
            }
        }
    }

private:
    [[clang::no_sanitize("coverage")]] unsigned char At(std::size_t p) const {
        return static_cast<unsigned char>(m_file[p]);
    }

    // Ctrl-Z ends the file wherever it stands.
    [[clang::no_sanitize("coverage")]] bool AtEnd(std::size_t p) const {
        return p >= m_file.size() || At(p) == CtrlZ;
    }

    // Blanks are the bytes 0 to 32 but Ctrl-Z; line ends are blanks too.
    [[clang::no_sanitize("coverage")]] std::size_t SkipBlanks(std::size_t p) const {
        while (p < m_file.size() && At(p) <= 32 && At(p) != CtrlZ) {
            ++p;
        }
        return p;
    }

    // After the third number: past the next line end (CR LF, CR or LF), or up to Ctrl-Z or the
    // end of the file.
    [[clang::no_sanitize("coverage")]] std::size_t SkipRestOfLine(std::size_t p) const {
        while (p < m_file.size() && At(p) != CtrlZ) {
            const unsigned char c = At(p++);
            if (c == Lf) {
                break;
            }
            if (c == Cr) {
                if (p < m_file.size() && At(p) == Lf) {
                    ++p;
                }
                break;
            }
        }
        return p;
    }

    // The line, from 1, of the byte at p: one more than the line ends that begin before it. A
    // line end begins at every CR and at every LF that does not follow a CR.
    [[clang::no_sanitize("coverage")]] std::int64_t LineAt(std::size_t p) {
        for (; m_counted < p; ++m_counted) {
            const unsigned char c = At(m_counted);
            if (c == Cr || (c == Lf && (m_counted == 0 || At(m_counted - 1) != Cr))) {
                ++m_line;
            }
        }
        return m_line;
    }

    static Outcome Fail(Outcome& outcome, std::string error, std::int64_t line) {
        outcome.error = std::move(error);
        outcome.line = line;
        return outcome;
    }

    std::string_view m_file;
    int m_index;
    std::size_t m_counted = 0; // line ends are counted before this position
    std::int64_t m_line = 1;
};

// ---- The program ----------------------------------------------------------------------------

using fuzzing::Contents;
using fuzzing::Fill;
using fuzzing::MakeMemoryFile;
using fuzzing::MemoryFile;

// threaded: the pipeline with three workers and tiny pieces, so that record boundaries are cut
// everywhere; its outcome must be the one the model gives for the whole file.
Outcome RunProgram(std::string_view file, int index, bool threaded) {
    static const MemoryFile in = MakeMemoryFile("fuzz-in");
    static const MemoryFile out = MakeMemoryFile("fuzz-out");
    Fill(in, file);
    Fill(out, "");

    Outcome outcome;
    TTextFile input;
    input.AssignFile(in.name);
    input.Reset();
    TTextFile output;
    output.AssignFile(out.name);
    output.Rewrite();
    TConvertOptions options;
    options.Threads = threaded ? 3 : 1;
    // Pieces of a few bytes cut a small file everywhere; a file behind a long pad is cut into
    // about 32 pieces, so that a run stays quick.
    options.PieceBytes = std::max<std::size_t>(7, file.size() / 32);
    options.PieceRecords = 2;
    TConvertReport report;
    try {
        ConvertFile(
            input, output, [index] { return index; }, options, report);
    } catch (const EInOutError& error) {
        outcome.error = IoError(error.ErrorCode);
        outcome.line = report.FailingLine;
    } catch (const EMathError& error) {
        outcome.error = error.what();
        outcome.line = report.FailingLine;
    }
    if (input.IsOpen() || output.IsOpen()) {
        std::fprintf(stderr, "fuzz_convert_file: a file is left open\n");
        std::abort();
    }
    outcome.output = Contents(out);
    return outcome;
}

// The file of an input: the pad its first two bytes choose, then its other bytes.
[[clang::no_sanitize("coverage")]] std::string MakeFile(const std::uint8_t* data,
                                                        std::size_t size) {
    const int padKind = (data[0] >> 3) & 7;
    std::string file;
    const std::size_t padLength = ReaderBufferSize - data[1];
    file.reserve(padLength + size);
    switch (padKind) {
    case 1:
        file.assign(padLength, ' ');
        break;
    case 2:
        file.assign(padLength, '\n');
        break;
    case 3:
        for (std::size_t i = 0; i < padLength; ++i) {
            file.push_back(i % 2 == 0 ? '\r' : '\n');
        }
        break;
    default: // no pad
        break;
    }
    file.append(reinterpret_cast<const char*>(data) + 2, size - 2);
    return file;
}

[[noreturn]] void Mismatch(const char* what, const std::string& program, const std::string& model,
                           int index) {
    std::fprintf(stderr, "fuzz_convert_file: %s differs (index %d)\n  program: %s\n  model:   %s\n",
                 what, index, program.c_str(), model.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const int index = (data[0] & 7) - 1;
    const std::string file = MakeFile(data, size);

    const bool threaded = (data[0] & 0x40) != 0;
    const Outcome program = RunProgram(file, index, threaded);
    const Outcome model = Model(file, index).Convert();
    if (program.error != model.error) {
        Mismatch("the error", program.error.empty() ? "none" : program.error,
                 model.error.empty() ? "none" : model.error, index);
    }
    // The line of an error, by the rules at UnreadableNumberNamesItsOwnLine.
    if (!model.error.empty() && program.line != model.line) {
        Mismatch(("the line of \"" + model.error + "\"").c_str(), std::to_string(program.line),
                 std::to_string(model.line), index);
    }
    // No infinity or NaN is ever written.
    if (program.output.find("INF") != std::string::npos ||
        program.output.find("NAN") != std::string::npos) {
        Mismatch("a non-finite number in the output", program.output, model.output, index);
    }
    if (program.output != model.output) {
        Mismatch("the output", program.output, model.output, index);
    }
    return 0;
}
