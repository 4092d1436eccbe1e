#pragma once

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
