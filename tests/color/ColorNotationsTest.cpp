/*
 * Fixes the text that FormatColor produces for the display types, down to blanks, signs and
 * digits. One table takes a single orange through the notations, and another holds the colours
 * where rounding, black or bits above the colour become visible. The text functions of the single
 * models are then called directly with values that lie on rounding ties. The last test feeds
 * formatted text into ParseColorText, which ties the output here to the typed input. A change to a
 * notation therefore has to keep both directions in step.
 */
#include "color/ColorModels.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// R = 255, G = 128, B = 0.
constexpr TColor Orange = 0x0080FF;

struct TNotationCase
{
    const char *Name;
    TColor Color;
    TDisplayType DisplayType;
    // Expected when the third argument of FormatColor is true; PlainText is for false. Several
    // notations have one form and repeat it in both fields.
    const char *CssText;
    const char *PlainText;
};

TEST(ColorNotationsTest, EveryNotationOfOneColour)
{
    // The constant is 0x0080FF because red is the low byte. RGBInteger and Delphi show that stored
    // order, 33023 and $0080FF, while HTML and HEX put red first. The hue of 30.12 degrees becomes
    // 21.3 on the 255 scale and 20.1 on the 240 scale, hence 21 and 20. The bytes C2 B0 are the
    // degree sign in UTF-8.
    constexpr TNotationCase Cases[] = {
        {"HTML", Orange, TDisplayType::HTML, "#FF8000", "FF8000"},
        {"RGB", Orange, TDisplayType::RGB, "rgb(255, 128, 0)", "255, 128, 0"},
        {"RGBFraction", Orange, TDisplayType::RGBFraction, "1.00, 0.50, 0.00", "1.00, 0.50, 0.00"},
        {"RGBInteger", Orange, TDisplayType::RGBInteger, "33023", "33023"},
        {"HEX", Orange, TDisplayType::HEX, "0xFF8000", "0xFF8000"},
        {"HSV", Orange, TDisplayType::HSV, "30\xC2\xB0 100% 100%", "30\xC2\xB0 100% 100%"},
        {"HSL", Orange, TDisplayType::HSL, "hsl(30, 100%, 50%)", "30\xC2\xB0, 100%, 50%"},
        {"HSL255", Orange, TDisplayType::HSL255, "21, 255, 128", "21, 255, 128"},
        {"HSL240", Orange, TDisplayType::HSL240, "20, 240, 120", "20, 240, 120"},
        {"HWB", Orange, TDisplayType::HWB, "hwb(30 0% 0%)", "30\xC2\xB0 0% 0%"},
        {"CMY", Orange, TDisplayType::CMY, "0 50 100", "0 50 100"},
        {"CMYK", Orange, TDisplayType::CMYK, "cmyk(0%, 50%, 100%, 0%)", "0 50 100 0"},
        {"Delphi", Orange, TDisplayType::Delphi, "$0080FF", "$0080FF"},
        {"OKLCH", Orange, TDisplayType::OKLCH, "oklch(73.19% 0.18580 52.98)", "oklch(73.19% 0.18580 52.98)"},
        {"OKLab", Orange, TDisplayType::OKLab, "oklab(73.19% 0.11186 0.14836)",
         "oklab(73.19% 0.11186 0.14836)"},
        {"CIELab", Orange, TDisplayType::CIELab, "lab(67.82 45.49 74.84)", "lab(67.82 45.49 74.84)"},
        {"CIELCH", Orange, TDisplayType::CIELCH, "lch(67.82 87.58 58.71)", "lch(67.82 87.58 58.71)"},
        {"DisplayP3", Orange, TDisplayType::DisplayP3, "color(display-p3 0.9361 0.5290 0.1987)",
         "color(display-p3 0.9361 0.5290 0.1987)"},
    };
    for (const TNotationCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(FormatColor(Row.Color, Row.DisplayType, true), Row.CssText);
        EXPECT_EQ(FormatColor(Row.Color, Row.DisplayType, false), Row.PlainText);
    }
}

