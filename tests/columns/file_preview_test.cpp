// A file's start as the window previews it: the delimiter, the decimal mark, the header and the
// coordinate columns of a spreadsheet export and of a DMS list, and a changed setting re-read.
#include "columns/file_preview.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace geodatum {
namespace {

// Binary mode keeps each line end as the file has it, so the preview sees the same bytes as the
// real file.
std::string ReadData(const char* name) {
    std::ifstream in(std::string(GEODATUM_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// columns_br_export.csv: "id;latitude;longitude;altitude", then "1;-19;-40,40311;2623,1".
TEST(FilePreview, FindsASemicolonExportWithDecimalCommas) {
    const std::string start = ReadData("columns_br_export.csv");
    TColumnOptions options;
    // The decimal mark is judged first and then set by hand before previewing. A comma delimiter
    // would split "-40,40311", so the semicolon must win.
    EXPECT_TRUE(JudgeDecimalComma(start, true, options));
    options.DecimalComma = true;
    const TFilePreview preview = PreviewColumnFile(start, true, options);
    ASSERT_EQ(preview.Layout.Status, TPreviewStatus::Ready);
    EXPECT_EQ(preview.Layout.Layout.Delimiter, TDelimiter::Semicolon);
    // Column numbers count from 1. Latitude is the second field, "latitude", so it is 2.
    EXPECT_EQ(preview.Layout.Layout.Columns.Latitude, 2);
    EXPECT_EQ(preview.Layout.Layout.Columns.Longitude, 3);
    EXPECT_EQ(preview.Layout.Layout.Columns.Height, 4);
    ASSERT_GE(preview.Lines.size(), 2u);
    EXPECT_EQ(preview.Lines[0].Kind, TPreviewLineKind::Preamble);
    EXPECT_EQ(preview.Lines[0].Fields,
              (std::vector<std::string>{"id", "latitude", "longitude", "altitude"}));
    EXPECT_EQ(preview.Lines[1].Kind, TPreviewLineKind::Data);
    EXPECT_EQ(preview.Lines[1].Number, 2);
    EXPECT_EQ(preview.Lines[1].Fields,
              (std::vector<std::string>{"1", "-19", "-40,40311", "2623,1"}));
    EXPECT_EQ(preview.FieldCount, 4);
}

// columns_dms.txt: tab-separated "ponto latitude longitude altitude", then "P1 1°00'00"S ...".
TEST(FilePreview, FindsATabbedDmsList) {
    const std::string start = ReadData("columns_dms.txt");
    const TColumnOptions options;
    // Values such as 1°00'00"S carry no decimal comma, so none is judged.
    EXPECT_FALSE(JudgeDecimalComma(start, true, options));
    const TFilePreview preview = PreviewColumnFile(start, true, options);
    ASSERT_EQ(preview.Layout.Status, TPreviewStatus::Ready);
    EXPECT_EQ(preview.Layout.Layout.Delimiter, TDelimiter::Tab);
    EXPECT_EQ(preview.Layout.Layout.Columns.Latitude, 2);
    EXPECT_EQ(preview.Layout.Layout.Columns.Longitude, 3);
    ASSERT_GE(preview.Lines.size(), 2u);
    // The double quote for seconds stays inside the field and is not read as a quote around it.
    EXPECT_EQ(preview.Lines[1].Fields.at(1), "1°00'00\"S");
}

TEST(FilePreview, AChangedSettingIsReadAgain) {
    // The fields are split by blanks, and the decimal marks are commas, so "-23,55" is one field.
    const std::string start = "lat lon h\n-23,55 -46,63 760\n-22,9 -43,2 10\n";
    TColumnOptions options;
    EXPECT_TRUE(JudgeDecimalComma(start, true, options));
    options.DecimalComma = true;
    TFilePreview preview = PreviewColumnFile(start, true, options);
    ASSERT_EQ(preview.Layout.Status, TPreviewStatus::Ready);
    EXPECT_EQ(preview.Layout.Layout.Delimiter, TDelimiter::Blanks);
    // The preamble is counted in bytes: "lat lon h" is 9 characters plus its line end, 10.
    EXPECT_EQ(preview.Layout.Preamble, 10u); // the header "lat lon h"
    EXPECT_EQ(preview.Lines[0].Kind, TPreviewLineKind::Preamble);

    options.HeaderLines = 2;
    options.Columns = TColumnSelection{2, 1, 0};
    preview = PreviewColumnFile(start, true, options);
    ASSERT_EQ(preview.Layout.Status, TPreviewStatus::Ready);
    EXPECT_EQ(preview.Layout.FirstLine, 3);
    EXPECT_EQ(preview.Layout.Layout.Columns.Latitude, 2);
    EXPECT_EQ(preview.Lines[1].Kind, TPreviewLineKind::Preamble);
    EXPECT_EQ(preview.Lines[2].Kind, TPreviewLineKind::Data);
}

} // namespace
} // namespace geodatum
