#pragma once

#include "color/ColorModels.h"
#include "color/Contrast.h"

#include <optional>
#include <string_view>

/// A WCAG 2.x level for one size of text.
enum class TContrastLevel
{
    AA,       // normal text, 4.5:1
    AAA,      // normal text, 7:1
    AALarge,  // large text, 3:1
    AAALarge, // large text, 4.5:1
};

/// "AA", "AAA", "AA-large" or "AAA-large", exactly; anything else gives nothing.
std::optional<TContrastLevel> ContrastLevelFromName(std::string_view Name);
/// The name ContrastLevelFromName reads.
const char *ContrastLevelName(TContrastLevel Level);

/// Whether Contrast's verdicts reach Level: the very verdicts the contrast line shows.
bool ReachesContrastLevel(const TContrast &Contrast, TContrastLevel Level);

/// Whether a pair passes the WCAG 2.2 non-text contrast minimum (3:1 for interface
/// components and graphics), from the exact ratio.
bool PassesNonTextContrast(const TContrast &Contrast);

/// The 8-bit colour nearest to Text that reaches Level on Background, keeping Text's
/// OKLCH hue: the OKLCH lightness moves, lighter or darker, whichever needs less change,
/// and chroma gives way only where the lightness would leave the sRGB gamut. Text itself
/// when it already passes; nothing when not even white or black of that hue passes (a
/// mid-grey background for AAA, for example). The result passes by MeasureContrast.
std::optional<TColor> NearestPassingColor(TColor Text, TColor Background, TContrastLevel Level);
