#include "os/EndSignalWatcher.h"

#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the current watcher's pipe; a signal handler can reach nothing else.
volatile sig_atomic_t WakeUpDescriptor = -1;

void WakeUp(int Signal)
{
    const int SavedErrno = errno;
    const int Descriptor = WakeUpDescriptor;
    if (Descriptor >= 0) {
        const unsigned char Byte = static_cast<unsigned char>(Signal);
        // A full pipe already holds a request the loop will see, so a failed write loses nothing.
        [[maybe_unused]] const ssize_t Written = write(Descriptor, &Byte, 1);
    }
    errno = SavedErrno;
}

} // namespace

TEndSignalWatcher::TEndSignalWatcher(QObject *Parent) : QObject(Parent)
{
    if (pipe2(FPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        FPipe = {-1, -1};
        return;
    }
    WakeUpDescriptor = FPipe[1];
    FNotifier = new QSocketNotifier(FPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TEndSignalWatcher::PipeReadable);

    struct sigaction Action = {};
    Action.sa_handler = WakeUp;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (std::size_t Index = 0; Index < WatchedSignals.size(); ++Index) {
        sigaction(WatchedSignals[Index], &Action, &FEarlierActions[Index]);
    }
}

TEndSignalWatcher::~TEndSignalWatcher()
{
    if (FPipe[0] < 0) {
        return;
    }
    struct sigaction Ignore = {};
    Ignore.sa_handler = SIG_IGN;
    sigemptyset(&Ignore.sa_mask);
    for (std::size_t Index = 0; Index < WatchedSignals.size(); ++Index) {
        sigaction(WatchedSignals[Index], FEndRequested ? &Ignore : &FEarlierActions[Index], nullptr);
    }
    WakeUpDescriptor = -1;
    delete FNotifier;
    close(FPipe[0]);
    close(FPipe[1]);
}

void TEndSignalWatcher::PipeReadable()
{
    // Drain everything first: a receiver may well free this watcher while it closes.
    unsigned char Bytes[16];
    int First = 0;
    ssize_t Count = 0;
    while ((Count = read(FPipe[0], Bytes, sizeof Bytes)) > 0) {
        if (First == 0) {
            First = Bytes[0];
        }
    }
    if (First != 0) {
        FEndRequested = true;
        emit EndRequested(First);
    }
}
