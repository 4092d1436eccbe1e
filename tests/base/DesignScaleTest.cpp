/*
 * Compares DesignScale with a table of units * dpi / 120, rounded to whole pixels.
 */
#include "base/DesignScale.h"

#include <gtest/gtest.h>

namespace {

struct TScaleCase
{
    const char *Name;
    int DesignUnits;
    int Dpi;
    int Pixels;
};

// Exact halves go to the even neighbour: 5 * 108 / 120 is 4.5 and gives 4, while 15 * 108 / 120 is
// 13.5 and gives 14.
constexpr TScaleCase ScaleCases[] = {
    {"DesignResolutionKeepsUnits", 462, 120, 462},
    {"SmallerScreenExact", 20, 96, 16},
    {"BelowHalfRoundsDown", 3, 96, 2},
    {"AboveHalfRoundsUp", 7, 96, 6},
    {"HalfGoesDownToEven", 5, 108, 4},
    {"HalfGoesUpToEven", 15, 108, 14},
    {"HalfAtOneAndAHalf", 21, 180, 32},
    {"NegativeHalfGoesToEven", -5, 108, -4},
    {"NegativeBelowHalf", -3, 96, -2},
    {"Zero", 0, 144, 0},
    {"LargeWindowAtHighResolution", 100000, 480, 400000},
};

TEST(DesignScale, RoundsHalfToEvenAtEveryResolution)
{
    for (const TScaleCase &Row : ScaleCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(DesignScale(Row.DesignUnits, Row.Dpi), Row.Pixels);
    }
}

} // namespace
