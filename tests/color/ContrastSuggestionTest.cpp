/*
 * Checks the search for the nearest text colour that reaches a contrast level, first on known
 * answers, then against searches done here by brute force. For greys all 256 values are tried; for
 * random colours the path of equal hue and chroma is walked in small lightness steps. Each
 * candidate is rounded to 8 bits before it is judged, because rounding alone can move a colour
 * across a threshold. Lightness means OKLab lightness throughout, and a missing suggestion is a
 * valid answer that has to be justified too.
 */
#include "color/ContrastSuggestion.h"

#include "color/PerceptualModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr TContrastLevel Levels[] = {TContrastLevel::AA, TContrastLevel::AAA, TContrastLevel::AALarge,
                                     TContrastLevel::AAALarge};

// Value must be 0 to 255; the cast would wrap anything else round to another grey.
TColor Grey(int Value)
{
    const auto Byte = static_cast<std::uint8_t>(Value);
    return JoinColor(MakeRGB(Byte, Byte, Byte));
}

double Lightness(TColor Color)
{
    return RGBToOKLab(SplitColor(Color)).L;
}

// Judges the finished 8-bit colours, so a candidate that passes only before rounding does not
// count.
bool Passes(TColor Text, TColor Background, TContrastLevel Level)
{
    return ReachesContrastLevel(MeasureContrast(Text, Background), Level);
}

// The colours of one OKLCH hue and chroma at lightness L, worked out here on their own:
// Björn Ottosson's inverse matrices, chroma lowered until sRGB can show the colour, and
// each channel rounded to 8 bits.
TColor PathColour(double L, double C, double HueDegrees)
{
    // Fills Out with linear sRGB even when it returns false, so after a failed call the array
    // holds a colour that sRGB cannot show.
    auto ToLinear = [L, HueDegrees](double Chroma, double(&Out)[3]) {
        const double A = Chroma * std::cos(HueDegrees * std::numbers::pi / 180);
        const double B = Chroma * std::sin(HueDegrees * std::numbers::pi / 180);
        const double Lc = std::pow(L + 0.3963377774 * A + 0.2158037573 * B, 3);
        const double Mc = std::pow(L - 0.1055613458 * A - 0.0638541728 * B, 3);
        const double Sc = std::pow(L - 0.0894841775 * A - 1.2914855480 * B, 3);
        Out[0] = 4.0767416621 * Lc - 3.3077115913 * Mc + 0.2309699292 * Sc;
        Out[1] = -1.2684380046 * Lc + 2.6097574011 * Mc - 0.3413193965 * Sc;
        Out[2] = -0.0041960863 * Lc - 0.7034186147 * Mc + 1.7076147010 * Sc;
        for (double V : Out) {
            // The small tolerance keeps rounding errors in the matrices from rejecting colours on
            // the very edge, such as white.
            if (V < -1e-7 || V > 1 + 1e-7)
                return false;
        }
        return true;
    };
    double Linear[3];
    if (!ToLinear(C, Linear)) {
        // Bisection: Low is a chroma that fits and High one that does not. Low starts at 0, a
        // grey, without being tested, which holds only while L is between 0 and 1. Forty halvings
        // narrow the gap to about a millionth of a millionth of C.
        double Low = 0, High = C;
        for (int Step = 0; Step < 40; ++Step) {
            const double Middle = (Low + High) / 2;
            (ToLinear(Middle, Linear) ? Low : High) = Middle;
        }
        // The last chroma tried may have been one that does not fit, so the channels are worked
        // out again from Low.
        ToLinear(Low, Linear);
    }
    std::uint8_t Bytes[3];
    for (int Index = 0; Index < 3; ++Index) {
        // Removes the overshoot of up to 1e-7 that ToLinear lets through.
        const double V = std::clamp(Linear[Index], 0.0, 1.0);
        // The sRGB curve, straight near black and a power above it: a linear 0.5 becomes about
        // 0.7354, which rounds to 188 of 255.
        const double E = V <= 0.0031308 ? 12.92 * V : 1.055 * std::pow(V, 1 / 2.4) - 0.055;
        Bytes[Index] = static_cast<std::uint8_t>(std::lround(E * 255));
    }
    return JoinColor(MakeRGB(Bytes[0], Bytes[1], Bytes[2]));
}

TEST(ContrastSuggestionTest, LevelNamesAreReadExactly)
{
    EXPECT_EQ(ContrastLevelFromName("AA"), TContrastLevel::AA);
    EXPECT_EQ(ContrastLevelFromName("AAA"), TContrastLevel::AAA);
    EXPECT_EQ(ContrastLevelFromName("AA-large"), TContrastLevel::AALarge);
    EXPECT_EQ(ContrastLevelFromName("AAA-large"), TContrastLevel::AAALarge);
    // Another case or a shorter name gives no level rather than a near match.
    EXPECT_EQ(ContrastLevelFromName("aa"), std::nullopt);
    EXPECT_EQ(ContrastLevelFromName("A"), std::nullopt);
}

TEST(ContrastSuggestionTest, NonTextContrastNeedsThreeToOne)
{
    // 3.99:1 (red on white) and 3.03:1 (#949494) pass; 2.99:1 (#959595) does not.
    EXPECT_TRUE(PassesNonTextContrast(MeasureContrast(0x0000FF, 0xFFFFFF)));
    EXPECT_TRUE(PassesNonTextContrast(MeasureContrast(0x949494, 0xFFFFFF)));
    EXPECT_FALSE(PassesNonTextContrast(MeasureContrast(0x959595, 0xFFFFFF)));
}

