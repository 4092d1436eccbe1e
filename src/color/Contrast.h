#pragma once

#include "color/ColorModels.h"

#include <string>
#include <string_view>

/// How well text of one colour reads on another, by the WCAG 2.x thresholds.
enum class TContrastVerdict
{
    Fail,
    AA,
    AAA,
};

/// The contrast of a text colour on a background colour.
struct TContrast
{
    /// (lighter + 0.05) / (darker + 0.05), from 1 (equal) to 21 (black and white).
    double Ratio = 1;
    /// Text of at least 4.5:1 passes AA, of 7:1 AAA.
    TContrastVerdict Normal = TContrastVerdict::Fail;
    /// Large text (18 pt, or 14 pt bold) passes AA from 3:1, AAA from 4.5:1.
    TContrastVerdict Large = TContrastVerdict::Fail;
};

/// The relative luminance of Color's sRGB channels, 0 (black) to 1 (white); the top byte
/// is ignored.
double RelativeLuminance(TColor Color);

/// The contrast ratio of two colours and its verdicts; the order of the two does not matter
/// for the ratio. Verdicts use the exact ratio, never a rounded one.
TContrast MeasureContrast(TColor Text, TColor Background);

/// The ratio in hundredths, cut off rather than rounded so that a ratio just below a
/// threshold never shows as reaching it (4.478 gives 447, not 448).
int ContrastHundredths(double Ratio);

/// The ratio with two decimals, cut off as ContrastHundredths does, with DecimalSeparator
/// between the whole part and the decimals: "4.47".
std::string ContrastRatioText(double Ratio, std::string_view DecimalSeparator = ".");

/// "AAA", "AA" or "Fail".
const char *ContrastVerdictName(TContrastVerdict Verdict);
