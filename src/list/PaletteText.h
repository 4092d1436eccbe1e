#pragma once

#include "color/ColorModels.h"

#include <optional>
#include <string>
#include <string_view>

// Colour texts shared by the palette and code formats that write "rrggbb".
namespace PaletteText {

/// Exactly six hexadecimal digits (either case) as a colour; nothing otherwise.
std::optional<TColor> ParseHexRGB(std::string_view Text);

/// "rrggbb" in lower case.
std::string LowerHexRGB(TColor Color);

} // namespace PaletteText
