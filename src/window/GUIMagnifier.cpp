// The magnifier's picture: the screen around the cursor, enlarged, with the crosshair and
// the marker of the averaged square.
#include "window/GUIMagnifier.h"

#include "window/GUIPaintBox.h"
#include "window/GUIPickLoop.h"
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

TMagnifier::TMagnifier(QWidget &Box, TPickLoop &Loop) : FBox(Box), FLoop(Loop) {}

void TMagnifier::Request(const TRect &Source)
{
    OS::TColorSampler *Sampler = FLoop.Sampler();
    if (!Sampler || (Source == FSource && (FRequested || !FSnapshot.isNull())))
        return;
    FSource = Source;
    FSnapshot = QImage();
    FRequested = true;
    FRequesting = true;
    Sampler->RequestSnapshot(Source, *this, [this, Source](const QImage &Snapshot) {
        // Only the answer to the latest request counts.
        if (Source != FSource || !FRequested)
            return;
        FSnapshot = Snapshot;
        FRequested = false;
        // An answer that comes at once is painted by the paint that asked; a later one
        // paints again.
        if (!FRequesting)
            FBox.update();
    });
    FRequesting = false;
}

void TMagnifier::Forget()
{
    FSnapshot = QImage();
    FSource = TRect();
    FRequested = false;
}

void TMagnifier::Paint(QPainter &Canvas, int Zoom, TVisionType Vision)
{
    // Work in device pixels, so that each screen pixel maps to whole device pixels and the
    // one-pixel frame, marker and crosshair stay crisp at any scale.
    const QSize Size = UseDevicePixels(Canvas, FBox);
    const int Width = Size.width();
    const int Height = Size.height();
    const OS::TScreenPoint Cursor = FLoop.CursorPos();
    const TZoomGeometry Geometry =
        ComputeZoomGeometry(Width, Height, Zoom, FLoop.SampleSize(), Cursor.X, Cursor.Y);

    Canvas.fillRect(QRect(0, 0, Width, Height), FBox.palette().color(QPalette::Button));
    DrawOutline(Canvas, Geometry.Frame, FrameColor);
    if (!Geometry.Magnified || !FLoop.Sampler())
        return;

    // Paints repeat what the last answer showed; a new sample or another area asks again.
    Request(Geometry.Source);
    if (!FRequested)
        DrawSnapshotSeenBy(FSnapshot, Geometry.Source, Geometry.Inner, Canvas, Vision);

    if (Geometry.HasMarker)
        DrawOutline(Canvas, Geometry.Marker, MarkerColor);

    // Lines end one pixel short of the inner rectangle's exclusive edge, so the frame
    // stays untouched.
    const TRect &R = Geometry.Inner;
    Canvas.setPen(QPen(CrosshairColor, 1));
    Canvas.drawLine(R.Left, Geometry.MY, R.Right - 1, Geometry.MY);
    Canvas.drawLine(Geometry.MX, R.Top, Geometry.MX, R.Bottom - 1);
}
