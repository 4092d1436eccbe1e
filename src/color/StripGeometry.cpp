/*
 * Computes gradient column colours and the pixel rectangles of the harmonic strip's swatches and
 * marker, purely from the arguments.
 */
#include "color/StripGeometry.h"

#include "color/HarmonicColors.h"

#include <algorithm>
#include <cstdint>

namespace {

int RoundToInt(double Value)
{
    return static_cast<int>(RoundHalfEven(Value));
}

std::uint8_t Blend(std::uint8_t Start, std::uint8_t End, int Column, int Width)
{
    // Whole numbers: the products stay far inside int for any width a screen can have.
    return static_cast<std::uint8_t>(Start + (End - Start) * Column / Width);
}

} // namespace

TColor GradientColumnColor(TColor Start, TColor End, int Column, int Width)
{
    // Keeps Blend from dividing by zero.
    if (Width <= 0) {
        return JoinColor(SplitColor(Start));
    }
    const TRGB From = SplitColor(Start);
    const TRGB To = SplitColor(End);
    // From 0 to 255 over 4 columns, a channel runs 0, 63, 127, 191.
    return JoinColor(MakeRGB(Blend(From.R, To.R, Column, Width), Blend(From.G, To.G, Column, Width),
                             Blend(From.B, To.B, Column, Width)));
}

TRect HarmonicSwatchRect(int Index, int Width, int Height)
{
    const double Step = static_cast<double>(Width) / HarmonicColorCount;
    TRect Swatch;
    Swatch.Left = RoundToInt(Index * Step);
    Swatch.Top = 0;
    // At width 100, swatch 0 ends at 9 while swatch 1 starts at 8; swatch 11 would end at 101 and
    // is cut to 100.
    Swatch.Right = std::min(RoundToInt((Index + 1) * Step + 1), Width);
    Swatch.Bottom = Height;
    return Swatch;
}

TRect HarmonicMarkerRect(int Width, int Height)
{
    const int Inset = RoundToInt(Height / 3.0);
    // A height of 24 gives an inset of 8, so the marker spans 8 to 16 vertically.
    return InflateRect(HarmonicSwatchRect(2, Width, Height), -Inset, -Inset);
}
