/*
 * Pins the CSS text written for a colour in OKLCH, OKLab, CIELab, CIELCH and Display P3 to fixed
 * strings, then checks that the four Lab and LCH notations lose nothing. Packed colours go through
 * FormatColor and the resulting strings are compared, so rounding and the number of digits count
 * as much as the conversion does. The text functions are also fed hand-made values for cases such
 * as minus zero and a hue that rounds to 360. The round trip covers the whole 8-bit cube in
 * threads and reads each text back through CssColorReader; a last test turns CIELab into RGB, with
 * inputs outside the gamut.
 */
#include "color/PerceptualModels.h"

#include "support/CssColorReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

// Packs the channels with red in the low byte, so RGB(255, 128, 0) is 255 + 256 * 128 = 0x0080FF.
// Nothing is masked: a channel above 255 would spill into the next one.
constexpr TColor RGB(unsigned R, unsigned G, unsigned B)
{
    return R + 256 * G + 65536 * B;
}

// One colour with its exact text in each of the four notations.
struct TReferenceCase
{
    const char *Name;
    TColor Color;
    const char *OKLCH;
    const char *OKLab;
    const char *CIELab;
    const char *CIELCH;
};

// Published values, for comparison: red oklch(62.8% 0.2577 29.23), lab(54.29 80.8 69.89);
// lime oklch(86.644% 0.294827 142.495), lab(87.8185 -79.2711 80.9946); blue
// oklch(45.2% 0.313214 264.052), lab(29.5683 68.2874 -112.0294); mid grey lab(53.585 0 0).
// CSS's own tests give green (#008000) as oklab(51.975% -0.1403 0.10768),
// oklch(51.975% 0.17686 142.495) and lab(46.2775 -47.5621 48.5837), the last from an older
// Bradford matrix, one unit off in the last printed digit of a and b.
TEST(PerceptualModelsTest, ReferenceColours)
{
    constexpr TReferenceCase Cases[] = {
        {"Red", RGB(255, 0, 0), "oklch(62.80% 0.25768 29.23)", "oklab(62.80% 0.22486 0.12585)",
         "lab(54.29 80.80 69.89)", "lch(54.29 106.84 40.86)"},
        {"Lime", RGB(0, 255, 0), "oklch(86.64% 0.29483 142.50)", "oklab(86.64% -0.23389 0.17950)",
         "lab(87.82 -79.27 80.99)", "lch(87.82 113.33 134.38)"},
        {"Blue", RGB(0, 0, 255), "oklch(45.20% 0.31321 264.05)", "oklab(45.20% -0.03246 -0.31153)",
         "lab(29.57 68.29 -112.03)", "lch(29.57 131.20 301.36)"},
        {"White", RGB(255, 255, 255), "oklch(100.00% 0.00000 0.00)", "oklab(100.00% 0.00000 0.00000)",
         "lab(100.00 0.00 0.00)", "lch(100.00 0.00 0.00)"},
        {"Black", RGB(0, 0, 0), "oklch(0.00% 0.00000 0.00)", "oklab(0.00% 0.00000 0.00000)",
         "lab(0.00 0.00 0.00)", "lch(0.00 0.00 0.00)"},
        {"MidGrey", RGB(128, 128, 128), "oklch(59.99% 0.00000 0.00)", "oklab(59.99% 0.00000 0.00000)",
         "lab(53.59 0.00 0.00)", "lch(53.59 0.00 0.00)"},
        {"CssGreen", RGB(0, 128, 0), "oklch(51.98% 0.17686 142.50)", "oklab(51.98% -0.14030 0.10768)",
         "lab(46.28 -47.55 48.59)", "lch(46.28 67.98 134.38)"},
        {"NoneReadsAsWhite", clNone, "oklch(100.00% 0.00000 0.00)", "oklab(100.00% 0.00000 0.00000)",
         "lab(100.00 0.00 0.00)", "lch(100.00 0.00 0.00)"},
    };
    for (const TReferenceCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // The whole string is compared, so a changed digit count, separator or percent sign fails
        // here as surely as a wrong conversion.
        EXPECT_EQ(FormatColor(Row.Color, TDisplayType::OKLCH, false), Row.OKLCH);
        EXPECT_EQ(FormatColor(Row.Color, TDisplayType::OKLab, false), Row.OKLab);
        EXPECT_EQ(FormatColor(Row.Color, TDisplayType::CIELab, false), Row.CIELab);
        EXPECT_EQ(FormatColor(Row.Color, TDisplayType::CIELCH, false), Row.CIELCH);
    }
}

