/*
 * Sends the test process a real SIGTERM while modal dialogs are open and checks that each blocked
 * call returns as if the user had cancelled. The watcher turns the signal into EndRequested, and
 * the slot connected to it calls RejectModalDialogs(). The watcher has to exist before the signal
 * is sent, and the signal is queued on a zero timer because exec() blocks the code after it.
 */
#include "main/GUIOrderlyEnd.h"

#include "lang/GUILang.h"
#include "lang/GUISelectLanguage.h"
#include "os/EndSignalWatcher.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <signal.h>
#include <unistd.h>

namespace {

TEST(OrderlyEndTest, AnEndSignalClosesNestedModalDialogsSoEveryExecReturns)
{
    TEndSignalWatcher Watcher;
    QObject::connect(&Watcher, &TEndSignalWatcher::EndRequested, [] { RejectModalDialogs(); });
    QWidget Window;
    Window.show();
    QDialog Outer(&Window);
    // A value that marks exec() as not yet returned.
    int InnerResult = -1;

    // A message box opened from a dialog, and the end arrives while both are open.
    QTimer::singleShot(0, [&] {
        QMessageBox Inner(QMessageBox::Warning, QStringLiteral("Hueloft"), QStringLiteral("Already assigned"),
                          QMessageBox::Ok, &Outer);
        // Queued before exec(), so it fires in the message box's own event loop, with both dialogs
        // open.
        QTimer::singleShot(0, [] { kill(getpid(), SIGTERM); });
        InnerResult = Inner.exec();
    });
    const int OuterResult = Outer.exec();

    EXPECT_NE(InnerResult, -1) << "the message box's exec() returned";
    EXPECT_EQ(OuterResult, QDialog::Rejected);
    EXPECT_TRUE(Window.isVisible()) << "the window itself closes later, from the main loop";
}

TEST(OrderlyEndTest, AnEndSignalDuringTheLanguageDialogKeepsTheLanguage)
{
    TEndSignalWatcher Watcher;
    QObject::connect(&Watcher, &TEndSignalWatcher::EndRequested, [] { RejectModalDialogs(); });
    TLanguage Catalogue;
    // A language set beforehand makes a change by the rejected dialog visible.
    Catalogue.SetLanguage("German");
    QWidget Window;
    Window.show();

    QTimer::singleShot(0, [] { kill(getpid(), SIGTERM); });

    EXPECT_FALSE(SelectLanguage(Catalogue, &Window));
    EXPECT_EQ(Catalogue.CurrentLanguage(), "German");
}

} // namespace