TEST(ColorNotationsTest, EdgeColours)
{
    // The literals hold blue in the high byte, so 0x0100FF is RGB(255, 0, 1), whose hue of 359.76
    // prints as 360. The CMYK rows sit on both sides of the near-black limit: 2 prints no inks, 3
    // prints full magenta and yellow, and both show 99% black. For clNone the HTML, RGBInteger and
    // HEX forms use just the low 24 bits, while Delphi prints the whole number with as many digits
    // as it needs.
    constexpr TNotationCase Cases[] = {
        {"BlackHTML", 0x000000, TDisplayType::HTML, "#000000", "000000"},
        {"BlackRGBFraction", 0x000000, TDisplayType::RGBFraction, "0.00, 0.00, 0.00", "0.00, 0.00, 0.00"},
        {"BlackHSV", 0x000000, TDisplayType::HSV, "0\xC2\xB0 0% 0%", "0\xC2\xB0 0% 0%"},
        {"BlackHSL", 0x000000, TDisplayType::HSL, "hsl(0, 0%, 0%)", "0\xC2\xB0, 0%, 0%"},
        {"BlackCMY", 0x000000, TDisplayType::CMY, "100 100 100", "100 100 100"},
        {"BlackCMYK", 0x000000, TDisplayType::CMYK, "cmyk(0%, 0%, 0%, 100%)", "0 0 0 100"},
        {"BlackDelphi", 0x000000, TDisplayType::Delphi, "$000000", "$000000"},
        {"HueJustBelowFullTurnShows360", 0x0100FF, TDisplayType::HSV, "360\xC2\xB0 100% 100%",
         "360\xC2\xB0 100% 100%"},
        {"SaturationHalfToEven", 0x070708, TDisplayType::HSV, "0\xC2\xB0 12% 3%", "0\xC2\xB0 12% 3%"},
        {"WhiteHSL255", 0xFFFFFF, TDisplayType::HSL255, "0, 0, 255", "0, 0, 255"},
        {"WhiteHSL240", 0xFFFFFF, TDisplayType::HSL240, "0, 0, 240", "0, 0, 240"},
        {"WhiteRGBInteger", 0xFFFFFF, TDisplayType::RGBInteger, "16777215", "16777215"},
        {"RedHSL255LightnessHalfToEven", 0x0000FF, TDisplayType::HSL255, "0, 255, 128", "0, 255, 128"},
        {"YellowHSL255HueHalfToEven", 0x00FFFF, TDisplayType::HSL255, "42, 255, 128", "42, 255, 128"},
        {"PinkHSL255Divisor511", 0xC8C8FF, TDisplayType::HSL255, "0, 250, 228", "0, 250, 228"},
        {"NearBlackCMYKHasNoInks", 0x020202, TDisplayType::CMYK, "cmyk(0%, 0%, 0%, 99%)", "0 0 0 99"},
        {"DarkRedCMYKHasInks", 0x000003, TDisplayType::CMYK, "cmyk(0%, 100%, 100%, 99%)", "0 100 100 99"},
        {"GreyHWB", 0x808080, TDisplayType::HWB, "hwb(0 50% 50%)", "0\xC2\xB0 50% 50%"},
        {"NoneHTMLReadsAsWhite", clNone, TDisplayType::HTML, "#FFFFFF", "FFFFFF"},
        {"NoneRGBIntegerShowsOnlyColourBits", clNone, TDisplayType::RGBInteger, "16777215", "16777215"},
        {"NoneHEX", clNone, TDisplayType::HEX, "0xFFFFFF", "0xFFFFFF"},
        {"NoneDelphiShowsAllDigits", clNone, TDisplayType::Delphi, "$1FFFFFFF", "$1FFFFFFF"},
    };
    for (const TNotationCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(FormatColor(Row.Color, Row.DisplayType, true), Row.CssText);
        EXPECT_EQ(FormatColor(Row.Color, Row.DisplayType, false), Row.PlainText);
    }
}

