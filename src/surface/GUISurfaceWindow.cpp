// One screen's window of the pick surface.
#include "surface/GUISurfaceWindow.h"

#include "surface/GUILoupe.h"
#include "surface/GUIPickSurface.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// The mark's rings round the pick pixel, each this many logical pixels wide: black inside,
// then white, so that one of them shows against any colour; the pixel itself stays bare.
constexpr int MarkRing = 1;

} // namespace

TSurfaceWindow::TSurfaceWindow(TPickSurface &Surface, QScreen &Screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), FSurface(Surface), FArea(Screen.geometry())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QStringLiteral("Hueloft"));
    // The desktop puts a full-screen window on the screen its window names.
    create();
    windowHandle()->setScreen(&Screen);
    setGeometry(FArea);
}

QRect TSurfaceWindow::LoupeRect() const
{
    const OS::TScreenPoint Point = FSurface.PickPoint();
    const QPointF Logical(FSurface.Map().ToLayoutX(Point.X), FSurface.Map().ToLayoutY(Point.Y));
    if (!QRectF(FArea).contains(Logical))
        return {};
    const QPoint Anchor(int(std::floor(Logical.x())) - FArea.left(),
                        int(std::floor(Logical.y())) - FArea.top());
    return Loupe::Place(Anchor, FArea.size(), Loupe::Size(fontMetrics(), FSurface.LoupeContent().Text));
}

std::optional<QRect> TSurfaceWindow::PickPixel() const
{
    // The window shows its part of the image over its whole area in device pixels: one to
    // one at a whole scale.
    const OS::TScreenPoint Point = FSurface.PickPoint();
    const TRect Source = FSurface.Map().ToImage(
        TRect{FArea.left(), FArea.top(), FArea.left() + FArea.width(), FArea.top() + FArea.height()});
    if (Point.X < Source.Left || Point.X >= Source.Right || Point.Y < Source.Top || Point.Y >= Source.Bottom)
        return std::nullopt;
    const qreal Ratio = devicePixelRatioF();
    const auto Device = [](int Offset, int Pixels, qreal Side) {
        return int(std::floor(Offset * Side / Pixels));
    };
    const qreal Width = FArea.width() * Ratio;
    const qreal Height = FArea.height() * Ratio;
    const int Left = Device(Point.X - Source.Left, Source.Width(), Width);
    const int Top = Device(Point.Y - Source.Top, Source.Height(), Height);
    const int Right = std::max(Left + 1, Device(Point.X + 1 - Source.Left, Source.Width(), Width));
    const int Bottom = std::max(Top + 1, Device(Point.Y + 1 - Source.Top, Source.Height(), Height));
    return QRect(Left, Top, Right - Left, Bottom - Top);
}

QRect TSurfaceWindow::MarkRect() const
{
    const std::optional<QRect> Pixel = PickPixel();
    if (!Pixel)
        return {};
    // Both rings, in whole logical pixels that cover their device pixels.
    const qreal Ratio = devicePixelRatioF();
    const int Reach = 2 * std::max(1, int(std::lround(MarkRing * Ratio)));
    const int Left = int(std::floor((Pixel->left() - Reach) / Ratio));
    const int Top = int(std::floor((Pixel->top() - Reach) / Ratio));
    const int Right = int(std::ceil((Pixel->right() + 1 + Reach) / Ratio));
    const int Bottom = int(std::ceil((Pixel->bottom() + 1 + Reach) / Ratio));
    return QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1));
}

void TSurfaceWindow::PaintMark(QPainter &Canvas, const QRect &Pixel) const
{
    // In device pixels, so that the rings lie exactly round the pixel at any scale.
    const qreal Ratio = devicePixelRatioF();
    const int Ring = std::max(1, int(std::lround(MarkRing * Ratio)));
    Canvas.save();
    Canvas.resetTransform();
    Canvas.scale(1 / Ratio, 1 / Ratio);
    const QRect Inner = Pixel.adjusted(-Ring, -Ring, Ring, Ring);
    const QRect Outer = Inner.adjusted(-Ring, -Ring, Ring, Ring);
    // Each ring as four bars, so that nothing is drawn on the pixel.
    const auto Frame = [&Canvas, Ring](const QRect &Box, const QColor &Color) {
        Canvas.fillRect(QRect(Box.left(), Box.top(), Box.width(), Ring), Color);
        Canvas.fillRect(QRect(Box.left(), Box.bottom() - Ring + 1, Box.width(), Ring), Color);
        Canvas.fillRect(QRect(Box.left(), Box.top() + Ring, Ring, Box.height() - 2 * Ring), Color);
        Canvas.fillRect(QRect(Box.right() - Ring + 1, Box.top() + Ring, Ring, Box.height() - 2 * Ring),
                        Color);
    };
    Frame(Outer, Qt::white);
    Frame(Inner, Qt::black);
    Canvas.restore();
}

void TSurfaceWindow::LoupeMoved()
{
    const QRect Now = LoupeRect();
    update(FLoupeShown);
    update(Now);
    update(FMarkShown);
    update(MarkRect());
}

void TSurfaceWindow::paintEvent(QPaintEvent *Event)
{
    QPainter Canvas(this);
    // The image's pixels for this screen fill the window: one image pixel per physical
    // pixel, so nothing is smoothed or scaled at the screen's own scale.
    const TRect Source = FSurface.Map().ToImage(
        TRect{FArea.left(), FArea.top(), FArea.left() + FArea.width(), FArea.top() + FArea.height()});
    Canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Canvas.fillRect(Event->rect(), Qt::black);
    Canvas.drawImage(QRectF(0, 0, FArea.width(), FArea.height()), FSurface.Image(),
                     QRectF(Source.Left, Source.Top, Source.Width(), Source.Height()));
    FMarkShown = MarkRect();
    if (const std::optional<QRect> Pixel = PickPixel())
        PaintMark(Canvas, *Pixel);
    FLoupeShown = LoupeRect();
    if (!FLoupeShown.isEmpty())
        Loupe::Paint(Canvas, FLoupeShown, FSurface.Image(), FSurface.LoupeContent());
}

void TSurfaceWindow::PointerAt(QPointF Position)
{
    FSurface.PointerAt(FSurface.Map().ToImageAt(FArea.left() + Position.x(), FArea.top() + Position.y()));
}

void TSurfaceWindow::mouseMoveEvent(QMouseEvent *Event)
{
    PointerAt(Event->position());
}

void TSurfaceWindow::enterEvent(QEnterEvent *Event)
{
    PointerAt(Event->position());
}

void TSurfaceWindow::mousePressEvent(QMouseEvent *Event)
{
    if (Event->button() != Qt::LeftButton)
        return;
    PointerAt(Event->position());
    FSurface.AskForCapture();
}

void TSurfaceWindow::keyPressEvent(QKeyEvent *Event)
{
    const int Step = Event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (Event->key()) {
    case Qt::Key_Left:
        FSurface.MovePickPointBy(-Step, 0);
        break;
    case Qt::Key_Right:
        FSurface.MovePickPointBy(Step, 0);
        break;
    case Qt::Key_Up:
        FSurface.MovePickPointBy(0, -Step);
        break;
    case Qt::Key_Down:
        FSurface.MovePickPointBy(0, Step);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FSurface.AskForCapture();
        break;
    case Qt::Key_Escape:
        FSurface.AskToCancel();
        break;
    default:
        QWidget::keyPressEvent(Event);
    }
}

void TSurfaceWindow::closeEvent(QCloseEvent *Event)
{
    // The desktop closed the window (a key binding, a task switcher): the picking ends.
    Event->ignore();
    FSurface.AskToCancel();
}
