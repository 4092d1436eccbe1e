#pragma once

#include <QObject>

#include <array>

#include <signal.h>

class QSocketNotifier;

/// Turns the requests to end that arrive as signals (SIGTERM, SIGINT, SIGHUP) into a Qt signal
/// on the event loop, so the program can save and close in its own time. The handlers only
/// write a byte into a pipe; everything else runs from the loop, also from a modal dialog's
/// nested loop. One watcher at a time; the signals' earlier handlers return when it is freed,
/// unless a request has arrived: the end that request began must then run to its close, so
/// later requests are ignored from then on (a burst of them would otherwise kill the program
/// while it tears down).
class TEndSignalWatcher : public QObject
{
    Q_OBJECT

public:
    explicit TEndSignalWatcher(QObject *Parent = nullptr);
    ~TEndSignalWatcher() override;

    TEndSignalWatcher(const TEndSignalWatcher &) = delete;
    TEndSignalWatcher &operator=(const TEndSignalWatcher &) = delete;

    static constexpr std::array<int, 3> WatchedSignals = {SIGTERM, SIGINT, SIGHUP};

signals:
    /// A request to end arrived (Signal is the first one's number; requests that arrive
    /// together come as one). A user who presses Ctrl+C twice may send two: act on the first.
    void EndRequested(int Signal);

private:
    void PipeReadable();

    std::array<int, 2> FPipe = {-1, -1};
    QSocketNotifier *FNotifier = nullptr;
    std::array<struct sigaction, WatchedSignals.size()> FEarlierActions{};
    bool FEndRequested = false;
};
