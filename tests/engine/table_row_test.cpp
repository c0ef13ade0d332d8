// A row of the table applied to a point whose result must be a coordinate.
#include "engine/table_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace geodatum {
namespace {

// Near the poles the abridged formulas leave the sphere: a latitude past 90 or a longitude of
// trillions of degrees is refused, on either axis alone; every result within the ranges a field
// may hold (+-90, +-360) is the engine's own, however odd. Whether a fixture point lies out is
// checked on the engine's result, so the cases keep showing what they claim.
TEST(TransformTableRow, RefusesResultsThatAreNoCoordinates) {
    struct Case {
        int Index;
        TGeoPoint Point;
        bool LatitudeOut;
        bool LongitudeOut;
    };
    const Case cases[] = {
        {4, {90.0L, -57.0L, 0.0L}, true, true},      // 90.00035, -7905223009441.86
        {4, {-90.0L, -46.6L, 0.0L}, true, true},     // -90.00043, -6735635290070.72
        {0, {90.0L, -57.0L, 0.0L}, false, true},     // 89.998, 3916324093832.09
        {4, {89.9999L, -57.0L, 0.0L}, true, false},  // 90.00025, -334.34
        {3, {89.9999L, -57.0L, 0.0L}, false, false}, // 89.99954, 218.47: kept
        {2, {-30.0L, -51.0L, 0.0L}, false, false},   {4, {-90.0L, 0.0L, 100.0L}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.Index << " at " << c.Point.Latitude << ", "
                                          << c.Point.Longitude);
        const TGeoPoint engine = *TransformPoint(c.Index, c.Point, true);
        ASSERT_EQ(std::fabs(engine.Latitude) > 90.0L, c.LatitudeOut);
        ASSERT_EQ(std::fabs(engine.Longitude) > 360.0L, c.LongitudeOut);
        if (c.LatitudeOut || c.LongitudeOut) {
            try {
                (void)TransformTableRow(c.Index, c.Point, true);
                ADD_FAILURE() << "converted";
            } catch (const std::domain_error& error) {
                EXPECT_STREQ(error.what(), "the transformation is not defined at this point");
            }
        } else {
            const TGeoPoint result = TransformTableRow(c.Index, c.Point, true);
            EXPECT_EQ(result.Latitude, engine.Latitude);
            EXPECT_EQ(result.Longitude, engine.Longitude);
            EXPECT_EQ(result.Height, engine.Height);
        }
    }
}

TEST(TransformTableRow, RefusesAnIndexOutsideTheTable) {
    EXPECT_THROW((void)TransformTableRow(6, {-30.0L, -51.0L, 0.0L}, false), std::out_of_range);
    EXPECT_THROW((void)TransformTableRow(-1, {-30.0L, -51.0L, 0.0L}, false), std::out_of_range);
}

} // namespace
} // namespace geodatum
