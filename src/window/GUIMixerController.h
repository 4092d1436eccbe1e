#pragma once

#include <QObject>

class QAction;
class QPainter;
class TPickLoop;
struct TLowerPanel;

/// The lower panel's behaviour: the mixer's three sliders, which show the current colour
/// in RGB, HSV or HSL and store what they mix when moved; the command that makes the mixed
/// colour current; and the strips of the gradient and the harmonic colours.
class TMixerController : public QObject
{
    Q_OBJECT

public:
    /// Panel, Loop and UseMixedColor must outlive the controller.
    TMixerController(TLowerPanel &Panel, TPickLoop &Loop, QAction &UseMixedColor, QObject *Parent = nullptr);

    /// The mixer's mode by its item index (0 RGB, 1 HSV, 2 HSL, -1 none); a change shows
    /// the current colour in the new mode, as a click would.
    void SetMixingMode(int Index);
    int MixingMode() const;

private:
    void rgMixingModeClick();
    void MixingSliderChange();
    void UpdateMixingSliders();
    void acUseMixedColorExecute();
    void pbGradientPaint(QPainter &Canvas);
    void pbHarmonicColorsPaint(QPainter &Canvas);

    TLowerPanel &FPanel;
    TPickLoop &FPickLoop;
};