TEST(ContrastSuggestionTest, KnownSuggestions)
{
    struct TCase
    {
        const char *Name;
        TColor Text, Background;
        TContrastLevel Level;
        // Empty when no colour reaches the level on this background.
        std::optional<TColor> Suggestion;
    };
    // Hex colours have red in the low byte, so #CDD7B6 is written 0xB6D7CD. On grey 0x77 white
    // text reaches only 4.47 and black about 4.69, so nothing gets to the 7 that AAA asks for.
    const TCase Cases[] = {
        {"JustFailingGreyGoesOneStepDarker", Grey(0x77), Grey(0xFF), TContrastLevel::AA, Grey(0x76)},
        {"GreyForAAA", Grey(0x77), Grey(0xFF), TContrastLevel::AAA, Grey(0x59)},
        {"PassingTextStaysAsItIs", Grey(0x00), Grey(0xFF), TContrastLevel::AAA, Grey(0x00)},
        {"NothingReachesAAAOnMidGrey", 0x0000FF, Grey(0x77), TContrastLevel::AAA, std::nullopt},
        {"LightGreyOnBlackGoesLighter", Grey(0x40), Grey(0x00), TContrastLevel::AA, Grey(0x75)},
        // #CDD7B6 on #81AB55: red reaches 4C a moment before green drops to 53 on the way
        // down, and that mix is the nearest passing colour.
        {"ChannelsRoundingApart", 0xB6D7CD, 0x55AB81, TContrastLevel::AALarge, 0x37534C},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(NearestPassingColor(Row.Text, Row.Background, Row.Level), Row.Suggestion);
    }
}

TEST(ContrastSuggestionTest, GreysGetTheNearestPassingGrey)
{
    for (const int Background : {0x00, 0x33, 0x66, 0x77, 0x99, 0xCC, 0xFF}) {
        for (const int Text : {0x00, 0x20, 0x55, 0x80, 0xA0, 0xE0, 0xFF}) {
            for (const TContrastLevel Level : Levels) {
                SCOPED_TRACE(testing::Message()
                             << Text << " on " << Background << " for " << ContrastLevelName(Level));
                std::optional<TColor> Nearest;
                for (int Value = 0; Value < 256; ++Value) {
                    // Strictly less keeps the darker grey on a tie, since Value counts upwards. A
                    // text that already passes has distance 0 and is its own answer.
                    if (Passes(Grey(Value), Grey(Background), Level) &&
                        (!Nearest || std::fabs(Lightness(Grey(Value)) - Lightness(Grey(Text))) <
                                         std::fabs(Lightness(*Nearest) - Lightness(Grey(Text))))) {
                        Nearest = Grey(Value);
                    }
                }
                // If none of the 256 greys passes, Nearest is still empty and the suggestion must
                // be empty too.
                EXPECT_EQ(NearestPassingColor(Grey(Text), Grey(Background), Level), Nearest);
            }
        }
    }
}

// For random pairs: a suggestion passes by the verdict the window shows and keeps the hue;
// no colour of the same hue and chroma lies closer in lightness and passes, on either side;
// and when there is none, not even white or black passes.
TEST(ContrastSuggestionTest, SuggestionsPassKeepTheHueAndAreMinimal)
{
    // The fixed seed makes a failing pair come back on the next run.
    std::mt19937 Random(26);
    std::uniform_int_distribution<std::uint32_t> AnyColour(0, 0xFFFFFF);
    for (int Round = 0; Round < 60; ++Round) {
        const TColor Text = AnyColour(Random);
        const TColor Background = AnyColour(Random);
        for (const TContrastLevel Level : Levels) {
            SCOPED_TRACE(testing::Message()
                         << std::hex << Text << " on " << Background << " for " << ContrastLevelName(Level));
            const std::optional<TColor> Suggestion = NearestPassingColor(Text, Background, Level);
            if (!Suggestion) {
                // Contrast with a given background is greatest at white or at black, so if both
                // fail, no colour can pass.
                EXPECT_FALSE(Passes(0xFFFFFF, Background, Level));
                EXPECT_FALSE(Passes(0x000000, Background, Level));
                continue;
            }
            EXPECT_TRUE(Passes(*Suggestion, Background, Level));
            if (*Suggestion == Text) {
                EXPECT_TRUE(Passes(Text, Background, Level));
                continue;
            }
            const TOKLab Lab = RGBToOKLab(SplitColor(Text));
            const TLCH LCH = LabToLCH(Lab.L, Lab.A, Lab.B);
            const TOKLab Found = RGBToOKLab(SplitColor(*Suggestion));
            const TLCH FoundLCH = LabToLCH(Found.L, Found.A, Found.B);
            // Near grey the hue angle means little: rounding to 8 bits can turn it a long way.
            // Only clearly coloured pairs are compared.
            if (LCH.C > 0.05 && FoundLCH.C > 0.05) {
                // Folds the difference across 0 degrees: hues 359 and 2 differ by -357, which
                // becomes 3.
                const double HueShift = std::fabs(std::remainder(FoundLCH.H - LCH.H, 360.0));
                EXPECT_LT(HueShift, 5.0);
            }
            const double Change = std::fabs(Found.L - Lab.L);
            // The steps are much finer than 8-bit colours: neighbouring greys lie about 0.004
            // apart on average, so several steps fall on each.
            for (double Step = 0; Step <= Change; Step += 0.0005) {
                for (const double L : {Lab.L + Step, Lab.L - Step}) {
                    if (L < 0 || L > 1)
                        continue;
                    const TColor Closer = PathColour(L, LCH.C, LCH.H);
                    // Rounding can move the colour away from L, so its real lightness is measured
                    // again. The margin leaves out the suggestion itself and colours equally far
                    // away.
                    if (std::fabs(Lightness(Closer) - Lab.L) < Change - 1e-9) {
                        ASSERT_FALSE(Passes(Closer, Background, Level)) << std::hex << Closer;
                    }
                }
            }
        }
    }
}

} // namespace
