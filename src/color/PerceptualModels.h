#pragma once

#include "color/ColorModels.h"

#include <string>

// The CSS Color 4 notations beyond the program's thirteen: OKLab and CIE Lab with their
// polar forms. The conversions take 8-bit sRGB; none of them has an inverse here. The texts
// print enough decimals for every 8-bit colour to read back to itself, never "-0", and
// always a full stop as the decimal mark.

/// OKLab: L 0..1 (1 is white), a and b about -0.4..0.4.
struct TOKLab
{
    double L = 0, A = 0, B = 0;
};

/// CIE L*a*b* relative to D50: L 0..100, a and b about -130..130.
struct TCIELab
{
    double L = 0, A = 0, B = 0;
};

/// Display P3 channels, gamma-encoded with the sRGB transfer curve: 0..1 each.
struct TDisplayP3
{
    double R = 0, G = 0, B = 0;
};

/// The polar form of a Lab: lightness, chroma (0 or more) and hue in degrees 0..<360.
struct TLCH
{
    double L = 0, C = 0, H = 0;
};

/// OKLab of an sRGB colour, by Björn Ottosson's matrices.
TOKLab RGBToOKLab(TRGB RGB);
/// CIE Lab as CSS Color 4 defines lab(): sRGB to XYZ D65, Bradford to D50, then CIE 1976.
TCIELab RGBToCIELab(TRGB RGB);
/// The sRGB colour of a CIE Lab (D50), the inverse of RGBToCIELab: channels outside the
/// sRGB gamut are clipped, each rounded half to even. NaN components count as 0.
TRGB CIELabToRGB(TCIELab Lab);

/// Display P3 of an sRGB colour as CSS Color 4 defines color(display-p3): linear sRGB to
/// XYZ (D65) to linear P3, then the sRGB transfer curve. Every sRGB colour lies inside P3.
TDisplayP3 RGBToDisplayP3(TRGB RGB);
/// Chroma and hue of a Lab's a and b; the hue of a colour without chroma is 0.
TLCH LabToLCH(double L, double A, double B);

/// "oklch(L% C H)": L in percent with 2 decimals, C with 5, H in degrees 0..<360 with 2
/// (0 when C prints as zero).
std::string OKLCHToText(TLCH LCH);
/// "oklab(L% a b)": L in percent with 2 decimals, a and b with 5.
std::string OKLabToText(TOKLab Lab);
/// "lab(L a b)", 2 decimals each.
std::string CIELabToText(TCIELab Lab);
/// "lch(L C H)", 2 decimals each; H 0..<360, 0 when C prints as zero.
std::string CIELCHToText(TLCH LCH);
/// "color(display-p3 R G B)", 4 decimals each.
std::string DisplayP3ToText(TDisplayP3 P3);
