#pragma once

#include <QComboBox>

/// The display-type box. It tells whether the change it reports comes from stepping through
/// the types on the closed box (the arrow and Page keys, the mouse wheel), where the user
/// goes on stepping and the focus must stay in the box, rather than from its open list.
class TDisplayTypeBox final : public QComboBox
{
    Q_OBJECT

public:
    explicit TDisplayTypeBox(QWidget *Parent = nullptr);

    /// True while a key press or a wheel turn on the closed box is being handled.
    bool Stepping() const { return FStepping; }

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void wheelEvent(QWheelEvent *Event) override;

private:
    bool FStepping = false;
};
