/*
 * Pins down the conversions between packed colours, RGB bytes and the HSV, HSL, HWB, CMY and CMYK
 * models. Most tests run a table of named rows, where SCOPED_TRACE adds the row's name to a
 * failure message. Scales differ between the models: HSV uses degrees and whole percents, RGBToHSL
 * gives degrees and fractions, and HSLToRGB expects percents. Rounding half to even runs through
 * many of the expected numbers, so a change to RoundHalfEven would show up in several tests. Round
 * trips and sweeps over extreme doubles complete the tables.
 */
#include "color/ColorModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Takes int so that table rows can use plain literals; the casts keep the low byte, so arguments
// are expected to lie in 0 to 255.
TRGB RGB(int R, int G, int B)
{
    return MakeRGB(static_cast<std::uint8_t>(R), static_cast<std::uint8_t>(G), static_cast<std::uint8_t>(B));
}

TEST(ColorModelsTest, SplitAndJoinUseRedInTheLowByte)
{
    EXPECT_EQ(SplitColor(0x0080FF), RGB(255, 128, 0));
    EXPECT_EQ(JoinColor(RGB(255, 128, 0)), 0x0080FFu);
    // Red has weight 1, green 256 and blue 65536, which makes this 1 + 512 + 196608 = 197121.
    EXPECT_EQ(JoinColor(RGB(1, 2, 3)), 1u + 256u * 2 + 65536u * 3);
    const TRGB Made = MakeRGB(1, 2, 3);
    EXPECT_EQ(Made.R, 1);
    EXPECT_EQ(Made.G, 2);
    EXPECT_EQ(Made.B, 3);
}

TEST(ColorModelsTest, SplitIgnoresTheTopByte)
{
    // The low 24 bits of clNone are all set, so once its top byte is dropped it reads as white.
    EXPECT_EQ(SplitColor(clNone), RGB(255, 255, 255));
    EXPECT_EQ(SplitColor(0xAB123456), RGB(0x56, 0x34, 0x12));
    EXPECT_EQ(JoinColor(SplitColor(0xFF000000)), 0u);
}

struct TRoundCase
{
    const char *Name;
    double Value;
    double Expected;
};

TEST(ColorModelsTest, RoundSendsHalvesToTheEvenNeighbour)
{
    constexpr TRoundCase Cases[] = {
        {"HalfToEvenDown", 12.5, 12},
        {"HalfToEvenUp", 13.5, 14},
        {"HueOfYellowOnByteScale", 42.5, 42},
        {"LightnessOfRedOnByteScale", 127.5, 128},
        {"ZeroPointFive", 0.5, 0},
        {"OnePointFive", 1.5, 2},
        {"JustBelowHalf", 2.4999999999999996, 2},
        {"JustAboveHalf", 2.5000000000000004, 3},
        {"NegativeHalfToEven", -2.5, -2},
        {"NegativeOneAndHalf", -1.5, -2},
        {"NegativeNearest", -3.7, -4},
        {"Whole", 7, 7},
        {"BeyondFraction", 4503599627370497.0, 4503599627370497.0},
        {"Infinity", Infinity, Infinity},
    };
    // Two rows lie one representable step either side of 2.5, where a tie must not be assumed. The
    // row at 4503599627370497 is 2^52 + 1, where doubles have no fraction left: adding 0.5 there
    // would itself round up to the next even number, so the value must come back untouched.
    for (const TRoundCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(RoundHalfEven(Row.Value), Row.Expected);
    }
    // NaN is unequal to itself, so it cannot be a table row compared with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(RoundHalfEven(NaN)));
}

struct TContrastCase
{
    const char *Name;
    TRGB Color;
    TColor Expected;
};

