// The magnifier: the screen around the cursor, enlarged, with the crosshair and the
// marker of the averaged square.
#include "main/GUIMain.h"

#include "main/GUIPaintBox.h"
#include "main/GUIPickLoop.h"
#include "main/GUIZoomVision.h"
#include "main/ZoomGeometry.h"

#include <QAction>
#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRect>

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

void TfmZozezIruved::RequestZoomSnapshot(const TRect &Source)
{
    OS::TColorSampler *Sampler = FPickLoop->Sampler();
    if (!Sampler || (Source == FZoomSource && (FZoomRequested || !FZoomSnapshot.isNull())))
        return;
    FZoomSource = Source;
    FZoomSnapshot = QImage();
    FZoomRequested = true;
    FZoomRequesting = true;
    Sampler->RequestSnapshot(Source, *this, [this, Source](const QImage &Snapshot) {
        // Only the answer to the latest request counts.
        if (Source != FZoomSource || !FZoomRequested)
            return;
        FZoomSnapshot = Snapshot;
        FZoomRequested = false;
        // An answer that comes at once is painted by the paint that asked; a later one
        // paints again.
        if (!FZoomRequesting)
            pbZoom->update();
    });
    FZoomRequesting = false;
}

void TfmZozezIruved::ForgetZoomSnapshot()
{
    FZoomSnapshot = QImage();
    FZoomSource = TRect();
    FZoomRequested = false;
}

int TfmZozezIruved::ZoomFactor() const
{
    if (acZoom3x->isChecked())
        return 3;
    if (acZoom9x->isChecked())
        return 9;
    if (acZoom15x->isChecked())
        return 15;
    return 0;
}

void TfmZozezIruved::pbZoomPaint(QPainter &Canvas)
{
    // Work in device pixels, so that each screen pixel maps to whole device pixels and the
    // one-pixel frame, marker and crosshair stay crisp at any scale.
    const QSize Size = UseDevicePixels(Canvas, *pbZoom);
    const int Width = Size.width();
    const int Height = Size.height();
    const OS::TScreenPoint Cursor = FPickLoop->CursorPos();
    const TZoomGeometry Geometry =
        ComputeZoomGeometry(Width, Height, ZoomFactor(), FPickLoop->SampleSize(), Cursor.X, Cursor.Y);

    Canvas.fillRect(QRect(0, 0, Width, Height), pbZoom->palette().color(QPalette::Button));
    DrawOutline(Canvas, Geometry.Frame, FrameColor);
    if (!Geometry.Magnified || !FPickLoop->Sampler())
        return;

    // Paints repeat what the last answer showed; a new sample or another area asks again.
    RequestZoomSnapshot(Geometry.Source);
    if (!FZoomRequested)
        DrawSnapshotSeenBy(FZoomSnapshot, Geometry.Source, Geometry.Inner, Canvas, FZoomVision->Vision());

    if (Geometry.HasMarker)
        DrawOutline(Canvas, Geometry.Marker, MarkerColor);

    // Lines end one pixel short of the inner rectangle's exclusive edge, so the frame
    // stays untouched.
    const TRect &R = Geometry.Inner;
    Canvas.setPen(QPen(CrosshairColor, 1));
    Canvas.drawLine(R.Left, Geometry.MY, R.Right - 1, Geometry.MY);
    Canvas.drawLine(Geometry.MX, R.Top, Geometry.MX, R.Bottom - 1);
}

void TfmZozezIruved::acZoomUpExecute()
{
    if (acZoom3x->isChecked())
        acZoom9x->setChecked(true);
    else if (acZoom9x->isChecked())
        acZoom15x->setChecked(true);
    pbZoom->repaint();
}

void TfmZozezIruved::acZoomDownExecute()
{
    if (acZoom15x->isChecked())
        acZoom9x->setChecked(true);
    else if (acZoom9x->isChecked())
        acZoom3x->setChecked(true);
    pbZoom->repaint();
}
