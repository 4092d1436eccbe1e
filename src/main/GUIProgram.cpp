// The picker's start: one instance per desktop, the main window, and the event loop
// until that window has closed.
#include "main/GUIProgram.h"

#include "lang/GUILang.h"
#include "main/GUIMain.h"
#include "main/GUIMenuStyle.h"
#include "main/GUIOrderlyEnd.h"
#include "os/EndSignalWatcher.h"
#include "os/OS.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSessionManager>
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
    if (!RunsInWaylandSession() || DontAskAgain::IsSet(TSettingsPlace::OfThisProgram(), WaylandNoticeId))
        return;
    QMessageBox::information(nullptr, QStringLiteral("Hueloft"),
                             QStringLiteral("This is a Wayland session. Wayland lets no program see the "
                                            "pixels, the pointer or the keys of other programs, so Hueloft "
                                            "can pick colours only from its own windows here.\n\n"
                                            "To pick colours anywhere on the screen, log in to an X11 (Xorg) "
                                            "session."));
    try {
        DontAskAgain::Set(TSettingsPlace::OfThisProgram(), WaylandNoticeId);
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
    QApplication::setStyle(new TMenuCheckBoxStyle);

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

    // From here on a signal or the session's end saves and ends in order, also while a
    // start-up warning waits for its answer (before the window or its main loop exists): the
    // warnings are closed, and the window ends as soon as it is complete.
    QPointer<TfmZozezIruved> Window;
    bool EndRequested = false;
    const auto EndFromOutside = [&] {
        EndRequested = true;
        if (Window)
            Window->EndInOrder();
        else
            RejectModalDialogsFromNowOn(&Application);
    };
    TEndSignalWatcher EndSignals;
    QObject::connect(&EndSignals, &TEndSignalWatcher::EndRequested, &Application, EndFromOutside);
    // The session may still be cancelled after it asked: save, and go on running.
    QObject::connect(&Application, &QGuiApplication::commitDataRequest, &Application, [&](QSessionManager &) {
        if (Window)
            Window->SaveSettingsForSessionEnd();
    });
    // Should the main loop end while the window is still open, the window goes below as at
    // any other end from outside.
    QObject::connect(&Application, &QCoreApplication::aboutToQuit, &Application, [&] {
        if (Window)
            Window->EndInOrder();
    });

    TellAboutWaylandOnce();
    try {
        Language().SetLanguage("");
    } catch (const std::exception &) {
        // A catalogue without English leaves every text as the program writes it.
    }

    // Owned by the event loop: closing it runs FormDestroy, deletes it and ends the
    // program, even while other windows of the program are open.
    if (EndRequested)
        return 0;
    Window = new TfmZozezIruved(*Platform);
    Window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(Window, &QObject::destroyed, &Application, &QCoreApplication::quit);
    const std::unique_ptr<QObject> ActivationWatch = Platform->WatchActivationRequests([Window] {
        if (Window)
            Window->ActivateFromOutside();
    });
    if (EndRequested)
        Window->EndInOrder();
    else
        Window->show();
    const int Status = Application.exec();
    // Should the loop end some other way (the session closes), the window still goes
    // before the platform it uses; only now has every dialog's exec() returned, so its
    // hotkey grabbers can go.
    delete Window.data();
    return Status;
}