TEST(ColorModelsTest, ContrastColorPicksBlackOnBrightColours)
{
    // The first row sits exactly on the limits 200, 100 and 200 and still gets white, so the
    // comparisons are strict. One channel a single step above its limit is enough for black,
    // whatever the other two hold.
    const TContrastCase Cases[] = {
        {"MagentaBelowEveryThreshold", RGB(200, 100, 200), 0xFFFFFF},
        {"Black", RGB(0, 0, 0), 0xFFFFFF},
        {"RedAboveThreshold", RGB(201, 0, 0), 0x000000},
        {"GreenAboveThreshold", RGB(0, 101, 0), 0x000000},
        {"BlueAboveThreshold", RGB(0, 0, 201), 0x000000},
        {"White", RGB(255, 255, 255), 0x000000},
    };
    for (const TContrastCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(ContrastColor(Row.Color), Row.Expected);
    }
}

struct THSVCase
{
    const char *Name;
    TRGB Color;
    // H is in degrees, S and V are percents, all whole numbers after rounding.
    double H, S, V;
};

TEST(ColorModelsTest, RGBToHSVGivesWholeNumbers)
{
    // RGB(255, 0, 1) has the hue 360 - 60/255 = 359.76, which rounds to 360 and is not wrapped to
    // 0, so users of the result must accept a full turn. RGB(8, 7, 7) has the saturation 1/8 =
    // 12.5%, a tie that goes to 12, and the value 8/255 = 3.1%, which gives 3.
    const THSVCase Cases[] = {
        {"Black", RGB(0, 0, 0), 0, 0, 0},
        {"Grey", RGB(128, 128, 128), 0, 0, 50},
        {"White", RGB(255, 255, 255), 0, 0, 100},
        {"Red", RGB(255, 0, 0), 0, 100, 100},
        {"Orange", RGB(255, 128, 0), 30, 100, 100},
        {"YellowTieTakesRed", RGB(255, 255, 0), 60, 100, 100},
        {"Green", RGB(0, 255, 0), 120, 100, 100},
        {"Blue", RGB(0, 0, 255), 240, 100, 100},
        {"Magenta", RGB(255, 0, 255), 300, 100, 100},
        {"HueJustBelowFullTurnRoundsTo360", RGB(255, 0, 1), 360, 100, 100},
        {"SaturationHalfToEven", RGB(8, 7, 7), 0, 12, 3},
    };
    for (const THSVCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const THSV HSV = RGBToHSV(Row.Color);
        EXPECT_EQ(HSV.H, Row.H);
        EXPECT_EQ(HSV.S, Row.S);
        EXPECT_EQ(HSV.V, Row.V);
    }
}

TEST(ColorModelsTest, HSVToRGBTreatsAFullTurnAsZero)
{
    for (double S : {100.0, 50.0, 1.0}) {
        for (double V : {100.0, 60.0, 5.0}) {
            SCOPED_TRACE(testing::Message() << "S " << S << " V " << V);
            // RGBToHSV can return 360, so this hue has to lead back to the same colour as 0.
            EXPECT_EQ(HSVToRGB({360, S, V}), HSVToRGB({0, S, V}));
        }
    }
    EXPECT_EQ(HSVToRGB({360, 100, 100}), RGB(255, 0, 0));
}

TEST(ColorModelsTest, HSVToRGBWithoutSaturationIsGrey)
{
    for (int V = 0; V <= 100; ++V) {
        SCOPED_TRACE(V);
        // The expected grey goes through the same tie rule as the conversion: V = 50 gives 127.5
        // and therefore 128.
        const auto Grey = static_cast<std::uint8_t>(RoundHalfEven(V / 100.0 * 255));
        EXPECT_EQ(HSVToRGB({123, 0, double(V)}), RGB(Grey, Grey, Grey));
    }
}

