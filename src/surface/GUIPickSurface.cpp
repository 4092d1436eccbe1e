// The pick surface's state: the image, the pick point and its windows.
#include "surface/GUIPickSurface.h"

#include "surface/GUISurfaceWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <utility>

TPickSurface::TPickSurface(QImage ScreenImage, const OS::TLayoutImageMap &Map, OS::TScreenPoint Start,
                           QObject *Parent)
    : QObject(Parent), FSampler(std::move(ScreenImage)), FMap(Map)
{
    // The inner max keeps the upper bound from falling below 0 for an empty image, as std::clamp
    // needs its bounds in order. Image() can be read here because FSampler is already initialised.
    FPoint = {std::clamp(Start.X, 0, std::max(0, Image().width() - 1)),
              std::clamp(Start.Y, 0, std::max(0, Image().height() - 1))};
    // There are no windows yet, so this only fills FLoupe, which LoupeRect needs for its size once
    // Show runs.
    RepaintLoupe();
}

TPickSurface::~TPickSurface()
{
    Close();
}

void TPickSurface::Show()
{
    if (Shown())
        return;
    for (QScreen *Screen : QGuiApplication::screens())
        FWindows.push_back(std::make_unique<TSurfaceWindow>(*this, *Screen));
    // The window under the pick point takes the keys.
    TSurfaceWindow *Focus = FWindows.empty() ? nullptr : FWindows.front().get();
    // Without a window that holds the pick point, the first one keeps the focus.
    for (const std::unique_ptr<TSurfaceWindow> &Window : FWindows) {
        Window->showFullScreen();
        if (!Window->LoupeRect().isEmpty())
            Focus = Window.get();
    }
    if (Focus) {
        Focus->raise();
        Focus->activateWindow();
    }
}

void TPickSurface::Close()
{
    // Deleted later: a window may be closing from inside its own key or close event.
    for (std::unique_ptr<TSurfaceWindow> &Window : FWindows) {
        Window->hide();
        // release() comes first so that clearing the vector doesn't delete the window at once.
        Window.release()->deleteLater();
    }
    FWindows.clear();
}

void TPickSurface::MovePickPoint(OS::TScreenPoint Point)
{
    Point = {std::clamp(Point.X, 0, std::max(0, Image().width() - 1)),
             std::clamp(Point.Y, 0, std::max(0, Image().height() - 1))};
    // Compared after clamping, so pushing against the image's edge neither repaints nor signals.
    if (Point == FPoint)
        return;
    FPoint = Point;
    RepaintLoupe();
    emit PickPointMoved(FPoint);
}

void TPickSurface::MovePickPointBy(int Dx, int Dy)
{
    // Overshoot is clamped there: from X = 3 a step of -10 ends at 0.
    MovePickPoint({FPoint.X + Dx, FPoint.Y + Dy});
}

void TPickSurface::PointerAt(OS::TScreenPoint Point)
{
    const bool First = !FPointerSeen;
    FPointerSeen = true;
    MovePickPoint(Point);
    // Emitted after the move, so FPoint is already the clamped position, and emitted even if the
    // pointer came in exactly at the old pick point.
    if (First)
        emit PointerEntered(FPoint);
}

void TPickSurface::SetSampleSize(int Size)
{
    FSampleSize = std::max(1, Size);
    RepaintLoupe();
}

void TPickSurface::SetColorText(std::function<QString(TColor)> ColorText)
{
    FColorText = std::move(ColorText);
    RepaintLoupe();
}

void TPickSurface::RepaintLoupe()
{
    // Worked out once per change, not at every window's paint.
    FLoupe.Point = FPoint;
    FLoupe.SampleSize = FSampleSize;
    // The colour must be sampled before the text, which is made from it.
    FLoupe.Color = FSampler.GetColor(FPoint.X, FPoint.Y, FSampleSize);
    FLoupe.Text = FColorText ? FColorText(FLoupe.Color) : QString();
    for (const std::unique_ptr<TSurfaceWindow> &Window : FWindows)
        Window->LoupeMoved();
}