// Published Display P3 values of the sRGB primaries (CSS Color 4 and WebKit's tables):
// red color(display-p3 0.9175 0.2003 0.1386), lime 0.4584 0.9853 0.2983, blue 0 0 0.9596.
// Greys keep their sRGB value, since both spaces share the white point and the curve.
TEST(PerceptualModelsTest, DisplayP3OfPublishedColours)
{
    // Kept apart from TReferenceCase because Display P3 needs just one text per colour.
    struct TP3Case
    {
        const char *Name;
        TColor Color;
        const char *Text;
    };
    constexpr TP3Case Cases[] = {
        {"Red", RGB(255, 0, 0), "color(display-p3 0.9175 0.2003 0.1386)"},
        {"Lime", RGB(0, 255, 0), "color(display-p3 0.4584 0.9853 0.2983)"},
        {"BlueHasNoNegativeZero", RGB(0, 0, 255), "color(display-p3 0.0000 0.0000 0.9596)"},
        {"White", RGB(255, 255, 255), "color(display-p3 1.0000 1.0000 1.0000)"},
        {"Black", RGB(0, 0, 0), "color(display-p3 0.0000 0.0000 0.0000)"},
        {"MidGreyStaysGrey", RGB(128, 128, 128), "color(display-p3 0.5020 0.5020 0.5020)"},
        {"Orange", RGB(255, 128, 0), "color(display-p3 0.9361 0.5290 0.1987)"},
        {"NoneReadsAsWhite", clNone, "color(display-p3 1.0000 1.0000 1.0000)"},
    };
    for (const TP3Case &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(FormatColor(Row.Color, TDisplayType::DisplayP3, false), Row.Text);
        // With the flag turned over and a decimal comma asked for, the text must stay the same:
        // color() is CSS syntax, which takes points only.
        EXPECT_EQ(FormatColor(Row.Color, TDisplayType::DisplayP3, true, ","), Row.Text);
    }
}

TEST(PerceptualModelsTest, TheTextsAreCssWhateverTheFlagAndTheLocale)
{
    for (TDisplayType Type :
         {TDisplayType::OKLCH, TDisplayType::OKLab, TDisplayType::CIELab, TDisplayType::CIELCH}) {
        SCOPED_TRACE(DisplayTypeName(Type));
        // Orange has a fractional part in its coordinates, so a decimal separator that leaked into
        // the text would show. The call below turns both the flag and the separator over at once
        // and must still give this string.
        const std::string Text = FormatColor(RGB(255, 128, 0), Type, true, ".");
        EXPECT_EQ(FormatColor(RGB(255, 128, 0), Type, false, ","), Text);
        EXPECT_EQ(Text.find(','), std::string::npos);
    }
}

// Text holds the result of a call, so the conversions run while the table is being built, before
// the loop sets its trace.
struct TTextCase
{
    const char *Name;
    std::string Text;
    const char *Expected;
};

TEST(PerceptualModelsTest, TextsNeverShowMinusZeroOrAFullTurn)
{
    // The rows sit on both sides of a rounding step. With five decimals -0.000005 still prints as
    // zero, while -0.000005001 becomes -0.00001. With two decimals 359.996 would print as 360.00
    // and has to wrap to 0.00, while 359.994 stays 359.99. The hue depends on the chroma as
    // printed: 0.004 shows as 0.00 and drops its hue of 250, 0.006 shows as 0.01 and keeps it.
    const TTextCase Cases[] = {
        {"TinyNegativesPrintAsZero", CIELabToText({-0.004, -0.004, -0.001}), "lab(0.00 0.00 0.00)"},
        {"TinyNegativesInOKLab", OKLabToText({0.5, -0.000004, -0.000005}), "oklab(50.00% 0.00000 0.00000)"},
        {"NegativesStay", OKLabToText({0.5, -0.1234, -0.000005001}), "oklab(50.00% -0.12340 -0.00001)"},
        {"HueRoundingToAFullTurnIsZero", OKLCHToText({0.5, 0.1, 359.996}), "oklch(50.00% 0.10000 0.00)"},
        {"HueJustBelowAFullTurn", CIELCHToText({50, 20, 359.994}), "lch(50.00 20.00 359.99)"},
        {"NoChromaNoHue", OKLCHToText({0.5, 0.000004, 123.45}), "oklch(50.00% 0.00000 0.00)"},
        {"NoChromaNoHueInLCH", CIELCHToText({50, 0.004, 250}), "lch(50.00 0.00 0.00)"},
        {"SmallChromaKeepsItsHue", CIELCHToText({50, 0.006, 250}), "lch(50.00 0.01 250.00)"},
    };
    for (const TTextCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(Row.Text, Row.Expected);
    }
}

TEST(PerceptualModelsTest, PolarFormHasNoHueWithoutChroma)
{
    const TLCH Grey = LabToLCH(50, 0, 0);
    // Compared exactly, not nearly: a grey must give a true zero for both chroma and hue.
    EXPECT_EQ(Grey.C, 0);
    EXPECT_EQ(Grey.H, 0);
    // The point lies straight down the b axis, at -90 degrees. Hues are counted from 0 up to 360,
    // so 270 is expected.
    const TLCH Negative = LabToLCH(50, 0, -10);
    EXPECT_DOUBLE_EQ(Negative.C, 10);
    EXPECT_DOUBLE_EQ(Negative.H, 270);
}