TEST(ColorModelsTest, HSVToRGBSectors)
{
    // Each sector spans 60 degrees and its row lies at the middle, so the changing channel is at
    // half strength: 127.5, rounded to 128. Hues outside the circle are not wrapped. For -30 the
    // quotient by 60 is -0.5, whose fraction above the floor is 0.5, and the first sector's
    // formula gives RGB(255, 128, 0), not the RGB(255, 0, 128) of hue 330.
    const struct
    {
        const char *Name;
        THSV HSV;
        TRGB Expected;
    } Cases[] = {
        {"Sector0", {30, 100, 100}, RGB(255, 128, 0)},
        {"Sector1", {90, 100, 100}, RGB(128, 255, 0)},
        {"Sector2", {150, 100, 100}, RGB(0, 255, 128)},
        {"Sector3", {210, 100, 100}, RGB(0, 128, 255)},
        {"Sector4", {270, 100, 100}, RGB(128, 0, 255)},
        {"Sector5", {330, 100, 100}, RGB(255, 0, 128)},
        // Hues outside 0..<360 all take the first sector's formula with their own fraction.
        {"NegativeHueUsesFirstSector", {-30, 100, 100}, RGB(255, 128, 0)},
        {"FullTurnUsesFirstSector", {360, 100, 100}, RGB(255, 0, 0)},
        {"HueBeyondFullTurnUsesFirstSector", {450, 100, 100}, RGB(255, 128, 0)},
    };
    for (const auto &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(HSVToRGB(Row.HSV), Row.Expected);
    }
}

TEST(ColorModelsTest, HSVToRGBKeepsTheLowByteOfOutOfRangeChannels)
{
    // 200% value is 510, whose low byte is 254; -100% is -255, whose low byte is 1.
    EXPECT_EQ(HSVToRGB({0, 0, 200}), RGB(254, 254, 254));
    EXPECT_EQ(HSVToRGB({0, 0, -100}), RGB(1, 1, 1));
}

TEST(ColorModelsTest, HSVToRGBAcceptsAnyRealInput)
{
    // None of these may trap or hit undefined behaviour; a channel that is not a number
    // comes out as 0.
    const double Values[] = {NaN, Infinity, -Infinity, 1e300, -1e300, 1e-300, 0, 50, 360};
    // Runs all 729 combinations and discards the results; what counts is that each call returns.
    // The exact outcomes that matter are compared after the loops.
    for (double H : Values) {
        for (double S : Values) {
            for (double V : Values) {
                (void)HSVToRGB({H, S, V});
            }
        }
    }
    EXPECT_EQ(HSVToRGB({NaN, 100, 100}), RGB(255, 0, 0));
    EXPECT_EQ(HSVToRGB({0, 0, NaN}), RGB(0, 0, 0));
    // A double of this size is a multiple of 256, so zero agrees with the rule of keeping the low
    // byte.
    EXPECT_EQ(HSVToRGB({0, 0, 1e300}), RGB(0, 0, 0));
}

// The HSV values are whole numbers, so RGB -> HSV -> RGB loses detail in general. It
// returns the colour for the fully saturated colours of whole-degree hues and for the
// greys of whole-percent values; those are checked here in both directions.
TEST(ColorModelsTest, HSVRoundTripOfWholeDegreeHues)
{
    // The loop stops before 360 because that hue gives red, which converts back to 0 and not to
    // 360.
    for (int H = 0; H < 360; ++H) {
        SCOPED_TRACE(H);
        const TRGB Color = HSVToRGB({double(H), 100, 100});
        const THSV HSV = RGBToHSV(Color);
        EXPECT_EQ(HSV.H, H);
        EXPECT_EQ(HSV.S, 100);
        EXPECT_EQ(HSV.V, 100);
        EXPECT_EQ(HSVToRGB(HSV), Color);
    }
}

TEST(ColorModelsTest, HSVRoundTripOfWholePercentGreys)
{
    // One percent is 2.55 byte steps, and rounding to a byte moves the value by at most half a
    // step, about 0.2%. The nearest whole percent is therefore still the one the loop started
    // with.
    for (int V = 0; V <= 100; ++V) {
        SCOPED_TRACE(V);
        const TRGB Grey = HSVToRGB({0, 0, double(V)});
        const THSV HSV = RGBToHSV(Grey);
        EXPECT_EQ(HSV.V, V);
        EXPECT_EQ(HSVToRGB(HSV), Grey);
    }
}

