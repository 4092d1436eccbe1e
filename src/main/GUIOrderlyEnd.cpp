#include "main/GUIOrderlyEnd.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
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
