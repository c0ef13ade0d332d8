// Where a coordinate file may be cut so that both sides convert on their own: between records,
// never inside a record (which may span lines) nor between a CR and its LF.
#include "fileconv/record_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace geodatum {
namespace {

struct Scanned {
    std::vector<std::size_t> Cuts; // every place a cut may fall, after the start
    std::ptrdiff_t CtrlZ = -1;     // where a Ctrl-Z ends the input, -1 when none does
};

// Scans the text given in blocks of blockSize bytes, asking for a cut at every place after the
// start.
Scanned ScanEveryCut(const std::string& text, std::size_t blockSize) {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    TRecordScanner scanner;
    Scanned scanned;
    std::size_t position = 0;
    std::size_t available = 0;
    std::size_t wanted = 1;
    for (;;) {
        if (position == available) {
            if (available == text.size()) {
                return scanned;
            }
            available = std::min(text.size(), available + blockSize);
        }
        const TRecordScanner::TStop stop =
            scanner.Scan(data, position, available, wanted, 1u << 30);
        switch (stop.Kind) {
        case TRecordScanner::TStopKind::CtrlZ:
            scanned.CtrlZ = static_cast<std::ptrdiff_t>(stop.Position);
            return scanned;
        case TRecordScanner::TStopKind::Cut:
            scanned.Cuts.push_back(stop.Position);
            position = stop.Position;
            wanted = stop.Position + 1;
            break;
        case TRecordScanner::TStopKind::More:
            position = available;
            break;
        }
    }
}

TEST(RecordScannerTest, CutsFallBetweenRecordsOnly) {
    struct Case {
        const char* Name;
        std::string Text;
        std::vector<std::size_t> Cuts;
        std::ptrdiff_t CtrlZ;
    };
    const std::vector<Case> cases = {
        // A record over two lines, a blank line, blanks before the last record.
        {"records spanning lines", "1 2\r\n3\r\n4 5 6\r\n\r\n 7", {8, 15, 17, 18}, -1},
        // The numbers after the third and the rest of the line belong to the record.
        {"rest of the line", "1 2 3 9 9\r4 5 6", {10}, -1},
        {"LF line ends", "1 2 3\n\n4 5 6\n", {6, 7, 13}, -1},
        // A line end in the middle of a record is no boundary, whatever its kind.
        {"line ends inside", "1\r2\n3\r\n\n\r4\n5\n6", {7, 8, 9}, -1},
        // A CR LF between records is not cut in two; a LF CR is two line ends.
        {"blank line ends", "1 2 3\r\n\r\n\n\r\r\n4 5 6", {7, 9, 10, 11, 13}, -1},
        {"Ctrl-Z between records", std::string("1 2 3\r\n\x1A") + "4 5 6\r\n", {7}, 7},
        {"Ctrl-Z inside a record", std::string("1 2\r\n\x1A") + "3\r\n", {}, 5},
        {"Ctrl-Z in the rest of the line", std::string("1 2 3 \x1A\r\n4"), {}, 6},
        // Long runs are one number each, however long.
        {"long run", "1 " + std::string(100, '7') + " 3\n4 5 6\n", {105, 111}, -1},
        {"nothing but blanks", " \r\n\t", {1, 3, 4}, -1},
    };
    for (const Case& c : cases) {
        for (const std::size_t blockSize :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1000}}) {
            SCOPED_TRACE(std::string(c.Name) + ", blocks of " + std::to_string(blockSize));
            const Scanned scanned = ScanEveryCut(c.Text, blockSize);
            EXPECT_EQ(scanned.Cuts, c.Cuts);
            EXPECT_EQ(scanned.CtrlZ, c.CtrlZ);
        }
    }
}

TEST(RecordScannerTest, CutsAfterTheWantedSizeOrRecordCount) {
    const std::string text = "1 2 3\r\n4 5 6\r\n7 8 9\r\n1 2 3\r\n";
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    // The first boundary at or after byte 8, then after two records begun since the cut.
    TRecordScanner scanner;
    TRecordScanner::TStop stop = scanner.Scan(data, 0, text.size(), 8, 100);
    EXPECT_EQ(stop.Kind, TRecordScanner::TStopKind::Cut);
    EXPECT_EQ(stop.Position, 14u);
    scanner.StartChunk();
    stop = scanner.Scan(data, 14, text.size(), 1000, 2);
    EXPECT_EQ(stop.Kind, TRecordScanner::TStopKind::Cut);
    EXPECT_EQ(stop.Position, text.size());
    // Nothing wanted yet: all of it scanned, more asked for.
    TRecordScanner fresh;
    stop = fresh.Scan(data, 0, text.size(), 1000, 100);
    EXPECT_EQ(stop.Kind, TRecordScanner::TStopKind::More);
    EXPECT_EQ(stop.Position, text.size());
}

} // namespace
} // namespace geodatum
