/*
 * Checks how a magnifier box is divided up: a one-pixel frame, the inside, the screen area sampled
 * around the cursor, the crosshair position and the sample marker. Tables of box size, zoom and
 * marker size go through ComputeZoomGeometry, and the returned struct is compared with figures
 * worked out by hand. Further cases cover boxes with nothing to magnify, samples too small for a
 * marker and cursors at negative coordinates.
 */
#include "window/ZoomGeometry.h"

#include <gtest/gtest.h>

namespace {

constexpr int CursorX = 500;
constexpr int CursorY = 300;

struct TDesignSizeCase
{
    const char *Name;
    int Zoom;
    int MarkerSize;
    // Right and bottom are exclusive. Half the inside divided by the zoom is rounded down before
    // the cursor and up after it: 62 / 15 = 4.13 gives 4 and 5, so 9 screen pixels are sampled.
    TRect Source;
    // One pair serves both axes because box and marker are square. The marker follows the
    // stretched pixel size, not the nominal zoom: at 9x, 13 pixels fill 124, about 9.54 each. Half
    // of three is 14.3, taken up to 15, so it covers 47 to 77 around 62, with 78 as the exclusive
    // end.
    int MarkerLow;
    int MarkerHigh;
};

// The 126-pixel box of the window at 120 dpi: the inside is 124 pixels, the crosshair
// sits on column and row 62, and the marker is square.
constexpr TDesignSizeCase DesignSizeCases[] = {
    {"Zoom3xMarker3", 3, 3, {CursorX - 20, CursorY - 20, CursorX + 21, CursorY + 21}, 57, 68},
    {"Zoom3xMarker5", 3, 5, {CursorX - 20, CursorY - 20, CursorX + 21, CursorY + 21}, 54, 71},
    {"Zoom3xMarker7", 3, 7, {CursorX - 20, CursorY - 20, CursorX + 21, CursorY + 21}, 51, 74},
    {"Zoom9xMarker3", 9, 3, {CursorX - 6, CursorY - 6, CursorX + 7, CursorY + 7}, 47, 78},
    {"Zoom9xMarker5", 9, 5, {CursorX - 6, CursorY - 6, CursorX + 7, CursorY + 7}, 38, 87},
    {"Zoom9xMarker7", 9, 7, {CursorX - 6, CursorY - 6, CursorX + 7, CursorY + 7}, 28, 97},
    {"Zoom15xMarker3", 15, 3, {CursorX - 4, CursorY - 4, CursorX + 5, CursorY + 5}, 41, 84},
    {"Zoom15xMarker5", 15, 5, {CursorX - 4, CursorY - 4, CursorX + 5, CursorY + 5}, 27, 98},
    {"Zoom15xMarker7", 15, 7, {CursorX - 4, CursorY - 4, CursorX + 5, CursorY + 5}, 13, 112},
};

TEST(ZoomGeometry, DesignSizeBoxGivesTheWorkedSourceCrosshairAndMarker)
{
    for (const auto &Row : DesignSizeCases) {
        SCOPED_TRACE(Row.Name);
        const TZoomGeometry G = ComputeZoomGeometry(126, 126, Row.Zoom, Row.MarkerSize, CursorX, CursorY);
        EXPECT_EQ(G.Frame, (TRect{0, 0, 126, 126}));
        EXPECT_EQ(G.Inner, (TRect{1, 1, 125, 125}));
        // Source and crosshair are compared only once the result says there is a magnified
        // picture.
        ASSERT_TRUE(G.Magnified);
        EXPECT_EQ(G.Source, Row.Source);
        EXPECT_EQ(G.MX, 62);
        EXPECT_EQ(G.MY, 62);
        ASSERT_TRUE(G.HasMarker);
        EXPECT_EQ(G.Marker, (TRect{Row.MarkerLow, Row.MarkerLow, Row.MarkerHigh, Row.MarkerHigh}));
    }
}

struct TNothingToDrawCase
{
    const char *Name;
    int Width;
    int Height;
    int Zoom;
};

// A side of 2 is used up by the frame's two edges, leaving no inside. Zoom 0 must be caught as
// well, since the sampled area depends on dividing by it.
constexpr TNothingToDrawCase NothingToDrawCases[] = {
    {"ZoomDisabled", 126, 126, 0},
    {"BoxOnlyAFrameWide", 2, 126, 9},
    {"BoxOnlyAFrameHigh", 126, 2, 9},
    {"EmptyBox", 0, 0, 3},
};

TEST(ZoomGeometry, WithoutZoomOrInsideOnlyTheFrameIsDrawn)
{
    for (const auto &Row : NothingToDrawCases) {
        SCOPED_TRACE(Row.Name);
        const TZoomGeometry G = ComputeZoomGeometry(Row.Width, Row.Height, Row.Zoom, 3, CursorX, CursorY);
        EXPECT_EQ(G.Frame, (TRect{0, 0, Row.Width, Row.Height}));
        EXPECT_FALSE(G.Magnified);
        EXPECT_FALSE(G.HasMarker);
    }
}

TEST(ZoomGeometry, OnePixelSampleHasNoMarker)
{
    for (const int Zoom : {3, 9, 15}) {
        SCOPED_TRACE(Zoom);
        // A marker is expected only from a sample size of 2 up or more; 0 and 1 both go without,
        // whatever the zoom.
        for (const int MarkerSize : {0, 1}) {
            const TZoomGeometry G = ComputeZoomGeometry(126, 126, Zoom, MarkerSize, CursorX, CursorY);
            EXPECT_TRUE(G.Magnified);
            EXPECT_FALSE(G.HasMarker);
        }
    }
}

struct TScaledCase
{
    const char *Name;
    int Width;
    int Height;
    int Zoom;
    int MarkerSize;
    // Compared as a whole, so a row without a marker also expects Marker to equal a default TRect.
    TZoomGeometry Expected;
};

// Other box sizes follow the same steps: a scaled box (157 = 126 at 150 dpi), a box whose
// half size is a whole number of screen pixels (the cursor then sits right of the middle),
// and a box wider than high, whose horizontal quantities come from widths only.
const TScaledCase ScaledCases[] = {
    {"ScaledBox9x",
     157,
     157,
     9,
     3,
     {{0, 0, 157, 157}, {1, 1, 156, 156}, true, {-8, -8, 9, 9}, 78, 78, true, {64, 64, 93, 93}}},
    {"WholeHalfSize", 20, 20, 9, 0, {{0, 0, 20, 20}, {1, 1, 19, 19}, true, {-1, -1, 1, 1}, 9, 9, false, {}}},
    {"WiderThanHigh",
     201,
     100,
     3,
     5,
     {{0, 0, 201, 100}, {1, 1, 200, 99}, true, {-33, -16, 34, 17}, 100, 49, true, {92, 41, 109, 58}}},
};

TEST(ZoomGeometry, OtherBoxSizesFollowTheSameSteps)
{
    for (const auto &Row : ScaledCases) {
        SCOPED_TRACE(Row.Name);
        // With the cursor at 0, 0 the expected Source reads directly as offsets. In the 20-pixel
        // box half the inside is 9, and 9 / 9 is exactly 1, so it runs from -1 to 1, two pixels
        // with the cursor on the second.
        EXPECT_EQ(ComputeZoomGeometry(Row.Width, Row.Height, Row.Zoom, Row.MarkerSize, 0, 0), Row.Expected);
    }
}

TEST(ZoomGeometry, SourceFollowsTheCursorAcrossNegativeCoordinates)
{
    // The offsets stay -6 and +7 on both axes: -3 gives -9 and 4, -1000 gives -1006 and -993.
    // Nothing is clamped at zero, as a screen left of or above the primary one has negative
    // coordinates.
    const TZoomGeometry G = ComputeZoomGeometry(126, 126, 9, 0, -3, -1000);
    EXPECT_EQ(G.Source, (TRect{-9, -1006, 4, -993}));
}

} // namespace
