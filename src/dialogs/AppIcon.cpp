#include "dialogs/AppIcon.h"

#include <QString>

// Q_INIT_RESOURCE names a function of the enclosing namespace, so it is called from the
// global one. A static library's resources are registered only through this call.
static void RegisterIconResource()
{
    Q_INIT_RESOURCE(Icons);
}

QIcon ApplicationIcon()
{
    RegisterIconResource();
    QIcon Icon;
    for (int Side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        Icon.addFile(QStringLiteral(":/icons/hueloft-%1.png").arg(Side), QSize(Side, Side));
    }
    return Icon;
}
