// Where the records of a coordinate file begin, found without reading their numbers, so that the
// input can be cut into pieces that convert on their own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace geodatum {

// Follows the conversion loop through the bytes of an input: a record is three runs of
// non-blank bytes (bytes above 32) separated by blanks (bytes up to 32 but Ctrl-Z, line ends
// included), then the rest of the line where the third ended, up to and including its line end
// (CR LF, CR or LF); blanks between records belong to no record, and Ctrl-Z ends the input.
//
// A cut is a place where the loop stands between records with nothing of a record pending: the
// bytes before it convert to the same lines, and the bytes after it, read by a fresh reader,
// convert to the same lines with their line numbers counted from the cut on. No cut falls
// between a CR and the LF after it.
class TRecordScanner {
public:
    enum class TStopKind {
        More,  // every byte given was scanned; more are needed to go on
        Cut,   // a cut was found
        CtrlZ, // the input ends at a Ctrl-Z
    };
    struct TStop {
        TStopKind Kind;
        std::size_t Position; // offset of the cut or the Ctrl-Z in the bytes given
    };

    // Scans bytes [begin, end) of data, going on from where the previous call stopped (the
    // bytes before begin are those of earlier calls). Stops at the first cut at or after
    // wantedCut, or the first cut once at least wantedRecords records were begun since the last
    // StartChunk() (a cut at the end of the bytes given counts, unless the last was a CR), or at
    // a Ctrl-Z. After a cut the scan goes on from the cut.
    TStop Scan(const unsigned char* data, std::size_t begin, std::size_t end, std::size_t wantedCut,
               std::uint64_t wantedRecords) noexcept;

    // True when the end of the bytes scanned is a cut (nothing of a record pending, the last
    // byte no CR).
    bool BetweenRecords() const noexcept { return m_state == TState::Between && !m_afterCr; }

    // Starts counting records again, after a cut was taken.
    void StartChunk() noexcept { m_records = 0; }

private:
    enum class TState : std::uint8_t {
        Between,  // between records (the loop's top), skipping blanks
        Number,   // in the run of number m_number
        Gap,      // in the blanks before number m_number
        LineRest, // after the third number, up to the line end
        AfterCr,  // a CR ended the record's line; an LF next belongs to it
    };

    TState m_state = TState::Between;
    int m_number = 0;       // 0, 1 or 2 while in a number or the gap before it
    bool m_afterCr = false; // between records, the last byte was a CR
    std::uint64_t m_records = 0;
};

} // namespace geodatum
