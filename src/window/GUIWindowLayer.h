#pragma once

class QWidget;

namespace OS {
class TDesktop;
}

/// Keeps the program's windows in the main window's layer: with Stay on Top all of them
/// stay above other programs, so that none opens hidden beneath the main window. Also gives
/// a small dialog its size for good as it is shown, so that no maximise button offers to
/// stretch it.
class TWindowLayer
{
public:
    /// Desktop may be null (a desktop without stacking); both must outlive the layer.
    TWindowLayer(QWidget &MainWindow, OS::TDesktop *Desktop);

    /// Puts the main window and the program's other open windows above others, or not.
    void SetStayOnTop(bool StayOnTop);
    /// For Window, another window of the program that is being shown.
    void WindowShown(QWidget &Window);

private:
    QWidget &FMainWindow;
    OS::TDesktop *FDesktop;
    bool FStayOnTop = false;
};
