#pragma once

#include <array>
#include <cstddef>
#include <optional>

/// The notations a colour is shown in, in the order of the display-type box. The number
/// of each is its index in that box, on the command line (--type N) and in the settings.
enum class TDisplayType
{
    HTML,
    RGB,
    RGBFraction,
    RGBInteger,
    HEX,
    HSV,
    HSL,
    HSL255,
    HSL240,
    HWB,
    CMY,
    CMYK,
    Delphi,
    // CSS Color 4 notations, always in CSS syntax with a full stop as the decimal mark.
    OKLCH,
    OKLab,
    CIELab,
    CIELCH,
    DisplayP3,
};

inline constexpr int DisplayTypeCount = static_cast<int>(TDisplayType::DisplayP3) + 1;

/// The box's entry texts, indexed by DisplayTypeIndex; never translated.
inline constexpr std::array<const char *, DisplayTypeCount> DisplayTypeNames = {
    "HTML", "RGB", "RGB [0,1]", "RGB Integer", "HEX",   "HSB/HSV", "HSL",     "HSL (255)", "HSL (240)",
    "HWB",  "CMY", "CMYK",      "Delphi",      "OKLCH", "OKLab",   "CIE Lab", "CIE LCH",   "Display P3"};

/// The index of DisplayType: 0 for HTML up to DisplayTypeCount - 1.
constexpr int DisplayTypeIndex(TDisplayType DisplayType)
{
    return static_cast<int>(DisplayType);
}

/// The display type of a box index, a --type value or a stored setting; nothing for any
/// value outside 0..DisplayTypeCount - 1 (such as -1, the box without a selection).
constexpr std::optional<TDisplayType> DisplayTypeFromIndex(int Index)
{
    if (Index < 0 || Index >= DisplayTypeCount) {
        return std::nullopt;
    }
    return static_cast<TDisplayType>(Index);
}

/// The entry text of DisplayType ("HTML", "HSB/HSV", ...).
constexpr const char *DisplayTypeName(TDisplayType DisplayType)
{
    return DisplayTypeNames[static_cast<std::size_t>(DisplayTypeIndex(DisplayType))];
}
