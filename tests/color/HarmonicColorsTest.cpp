#include "color/HarmonicColors.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr TColor RGB(unsigned R, unsigned G, unsigned B)
{
    return R + 256 * G + 65536 * B;
}

struct THarmonicCase
{
    const char *Name;
    TColor Color;
    std::array<TColor, HarmonicColorCount> Expected;
};

TEST(HarmonicColorsTest, TwelveColoursOfTypicalColours)
{
    const THarmonicCase Cases[] = {
        // Red leads, so red and green swap for the last three.
        {"Red",
         RGB(255, 0, 0),
         {RGB(85, 0, 0), RGB(170, 0, 0), RGB(255, 0, 0), RGB(255, 85, 85), RGB(255, 170, 170),
          RGB(54, 54, 54), RGB(0, 127, 127), RGB(0, 255, 255), RGB(127, 255, 255), RGB(0, 127, 0),
          RGB(0, 255, 0), RGB(127, 255, 127)}},
        // Blue leads, so red and blue swap.
        {"Blue",
         RGB(0, 0, 255),
         {RGB(0, 0, 85), RGB(0, 0, 170), RGB(0, 0, 255), RGB(85, 85, 255), RGB(170, 170, 255),
          RGB(18, 18, 18), RGB(127, 127, 0), RGB(255, 255, 0), RGB(255, 255, 127), RGB(127, 0, 0),
          RGB(255, 0, 0), RGB(255, 127, 127)}},
        // No channel strictly leads: green and blue swap, which leaves a grey unchanged.
        {"Grey",
         RGB(128, 128, 128),
         {RGB(42, 42, 42), RGB(85, 85, 85), RGB(128, 128, 128), RGB(170, 170, 170), RGB(212, 212, 212),
          RGB(128, 128, 128), RGB(63, 63, 63), RGB(127, 127, 127), RGB(191, 191, 191), RGB(64, 64, 64),
          RGB(128, 128, 128), RGB(191, 191, 191)}},
        {"Black",
         RGB(0, 0, 0),
         {RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(85, 85, 85), RGB(170, 170, 170), RGB(0, 0, 0),
          RGB(127, 127, 127), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0),
          RGB(127, 127, 127)}},
    };
    for (const THarmonicCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(MakeHarmonicColors(Row.Color), Row.Expected);
    }
}

TEST(HarmonicColorsTest, TheCurrentColourKeepsItsValueWhileTheOthersUseItsChannels)
{
    const std::array<TColor, HarmonicColorCount> Colors = MakeHarmonicColors(clNone);
    EXPECT_EQ(Colors[2], clNone);
    EXPECT_EQ(Colors[7], RGB(0, 0, 0)); // the inverse of white
    EXPECT_EQ(Colors[4], RGB(255, 255, 255));
}

TEST(HarmonicColorsTest, GreysKeepTheirOwnLuminance)
{
    // In floating point the weights of these greys add up a hair below the grey itself.
    for (unsigned Level : {55u, 110u, 115u, 0u, 255u}) {
        SCOPED_TRACE(Level);
        EXPECT_EQ(MakeHarmonicColors(RGB(Level, Level, Level))[5], RGB(Level, Level, Level));
    }
}

} // namespace