TEST(ColorModelsTest, RGBToHSLGivesFractions)
{
    const THSL Orange = RGBToHSL(RGB(255, 128, 0));
    // The hue stays unrounded at about 30.12 degrees, where RGBToHSV gives 30 for the same colour.
    EXPECT_DOUBLE_EQ(Orange.H, 128.0 / 255 * 60);
    EXPECT_DOUBLE_EQ(Orange.S, 1);
    EXPECT_DOUBLE_EQ(Orange.L, 0.5);

    const THSL Grey = RGBToHSL(RGB(51, 51, 51));
    EXPECT_EQ(Grey.H, 0);
    EXPECT_EQ(Grey.S, 0);
    EXPECT_DOUBLE_EQ(Grey.L, 0.2);

    // Reds just below a full turn stay below 360.
    const THSL AlmostRed = RGBToHSL(RGB(255, 0, 1));
    // The exact hue is about 359.76; only rounding to whole degrees, as in RGBToHSV, would turn it
    // into 360.
    EXPECT_LT(AlmostRed.H, 360);
    EXPECT_GT(AlmostRed.H, 359.7);
}

TEST(ColorModelsTest, HSLToRGBOfPercentValues)
{
    // Unlike the result of RGBToHSL, saturation and lightness are percents here. The rows with
    // lightness 25 and 75 each produce a channel at 127.5, which the tie rule turns into 128.
    EXPECT_EQ(HSLToRGB(120, 100, 50), RGB(0, 255, 0));
    EXPECT_EQ(HSLToRGB(0, 100, 50), RGB(255, 0, 0));
    EXPECT_EQ(HSLToRGB(240, 100, 25), RGB(0, 0, 128));
    EXPECT_EQ(HSLToRGB(60, 100, 75), RGB(255, 255, 128));
    for (int L = 0; L <= 100; ++L) {
        SCOPED_TRACE(L);
        const auto Grey = static_cast<std::uint8_t>(RoundHalfEven(L / 100.0 * 255));
        EXPECT_EQ(HSLToRGB(200, 0, L), RGB(Grey, Grey, Grey));
    }
    // A saturation within 1e-12 of zero (as a fraction) is grey; just above it, the
    // colour is computed and its channels differ.
    EXPECT_EQ(HSLToRGB(0, 5e-11, 50), RGB(128, 128, 128));
    // 1e-9 percent is the fraction 1e-11, ten times the grey limit. It lifts red just above 127.5
    // and pushes green and blue just below, so they round to different bytes.
    EXPECT_EQ(HSLToRGB(0, 1e-9, 50), RGB(128, 127, 127));
}

TEST(ColorModelsTest, HSLToRGBAcceptsAnyRealInput)
{
    const double Values[] = {NaN, Infinity, -Infinity, 1e300, -1e300, 0, 50, 360};
    for (double H : Values) {
        for (double S : Values) {
            for (double L : Values) {
                (void)HSLToRGB(H, S, L);
            }
        }
    }
    // With no saturation the lightness alone sets the channels, so a NaN there reaches all three,
    // and each becomes 0.
    EXPECT_EQ(HSLToRGB(0, 0, NaN), RGB(0, 0, 0));
}

