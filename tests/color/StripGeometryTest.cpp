#include "color/StripGeometry.h"

#include <gtest/gtest.h>

namespace {

struct TSwatchCase
{
    const char *Name;
    int Index;
    int Width;
    TRect Expected;
};

TEST(StripGeometryTest, SwatchesOverlapByOnePixelAndEndAtTheEdge)
{
    constexpr TSwatchCase Cases[] = {
        {"FirstOfTheDesignedStrip", 0, 484, {0, 0, 41, 50}},
        {"SecondOfTheDesignedStrip", 1, 484, {40, 0, 82, 50}},
        {"LastEndsAtTheEdge", 11, 484, {444, 0, 484, 50}},
        {"WholeStepStillOverlaps", 5, 120, {50, 0, 61, 50}},
        // 605 / 12 = 50.4166..., step 1.25 times the designed one.
        {"ScaledStripLast", 11, 605, {555, 0, 605, 50}},
        // 6 / 12 = 0.5: the left edges land on halves and go to the even neighbour.
        {"HalvesToEven", 1, 6, {0, 0, 2, 50}},
        {"HalvesToEvenUp", 3, 6, {2, 0, 3, 50}},
    };
    for (const TSwatchCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(HarmonicSwatchRect(Row.Index, Row.Width, 50), Row.Expected);
    }
}

// Each swatch reaches one pixel into the next, so their outlines meet in one line; where
// the step puts the edges on half pixels (a strip of 726 at 1.5 times the design), rounding
// to even makes that two pixels or none, but never leaves a gap.
TEST(StripGeometryTest, NeighbouringSwatchesLeaveNoGap)
{
    for (int Width : {484, 605, 726}) {
        SCOPED_TRACE(Width);
        for (int Index = 0; Index + 1 < 12; ++Index) {
            const int Overlap =
                HarmonicSwatchRect(Index, Width, 50).Right - HarmonicSwatchRect(Index + 1, Width, 50).Left;
            EXPECT_GE(Overlap, 0);
            EXPECT_LE(Overlap, 2);
        }
        EXPECT_EQ(HarmonicSwatchRect(0, Width, 50).Left, 0);
        EXPECT_EQ(HarmonicSwatchRect(11, Width, 50).Right, Width);
    }
}

TEST(StripGeometryTest, MarkerShrinksTheThirdSwatchByAThirdOfTheHeight)
{
    EXPECT_EQ(HarmonicMarkerRect(484, 50), (TRect{81 + 17, 17, 122 - 17, 33}));
    // 63 / 3 = 21 exactly at 1.25 times the designed height.
    EXPECT_EQ(HarmonicMarkerRect(605, 63), (TRect{101 + 21, 21, 152 - 21, 42}));
}

struct TGradientCase
{
    const char *Name;
    TColor Start;
    TColor End;
    int Column;
    int Width;
    TColor Expected;
};

TEST(StripGeometryTest, GradientColumnsTruncateTowardZero)
{
    constexpr TGradientCase Cases[] = {
        {"FirstColumnIsTheStart", 0xFFFFFF, 0x000000, 0, 482, 0xFFFFFF},
        {"LastColumnStopsOneStepShort", 0xFFFFFF, 0x000000, 481, 482, 0x010101},
        {"HalfWayDown", 0xFFFFFF, 0x000000, 241, 482, 0x808080},
        {"HalfWayUp", 0x000000, 0xFFFFFF, 241, 482, 0x7F7F7F},
        {"ChannelsApart", 0x0000FF, 0xFF0000, 1, 4, 0x3F00C0},
        {"TopByteIgnored", clNone, 0x000000, 0, 10, 0xFFFFFF},
    };
    for (const TGradientCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(GradientColumnColor(Row.Start, Row.End, Row.Column, Row.Width), Row.Expected);
    }
}

} // namespace
