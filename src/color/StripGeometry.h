#pragma once

#include "base/Rect.h"
#include "color/ColorModels.h"

/// The colour of column Column (0 <= Column < Width) of a gradient Width columns wide from
/// Start to End: each channel Start + (End - Start) * Column / Width, truncated toward
/// zero, so the first column is Start and the last one step short of End.
TColor GradientColumnColor(TColor Start, TColor End, int Column, int Width);

/// The swatch of harmonic colour Index (0..11) in a strip Width by Height: the step
/// Width / 12 as a real number, left Round(Index * step), right the smaller of
/// Round((Index + 1) * step + 1) and Width (one pixel more, so neighbouring outlines meet in
/// one line), top 0, bottom Height. Round sends halves to the even neighbour.
TRect HarmonicSwatchRect(int Index, int Width, int Height);

/// The square marking the current colour's swatch (index 2): that swatch shrunk by
/// Round(Height / 3) on every side.
TRect HarmonicMarkerRect(int Width, int Height);
