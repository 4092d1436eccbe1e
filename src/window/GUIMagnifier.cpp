// The magnifier's picture: the screen around the cursor, enlarged, with the crosshair and
// the marker of the averaged square.
#include "window/GUIMagnifier.h"

#include "window/GUIPaintBox.h"
#include "window/GUIZoomVision.h"
#include "window/ZoomGeometry.h"

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRect>
#include <QWidget>

namespace {

const QColor FrameColor(0, 0, 0);
const QColor MarkerColor(0xC0, 0xC0, 0xC0);
const QColor CrosshairColor(0xFF, 0, 0);

// The outline of a rectangle whose right and bottom are exclusive: Qt's one-pixel outline
// of QRect(x, y, w, h) covers w + 1 columns, so it is given one less.
void DrawOutline(QPainter &Canvas, const TRect &Rect, const QColor &Color)
{
    Canvas.setPen(QPen(Color, 1));
    Canvas.setBrush(Qt::NoBrush);
    Canvas.drawRect(QRect(Rect.Left, Rect.Top, Rect.Width() - 1, Rect.Height() - 1));
}

} // namespace

void PaintMagnifier(QPainter &Canvas, const QWidget &Box, OS::TColorSampler *Sampler, OS::TScreenPoint Cursor,
                    int Zoom, int SampleSize, TVisionType Vision)
{
    // Work in device pixels, so that each screen pixel maps to whole device pixels and the
    // one-pixel frame, marker and crosshair stay crisp at any scale.
    const QSize Size = UseDevicePixels(Canvas, Box);
    const int Width = Size.width();
    const int Height = Size.height();
    const TZoomGeometry Geometry = ComputeZoomGeometry(Width, Height, Zoom, SampleSize, Cursor.X, Cursor.Y);

    Canvas.fillRect(QRect(0, 0, Width, Height), Box.palette().color(QPalette::Button));
    DrawOutline(Canvas, Geometry.Frame, FrameColor);
    if (!Geometry.Magnified || !Sampler)
        return;

    CopyScreenRectSeenBy(*Sampler, Geometry.Source, Geometry.Inner, Canvas, Vision);

    if (Geometry.HasMarker)
        DrawOutline(Canvas, Geometry.Marker, MarkerColor);

    // Lines end one pixel short of the inner rectangle's exclusive edge, so the frame
    // stays untouched.
    const TRect &R = Geometry.Inner;
    Canvas.setPen(QPen(CrosshairColor, 1));
    Canvas.drawLine(R.Left, Geometry.MY, R.Right - 1, Geometry.MY);
    Canvas.drawLine(Geometry.MX, R.Top, Geometry.MX, R.Bottom - 1);
}