// RGBToHSL keeps full precision, so HSLToRGB of its result, with S and L as percent,
// returns every one of the 16,777,216 colours.
TEST(ColorModelsTest, HSLRoundTripReturnsEveryColour)
{
    // Failures are counted and the first one is kept, because an EXPECT for each colour could
    // print millions of messages.
    long long Failures = 0;
    TColor FirstFailure = 0;
    for (TColor Color = 0; Color <= 0xFFFFFF; ++Color) {
        // This local hides the helper function RGB until the end of the loop body.
        const TRGB RGB = SplitColor(Color);
        const THSL HSL = RGBToHSL(RGB);
        if (!(HSLToRGB(HSL.H, HSL.S * 100, HSL.L * 100) == RGB)) {
            if (Failures++ == 0) {
                FirstFailure = Color;
            }
        }
    }
    EXPECT_EQ(Failures, 0) << "first failing colour " << std::hex << FirstFailure;
}

struct THueCase
{
    const char *Name;
    double T;
    double Expected;
};

// T is a fraction of a full turn. At 1/12 the rising part gives 0.2 + 0.6 * 6/12 = 0.5, and 7/12
// is the mirrored point on the falling part. Values outside 0 to 1 are shifted by one turn first:
// -11/12 becomes 1/12, and 1.4 becomes 0.4.
TEST(ColorModelsTest, HueToRGBPiecewise)
{
    // P = 0.2, Q = 0.8.
    constexpr THueCase Cases[] = {
        {"RisingSixth", 1.0 / 12, 0.5},        {"PlateauFromOneSixth", 1.0 / 6, 0.8},
        {"PlateauToHalf", 0.4, 0.8},           {"Falling", 7.0 / 12, 0.5},
        {"LowFromTwoThirds", 2.0 / 3, 0.2},    {"NegativeWrapsUp", -11.0 / 12, 0.5},
        {"AboveOneWrapsDown", 1.0 + 0.4, 0.8}, {"One", 1.0, 0.2},
    };
    for (const THueCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // Sixths and thirds are not exact in binary, so T may land on either side of a boundary.
        // The pieces meet there, which keeps the error tiny and within the tolerance.
        EXPECT_NEAR(HueToRGB(0.2, 0.8, Row.T), Row.Expected, 1e-12);
    }
}

struct TBytesCase
{
    const char *Name;
    TRGB Color;
    THSLBytes Expected;
};

TEST(ColorModelsTest, RGBToHSL255)
{
    // For RGB(255, 200, 200) the saturation is 55 / (511 - 455) * 255 = 250.4, hence 250; a
    // divisor based on 510 would give 255. Red has a lightness of exactly one half and must still
    // take the darker branch, 255 / 255, since the other would give 254. Magenta's 300 degrees
    // become 212.5 on this scale and round to 212.
    const TBytesCase Cases[] = {
        {"RedLightnessHalfRoundsToEven", RGB(255, 0, 0), {0, 255, 128}},
        {"YellowHueHalfRoundsToEven", RGB(255, 255, 0), {42, 255, 128}},
        {"DivisorIs511NotTheUsual510", RGB(255, 200, 200), {0, 250, 228}},
        {"White", RGB(255, 255, 255), {0, 0, 255}},
        {"Black", RGB(0, 0, 0), {0, 0, 0}},
        {"Blue", RGB(0, 0, 255), {170, 255, 128}},
        {"MagentaWrapsNegativeHue", RGB(255, 0, 255), {212, 255, 128}},
        {"DarkLightnessBelowThreshold", RGB(100, 50, 50), {0, 85, 75}},
    };
    for (const TBytesCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(RGBToHSL255(Row.Color), Row.Expected);
    }
}

TEST(ColorModelsTest, RGBToHSL240)
{
    // On this scale 60 degrees are exactly 40 steps and half lightness is exactly 120, so these
    // rows involve no ties.
    const TBytesCase Cases[] = {
        {"Red", RGB(255, 0, 0), {0, 240, 120}},
        {"Yellow", RGB(255, 255, 0), {40, 240, 120}},
        {"White", RGB(255, 255, 255), {0, 0, 240}},
        {"Black", RGB(0, 0, 0), {0, 0, 0}},
        {"Blue", RGB(0, 0, 255), {160, 240, 120}},
        {"MagentaWrapsNegativeHue", RGB(255, 0, 255), {200, 240, 120}},
    };
    for (const TBytesCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(RGBToHSL240(Row.Color), Row.Expected);
    }
}

