#include "window/GUIOrderlyEnd.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

void RejectModalDialogs()
{
    // Rejecting one dialog can free others (a dialog that owns a message box), so hold them
    // by guarded pointers while going through them.
    QList<QPointer<QDialog>> Dialogs;
    for (QWidget *Window : QApplication::topLevelWidgets()) {
        if (auto *Dialog = qobject_cast<QDialog *>(Window);
            Dialog && Dialog->isVisible() && Dialog->isModal()) {
            Dialogs.append(Dialog);
        }
    }
    for (const QPointer<QDialog> &Dialog : Dialogs) {
        if (Dialog) {
            Dialog->reject();
        }
    }
}

void RejectModalDialogsFromNowOn(QObject *Context)
{
    constexpr int PollMilliseconds = 10;
    RejectModalDialogs();
    auto *Poll = new QTimer(Context);
    QObject::connect(Poll, &QTimer::timeout, Poll, &RejectModalDialogs);
    Poll->start(PollMilliseconds);
}

void CallFromTheMainLoop(QObject *Context, std::function<void()> Call)
{
    // The main loop is the first level; a rejected dialog's loop ends only when control
    // returns to it, so look again a little later until it has.
    constexpr int RetryMilliseconds = 10;
    QTimer::singleShot(0, Context, [Context, Call = std::move(Call)]() mutable {
        if (QThread::currentThread()->loopLevel() > 1) {
            QTimer::singleShot(RetryMilliseconds, Context, [Context, Call = std::move(Call)]() mutable {
                CallFromTheMainLoop(Context, std::move(Call));
            });
            return;
        }
        Call();
    });
}
