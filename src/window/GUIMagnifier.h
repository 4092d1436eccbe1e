#pragma once

#include "base/Rect.h"
#include "color/VisionSimulation.h"

#include <QImage>
#include <QObject>

class QPainter;
class QWidget;
class TPickLoop;

/// The magnifier's picture: the screen around the pick loop's cursor, enlarged, as a
/// reader with the chosen vision sees it, framed, with the marker of the averaged square and
/// the crosshair. It asks the sampler for the screen once per sample (the answer may come
/// later) and paints what the last answer showed until the next sample.
class TMagnifier : public QObject
{
    Q_OBJECT

public:
    /// Box and Loop must outlive the magnifier.
    TMagnifier(QWidget &Box, TPickLoop &Loop);

    /// Paints over the whole of Box, enlarged Zoom times; Zoom 0 leaves the frame alone.
    void Paint(QPainter &Canvas, int Zoom, TVisionType Vision);
    /// A new sample: the next paint asks for the screen again.
    void Forget();

private:
    /// Asks for Source unless that is asked already.
    void Request(const TRect &Source);

    QWidget &FBox;
    TPickLoop &FLoop;
    // The screen as the sampler last answered for FSource; null until the answer to the
    // latest request comes (or when it could not be read).
    QImage FSnapshot;
    TRect FSource;
    bool FRequested = false;
    bool FRequesting = false;
};
