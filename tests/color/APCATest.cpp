/*
 * Checks the APCA contrast calculation and its text form against fixed numbers. Colours are
 * written the HTML way and pass through Html, because APCAContrast takes red in the low byte; its
 * result then goes to APCAContrastText. The tables cover dark on light, light on dark, and pairs
 * whose contrast is clipped to zero.
 */
#include "color/APCA.h"

#include <gtest/gtest.h>

namespace {

// An HTML notation #RRGGBB as the program's colour value.
constexpr TColor Html(std::uint32_t RRGGBB)
{
    // Swaps the outer bytes and leaves green in place: 0x112233 becomes 0x332211.
    return ((RRGGBB >> 16) & 0xFF) | (RRGGBB & 0xFF00) | ((RRGGBB & 0xFF) << 16);
}

struct TAPCACase
{
    const char *Name;
    std::uint32_t Text;
    std::uint32_t Background;
    // Positive for text darker than its background, negative for lighter text. Swapping a pair
    // changes the size too: grey and white give 63.06 one way and -68.54 the other.
    double Lc;
    const char *Shown;
};

// The reference values published with APCA-W3 for the 0.0.98G-4g constants.
constexpr TAPCACase ReferencePairs[] = {
    {"GreyOnWhite", 0x888888, 0xFFFFFF, 63.056469930209424, "63.1"},
    {"WhiteOnGreyIsNegative", 0xFFFFFF, 0x888888, -68.54146436644962, "-68.5"},
    {"BlackOnLightGrey", 0x000000, 0xAAAAAA, 58.146262578561334, "58.1"},
    {"LightGreyOnBlack", 0xAAAAAA, 0x000000, -56.24113336839742, "-56.2"},
    {"DarkBlueOnPaleBlue", 0x112233, 0xDDEEFF, 91.66830811481631, "91.7"},
    {"PaleBlueOnDarkBlue", 0xDDEEFF, 0x112233, -93.06770049484275, "-93.1"},
    {"JustAboveTheLowClip", 0x112233, 0x444444, 8.32326136957393, "8.3"},
    {"JustAboveTheLowClipReversed", 0x444444, 0x112233, -7.526878460278154, "-7.5"},
    {"BlackOnWhite", 0x000000, 0xFFFFFF, 106.04067321268862, "106.0"},
    {"WhiteOnBlack", 0xFFFFFF, 0x000000, -107.88473318309848, "-107.9"},
};

TEST(APCATest, ReferencePairsGiveThePublishedLc)
{
    for (const TAPCACase &Row : ReferencePairs) {
        SCOPED_TRACE(Row.Name);
        const double Lc = APCAContrast(Html(Row.Text), Html(Row.Background));
        EXPECT_NEAR(Lc, Row.Lc, 1e-9);
        EXPECT_EQ(APCAContrastText(Lc), Row.Shown);
    }
}

TEST(APCATest, LowContrastsAreClippedToZero)
{
    struct TCase
    {
        const char *Name;
        std::uint32_t Text, Background;
    };
    constexpr TCase Cases[] = {
        // Published as 1.75 and -1.63 before the low clip: below it now.
        {"DarkBluesNormal", 0x112233, 0x223344},
        {"DarkBluesReverse", 0x223344, 0x112233},
        {"CloseGreys", 0x888888, 0x999999},
        {"SameColour", 0xFF8000, 0xFF8000},
        // Both below the soft black clamp: the same clamped luminance.
        {"TwoNearBlacks", 0x010101, 0x020202},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // Compared exactly, since the clip must produce zero itself and not merely a small number.
        EXPECT_EQ(APCAContrast(Html(Row.Text), Html(Row.Background)), 0.0);
        EXPECT_EQ(APCAContrastText(APCAContrast(Html(Row.Text), Html(Row.Background))), "0.0");
    }
}

TEST(APCATest, TextHasOneDecimalTheSignAndTheGivenSeparator)
{
    EXPECT_EQ(APCAContrastText(63.05, ","), "63,1");
    // A value that rounds to zero loses its minus sign, while -0.05 rounds away from zero to -0.1.
    EXPECT_EQ(APCAContrastText(-0.04), "0.0");
    EXPECT_EQ(APCAContrastText(-0.05), "-0.1");
    EXPECT_EQ(APCAContrastText(9.96), "10.0");
    EXPECT_EQ(APCAContrastText(-107.88473318309848), "-107.9");
}

TEST(APCATest, TheTopByteIsIgnored)
{
    // Bits above the low 24 must not reach the calculation, so both calls have to give the
    // identical double.
    EXPECT_EQ(APCAContrast(0xFF888888, 0x12FFFFFF), APCAContrast(0x888888, 0xFFFFFF));
}

} // namespace
