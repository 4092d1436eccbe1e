#pragma once

/// Windows are designed in units of 1/120 inch: at 120 logical dots per inch a unit is
/// one pixel.
inline constexpr int DesignDpi = 120;

/// DesignUnits at Dpi logical dots per inch in whole pixels, a half rounded to even. Every
/// window scales with this one rule, so a size gives the same pixels wherever it appears.
int DesignScale(int DesignUnits, int Dpi);

/// DesignUnits at Device's logical dots per inch (a widget or any other paint device).
template <typename TPaintDevice>
int DesignScale(const TPaintDevice &Device, int DesignUnits)
{
    return DesignScale(DesignUnits, Device.logicalDpiX());
}
