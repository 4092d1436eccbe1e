#pragma once

#include "color/ColorModels.h"

#include <array>

/// How many harmonic colours MakeHarmonicColors gives.
inline constexpr int HarmonicColorCount = 12;

/// The twelve colours of the harmonic strip, left to right: two thirds and one third
/// darker, Color itself (unchanged, top byte included), one third and two thirds lighter,
/// the grey of the same luminance (ITU-R BT.709), the RGB inverse half as bright, itself
/// and halfway to white, then a channel-swapped variant half as bright, itself and halfway
/// to white. Only the three low bytes of Color count for the others.
std::array<TColor, HarmonicColorCount> MakeHarmonicColors(TColor Color);
