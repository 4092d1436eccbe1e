#include "window/GUIMixingSlider.h"

#include "color/MixerLogic.h"

#include <QKeyEvent>

namespace {

// The action of Key on the slider, or SliderNoAction for keys it leaves alone.
QAbstractSlider::SliderAction KeyAction(const QKeyEvent &Key)
{
    const Qt::KeyboardModifiers Modifiers = Key.modifiers() & ~Qt::KeypadModifier;
    switch (Key.key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        return Modifiers & Qt::ControlModifier ? QAbstractSlider::SliderNoAction
                                               : QAbstractSlider::SliderSingleStepAdd;
    case Qt::Key_Left:
    case Qt::Key_Down:
        return Modifiers & Qt::ControlModifier ? QAbstractSlider::SliderNoAction
                                               : QAbstractSlider::SliderSingleStepSub;
    case Qt::Key_PageUp:
        return Modifiers == Qt::NoModifier ? QAbstractSlider::SliderPageStepAdd
                                           : QAbstractSlider::SliderNoAction;
    case Qt::Key_PageDown:
        return Modifiers == Qt::NoModifier ? QAbstractSlider::SliderPageStepSub
                                           : QAbstractSlider::SliderNoAction;
    default:
        return QAbstractSlider::SliderNoAction;
    }
}

bool IsArrow(int Key)
{
    return Key == Qt::Key_Left || Key == Qt::Key_Right || Key == Qt::Key_Up || Key == Qt::Key_Down;
}

} // namespace

TMixingSlider::TMixingSlider(QWidget *Parent) : QScrollBar(Qt::Horizontal, Parent)
{
    setSingleStep(1);
    // The window keeps its left-to-right arrangement in every language, and so do the
    // sliders: in a right-to-left language the value still grows to the right, beside its
    // label on the left, as Right and Up raise it.
    setLayoutDirection(Qt::LeftToRight);
    // A page size of 0 would make a click in the trough move nothing.
    connect(this, &QAbstractSlider::rangeChanged, this,
            [this](int, int Maximum) { setPageStep(MixingSliderPageStep(Maximum)); });
}

bool TMixingSlider::event(QEvent *Event)
{
    // The window's zoom commands sit on the Page keys; while a slider has the focus they
    // page the slider instead.
    if (Event->type() == QEvent::ShortcutOverride &&
        KeyAction(*static_cast<QKeyEvent *>(Event)) != SliderNoAction) {
        Event->accept();
        return true;
    }
    return QScrollBar::event(Event);
}

void TMixingSlider::keyPressEvent(QKeyEvent *Event)
{
    const SliderAction Action = KeyAction(*Event);
    if (Action != SliderNoAction) {
        triggerAction(Action);
        Event->accept();
        return;
    }
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
        (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        emit UseRequested();
        Event->accept();
        return;
    }
    // Ctrl+arrows move the pointer (the window acts on them before the slider sees them).
    if (IsArrow(Event->key())) {
        Event->ignore();
        return;
    }
    QScrollBar::keyPressEvent(Event);
}
