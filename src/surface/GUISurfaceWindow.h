#pragma once

#include <QRect>
#include <QWidget>

#include <optional>

class QPainter;
class QScreen;
class TPickSurface;

/// One screen's part of the pick surface: a frameless full-screen window that shows the
/// image's pixels for its screen one to one in physical pixels, and the loupe while the
/// pick point lies on it.
class TSurfaceWindow : public QWidget
{
    Q_OBJECT

public:
    TSurfaceWindow(TPickSurface &Surface, QScreen &Screen);

    /// Its screen's area, logical.
    const QRect &Area() const { return FArea; }
    /// Repaints the old and the new place of the loupe.
    void LoupeMoved();
    /// The loupe's rectangle in this window, or an empty one where the pick point is not
    /// on it.
    QRect LoupeRect() const;
    /// The pick point's mark in this window (logical, whole pixels that cover it), or an
    /// empty one where the pick point is not on it.
    QRect MarkRect() const;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void enterEvent(QEnterEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    void PointerAt(QPointF Position);
    /// The device pixels of this window that show the pick pixel (one where the screen's
    /// scale is whole), or nothing where the pick point is not on it.
    std::optional<QRect> PickPixel() const;
    void PaintMark(QPainter &Canvas, const QRect &Pixel) const;

    TPickSurface &FSurface;
    QRect FArea;
    QRect FLoupeShown;
    QRect FMarkShown;
};
