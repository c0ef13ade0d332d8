/*
 * Pins the transformation table: the ellipsoid constants, the fields of rows two and five, the
 * bounds of the row lookup, how rows pair up, and the caption bytes. Each check compares long
 * double values with exact equality, so a constant that differs in its last bit fails.
 */
#include "engine/transformation_table.h"

#include <gtest/gtest.h>

namespace geodatum {
namespace {

TEST(TransformationTable, FlatteningsAreReciprocalsInExtended) {
    // 1/298.25 etc. divided in extended precision; a division in double would differ in these
    // bits.
    EXPECT_EQ(SAD69Ellipsoid.F, 0xd.bbc30ece6e4bf69p-12L);
    EXPECT_EQ(CorregoAlegreEllipsoid.F, 0xd.ca8f158c7f91ab8p-12L);
    EXPECT_EQ(WGS84Ellipsoid.F, 0xd.bbad4279f09443dp-12L);
    // The double quotient, widened to extended, is not the stored flattening, so the table's value
    // cannot come from a division in double.
    EXPECT_NE(SAD69Ellipsoid.F, static_cast<long double>(1.0 / 298.25));
    EXPECT_EQ(SIRGASEllipsoid.A, WGS84Ellipsoid.A);
    EXPECT_EQ(SIRGASEllipsoid.F, WGS84Ellipsoid.F);
}

TEST(TransformationTable, RowTwoIsSad69ToWgs84) {
    const TTransformation* row = FindTransformation(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Source.A, 6378160.0L);
    // Written as an extended division, like the named ellipsoid constants, so the row must hold
    // that same quotient.
    EXPECT_EQ(row->Source.F, 1.0L / 298.25L);
    EXPECT_EQ(row->Target.A, 6378137.0L);
    EXPECT_EQ(row->Target.F, 1.0L / 298.257223563L);
    // Long double literals, so the table must hold each shift rounded to extended from its decimal
    // text.
    EXPECT_EQ(row->Shift.DX, -66.87L);
    EXPECT_EQ(row->Shift.DY, 4.37L);
    EXPECT_EQ(row->Shift.DZ, -38.52L);
}

TEST(TransformationTable, RowFiveHasSirgasAsSource) {
    const TTransformation* row = FindTransformation(5);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Source.A, 6378137.0L);
    EXPECT_EQ(row->Source.F, 1.0L / 298.257223563L);
    EXPECT_EQ(row->Target.A, 6378160.0L);
    EXPECT_EQ(row->Shift.DX, 66.798L);
    EXPECT_EQ(row->Shift.DY, -3.59L);
    EXPECT_EQ(row->Shift.DZ, 38.139L);
}

TEST(TransformationTable, IndexOutsideTheTableYieldsNoRow) {
    // A lookup outside the table gives null rather than throwing; the valid indices start at 0,
    // and both neighbours of the range fail.
    EXPECT_EQ(FindTransformation(-1), nullptr);
    EXPECT_EQ(FindTransformation(6), nullptr);
    EXPECT_NE(FindTransformation(0), nullptr);
}

TEST(TransformationTable, PairRowsSwapEllipsoidsAndNegateTheShift) {
    // Rows pair as 0 and 1, 2 and 3, and so on: the odd row reverses the even one, with the
    // ellipsoids swapped and each shift component exactly negated.
    for (int first = 0; first < TransformationCount; first += 2) {
        const TTransformation& a = *FindTransformation(first);
        const TTransformation& b = *FindTransformation(first + 1);
        EXPECT_EQ(a.Source.A, b.Target.A) << first;
        EXPECT_EQ(a.Source.F, b.Target.F) << first;
        EXPECT_EQ(a.Target.A, b.Source.A) << first;
        EXPECT_EQ(a.Target.F, b.Source.F) << first;
        EXPECT_EQ(a.Shift.DX, -b.Shift.DX) << first;
        EXPECT_EQ(a.Shift.DY, -b.Shift.DY) << first;
        EXPECT_EQ(a.Shift.DZ, -b.Shift.DZ) << first;
        // Every row has SAD/69 on one side.
        EXPECT_TRUE(a.Source.A == SAD69Ellipsoid.A || a.Target.A == SAD69Ellipsoid.A) << first;
    }
}

TEST(TransformationTable, CaptionsAreWindows1252BytesInTableOrder) {
    // Compared as raw bytes, not decoded text; the caption at position i belongs to row i.
    const auto captions = TransformationCaptions();
    EXPECT_EQ(captions[0], "SAD/69 \x97\x97\x9B C\xD3RREGO ALEGRE");
    EXPECT_EQ(captions[1], "C\xD3RREGO ALEGRE   \x97\x9B SAD/69");
    EXPECT_EQ(captions[2], "SAD/69 \x97\x97\x97\x97\x97\x97\x97\x9B WGS84");
    EXPECT_EQ(captions[3], "WGS84 \x97\x97\x97\x97\x97\x97\x97\x9B  SAD/69");
    EXPECT_EQ(captions[4], "SAD/69-------------\x9B"
                           "SIRGAS");
    EXPECT_EQ(captions[5], "SIRGAS-------------\x9B"
                           "SAD/69");
}

} // namespace
} // namespace geodatum
