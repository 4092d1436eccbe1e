// The gradient strip between the last two current colours and the strip of the twelve
// harmonic colours of the current colour.
#include "window/GUIMain.h"

#include "color/HarmonicColors.h"
#include "color/StripGeometry.h"
#include "window/GUIMainLowerPanel.h"
#include "window/GUIPaintBox.h"
#include "window/GUIPickLoop.h"

#include <QColor>
#include <QPainter>

#include <array>

namespace {

QColor ToQColor(TColor Color)
{
    const TRGB RGB = SplitColor(Color);
    return {RGB.R, RGB.G, RGB.B};
}

// A rectangle with a one-pixel black outline, filled with Fill inside it; right and bottom
// are exclusive. An empty or inverted rectangle draws nothing.
void DrawFramedRect(QPainter &Canvas, const TRect &Rect, const QColor &Fill)
{
    if (Rect.Width() <= 0 || Rect.Height() <= 0)
        return;
    Canvas.fillRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), Qt::black);
    if (Rect.Width() > 2 && Rect.Height() > 2)
        Canvas.fillRect(Rect.Left + 1, Rect.Top + 1, Rect.Width() - 2, Rect.Height() - 2, Fill);
}

} // namespace

void TfmZozezIruved::pbGradientPaint(QPainter &Canvas)
{
    const QSize Size = UseDevicePixels(Canvas, *FLowerPanel->pbGradient);
    const int Width = Size.width();
    const int Height = Size.height();
    if (Width <= 0 || Height <= 0)
        return;
    Canvas.fillRect(0, 0, Width, Height, Qt::black);
    const int Inner = Width - 2;
    if (Inner <= 0 || Height <= 2)
        return;
    const TColor Start = FPickLoop->GradientColor1();
    const TColor End = FPickLoop->GradientColor2();
    // One column at a time: each channel blends on its own, truncated toward zero.
    for (int Column = 0; Column < Inner; ++Column)
        Canvas.fillRect(1 + Column, 1, 1, Height - 2,
                        ToQColor(GradientColumnColor(Start, End, Column, Inner)));
}

void TfmZozezIruved::pbHarmonicColorsPaint(QPainter &Canvas)
{
    const QSize Size = UseDevicePixels(Canvas, *FLowerPanel->pbHarmonicColors);
    const int Width = Size.width();
    const int Height = Size.height();
    const std::array<TColor, HarmonicColorCount> Colors = MakeHarmonicColors(FPickLoop->CurrentColor());
    // The frame round the whole strip; the swatches cover its inside.
    DrawFramedRect(Canvas, TRect{0, 0, Width, Height}, Qt::black);
    for (int Index = 0; Index < HarmonicColorCount; ++Index) {
        const TColor Color = Colors[static_cast<std::size_t>(Index)];
        // Each swatch reaches one pixel into the next, so neighbouring outlines meet in one line.
        DrawFramedRect(Canvas, HarmonicSwatchRect(Index, Width, Height), ToQColor(Color));
        if (Index == 2)
            DrawFramedRect(Canvas, HarmonicMarkerRect(Width, Height),
                           ToQColor(ContrastColor(SplitColor(Color))));
    }
}
