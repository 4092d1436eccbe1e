/*
 * Leaves painting to whoever handles the box's signal, and lets that handler switch the painter to
 * a grid of whole device pixels with the box's edges rounded inwards.
 */
#include "window/GUIPaintBox.h"

#include <QPainter>
#include <QPointF>
#include <QTransform>

#include <cmath>

void TPaintBox::paintEvent(QPaintEvent *)
{
    QPainter Canvas(this);
    emit Paint(Canvas);
}

QSize UseDevicePixels(QPainter &Canvas, const QWidget &Box)
{
    const qreal Ratio = Box.devicePixelRatioF();
    const QTransform ToDevice = Canvas.deviceTransform();
    const QPointF Origin = ToDevice.map(QPointF(0, 0));
    const QPointF End = ToDevice.map(QPointF(Box.width(), Box.height()));
    constexpr qreal Tolerance = 1.0 / 64;
    // The tolerance keeps rounding noise from costing a pixel. At scale 1.25, a box from x 1 to 11
    // spans 1.25 to 13.75 in device pixels, so Left is 2 and Width 11.
    const int Left = static_cast<int>(std::ceil(Origin.x() - Tolerance));
    const int Top = static_cast<int>(std::ceil(Origin.y() - Tolerance));
    const int Width = static_cast<int>(std::floor(End.x() + Tolerance)) - Left;
    const int Height = static_cast<int>(std::floor(End.y() + Tolerance)) - Top;
    Canvas.setWorldTransform(QTransform::fromTranslate(Left - Origin.x(), Top - Origin.y()) *
                             QTransform::fromScale(1 / Ratio, 1 / Ratio));
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    return QSize(std::max(Width, 0), std::max(Height, 0));
}
