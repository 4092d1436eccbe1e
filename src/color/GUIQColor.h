#pragma once

#include "color/ColorModels.h"

#include <QColor>

#include <cstdint>

/// Color's three low bytes as an opaque QColor; the top byte is ignored, as in SplitColor.
inline QColor ToQColor(TRGB RGB)
{
    return QColor(RGB.R, RGB.G, RGB.B);
}

inline QColor ToQColor(TColor Color)
{
    return ToQColor(SplitColor(Color));
}

/// Any valid QColor, whatever colour model it holds, as a TColor; alpha is dropped.
inline TColor FromQColor(const QColor &Color)
{
    const QColor RGB = Color.toRgb();
    return JoinColor(MakeRGB(static_cast<std::uint8_t>(RGB.red()), static_cast<std::uint8_t>(RGB.green()),
                             static_cast<std::uint8_t>(RGB.blue())));
}
