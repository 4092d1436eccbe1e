#include "window/GUIDisplayTypeBox.h"

#include <QKeyEvent>
#include <QWheelEvent>

TDisplayTypeBox::TDisplayTypeBox(QWidget *Parent) : QComboBox(Parent) {}

void TDisplayTypeBox::keyPressEvent(QKeyEvent *Event)
{
    // The box reports a stepped change while it handles the key.
    FStepping = true;
    QComboBox::keyPressEvent(Event);
    FStepping = false;
}

void TDisplayTypeBox::wheelEvent(QWheelEvent *Event)
{
    FStepping = true;
    QComboBox::wheelEvent(Event);
    FStepping = false;
}
