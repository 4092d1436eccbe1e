#pragma once

#include "base/Rect.h"

/// Where the magnifier draws, for a paint box of a given size, a zoom factor, a marker
/// size and the cursor position. Box coordinates are pixels of the paint box; the
/// source square is in screen pixels.
struct TZoomGeometry
{
    /// The whole box: a one-pixel frame around the magnified area.
    TRect Frame;
    /// The magnified area inside the frame.
    TRect Inner;
    /// False when nothing is magnified (no zoom, or a box too small for an inside).
    bool Magnified = false;
    /// The screen pixels stretched into Inner.
    TRect Source;
    /// The crosshair's column and row.
    int MX = 0;
    int MY = 0;
    /// True when the averaged square is framed; Marker then holds the frame, grown by one
    /// pixel on every side of the block that the square's pixels cover.
    bool HasMarker = false;
    TRect Marker;

    constexpr bool operator==(const TZoomGeometry &) const = default;
};

/// The magnifier's geometry for a Width x Height box (pixels), ZoomFactor 0 for none or the
/// factor (3, 9, 15), MarkerSize 0 or 1 for no marker or the averaged square's side, and
/// the cursor (CursorX, CursorY) in screen pixels, which becomes the middle of Source.
TZoomGeometry ComputeZoomGeometry(int Width, int Height, int ZoomFactor, int MarkerSize, int CursorX,
                                  int CursorY);
