#pragma once

#include "color/ColorModels.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

/// How a reader sees colour: full colour vision or one of the complete deficiencies.
enum class TVisionType
{
    Normal,
    Protanopia,    // no long-wavelength (red) cones
    Deuteranopia,  // no medium-wavelength (green) cones
    Tritanopia,    // no short-wavelength (blue) cones
    Achromatopsia, // no colour at all: only lightness
};

/// Color as a reader of that vision type sees it: the Machado, Oliveira and Fernandes
/// (2009) matrices at full severity, or the luminance for achromatopsia, applied to the
/// linear-light sRGB channels, clipped to the sRGB gamut and rounded to 8 bits. Normal
/// gives Color back. The top byte is ignored and 0 in the result.
TColor SimulateVision(TColor Color, TVisionType Vision);

/// SimulateVision for each of Count pixels in Qt's 0xAARRGGBB layout, in place; the alpha
/// byte is kept. Meant for a whole screen area at once.
void SimulateVisionPixels(std::uint32_t *Pixels, std::size_t Count, TVisionType Vision);

/// The command-line names "protan", "deutan", "tritan", "achroma" (and "normal"); anything
/// else gives nothing.
std::optional<TVisionType> VisionTypeFromName(std::string_view Name);

/// The English name shown for a vision type: "Normal vision", "Protanopia", ...; a
/// catalogue key as well.
const char *VisionTypeCaption(TVisionType Vision);
