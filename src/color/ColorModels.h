#pragma once

#include "color/DisplayType.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A colour value: R + 256*G + 65536*B, red in the low byte ($00BBGGRR). Only the three
/// low bytes carry colour; every operation ignores the top byte.
using TColor = std::uint32_t;

/// The toolkit's "no colour" value; read by its low bytes it is white.
inline constexpr TColor clNone = 0x1FFFFFFF;

struct TRGB
{
    std::uint8_t R = 0, G = 0, B = 0;
    constexpr bool operator==(const TRGB &) const = default;
};

/// H degrees 0..360, S and V percent 0..100 (whole numbers from RGBToHSV).
struct THSV
{
    double H = 0, S = 0, V = 0;
};

/// From RGBToHSL: H degrees 0..<360, S and L fractions 0..1.
struct THSL
{
    double H = 0, S = 0, L = 0;
};

/// HSL on a byte scale (0..255 or 0..240).
struct THSLBytes
{
    std::uint8_t H = 0, S = 0, L = 0;
    constexpr bool operator==(const THSLBytes &) const = default;
};

/// H a fraction of a full turn, W and B fractions, all 0..1.
struct THWB
{
    double H = 0, W = 0, B = 0;
};

/// Fractions 0..1.
struct TCMY
{
    double C = 0, M = 0, Y = 0;
};

/// Fractions 0..1.
struct TCMYK
{
    double C = 0, M = 0, Y = 0, K = 0;
};

/// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double Value);

/// The three low bytes of Color; the top byte is ignored, so clNone reads as white.
TRGB SplitColor(TColor Color);
/// R + 256*G + 65536*B.
TColor JoinColor(TRGB RGB);
TRGB MakeRGB(std::uint8_t R, std::uint8_t G, std::uint8_t B);
/// Black or white, whichever reads better as text on RGB.
TColor ContrastColor(TRGB RGB);

/// Whole numbers; H is 0 for greys and can be 360 for reds just below a full turn.
THSV RGBToHSV(TRGB RGB);
/// H degrees, S and V percent; any real values. A channel outside 0..255 keeps the low
/// byte of its rounded value; NaN and infinite channels give 0.
TRGB HSVToRGB(THSV HSV);
/// Full precision: H degrees 0..<360, S and L fractions.
THSL RGBToHSL(TRGB RGB);
/// H degrees, S and L percent (not fractions); any real values, out-of-range channels as
/// for HSVToRGB.
TRGB HSLToRGB(double H, double S, double L);
/// One channel of HSLToRGB: T is the hue as a fraction of a turn, shifted for the channel.
double HueToRGB(double P, double Q, double T);
/// HSL with hue, saturation and lightness on 0..255.
THSLBytes RGBToHSL255(TRGB RGB);
/// HSL with hue, saturation and lightness on 0..240.
THSLBytes RGBToHSL240(TRGB RGB);
/// Hue, whiteness and blackness as fractions, from the whole-number HSV.
THWB RGBToHWB(TRGB RGB);
/// Inks as fractions: 1 - channel / 255.
TCMY RGBToCMY(TRGB RGB);
/// Inks and black as fractions; colours whose largest channel is 2 or less are pure black.
TCMYK RGBToCMYK(TRGB RGB);

/// Texts of one model each; numbers are rounded half to even (fractions shown as percent).
std::string RGBToText(TRGB RGB, bool Css);
std::string HSVToText(THSV HSV);
std::string HSLToText(THSL HSL, bool Css);
std::string HSL255ToText(THSLBytes HSL);
std::string HSL240ToText(THSLBytes HSL);
std::string HWBToText(THWB HWB, bool Css);
std::string CMYToText(TCMY CMY);
std::string CMYKToText(TCMYK CMYK, bool Css);

/// The text of Color in DisplayType, with the CSS form where Css is set and the notation
/// has one. DecimalSeparator is the user's, used by "RGB [0,1]"; the CSS Color 4 notations
/// (OKLCH, OKLab, CIE Lab, CIE LCH, Display P3) are CSS whatever Css says and always use a full stop.
/// A value of the enum outside its list gives an empty text.
std::string FormatColor(TColor Color, TDisplayType DisplayType, bool Css,
                        std::string_view DecimalSeparator = ".");

/// Reads a typed value: HTML (with or without "#"), HEX ("0x"), or three integers 0..255
/// separated by commas and/or blanks. Anything else gives nothing. Safe on any input.
std::optional<TColor> ParseColorText(std::string_view Text);
