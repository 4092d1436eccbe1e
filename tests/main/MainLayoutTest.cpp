// The main window's layout as a function of the dots per inch and the client width.
#include "main/MainLayout.h"

#include <gtest/gtest.h>

namespace {

using MainLayout::ControlRect;
using MainLayout::FindPlace;

// One row of input and the rectangle expected for it. Expected is left, top, right, bottom, not a
// width and height.
struct TPlaceCase
{
    const char *Name;
    const char *Control;
    int Dpi;
    int ClientWidth;
    int HintWidth;
    TRect Expected;
};

// The design is 120 dpi with a client width of 500. At 96 dpi each edge is scaled by 0.8 and
// rounded to the nearest: 136 gives 108.8, so 109. A right-anchored edge keeps its 8 pixels from
// the border: 600 - 8 = 592. At width 200 it would be 192, left of 272, so the rectangle stops at
// zero width.
const TPlaceCase PlaceCases[] = {
    {"FixedAtDesignSize", "pbZoom", 120, 500, 0, {136, 6, 262, 132}},
    {"FixedScaledTo96Dpi", "pbZoom", 96, 400, 0, {109, 5, 210, 106}},
    {"FixedIgnoresAWiderWindow", "pbZoom", 120, 600, 0, {136, 6, 262, 132}},
    {"StretchesWithTheWindow", "lbDraw", 120, 600, 0, {272, 6, 592, 132}},
    {"NeverNarrowerThanNothing", "lbDraw", 120, 200, 0, {272, 6, 272, 132}},
    {"MovesWithTheRightEdge", "bbExpand", 120, 550, 0, {512, 143, 542, 170}},
    {"CaptionWiderThanTheDesign", "bbCopy", 120, 500, 200, {272, 143, 472, 170}},
    {"CaptionNarrowerKeepsTheDesignWidth", "bbCopy", 120, 500, 50, {272, 143, 432, 170}},
};

TEST(MainLayout, ControlsFollowTheScaleAndTheirAnchors)
{
    for (const TPlaceCase &Row : PlaceCases) {
        SCOPED_TRACE(Row.Name);
        const MainLayout::TControlPlace *Place = FindPlace(Row.Control);
        ASSERT_NE(Place, nullptr);
        EXPECT_EQ(ControlRect(*Place, Row.Dpi, Row.ClientWidth, Row.HintWidth, 0), Row.Expected);
    }
}

TEST(MainLayout, LabelsTakeTheirOwnSize)
{
    const MainLayout::TControlPlace *Place = FindPlace("lbColor");
    ASSERT_NE(Place, nullptr);
    // The size given by the caller is added to the place's corner: 8 + 70 = 78 and 73 + 17 = 90.
    EXPECT_EQ(ControlRect(*Place, 120, 500, 70, 17), (TRect{8, 73, 78, 90}));
}

TEST(MainLayout, TheCollapsedWindowEndsBelowTheSplitterAndTheExpandedOneBelowTheStrip)
{
    EXPECT_EQ(MainLayout::WindowHeight(120, true), 183 + 20);
    EXPECT_EQ(MainLayout::WindowHeight(120, false), 416 + 50 + 40);
    // Scaled by 96 / 120: 183 becomes 146.4, rounded to 146, and 20 becomes 16.
    EXPECT_EQ(MainLayout::WindowHeight(96, true), 146 + 16);
}

TEST(MainLayout, AnUnknownControlHasNoPlace)
{
    EXPECT_EQ(FindPlace("lbNothing"), nullptr);
}

} // namespace
