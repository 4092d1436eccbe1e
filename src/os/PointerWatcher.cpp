#include "os/PointerWatcher.h"

#include <QMetaObject>

namespace OS {

TPointerWatcher::TPointerWatcher(QObject *Parent) : QObject(Parent) {}

TPointerWatcher::~TPointerWatcher() = default;

void TPointerWatcher::ReportMove()
{
    Report(FReportPending, &TPointerWatcher::Moved);
}

void TPointerWatcher::ReportScreenChange()
{
    Report(FScreenReportPending, &TPointerWatcher::ScreenChanged);
}

void TPointerWatcher::Report(bool &Pending, void (TPointerWatcher::*Signal)())
{
    if (Pending)
        return;
    Pending = true;
    // Queued: the news comes from inside the event dispatch, where the receivers must not
    // talk to the desktop, and a burst of it becomes one report.
    QMetaObject::invokeMethod(
        this,
        [this, &Pending, Signal] {
            Pending = false;
            emit(this->*Signal)();
        },
        Qt::QueuedConnection);
}

} // namespace OS
