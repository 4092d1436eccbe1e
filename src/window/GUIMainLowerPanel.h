#pragma once

#include <vector>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;
class TPaintBox;

/// The lower panel of the main window, which the collapse button hides: the current-colour
/// swatch and the mixer's controls. Its widgets are owned by the client area they stand in.
struct TLowerPanel
{
    /// Makes the panel's widgets in Client, each named after its component.
    explicit TLowerPanel(QWidget &Client);

    /// Every widget of the panel, in tab order after the value box where they take focus.
    std::vector<QWidget *> Controls() const;

    QFrame *blSplitter = nullptr;
    TPaintBox *pbPickedColor = nullptr;
    QGroupBox *rgMixingMode = nullptr;
    /// Makes the mixed colour the current colour, as a capture does.
    QPushButton *bbUseMixedColor = nullptr;
    QButtonGroup *rgMixingModeButtons = nullptr;
    QLabel *lbRValue = nullptr;
    QLabel *lbGValue = nullptr;
    QLabel *lbBValue = nullptr;
    QScrollBar *sbRValue = nullptr;
    QScrollBar *sbGValue = nullptr;
    QScrollBar *sbBValue = nullptr;
    TPaintBox *pbGradient = nullptr;
    TPaintBox *pbHarmonicColors = nullptr;
};
