#pragma once

#include "os/OS.h"

#include <QRect>
#include <QString>

class QFontMetrics;
class QImage;
class QPainter;
class QSize;

/// What the loupe beside the pick point shows.
struct TLoupeContent
{
    /// The pick point, in image pixels.
    OS::TScreenPoint Point;
    /// The side of the averaged square (1 for a single pixel).
    int SampleSize = 1;
    /// The colour at the pick point as the current display type writes it; empty for none.
    QString Text;
    TColor Color = 0;
};

namespace Loupe {

/// Image pixels on each side of the loupe; odd, so that the pick point is the middle one.
inline constexpr int Span = 15;
/// Logical pixels per image pixel in the loupe.
inline constexpr int Zoom = 10;

/// The loupe's size for Text in a font of Metrics: the enlarged square, and below it a line
/// wide enough for the swatch and the whole text.
QSize Size(const QFontMetrics &Metrics, const QString &Text);

/// Where a loupe of Size goes for a pick point at Anchor (logical, in a window of Room):
/// below and to the right of it, flipped to the other side where the window's edge is too
/// near, so that it never covers the point it magnifies.
QRect Place(QPoint Anchor, QSize Room, QSize Size);

/// Paints the loupe into Box (logical coordinates of Canvas): the image's pixels around the
/// pick point enlarged without smoothing, the pick pixel framed in black and white so that
/// it shows on any colour, the averaged square's outline, and below them the swatch with
/// the colour's text.
void Paint(QPainter &Canvas, const QRect &Box, const QImage &Image, const TLoupeContent &Content);

} // namespace Loupe
