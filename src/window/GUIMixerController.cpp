// The lower panel's behaviour: the mixer and the two strips, the gradient between the
// last two current colours and the twelve harmonic colours of the current colour.
#include "window/GUIMixerController.h"

#include "color/GUIQColor.h"
#include "color/HarmonicColors.h"
#include "color/MixerLogic.h"
#include "color/StripGeometry.h"
#include "window/GUIMainLowerPanel.h"
#include "window/GUIMixingSlider.h"
#include "window/GUIPaintBox.h"
#include "window/GUIPickLoop.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <array>
#include <optional>

namespace {

std::optional<TMixingMode> ModeOfIndex(int Index)
{
    switch (Index) {
    case 0:
        return TMixingMode::RGB;
    case 1:
        return TMixingMode::HSV;
    case 2:
        return TMixingMode::HSL;
    default:
        return std::nullopt;
    }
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

TMixerController::TMixerController(TLowerPanel &Panel, TPickLoop &Loop, QAction &UseMixedColor,
                                   QObject *Parent)
    : QObject(Parent), FPanel(Panel), FPickLoop(Loop)
{
    // A change of the checked item, by a click, the keyboard or the program, runs the
    // click handler once; a click on the checked item changes nothing.
    connect(Panel.rgMixingModeButtons, &QButtonGroup::idToggled, this, [this](int, bool Checked) {
        if (Checked)
            rgMixingModeClick();
    });
    // valueChanged comes once per change of position, also when a new maximum pulls the
    // position down, and never for an equal value: what the mixer relies on.
    for (QScrollBar *Slider : {Panel.sbRValue, Panel.sbGValue, Panel.sbBValue})
        connect(Slider, &QAbstractSlider::valueChanged, this, [this] { MixingSliderChange(); });
    connect(&FPickLoop, &TPickLoop::CurrentColorChanged, this, [this] { UpdateMixingSliders(); });
    connect(Panel.pbGradient, &TPaintBox::Paint, this, [this](QPainter &Canvas) { pbGradientPaint(Canvas); });
    connect(Panel.pbHarmonicColors, &TPaintBox::Paint, this,
            [this](QPainter &Canvas) { pbHarmonicColorsPaint(Canvas); });
    // The sliders only store what they mix; this command makes it the current colour.
    connect(&UseMixedColor, &QAction::triggered, this, [this] { acUseMixedColorExecute(); });
    connect(Panel.bbUseMixedColor, &QPushButton::clicked, &UseMixedColor, &QAction::trigger);
    for (QScrollBar *Slider : {Panel.sbRValue, Panel.sbGValue, Panel.sbBValue})
        connect(static_cast<TMixingSlider *>(Slider), &TMixingSlider::UseRequested, &UseMixedColor,
                &QAction::trigger);
}

int TMixerController::MixingMode() const
{
    return FPanel.rgMixingModeButtons->checkedId();
}

void TMixerController::SetMixingMode(int Index)
{
    QButtonGroup &Buttons = *FPanel.rgMixingModeButtons;
    if (!ModeOfIndex(Index))
        Index = -1;
    if (Index == Buttons.checkedId())
        return;
    if (QAbstractButton *Button = Buttons.button(Index)) {
        // Checking the item runs the click handler through idToggled.
        Button->setChecked(true);
        return;
    }
    // An exclusive group keeps one item checked; it lets go only while not exclusive.
    Buttons.setExclusive(false);
    Buttons.checkedButton()->setChecked(false);
    Buttons.setExclusive(true);
    rgMixingModeClick();
}

void TMixerController::rgMixingModeClick()
{
    UpdateMixingSliders();
}

void TMixerController::MixingSliderChange()
{
    TLowerPanel &Panel = FPanel;
    if (const std::optional<TMixingMode> Mode = ModeOfIndex(MixingMode())) {
        const std::array<QScrollBar *, 3> Sliders = {Panel.sbRValue, Panel.sbGValue, Panel.sbBValue};
        const std::array<QLabel *, 3> Labels = {Panel.lbRValue, Panel.lbGValue, Panel.lbBValue};
        for (std::size_t Slider = 0; Slider < 3; ++Slider)
            Labels[Slider]->setText(QString::fromStdString(
                MixingSliderLabel(*Mode, static_cast<int>(Slider), Sliders[Slider]->value())));
        FPickLoop.StoreMixedColor(
            MixedColor(*Mode, Sliders[0]->value(), Sliders[1]->value(), Sliders[2]->value()));
    }
    Panel.pbPickedColor->update();
    Panel.pbHarmonicColors->update();
}

void TMixerController::UpdateMixingSliders()
{
    const std::optional<TMixingMode> Mode = ModeOfIndex(MixingMode());
    if (!Mode)
        return;
    TLowerPanel &Panel = FPanel;
    const std::array<QScrollBar *, 3> Sliders = {Panel.sbRValue, Panel.sbGValue, Panel.sbBValue};
    // Both read before any slider moves: each move rewrites the current colour.
    const std::array<int, 3> Maxima = MixingSliderMaxima(*Mode);
    const std::array<int, 3> Positions = MixingSliderPositions(*Mode, FPickLoop.CurrentColor());
    for (std::size_t Slider = 0; Slider < 3; ++Slider)
        Sliders[Slider]->setMaximum(Maxima[Slider]);
    for (std::size_t Slider = 0; Slider < 3; ++Slider)
        Sliders[Slider]->setValue(Positions[Slider]);
}

void TMixerController::acUseMixedColorExecute()
{
    // Before any colour exists there is nothing mixed to use.
    const TColor Mixed = FPickLoop.CurrentColor();
    if (Mixed == clNone)
        return;
    // As a capture does: the value box, the top of the list, the gradient and Auto Copy.
    FPickLoop.SetCurrentColor(Mixed, true);
}

void TMixerController::pbGradientPaint(QPainter &Canvas)
{
    const QSize Size = UseDevicePixels(Canvas, *FPanel.pbGradient);
    const int Width = Size.width();
    const int Height = Size.height();
    if (Width <= 0 || Height <= 0)
        return;
    Canvas.fillRect(0, 0, Width, Height, Qt::black);
    const int Inner = Width - 2;
    if (Inner <= 0 || Height <= 2)
        return;
    const TColor Start = FPickLoop.GradientColor1();
    const TColor End = FPickLoop.GradientColor2();
    // One column at a time: each channel blends on its own, truncated toward zero.
    for (int Column = 0; Column < Inner; ++Column)
        Canvas.fillRect(1 + Column, 1, 1, Height - 2,
                        ToQColor(GradientColumnColor(Start, End, Column, Inner)));
}

void TMixerController::pbHarmonicColorsPaint(QPainter &Canvas)
{
    const QSize Size = UseDevicePixels(Canvas, *FPanel.pbHarmonicColors);
    const int Width = Size.width();
    const int Height = Size.height();
    const std::array<TColor, HarmonicColorCount> Colors = MakeHarmonicColors(FPickLoop.CurrentColor());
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
