// The main window's layout as a function of the dots per inch and the client width.
#include "window/MainLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using MainLayout::ControlRect;
using MainLayout::FindPlace;

// Left, top, right and bottom are in client pixels. The height hint is 0 in all of these rows, so
// only the width hint can enlarge a control.
struct TPlaceCase
{
    const char *Name;
    const char *Control;
    int Dpi;
    int ClientWidth;
    int HintWidth;
    TRect Expected;
};

// Coordinates go to the nearest pixel: at 96 dpi the left edge 136 becomes 108.8, so 109. lbDraw
// keeps its right edge 8 pixels inside the client area, but at width 200 that would be 192, left
// of its start at 272, so its width stops at zero.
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
        // The place is dereferenced next, so an unknown name has to end the test here.
        ASSERT_NE(Place, nullptr);
        EXPECT_EQ(ControlRect(*Place, Row.Dpi, Row.ClientWidth, Row.HintWidth, 0), Row.Expected);
    }
}

TEST(MainLayout, LabelsTakeTheirOwnSize)
{
    const MainLayout::TControlPlace *Place = FindPlace("lbColor");
    ASSERT_NE(Place, nullptr);
    // The size comes from the two hints: 8 + 70 = 78 and 73 + 17 = 90.
    EXPECT_EQ(ControlRect(*Place, 120, 500, 70, 17), (TRect{8, 73, 78, 90}));
}

TEST(MainLayout, TheCollapsedWindowEndsBelowTheSplitterAndTheExpandedOneBelowTheStrip)
{
    // Passing true asks for the collapsed height. At 96 dpi 183 shrinks to 146.4, hence 146.
    EXPECT_EQ(MainLayout::WindowHeight(120, true), 183 + 20);
    EXPECT_EQ(MainLayout::WindowHeight(120, false), 416 + 50 + 40);
    EXPECT_EQ(MainLayout::WindowHeight(96, true), 146 + 16);
}

TEST(MainLayout, AnUnknownControlHasNoPlace)
{
    EXPECT_EQ(FindPlace("lbNothing"), nullptr);
}

TEST(MainLayout, ASavedPlaceComesBackOnAScreenPresentOrNotAtAll)
{
    const std::vector<TRect> TwoScreens = {{0, 0, 1280, 1024}, {1280, 0, 3200, 1080}};
    struct TCase
    {
        const char *Name;
        TRect Saved;
        std::optional<TRect> Expected;
    };
    // The screen sharing the larger part wins: 1100 to 1600 has 180 columns on the first and 320
    // on the second, so the window moves to start at 1280. Moving keeps the size; only a window
    // wider than its screen is cut.
    const TCase Cases[] = {
        {"WhollyOnTheFirst", {100, 100, 600, 600}, TRect{100, 100, 600, 600}},
        {"WhollyOnTheSecond", {2000, 50, 2500, 550}, TRect{2000, 50, 2500, 550}},
        {"PartlyOffTheRightMovesIn", {3000, 100, 3500, 600}, TRect{2700, 100, 3200, 600}},
        {"AboveTheTopMovesDown", {100, -50, 600, 450}, TRect{100, 0, 600, 500}},
        {"AcrossTwoScreensGoesToTheLarger", {1100, 100, 1600, 600}, TRect{1280, 100, 1780, 600}},
        {"WiderThanTheScreenIsNarrowed", {-100, 0, 1400, 500}, TRect{0, 0, 1280, 500}},
        {"OnAScreenNoLongerThere", {4000, 100, 4500, 600}, std::nullopt},
        {"NoArea", {100, 100, 100, 600}, std::nullopt},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(MainLayout::PlaceOnScreens(Row.Saved, TwoScreens), Row.Expected);
    }
    // An empty screen list must give no place rather than fail.
    EXPECT_EQ(MainLayout::PlaceOnScreens({0, 0, 10, 10}, {}), std::nullopt) << "no screen at all";
}

} // namespace
