/*
 * Sends real end signals to the test process itself and checks how the watcher turns them into
 * EndRequested emissions on Qt's event loop. The path runs from kill() through the watcher's
 * signal handler to the loop, so a test has to let a loop run before it counts requests. Signal
 * handlers belong to the whole process and outlive a test, so the later tests save the handlers
 * they find and put them back at the end.
 */
#include "os/EndSignalWatcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

#include <array>
#include <csignal>

#include <signal.h>
#include <unistd.h>

namespace {

class EndSignalWatcherTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // QCoreApplication keeps references to the count and the argument array, so both have to
        // live as long as it does. As function statics they are made once and last until the
        // process ends.
        static int Count = 1;
        static char Name[] = "EndSignalWatcherTest";
        static char *Arguments[] = {Name, nullptr};
        static QCoreApplication Application(Count, Arguments);
    }
};

TEST_F(EndSignalWatcherTest, EachEndSignalReachesTheEventLoop)
{
    TEndSignalWatcher Watcher;
    QSignalSpy Spy(&Watcher, &TEndSignalWatcher::EndRequested);
    for (const int Signal : TEndSignalWatcher::WatchedSignals) {
        SCOPED_TRACE(Signal);
        Spy.clear();
        ASSERT_EQ(kill(getpid(), Signal), 0);
        // Spy.wait() waits for a further emission. If the request had already come, waiting would
        // run into the timeout, so the count is looked at first.
        ASSERT_TRUE(Spy.count() > 0 || Spy.wait());
        ASSERT_EQ(Spy.count(), 1);
        EXPECT_EQ(Spy.takeFirst().at(0).toInt(), Signal);
    }
}

TEST_F(EndSignalWatcherTest, ASignalDuringANestedLoopIsDeliveredThere)
{
    TEndSignalWatcher Watcher;
    QEventLoop Nested; // as a modal dialog's exec() runs one
    int Received = 0;
    QObject::connect(&Watcher, &TEndSignalWatcher::EndRequested, &Nested, [&](int Signal) {
        Received = Signal;
        Nested.quit();
    });
    // The timer can fire only once Nested.exec() runs, so the signal is sent from inside the
    // nested loop and not before it.
    QTimer::singleShot(0, [] { kill(getpid(), SIGTERM); });

    Nested.exec();

    EXPECT_EQ(Received, SIGTERM);
}

TEST_F(EndSignalWatcherTest, SignalsThatArriveTogetherComeAsOneRequest)
{
    TEndSignalWatcher Watcher;
    QSignalSpy Spy(&Watcher, &TEndSignalWatcher::EndRequested);
    sigset_t Blocked;
    sigemptyset(&Blocked);
    sigaddset(&Blocked, SIGINT);
    sigaddset(&Blocked, SIGHUP);
    sigset_t Earlier;
    // While blocked in this thread the two signals stay pending. Restoring the mask lets both
    // through before the event loop gets a turn, so the watcher finds them together.
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &Blocked, &Earlier), 0);
    kill(getpid(), SIGINT);
    kill(getpid(), SIGHUP);
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, &Earlier, nullptr), 0);

    ASSERT_TRUE(Spy.wait());
    // One more pass of the loop gives a second, wrongly queued request the chance to show up
    // before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(Spy.count(), 1);
}

TEST_F(EndSignalWatcherTest, FreeingTheWatcherRestoresTheEarlierHandlers)
{
    struct sigaction Ignore = {};
    Ignore.sa_handler = SIG_IGN;
    struct sigaction Before = {};
    ASSERT_EQ(sigaction(SIGHUP, &Ignore, &Before), 0);
    {
        TEndSignalWatcher Watcher;
        struct sigaction During = {};
        sigaction(SIGHUP, nullptr, &During);
        EXPECT_NE(During.sa_handler, SIG_IGN);
    }
    struct sigaction After = {};
    // One call does two things: it puts back the handler the test found and hands out the one the
    // watcher left behind.
    sigaction(SIGHUP, &Before, &After);
    EXPECT_EQ(After.sa_handler, SIG_IGN);
}

TEST_F(EndSignalWatcherTest, AfterARequestTheRestOfABurstCannotKillTheEnd)
{
    std::array<struct sigaction, TEndSignalWatcher::WatchedSignals.size()> Before{};
    for (std::size_t Index = 0; Index < Before.size(); ++Index)
        ASSERT_EQ(sigaction(TEndSignalWatcher::WatchedSignals[Index], nullptr, &Before[Index]), 0);
    {
        TEndSignalWatcher Watcher;
        QSignalSpy Spy(&Watcher, &TEndSignalWatcher::EndRequested);
        ASSERT_EQ(kill(getpid(), SIGTERM), 0);
        ASSERT_TRUE(Spy.count() > 0 || Spy.wait());
    }
    // The program tears down after the watcher has gone; the burst's later signals arrive
    // now. Under the earlier default handlers they would end this test program.
    for (const int Signal : TEndSignalWatcher::WatchedSignals)
        ASSERT_EQ(kill(getpid(), Signal), 0);
    // Whatever the watcher left installed must not leak into later tests, so the saved handlers go
    // back, index by index in the order they were read.
    for (std::size_t Index = 0; Index < Before.size(); ++Index)
        sigaction(TEndSignalWatcher::WatchedSignals[Index], &Before[Index], nullptr);
}

} // namespace
