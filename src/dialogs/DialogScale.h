#pragma once

#include "color/ColorModels.h"

#include <QWidget>

/// Design pixels (drawn at 120 pixels per inch) in Window's logical pixels.
inline int DesignScale(const QWidget &Window, int DesignPixels)
{
    constexpr int DesignDpi = 120;
    return static_cast<int>(
        RoundHalfEven(static_cast<double>(DesignPixels) * Window.logicalDpiX() / DesignDpi));
}
