/*
 * Measures contrast between colour pairs and checks the ratio, the text shown for it and the
 * verdicts for normal and large text. The tables sit close to the thresholds, where rounding up
 * would show a ratio that contradicts its verdict. Colours are plain hex values with red in the
 * low byte.
 */
#include "color/Contrast.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor White = 0xFFFFFF;
constexpr TColor Black = 0x000000;

using enum TContrastVerdict;

// Published reference pairs (WCAG 2.x contrast checkers) with their shown ratio and verdicts.
struct TContrastCase
{
    const char *Name;
    TColor Text;
    TColor Background;
    const char *Shown;
    TContrastVerdict Normal;
    TContrastVerdict Large;
};

// Normal text needs 4.5 for AA and 7 for AAA, large text 3 and 4.5. So 4.47 fails as normal text
// but is AA when large, and 4.54 is AA and AAA.
constexpr TContrastCase ReferencePairs[] = {
    {"BlackOnWhite", Black, White, "21.00", AAA, AAA},
    {"WhiteOnBlack", White, Black, "21.00", AAA, AAA},
    {"Grey777777JustFailsNormalText", 0x777777, White, "4.47", Fail, AA},
    {"Grey767676JustPassesNormalText", 0x767676, White, "4.54", AA, AAA},
    {"RedOnWhiteIsCutNotRoundedUp", 0x0000FF, White, "3.99", Fail, AA},
    {"Grey595959ReachesAAA", 0x595959, White, "7.00", AAA, AAA},
    {"BlueOnWhite", 0xFF0000, White, "8.59", AAA, AAA},
    {"EqualColours", 0x0080FF, 0x0080FF, "1.00", Fail, Fail},
    {"TopByteIgnored", clNone, Black, "21.00", AAA, AAA},
};

TEST(ContrastTest, ReferencePairsShowTheirRatioAndVerdicts)
{
    for (const TContrastCase &Row : ReferencePairs) {
        SCOPED_TRACE(Row.Name);
        const TContrast Contrast = MeasureContrast(Row.Text, Row.Background);
        EXPECT_EQ(ContrastRatioText(Contrast.Ratio), Row.Shown);
        EXPECT_EQ(Contrast.Normal, Row.Normal);
        EXPECT_EQ(Contrast.Large, Row.Large);
    }
}

TEST(ContrastTest, TheRatioDoesNotDependOnWhichColourIsTheText)
{
    EXPECT_DOUBLE_EQ(MeasureContrast(0x336699, 0xEEDDCC).Ratio, MeasureContrast(0xEEDDCC, 0x336699).Ratio);
}

TEST(ContrastTest, LuminanceRunsFromBlackToWhite)
{
    EXPECT_DOUBLE_EQ(RelativeLuminance(Black), 0.0);
    EXPECT_NEAR(RelativeLuminance(White), 1.0, 1e-12);
    // Pure red, whose luminance is just the weight of the red channel.
    EXPECT_NEAR(RelativeLuminance(0x0000FF), 0.2126, 1e-12);
}

struct TCutCase
{
    const char *Name;
    double Ratio;
    int Hundredths;
};

// Plain truncation of 449.99999999999 would give 449, yet 450 is expected: a tiny shortfall from
// floating point is forgiven, while the real one in 4.4999 is not.
constexpr TCutCase CutCases[] = {
    {"JustBelowAThreshold", 4.4999, 449},
    {"ExactHundredthHeldAHairLow", 4.4999999999999, 450},
    {"ExactHundredth", 4.5, 450},
    {"NeverRoundsUp", 4.478, 447},
    {"Largest", 21.0, 2100},
};

TEST(ContrastTest, TheShownRatioIsCutToHundredths)
{
    for (const TCutCase &Row : CutCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(ContrastHundredths(Row.Ratio), Row.Hundredths);
    }
}

TEST(ContrastTest, TheTextUsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(ContrastRatioText(4.478, ","), "4,47");
    // Both decimals stay, even when they are zeros.
    EXPECT_EQ(ContrastRatioText(1.0, ","), "1,00");
    EXPECT_EQ(ContrastRatioText(12.05, "."), "12.05");
}

} // namespace
