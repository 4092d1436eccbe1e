#pragma once

#include "color/ColorModels.h"

#include <string>
#include <string_view>

/// The APCA lightness contrast Lc of Text on Background by the APCA-W3 0.0.98G-4g
/// constants: about 106 for black on white, about -108 for white on black, 0 where the
/// difference is too small to matter. Positive for dark text on a light background,
/// negative for light text on a dark one. Only the low three bytes of each colour count.
double APCAContrast(TColor Text, TColor Background);

/// Lc with one decimal, rounded half away from zero, with a minus sign when negative
/// ("63.1", "-68.5", never "-0.0") and DecimalSeparator as the decimal mark.
std::string APCAContrastText(double Lc, std::string_view DecimalSeparator = ".");
