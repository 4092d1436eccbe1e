#include "os/PointerWatcher.h"

#include <QMetaObject>

namespace OS {

TPointerWatcher::TPointerWatcher(QObject *Parent) : QObject(Parent) {}

TPointerWatcher::~TPointerWatcher() = default;

void TPointerWatcher::ReportMove()
{
    if (FReportPending)
        return;
    FReportPending = true;
    // Queued: the moves come from inside the event dispatch, where the receivers must not
    // talk to the desktop, and a burst of them becomes one report.
    QMetaObject::invokeMethod(
        this,
        [this] {
            FReportPending = false;
            emit Moved();
        },
        Qt::QueuedConnection);
}

void TPointerWatcher::ReportScreenChange()
{
    if (FScreenReportPending)
        return;
    FScreenReportPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FScreenReportPending = false;
            emit ScreenChanged();
        },
        Qt::QueuedConnection);
}

} // namespace OS
