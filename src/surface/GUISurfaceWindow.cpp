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

#include <cmath>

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

void TSurfaceWindow::LoupeMoved()
{
    const QRect Now = LoupeRect();
    update(FLoupeShown);
    update(Now);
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
