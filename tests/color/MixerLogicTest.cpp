/*
 * Drives the mixer without a window: a mode gives the three sliders their meaning and range,
 * moving a slider makes a new colour, and a colour set from outside is carried back to the
 * sliders. A mode must be chosen first, otherwise a moved slider leaves colour and labels alone.
 * Repaint requests are only counted, and the tests compare that count before and after a step.
 */
#include "color/MixerLogic.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor RGB(unsigned R, unsigned G, unsigned B)
{
    return R + 256 * G + 65536 * B;
}

TEST(MixerLogicTest, StartingInAModeLeavesTheCurrentColourWhite)
{
    TMixer Mixer;
    // Until a mode is set the label is still the bare format text.
    EXPECT_EQ(Mixer.Label(0), "R: %u");
    Mixer.SetMode(TMixingMode::RGB);
    EXPECT_EQ(Mixer.CurrentColor(), 0xFFFFFFu);
    EXPECT_EQ(Mixer.Label(0), "R: 255");
    EXPECT_EQ(Mixer.Label(1), "G: 255");
    EXPECT_EQ(Mixer.Label(2), "B: 255");
}

struct TMixCase
{
    const char *Name;
    TMixingMode Mode;
    int First, Second, Third;
    TColor Color;
    const char *Labels[3];
};

TEST(MixerLogicTest, SliderPositionsMakeTheColourAndTheLabels)
{
    const TMixCase Cases[] = {
        {"RGB", TMixingMode::RGB, 255, 128, 0, 0x0080FF, {"R: 255", "G: 128", "B: 0"}},
        {"HSVWhite", TMixingMode::HSV, 0, 0, 100, 0xFFFFFF, {"H: 0", "S: 0", "V: 100"}},
        {"HSLGreen", TMixingMode::HSL, 120, 100, 50, RGB(0, 255, 0), {"H: 120", "S: 100", "L: 50"}},
        {"HSVLabels",
         TMixingMode::HSV,
         210,
         67,
         12,
         MixedColor(TMixingMode::HSV, 210, 67, 12),
         {"H: 210", "S: 67", "V: 12"}},
    };
    for (const TMixCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        TMixer Mixer(0x000000);
        // The mode comes before the positions because it sets the sliders' maximums, which clamp
        // them.
        Mixer.SetMode(Row.Mode);
        Mixer.SetPosition(0, Row.First);
        Mixer.SetPosition(1, Row.Second);
        Mixer.SetPosition(2, Row.Third);
        EXPECT_EQ(Mixer.CurrentColor(), Row.Color);
        for (int Slider = 0; Slider < 3; ++Slider) {
            EXPECT_EQ(Mixer.Label(Slider), Row.Labels[Slider]);
        }
    }
}

TEST(MixerLogicTest, SwitchingFromHSVToRGBWithTheHueAt300RestoresTheColour)
{
    TMixer Mixer(RGB(255, 0, 255)); // HSV 300, 100, 100
    Mixer.SetMode(TMixingMode::HSV);
    ASSERT_EQ(Mixer.Slider(0).Position, 300);
    // Taken after the HSV switch, so only repaints caused by the change to RGB count.
    const int Before = Mixer.RepaintRequests();
    Mixer.SetMode(TMixingMode::RGB);
    // The new maximum 255 pulls the first slider down (a change, handled in RGB mode
    // already); the positions then restore the colour exactly.
    EXPECT_EQ(Mixer.CurrentColor(), RGB(255, 0, 255));
    EXPECT_EQ(Mixer.Slider(0).Position, 255);
    EXPECT_EQ(Mixer.Slider(2).Position, 255);
    EXPECT_GT(Mixer.RepaintRequests(), Before);
}

TEST(MixerLogicTest, FollowingAColourInHSVRebuildsItFromRoundedSliders)
{
    TMixer Mixer(0x000000);
    Mixer.SetMode(TMixingMode::HSV);
    Mixer.SetCurrentColor(RGB(0, 129, 246));
    Mixer.UpdateMixingSliders();
    // The exact HSV is about 208.5, 100, 96.5 and the sliders hold 209, 100, 96. Blue is then 0.96
    // * 255 = 244.8, so 245, and green about 126.5, which ends as 126.
    EXPECT_EQ(Mixer.CurrentColor(), RGB(0, 126, 245));
}

TEST(MixerLogicTest, FollowingAColourInRGBKeepsItExact)
{
    TMixer Mixer(0x000000);
    Mixer.SetMode(TMixingMode::RGB);
    Mixer.SetCurrentColor(RGB(10, 20, 30));
    Mixer.UpdateMixingSliders();
    // RGB sliders hold the channel values themselves, so nothing is rounded on the way.
    EXPECT_EQ(Mixer.CurrentColor(), RGB(10, 20, 30));
    EXPECT_EQ(Mixer.Slider(0).Position, 10);
    EXPECT_EQ(Mixer.Slider(2).Position, 30);
}

TEST(MixerLogicTest, AnEqualPositionRunsNothing)
{
    TMixer Mixer(0x000000);
    Mixer.SetMode(TMixingMode::RGB);
    const int Before = Mixer.RepaintRequests();
    Mixer.SetPosition(1, Mixer.Slider(1).Position);
    Mixer.SetCurrentColor(RGB(1, 2, 3));
    Mixer.SetPosition(0, 300); // clamped to the maximum
    EXPECT_EQ(Mixer.Slider(0).Position, 255);
    // Only the last call counts: the equal position and the directly set colour add no repaint,
    // and the clamped move from 0 to 255 adds one.
    EXPECT_EQ(Mixer.RepaintRequests(), Before + 1);
}

TEST(MixerLogicTest, WithoutAModeOnlyTheRepaintRuns)
{
    TMixer Mixer(RGB(1, 2, 3));
    Mixer.SetPosition(0, 100);
    // The slider did move, but without a mode its position says nothing about a colour.
    EXPECT_EQ(Mixer.CurrentColor(), RGB(1, 2, 3));
    EXPECT_EQ(Mixer.Label(0), "R: %u");
    EXPECT_EQ(Mixer.RepaintRequests(), 1);
}

} // namespace
