/*
 * Ends the program while modal dialogs are open and checks that each blocked exec() returns first.
 * In two tests a real SIGTERM reaches the watcher, whose EndRequested signal is connected to
 * RejectModalDialogs. Zero-delay timers are set before the blocking call, because nothing after
 * exec() runs until it returns, so they fire inside the dialog's own event loop. The last test
 * leaves out the signal and checks when work given to CallFromTheMainLoop runs.
 */
#include "window/GUIOrderlyEnd.h"

#include "lang/GUILang.h"
#include "lang/GUISelectLanguage.h"
#include "os/EndSignalWatcher.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace {

TEST(OrderlyEndTest, AnEndSignalClosesNestedModalDialogsSoEveryExecReturns)
{
    // The watcher has to exist before SIGTERM is sent, since the signal's default action would end
    // the test process.
    TEndSignalWatcher Watcher;
    QObject::connect(&Watcher, &TEndSignalWatcher::EndRequested, [] { RejectModalDialogs(); });
    QWidget Window;
    Window.show();
    QDialog Outer(&Window);
    // Stays -1 if the inner exec() never returns; the test does not care which button value
    // replaces it.
    int InnerResult = -1;

    // A message box opened from a dialog, and the end arrives while both are open.
    QTimer::singleShot(0, [&] {
        QMessageBox Inner(QMessageBox::Warning, QStringLiteral("Hueloft"), QStringLiteral("Already assigned"),
                          QMessageBox::Ok, &Outer);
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
    Catalogue.SetLanguage("German");
    QWidget Window;
    Window.show();

    QTimer::singleShot(0, [] { kill(getpid(), SIGTERM); });

    EXPECT_FALSE(SelectLanguage(Catalogue, &Window));
    EXPECT_EQ(Catalogue.CurrentLanguage(), "German");
}

TEST(OrderlyEndTest, TheQueuedEndWaitsUntilEveryDialogsExecHasReturned)
{
    std::vector<std::string> Order;
    QEventLoop MainLoop;
    QWidget Window;
    Window.show();

    QTimer::singleShot(0, [&] {
        QDialog Dialog(&Window);
        QTimer::singleShot(0, [&] {
            // What an end signal's handler does while the dialog is open; the dialog's loop
            // goes on a while before it ends, as a box that reacts later would.
            CallFromTheMainLoop(&Window, [&] {
                Order.push_back("end");
                MainLoop.quit();
            });
            QTimer::singleShot(30, [] { RejectModalDialogs(); });
        });
        Dialog.exec();
        Order.push_back("exec returned");
    });
    MainLoop.exec();

    // Had the queued call run inside the dialog's loop, "end" would stand first.
    EXPECT_EQ(Order, (std::vector<std::string>{"exec returned", "end"}));
}

} // namespace
