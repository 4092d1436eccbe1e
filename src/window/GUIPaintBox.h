#pragma once

#include <QSize>
#include <QWidget>

class QPainter;

/// A plain drawing surface whose paint event asks its owner to paint.
class TPaintBox : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

signals:
    /// Paint on Canvas now; the box is painted only while the signal is handled.
    void Paint(QPainter &Canvas);

protected:
    void paintEvent(QPaintEvent *Event) override;
};

/// Switches Canvas, painting Box, to whole device pixels without smoothing, so that
/// one-pixel lines stay one pixel wide at any scale; returns the size in device pixels.
/// Under a fractional scale the box may start part-way into a device pixel: it then begins
/// at the first whole one, as a line on the partial one would be clipped away.
QSize UseDevicePixels(QPainter &Canvas, const QWidget &Box);