TEST(ColorModelsTest, RGBToHWBBuildsOnWholeHSV)
{
    const THWB Orange = RGBToHWB(RGB(255, 128, 0));
    // The hue is a fraction of a turn. It comes from the rounded 30 degrees, not from the 30.12
    // that RGBToHSL reports.
    EXPECT_DOUBLE_EQ(Orange.H, 30.0 / 360);
    EXPECT_DOUBLE_EQ(Orange.W, 0);
    EXPECT_DOUBLE_EQ(Orange.B, 0);

    const THWB Grey = RGBToHWB(RGB(128, 128, 128));
    EXPECT_DOUBLE_EQ(Grey.H, 0);
    // Exactly one half, because 128/255 was already rounded to 50% in the HSV step.
    EXPECT_DOUBLE_EQ(Grey.W, 0.5);
    EXPECT_DOUBLE_EQ(Grey.B, 0.5);

    // The rounded HSV (0, 12, 3) is what the whiteness is made of.
    const THWB Dark = RGBToHWB(RGB(8, 7, 7));
    // This is 0.0264, while the smallest channel taken directly would be 7/255 = 0.0275. Switching
    // to the direct formula would change the result.
    EXPECT_DOUBLE_EQ(Dark.W, (1 - 0.12) * 0.03);
    EXPECT_DOUBLE_EQ(Dark.B, 1 - 0.03);
}

TEST(ColorModelsTest, RGBToCMY)
{
    const TCMY Black = RGBToCMY(RGB(0, 0, 0));
    // Each ink is one minus its channel's fraction, with no black taken out, so black needs all
    // three in full.
    EXPECT_EQ(Black.C, 1);
    EXPECT_EQ(Black.M, 1);
    EXPECT_EQ(Black.Y, 1);
    const TCMY Orange = RGBToCMY(RGB(255, 128, 0));
    EXPECT_EQ(Orange.C, 0);
    EXPECT_DOUBLE_EQ(Orange.M, 1 - 128.0 / 255);
    EXPECT_EQ(Orange.Y, 1);
}

struct TCMYKCase
{
    const char *Name;
    TRGB Color;
    double C, M, Y, K;
};

TEST(ColorModelsTest, RGBToCMYKTreatsNearBlackAsBlack)
{
    // With a largest channel of 2 or less the inks are set to zero, but K keeps its real value,
    // such as 1 - 2/255 = 0.992, and is not forced to 1. From 3 on the inks are computed relative
    // to the largest channel, so RGB(3, 0, 0) has full magenta and yellow.
    const TCMYKCase Cases[] = {
        {"Black", RGB(0, 0, 0), 0, 0, 0, 1},
        {"LargestChannelOne", RGB(1, 0, 0), 0, 0, 0, 1 - 1 / 255.0},
        {"LargestChannelTwo", RGB(2, 2, 2), 0, 0, 0, 1 - 2 / 255.0},
        {"LargestChannelThreeHasInks", RGB(3, 0, 0), 0, 1, 1, 1 - 3 / 255.0},
        {"Orange", RGB(255, 128, 0), 0, 1 - 128.0 / 255, 1, 0},
        {"White", RGB(255, 255, 255), 0, 0, 0, 0},
    };
    for (const TCMYKCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TCMYK CMYK = RGBToCMYK(Row.Color);
        EXPECT_NEAR(CMYK.C, Row.C, 1e-12);
        EXPECT_NEAR(CMYK.M, Row.M, 1e-12);
        EXPECT_NEAR(CMYK.Y, Row.Y, 1e-12);
        EXPECT_DOUBLE_EQ(CMYK.K, Row.K);
    }
}

} // namespace
