#include "app/DisplayStartGuard.h"

#include <QMessageLogContext>
#include <QString>

#include <cstdlib>
#include <utility>

#include <unistd.h>

namespace {

// The guard that the message handler serves; a handler cannot carry state of its own.
TDisplayStartGuard *CurrentGuard = nullptr;

// Only what a signal-safe exit allows: one write, then _exit, since the main thread may
// be anywhere in Qt or xcb and no destructor or exit handler may run.
[[noreturn]] void FailAtOnce(const std::string &Line)
{
    [[maybe_unused]] const ssize_t Written = ::write(STDERR_FILENO, Line.data(), Line.size());
    ::_exit(1);
}

} // namespace

TDisplayStartGuard::TDisplayStartGuard(std::string CannotOpenMessage, std::chrono::milliseconds Limit)
    : FCannotOpenLine(std::move(CannotOpenMessage) + "\n")
{
    const char *const Display = std::getenv("DISPLAY");
    FNoAnswerLine =
        std::string("hueloft: the X display \"") + (Display ? Display : "") + "\" does not answer\n";
    CurrentGuard = this;
    FPrevious = qInstallMessageHandler(HoldMessage);
    FWatcher = std::thread([this, Limit] { Watch(Limit); });
}

TDisplayStartGuard::~TDisplayStartGuard()
{
    {
        const std::lock_guard Lock(FMutex);
        FFinished = true;
    }
    FDone.notify_all();
    FWatcher.join();
    qInstallMessageHandler(FPrevious);
    CurrentGuard = nullptr;
    for (const THeldMessage &Message : FHeld) {
        if (!FPrevious)
            break;
        const QMessageLogContext Context(nullptr, 0, nullptr, Message.Category.c_str());
        FPrevious(Message.Type, Context, Message.Text);
    }
}

void TDisplayStartGuard::Watch(std::chrono::milliseconds Limit)
{
    std::unique_lock Lock(FMutex);
    if (!FDone.wait_for(Lock, Limit, [this] { return FFinished; }))
        FailAtOnce(FNoAnswerLine);
}

void TDisplayStartGuard::HoldMessage(QtMsgType Type, const QMessageLogContext &Context, const QString &Text)
{
    // Qt's fatal message about a display it cannot open would abort the program.
    if (Type == QtFatalMsg)
        FailAtOnce(CurrentGuard->FCannotOpenLine);
    const std::lock_guard Lock(CurrentGuard->FMutex);
    CurrentGuard->FHeld.push_back({Type, Context.category ? Context.category : "", Text});
}
