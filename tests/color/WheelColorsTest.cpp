#include "color/WheelColors.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TRGB RGB(int R, int G, int B)
{
    return MakeRGB(static_cast<std::uint8_t>(R), static_cast<std::uint8_t>(G), static_cast<std::uint8_t>(B));
}

struct THueCase
{
    const char *Name;
    double RGBHue;
    double RYBHue;
};

// Both directions of the painter's hue circle, at the corners of each piece.
TEST(WheelColorsTest, HuesMapBetweenTheRGBAndRYBCircles)
{
    constexpr THueCase Cases[] = {
        {"RedStays", 0, 0},    {"Orange", 30, 60},     {"Yellow", 60, 120},
        {"Green", 120, 180},   {"Cyan", 180, 210},     {"BlueStays", 240, 240},
        {"Magenta", 300, 300}, {"FullTurn", 360, 360}, {"Fraction", 90.5, 150.5},
    };
    for (const THueCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_DOUBLE_EQ(RGBHueToRYBHue(Row.RGBHue), Row.RYBHue);
        EXPECT_DOUBLE_EQ(RYBHueToRGBHue(Row.RYBHue), Row.RGBHue);
    }
}

struct TWheelCase
{
    const char *Name;
    TRGB Base;
    int Count;
    TWheelType Type;
    std::vector<TRGB> Expected;
};

TEST(WheelColorsTest, SlicesTurnCounterClockwiseFromTheBaseColour)
{
    const TWheelCase Cases[] = {
        {"RedOnSixRGB",
         RGB(255, 0, 0),
         6,
         TWheelType::RGB,
         {RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 255, 0), RGB(0, 255, 255), RGB(0, 0, 255),
          RGB(255, 0, 255)}},
        // 60 degree steps of RYB hue are the RGB hues 0, 30, 60, 120, 240 and 300.
        {"RedOnSixRYB",
         RGB(255, 0, 0),
         6,
         TWheelType::RYB,
         {RGB(255, 0, 0), RGB(255, 128, 0), RGB(255, 255, 0), RGB(0, 255, 0), RGB(0, 0, 255),
          RGB(255, 0, 255)}},
    };
    for (const TWheelCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(WheelSliceColors(Row.Base, Row.Count, Row.Type), Row.Expected);
    }
}

TEST(WheelColorsTest, TheRGBTriadIsExactForEveryCount)
{
    // HSV would round (254, 0, 0) turned by 120 degrees; the rotated channels do not.
    for (int Count : WheelSliceCounts) {
        SCOPED_TRACE(Count);
        const std::vector<TRGB> Slices = WheelSliceColors(RGB(254, 0, 0), Count, TWheelType::RGB);
        ASSERT_EQ(Slices.size(), static_cast<std::size_t>(Count));
        EXPECT_EQ(Slices[0], RGB(254, 0, 0));
        EXPECT_EQ(Slices[static_cast<std::size_t>(Count / 3)], RGB(0, 254, 0));
        EXPECT_EQ(Slices[static_cast<std::size_t>(2 * Count / 3)], RGB(0, 0, 254));
    }
}

TEST(WheelColorsTest, TheRYBWheelCarriesTheHueUnrounded)
{
    // (200, 100, 50) has the HSV hue 20, the RYB hue 40. 54 slices step 6.67 degrees of RYB
    // hue, so the hues between are fractions: rounding them from slice to slice would drift
    // by degrees, while carried exactly slice 28 is the RYB complement, RYB hue 220.
    const std::vector<TRGB> Slices = WheelSliceColors(RGB(200, 100, 50), 54, TWheelType::RYB);
    ASSERT_EQ(Slices.size(), 54u);
    EXPECT_EQ(Slices[27], HSVToRGB({RYBHueToRGBHue(220), 75, 78}));
}

TEST(WheelColorsTest, NoCountGivesNoSlices)
{
    EXPECT_TRUE(WheelSliceColors(RGB(255, 0, 0), 0, TWheelType::RGB).empty());
    EXPECT_TRUE(WheelSliceColors(RGB(255, 0, 0), -6, TWheelType::RYB).empty());
    EXPECT_EQ(WheelSliceColors(RGB(255, 0, 0), 1, TWheelType::RGB), std::vector<TRGB>{RGB(255, 0, 0)});
}

struct TRefusalCase
{
    const char *Name;
    TColor Color;
    bool Refused;
};

TEST(WheelColorsTest, ColoursWithoutHueAreRefused)
{
    constexpr TRefusalCase Cases[] = {
        {"Black", 0x000000, true},          {"White", 0xFFFFFF, true}, {"Grey", 0x808080, true},
        {"NothingPickedYet", clNone, true}, {"Red", 0x0000FF, false},  {"AlmostGrey", 0x808081, false},
    };
    for (const TRefusalCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(ColorWheelRefusal(Row.Color).has_value(), Row.Refused);
    }
    EXPECT_EQ(
        ColorWheelRefusal(0x000000).value_or(""),
        "Colour wheel cannot be created for black, white and neutral greys (they do not contain colour), "
        "or if there is no colour picked by the user.");
}

} // namespace
