#pragma once

#include <QScrollBar>

/// A horizontal scroll bar as the mixer's sliders need it: Right and Up raise the value and
/// Left and Down lower it by one, the Page keys move by the page step even where the window
/// has shortcuts of its own on them, and arrows held with Ctrl are left to the window, which
/// moves the mouse pointer with them. The page step follows the range. Return or Enter asks
/// for the mixed colour to be used.
class TMixingSlider final : public QScrollBar
{
    Q_OBJECT

public:
    explicit TMixingSlider(QWidget *Parent = nullptr);

signals:
    /// Return or Enter was pressed on the slider.
    void UseRequested();

protected:
    bool event(QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
};
