#include "os/DisplayStartGuard.h"

#include <QMessageLogContext>
#include <QString>

#include <cstdlib>
#include <utility>

#include <unistd.h>

namespace OS {

namespace {

constexpr const char *QtPluginVariable = "QT_QPA_PLATFORM";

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

TDisplayStartGuard::TDisplayStartGuard(std::string CannotOpenLine, std::string NoAnswerLine,
                                       const QByteArray &QtPlugins, std::chrono::milliseconds Limit)
    : FCannotOpenLine(std::move(CannotOpenLine) + "\n"), FNoAnswerLine(std::move(NoAnswerLine) + "\n")
{
    if (!QtPlugins.isEmpty()) {
        FHadPlugins = qEnvironmentVariableIsSet(QtPluginVariable);
        FOldPlugins = qgetenv(QtPluginVariable);
        qputenv(QtPluginVariable, QtPlugins);
        FPluginsSet = true;
    }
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
    if (FPluginsSet) {
        if (FHadPlugins)
            qputenv(QtPluginVariable, FOldPlugins);
        else
            qunsetenv(QtPluginVariable);
    }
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

} // namespace OS
