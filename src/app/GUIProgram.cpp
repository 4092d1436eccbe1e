// The picker's start: one instance per session, the main window, and the event loop
// until that window has closed.
#include "app/GUIProgram.h"

#include "app/GUIMenuStyle.h"
#include "lang/GUILang.h"
#include "os/DisplayStartGuard.h"
#include "os/EndSignalWatcher.h"
#include "os/OS.h"
#include "os/PlatformChoice.h"
#include "os/SessionInstance.h"
#include "settings/DontAskAgain.h"
#include "window/GUIMain.h"
#include "window/GUIOrderlyEnd.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSessionManager>
#include <QString>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// How long the end waits for a clipboard manager to take what Auto Copy or Copy left on the
// clipboard. A manager that answers at all does so in milliseconds for a colour's text; one
// that never answers must not hold the end up.
constexpr std::chrono::milliseconds ClipboardManagerAnswerLimit{300};
// How long the end waits for a screenshot the desktop still takes for a window that is
// gone, so that its file can be cleared away; a desktop answers that in well under a second.
constexpr std::chrono::milliseconds OpenRequestAnswerLimit{2000};

// The window while it lives, for SaveAtSuddenExit.
TfmZozezIruved *WindowToSaveAtExit = nullptr;

// Qt ends the process with exit() when the display connection breaks (a server that dies, a
// logout without a session manager), from deep inside its event loop: nothing returns to
// the window. Exit handlers still run, and the window still exists; its settings are saved
// there, without the display.
void SaveAtSuddenExit()
{
    if (!WindowToSaveAtExit)
        return;
    TfmZozezIruved *const Window = std::exchange(WindowToSaveAtExit, nullptr);
    try {
        Window->SaveSettingsWithoutDisplay();
    } catch (...) {
        // The process is ending either way; nothing may escape an exit handler.
    }
}

// What the platform wants the user to know about the session (that it cannot read the
// screen there, say), told once rather than shown as white for every colour.
void TellAboutSessionOnce(const OS::TPlatform &Platform)
{
    const std::optional<OS::TSessionNotice> Notice = Platform.StartNotice();
    if (!Notice || DontAskAgain::IsSet(TSettingsPlace::OfThisProgram(), Notice->Id))
        return;
    QMessageBox::information(nullptr, QStringLiteral("Hueloft"), QString::fromStdString(Notice->Text));
    try {
        DontAskAgain::Set(TSettingsPlace::OfThisProgram(), Notice->Id);
    } catch (const std::exception &) {
        // Not remembered: the notice comes again at the next start, which does no harm.
    }
}

} // namespace

int RunProgram(int argc, char **argv)
{
    // A display (or a clipboard reader) that closes its end while we write to it is an
    // error to report, not a reason to die silently by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    std::string Problem;
    const std::unique_ptr<OS::TPlatform> Platform = OS::CreateSessionPlatform(Problem);
    if (!Platform) {
        std::cerr << Problem << '\n';
        return 2;
    }
    std::unique_ptr<OS::TDisplayStartGuard> StartGuard =
        Platform->PrepareDisplay(OS::TDisplayClient::Picker, Problem);
    if (!StartGuard) {
        std::cerr << Problem << '\n';
        return 1;
    }

    // A whole device pixel ratio, with the rest of the display's DPI in the logical DPI: the
    // design geometry then scales to exact device pixels. A fractional ratio would make a
    // widget's device size depend on where it stands.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication Application(argc, argv);
    StartGuard.reset();
    // The application name only: a display name would be added to every window title.
    QApplication::setApplicationName(QStringLiteral("Hueloft"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new TMenuCheckBoxStyle);

    // One instance per session: a later start asks the running one to come to the front
    // and ends. The instance answers the remote commands for as long as the program runs.
    std::string Notice;
    const std::unique_ptr<OS::TSessionInstance> Instance = OS::TSessionInstance::Claim(Notice);
    if (!Notice.empty())
        std::cerr << Notice << '\n';
    if (!Instance)
        return 0;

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

    TellAboutSessionOnce(*Platform);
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
    // The exit status tells whether the settings reached their file.
    bool SettingsSaved = true;
    QObject::connect(Window, &TfmZozezIruved::LastSettingsSave, &Application,
                     [&SettingsSaved](bool Saved) { SettingsSaved = Saved; });
    WindowToSaveAtExit = Window;
    QObject::connect(Window, &QObject::destroyed, &Application, [] { WindowToSaveAtExit = nullptr; });
    std::atexit(SaveAtSuddenExit);
    Instance->OnCommand = [Window](OS::TRemoteCommand Command) {
        if (Window)
            Window->RunRemoteCommand(Command);
    };
    if (EndRequested)
        Window->EndInOrder();
    else
        Window->show();
    const int Status = Application.exec();
    // Should the loop end some other way (the session closes), the window still goes
    // before the platform it uses; only now has every dialog's exec() returned, so its
    // hotkey grabbers can go.
    delete Window.data();
    WindowToSaveAtExit = nullptr;
    Platform->FinishOpenRequests(OpenRequestAnswerLimit);
    Platform->HandClipboardToManager(ClipboardManagerAnswerLimit);
    return Status == 0 && !SettingsSaved ? 1 : Status;
}