// Every 8-bit colour, in every one of the four notations, reads back to itself: the
// printed digits are enough to tell all 16,777,216 colours apart. (FormatColor picks these
// same text functions; calling them directly converts each colour once per model.)
TEST(PerceptualModelsTest, EveryColourReadsBackFromEveryNotation)
{
    // Slices of blue values shared among up to four threads.
    const unsigned ThreadCount = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    // Shared by the workers, hence atomic. FirstFailures needs no lock, because each worker writes
    // only the string at its own index and the vector keeps its size while they run.
    std::atomic<unsigned> Failures{0};
    std::vector<std::string> FirstFailures(ThreadCount);
    std::vector<std::thread> Threads;
    for (unsigned Thread = 0; Thread < ThreadCount; ++Thread) {
        // Thread is captured by value because the loop goes on changing it while the workers run;
        // the rest is captured by reference and has to outlive them, which the joins below ensure.
        Threads.emplace_back([&, Thread] {
            // Each worker starts at its own number and strides by the thread count, so no blue
            // value is done twice or left out. With four threads, worker 1 takes 1, 5, 9 and so on
            // up to 253.
            for (unsigned Blue = Thread; Blue < 256; Blue += ThreadCount) {
                // Runs through red and green in one counter: red is its low byte, green the next,
                // which matches the layout of TColor.
                for (unsigned GreenRed = 0; GreenRed < 65536; ++GreenRed) {
                    const TColor Color = GreenRed + 65536 * Blue;
                    // Hides the RGB helper above inside this loop; the packed colour is built by
                    // hand instead.
                    const TRGB RGB = SplitColor(Color);
                    const TOKLab OKLab = RGBToOKLab(RGB);
                    const TCIELab CIELab = RGBToCIELab(RGB);
                    // Both polar forms are derived from the Lab values already at hand, so each
                    // colour is converted once per model and not once per text.
                    const std::string Texts[] = {
                        OKLCHToText(LabToLCH(OKLab.L, OKLab.A, OKLab.B)),
                        OKLabToText(OKLab),
                        CIELabToText(CIELab),
                        CIELCHToText(LabToLCH(CIELab.L, CIELab.A, CIELab.B)),
                    };
                    for (const std::string &Text : Texts) {
                        const std::optional<TRGB> Read = CssColorReader::ReadCssColor(Text);
                        // A text that can't be read counts as a failure too, and has to be tested
                        // before the value is used.
                        if (!Read || !(*Read == RGB)) {
                            ++Failures;
                            // Keeps one example per worker; a broken conversion could otherwise
                            // collect millions of messages.
                            if (FirstFailures[Thread].empty()) {
                                FirstFailures[Thread] =
                                    FormatColor(Color, TDisplayType::HTML, true) + " as " + Text;
                            }
                        }
                    }
                }
            }
        });
    }
    // The joins must come before the results are read: FirstFailures is plain memory, and a
    // std::thread destroyed while still joinable ends the program.
    for (std::thread &Thread : Threads) {
        Thread.join();
    }
    EXPECT_EQ(Failures.load(), 0u);
    for (const std::string &Failure : FirstFailures) {
        // Comparing with an empty text makes the failure message show the offending colour and
        // notation.
        EXPECT_EQ(Failure, "");
    }
}

TEST(PerceptualModels, CIELabTakesEveryColourBackAndClipsOutOfGamut)
{
    // The counters are int because a byte would wrap from 255 to 4 and never end the loop. Steps
    // of 5 include both 0 and 255 and give 52 values per channel, 140,608 colours in all.
    for (int R = 0; R < 256; R += 5) {
        for (int G = 0; G < 256; G += 5) {
            for (int B = 0; B < 256; B += 5) {
                const TRGB RGB = MakeRGB(static_cast<std::uint8_t>(R), static_cast<std::uint8_t>(G),
                                         static_cast<std::uint8_t>(B));
                ASSERT_EQ(CIELabToRGB(RGBToCIELab(RGB)), RGB) << R << " " << G << " " << B;
            }
        }
    }
    EXPECT_EQ(CIELabToRGB(TCIELab{100, 0, 0}), MakeRGB(255, 255, 255));
    // Far more chroma than sRGB can show: green is cut off at 0 and blue at 255, while red stays
    // in range at 214.
    EXPECT_EQ(CIELabToRGB(TCIELab{50, 127, -128}), MakeRGB(214, 0, 255)) << "beyond sRGB, clipped";
    EXPECT_EQ(CIELabToRGB(TCIELab{-10, 0, 0}), MakeRGB(0, 0, 0));
    // A lightness that is not a number must still give a definite colour, black, as a negative
    // lightness does.
    EXPECT_EQ(CIELabToRGB(TCIELab{std::nan(""), 0, 0}), MakeRGB(0, 0, 0));
}

} // namespace
