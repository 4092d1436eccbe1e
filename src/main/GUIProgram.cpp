// The picker's start: one instance per desktop, the main window, and the event loop
// until that window has closed.
#include "main/GUIProgram.h"

#include "lang/GUILang.h"
#include "main/GUIMain.h"
#include "os/OS.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <exception>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr const char *WaylandNoticeId = "WaylandNotice";

// The desktop-wide lock that only the running instance holds. Two starts at the same
// moment both miss each other's window (neither has one yet); only one gets the lock.
constexpr const char *InstanceLockName = "_HUELOFT_INSTANCE";
// How long a start that finds the lock taken looks for the holder's window: five seconds.
constexpr int InstanceWaitAttempts = 50;
constexpr unsigned long InstanceWaitMilliseconds = 100;

bool RunsInWaylandSession()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE").compare(QStringLiteral("wayland"), Qt::CaseInsensitive) ==
               0 ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Under Wayland the program runs as an X client of its own, which sees nothing of the
// other programs: say so once rather than show white for every colour.
void TellAboutWaylandOnce()
{
    if (!RunsInWaylandSession() || DontAskAgain::IsSet(WaylandNoticeId))
        return;
    QMessageBox::information(nullptr, QStringLiteral("Hueloft"),
                             QStringLiteral("This is a Wayland session. Wayland lets no program see the "
                                            "pixels, the pointer or the keys of other programs, so Hueloft "
                                            "can pick colours only from its own windows here.\n\n"
                                            "To pick colours anywhere on the screen, log in to an X11 (Xorg) "
                                            "session."));
    try {
        DontAskAgain::Set(WaylandNoticeId);
    } catch (const std::exception &) {
        // Not remembered: the notice comes again at the next start, which does no harm.
    }
}

} // namespace

int RunProgram(int argc, char **argv)
{
    // The services speak X11 on Qt's connection, so Qt must use its X11 platform whatever
    // the session exports; under Wayland it goes through XWayland.
    qputenv("QT_QPA_PLATFORM", "xcb");
    const std::unique_ptr<OS::TPlatform> Platform = OS::CreateDesktopPlatform();
    if (!Platform->DesktopDisplayAvailable()) {
        const QString Display = qEnvironmentVariable("DISPLAY");
        if (Display.isEmpty())
            std::cerr << "hueloft: the picker needs an X display, and none is set (DISPLAY is empty)\n";
        else
            std::cerr << "hueloft: the picker needs an X display, and the X display \""
                      << Display.toStdString() << "\" cannot be opened\n";
        return 1;
    }

    // A whole device pixel ratio, with the rest of the display's DPI in the logical DPI: the
    // design geometry then scales to exact device pixels. A fractional ratio would make a
    // widget's device size depend on where it stands.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication Application(argc, argv);
    // The application name only: a display name would be added to every window title,
    // and the running instance is found by its exact title.
    QApplication::setApplicationName(QStringLiteral("Hueloft"));
    QApplication::setQuitOnLastWindowClosed(false);

    // Holds the instance lock for as long as the program runs.
    const std::unique_ptr<OS::TDesktop> Desktop = Platform->CreateDesktop();
    if (Desktop->ActivateWindowTitled(TfmZozezIruved::WindowTitle))
        return 0;
    if (!Desktop->ClaimInstanceLock(InstanceLockName)) {
        // Another start runs but has no window yet: raise it once it has one.
        for (int Attempt = 0; Attempt < InstanceWaitAttempts; ++Attempt) {
            QThread::msleep(InstanceWaitMilliseconds);
            if (Desktop->ActivateWindowTitled(TfmZozezIruved::WindowTitle))
                return 0;
        }
        return 0;
    }

    TellAboutWaylandOnce();
    try {
        Language().SetLanguage("");
    } catch (const std::exception &) {
        // A catalogue without English leaves every text as the program writes it.
    }

    // Owned by the event loop: closing it runs FormDestroy, deletes it and ends the
    // program, even while other windows of the program are open.
    QPointer<TfmZozezIruved> Window = new TfmZozezIruved(*Platform);
    Window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(Window, &QObject::destroyed, &Application, &QCoreApplication::quit);
    const std::unique_ptr<QObject> ActivationWatch = Platform->WatchActivationRequests([Window] {
        if (Window)
            Window->ActivateFromOutside();
    });
    Window->show();
    const int Status = Application.exec();
    // Should the loop end some other way (the session closes), the window still goes
    // before the platform it uses.
    delete Window.data();
    return Status;
}
