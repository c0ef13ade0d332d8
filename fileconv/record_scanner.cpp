// The record scanner: the conversion loop's walk through the bytes, numbers not read.
#include "fileconv/record_scanner.h"

namespace geodatum {

namespace {

constexpr unsigned char CtrlZ = 26;
constexpr unsigned char Cr = 13;
constexpr unsigned char Lf = 10;

constexpr bool IsRunByte(unsigned char c) noexcept {
    return c > 32;
}

} // namespace

TRecordScanner::TStop TRecordScanner::Scan(const unsigned char* data, std::size_t begin,
                                           std::size_t end, std::size_t wantedCut,
                                           std::uint64_t wantedRecords) noexcept {
    std::size_t p = begin;
    while (p < end) {
        const unsigned char c = data[p];
        switch (m_state) {
        case TState::Between:
            // A cut may fall here unless this byte is the LF of a CR just skipped.
            if ((p >= wantedCut || m_records >= wantedRecords) && !(m_afterCr && c == Lf)) {
                return {TStopKind::Cut, p};
            }
            if (c == CtrlZ) {
                return {TStopKind::CtrlZ, p};
            }
            if (IsRunByte(c)) {
                ++m_records;
                m_state = TState::Number;
                m_number = 0;
                m_afterCr = false;
            } else {
                m_afterCr = c == Cr;
            }
            ++p;
            break;
        case TState::Number:
            while (p < end && IsRunByte(data[p])) {
                ++p;
            }
            if (p < end) {
                m_state = m_number == 2 ? TState::LineRest : TState::Gap;
                ++m_number;
            }
            break;
        case TState::Gap:
            if (c == CtrlZ) {
                return {TStopKind::CtrlZ, p};
            }
            if (IsRunByte(c)) {
                m_state = TState::Number;
            }
            ++p;
            break;
        case TState::LineRest:
            if (c == CtrlZ) {
                return {TStopKind::CtrlZ, p};
            }
            ++p;
            if (c == Lf) {
                m_state = TState::Between;
                m_afterCr = false;
            } else if (c == Cr) {
                m_state = TState::AfterCr;
            }
            break;
        case TState::AfterCr:
            if (c == Lf) {
                ++p;
            }
            m_state = TState::Between;
            m_afterCr = false;
            break;
        }
    }
    // At the end of what was given a cut can fall too when nothing is pending; after a CR it
    // depends on the next byte, left to the next call.
    if (m_state == TState::Between && !m_afterCr &&
        (p >= wantedCut || m_records >= wantedRecords)) {
        return {TStopKind::Cut, p};
    }
    return {TStopKind::More, end};
}

} // namespace geodatum
