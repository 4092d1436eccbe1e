/*
 * Hands each paint event to the Paint signal's handlers, with a painter that lives only during the
 * call.
 */
#include "main/GUIPaintBox.h"

#include <QPainter>

void TPaintBox::paintEvent(QPaintEvent *)
{
    QPainter Canvas(this);
    emit Paint(Canvas);
}
