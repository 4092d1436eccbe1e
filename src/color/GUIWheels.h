#pragma once

#include "color/ColorModels.h"
#include "color/WheelColors.h"

#include <QColor>
#include <QRect>
#include <QWidget>

class QEvent;
class QFontMetrics;
class QPainter;
class QPaintEvent;
class QShowEvent;

/// The texts a wheel shows beside its spokes, already translated.
struct TWheelLabels
{
    QString CurrentColor;
    QString Complement;
    QString Triad;
};

/// Where the four labels of a wheel drawn into ClientRect stand, in its coordinates.
struct TWheelLabelRects
{
    QRect CurrentColor;
    QRect Complement;
    QRect LeftTriad;
    QRect RightTriad;
};

/// The labels' places for texts measured by Metrics: the current colour's centred above
/// the upper spoke, the complement's centred below the lower one, and a triad label outward
/// from the end of each lower spoke (left of the 210-degree end, right of the 330-degree
/// end). A label that would reach beyond ClientRect is moved just inside it.
TWheelLabelRects WheelLabelRects(const QRect &ClientRect, const QFontMetrics &Metrics,
                                 const TWheelLabels &Labels);

/// Draws a colour wheel of NumberOfColors slices round Base into ClientRect: the spokes of
/// the current colour, its complement and its triad with their labels, the slices
/// counter-clockwise from the top (slice 1 is Base), a grey ring round them and a grey hub.
/// The spokes and labels are drawn in MarkColor, the text colour of the window's palette.
void PaintColorWheel(QPainter &Canvas, const QRect &ClientRect, TRGB Base, int NumberOfColors,
                     TWheelType WheelType, const TWheelLabels &Labels, const QColor &MarkColor = Qt::black);

/// A modeless window with the colour wheel of the colour, count and type it was opened
/// with; it never follows later changes. It frees itself when closed.
class TfmWheels final : public QWidget
{
    Q_OBJECT

public:
    /// Owner is the window it stays above (or none). A NumberOfColors below 1 (no count
    /// chosen) draws the default 18 slices.
    TfmWheels(QWidget *Owner, TColor Color, int NumberOfColors, TWheelType WheelType);

    TRGB BaseColor() const { return FBaseColor; }
    int NumberOfColors() const { return FNumberOfColors; }
    TWheelType WheelType() const { return FWheelType; }

protected:
    void showEvent(QShowEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    void FormShow();
    void FormPaint(QPainter &Canvas);

    const TRGB FBaseColor;
    const int FNumberOfColors;
    const TWheelType FWheelType;
    bool FPlaced = false;
};

/// Opens a wheel window for Color over Owner, or, for a colour without hue, shows the
/// translated refusal in an information box and opens nothing (then returns nullptr).
TfmWheels *OpenColorWheel(QWidget *Owner, TColor Color, int NumberOfColors, TWheelType WheelType);
