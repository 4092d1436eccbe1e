/*
 * Gives the system locale's decimal point as UTF-8 text.
 */
#include "base/UserLocale.h"

#include <QLocale>

std::string UserDecimalSeparator()
{
    return QLocale::system().decimalPoint().toStdString();
}