TEST(ColorNotationsTest, IndexesOutsideTheListHaveNoDisplayType)
{
    // DisplayTypeCount is the first index past the end. The extremes of int must be turned down as
    // well, so an index from outside can be passed in without a range check beforehand.
    for (int Index : {-1, DisplayTypeCount, 100, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(Index);
        EXPECT_EQ(DisplayTypeFromIndex(Index), std::nullopt);
    }
    EXPECT_EQ(DisplayTypeFromIndex(0), TDisplayType::HTML);
    // Indexes and enumerator values match, with the last valid index one below the count.
    EXPECT_EQ(DisplayTypeFromIndex(DisplayTypeCount - 1), static_cast<TDisplayType>(DisplayTypeCount - 1));
}

TEST(ColorNotationsTest, AnUnlistedDisplayTypeGivesNoText)
{
    // The cast builds a value one past the last display type. FormatColor has to answer it with an
    // empty string in both modes.
    const auto Unlisted = static_cast<TDisplayType>(DisplayTypeCount);
    EXPECT_EQ(FormatColor(Orange, Unlisted, false), "");
    EXPECT_EQ(FormatColor(Orange, Unlisted, true), "");
}

TEST(ColorNotationsTest, FractionsUseTheUsersDecimalSeparator)
{
    // The separator replaces the decimal point alone; the comma and blank between the channels
    // stay, so both kinds of comma appear in one text.
    EXPECT_EQ(FormatColor(Orange, TDisplayType::RGBFraction, false, ","), "1,00, 0,50, 0,00");
    // The CSS flag does not bring the point back. The channels are 153, 102 and 51, which are 0.6,
    // 0.4 and 0.2 of 255.
    EXPECT_EQ(FormatColor(0x336699, TDisplayType::RGBFraction, true, ","), "0,60, 0,40, 0,20");
    // Only the fractions follow the separator; no other notation has a decimal.
    EXPECT_EQ(FormatColor(Orange, TDisplayType::RGB, false, ","), "255, 128, 0");
    EXPECT_EQ(FormatColor(Orange, TDisplayType::CMYK, true, ","), "cmyk(0%, 50%, 100%, 0%)");
}

TEST(ColorNotationsTest, EveryNotationHasTheNameOfItsEntry)
{
    // The names are compared as C strings by content; EXPECT_EQ would compare the pointers. They
    // are display texts and can differ from the enumerators, as "RGB [0,1]" does for RGBFraction.
    EXPECT_STREQ(DisplayTypeName(TDisplayType::HTML), "HTML");
    EXPECT_STREQ(DisplayTypeName(TDisplayType::RGBFraction), "RGB [0,1]");
    EXPECT_STREQ(DisplayTypeName(TDisplayType::HSV), "HSB/HSV");
    EXPECT_STREQ(DisplayTypeName(TDisplayType::HSL255), "HSL (255)");
    EXPECT_STREQ(DisplayTypeName(TDisplayType::Delphi), "Delphi");
    EXPECT_STREQ(DisplayTypeName(TDisplayType::OKLCH), "OKLCH");
    EXPECT_STREQ(DisplayTypeName(TDisplayType::OKLab), "OKLab");
    EXPECT_STREQ(DisplayTypeName(TDisplayType::CIELab), "CIE Lab");
    EXPECT_STREQ(DisplayTypeName(TDisplayType::CIELCH), "CIE LCH");
    EXPECT_STREQ(DisplayTypeName(TDisplayType::DisplayP3), "Display P3");
}

// The per-model forms round every number half to even before printing.
struct TModelTextCase
{
    const char *Name;
    // Holds the finished result, since the function under test runs while the table is being
    // built. A row's name thus appears only if the comparison fails, not if the call itself does.
    std::string Text;
    const char *Expected;
};

TEST(ColorNotationsTest, ModelTextsRoundHalfToEven)
{
    // The models bring their own units. HSV takes degrees and percents, HSL takes degrees and
    // fractions, and HWB takes its hue as a fraction too, so 0.5 prints as 180. The ties go to the
    // even side: 12.5 prints as 12, 37.5 as 38, 2.5 as 2 and 30.5 as 30.
    const TModelTextCase Cases[] = {
        {"RGBCss", RGBToText(MakeRGB(1, 2, 3), true), "rgb(1, 2, 3)"},
        {"RGBPlain", RGBToText(MakeRGB(1, 2, 3), false), "1, 2, 3"},
        {"HSVRoundsHueUpToFullTurn", HSVToText({359.76, 12.5, 2.5}), "360\xC2\xB0 12% 2%"},
        {"HSLCss", HSLToText({30.1176, 0.125, 0.5}, true), "hsl(30, 12%, 50%)"},
        {"HSLPlain", HSLToText({30.5, 0.375, 1}, false), "30\xC2\xB0, 38%, 100%"},
        {"HSL255", HSL255ToText({21, 255, 128}), "21, 255, 128"},
        {"HSL240", HSL240ToText({20, 240, 120}), "20, 240, 120"},
        {"HWBCss", HWBToText({0.5, 0.125, 0.375}, true), "hwb(180 12% 38%)"},
        {"HWBPlain", HWBToText({0.25, 0, 1}, false), "90\xC2\xB0 0% 100%"},
        {"CMY", CMYToText({0.125, 0.5, 1}), "12 50 100"},
        {"CMYKCss", CMYKToText({0, 0.125, 0.375, 1}, true), "cmyk(0%, 12%, 38%, 100%)"},
        {"CMYKPlain", CMYKToText({0, 0.125, 0.375, 1}, false), "0 12 38 100"},
    };
    for (const TModelTextCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(Row.Text, Row.Expected);
    }
}

// HTML, HEX and the plain RGB form are the notations that typed entry reads back.
TEST(ColorNotationsTest, ReadableNotationsParseBackToTheColour)
{
    // 255 is 17 * 15, so the steps include both ends of each channel: 18 values per channel and
    // 5832 colours in all.
    for (int R = 0; R < 256; R += 15) {
        for (int G = 0; G < 256; G += 15) {
            for (int B = 0; B < 256; B += 15) {
                const TColor Color = JoinColor(MakeRGB(R, G, B));
                // Names the colour in a failure message, as the loop has no table row to do it.
                SCOPED_TRACE(FormatColor(Color, TDisplayType::HTML, true));
                EXPECT_EQ(ParseColorText(FormatColor(Color, TDisplayType::HTML, true)), Color);
                EXPECT_EQ(ParseColorText(FormatColor(Color, TDisplayType::HTML, false)), Color);
                EXPECT_EQ(ParseColorText(FormatColor(Color, TDisplayType::HEX, false)), Color);
                EXPECT_EQ(ParseColorText(FormatColor(Color, TDisplayType::RGB, false)), Color);
                // The CSS form does not read back: its letters and brackets are not part of a
                // number, so the entry is refused and not partly used.
                EXPECT_EQ(ParseColorText(FormatColor(Color, TDisplayType::RGB, true)), std::nullopt);
            }
        }
    }
}

} // namespace
