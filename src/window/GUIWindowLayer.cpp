#include "window/GUIWindowLayer.h"

#include "os/OS.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QWidget>

namespace {

// Windows that the window manager stacks: not menus, tooltips or the frozen screen.
bool IsManagedWindow(const QWidget &Window)
{
    const Qt::WindowType Type = Window.windowType();
    return Window.isWindow() && Type != Qt::Popup && Type != Qt::ToolTip && Type != Qt::SplashScreen &&
           Type != Qt::Desktop && !Window.windowFlags().testFlag(Qt::X11BypassWindowManagerHint);
}

} // namespace

TWindowLayer::TWindowLayer(QWidget &MainWindow, OS::TDesktop *Desktop)
    : FMainWindow(MainWindow), FDesktop(Desktop)
{}

void TWindowLayer::SetStayOnTop(bool StayOnTop)
{
    FStayOnTop = StayOnTop;
    if (!FDesktop)
        return;
    FDesktop->SetStayOnTop(FMainWindow, StayOnTop);
    // The program's other open windows change layer with it, so none stays beneath it.
    for (QWidget *Window : QApplication::topLevelWidgets())
        if (Window != &FMainWindow && Window->isVisible() && IsManagedWindow(*Window))
            FDesktop->SetStayOnTop(*Window, StayOnTop);
}

void TWindowLayer::WindowShown(QWidget &Window)
{
    if (&Window == &FMainWindow || !IsManagedWindow(Window))
        return;
    // The file and colour dialogs are worth enlarging; the others only ask or tell.
    if (qobject_cast<QDialog *>(&Window) && !qobject_cast<QFileDialog *>(&Window) &&
        !qobject_cast<QColorDialog *>(&Window))
        Window.setFixedSize(Window.size());
    if (FDesktop && FStayOnTop)
        FDesktop->SetStayOnTop(Window, true);
}
