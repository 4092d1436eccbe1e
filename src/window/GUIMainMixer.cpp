// The colour mixer: three sliders that show the current colour in RGB, HSV or HSL and
// write it directly when moved, and the colour wheel commands.
#include "window/GUIMain.h"

#include "color/GUIWheels.h"
#include "color/MixerLogic.h"
#include "window/GUIMainLowerPanel.h"
#include "window/GUIMixingSlider.h"
#include "window/GUIPaintBox.h"
#include "window/GUIPickLoop.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QLabel>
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

} // namespace

void TfmZozezIruved::ConnectMixer()
{
    TLowerPanel &Panel = *FLowerPanel;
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
    connect(FPickLoop.get(), &TPickLoop::CurrentColorChanged, this, [this] { UpdateMixingSliders(); });
    connect(Panel.pbGradient, &TPaintBox::Paint, this, [this](QPainter &Canvas) { pbGradientPaint(Canvas); });
    connect(Panel.pbHarmonicColors, &TPaintBox::Paint, this,
            [this](QPainter &Canvas) { pbHarmonicColorsPaint(Canvas); });
    // The sliders only store what they mix; this command makes it the current colour.
    acUseMixedColor = new QAction(QStringLiteral("Use Mixed Colour"), this);
    acUseMixedColor->setObjectName(QStringLiteral("acUseMixedColor"));
    connect(acUseMixedColor, &QAction::triggered, this, [this] { acUseMixedColorExecute(); });
    connect(Panel.bbUseMixedColor, &QPushButton::clicked, acUseMixedColor, &QAction::trigger);
    for (QScrollBar *Slider : {Panel.sbRValue, Panel.sbGValue, Panel.sbBValue})
        connect(static_cast<TMixingSlider *>(Slider), &TMixingSlider::UseRequested, acUseMixedColor,
                &QAction::trigger);
    connect(acRGBWheel, &QAction::triggered, this, [this] { acRGBWheelExecute(); });
    connect(acRYBWheel, &QAction::triggered, this, [this] { acRYBWheelExecute(); });
}

int TfmZozezIruved::MixingMode() const
{
    return FLowerPanel->rgMixingModeButtons->checkedId();
}

void TfmZozezIruved::SetMixingMode(int Index)
{
    QButtonGroup &Buttons = *FLowerPanel->rgMixingModeButtons;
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

void TfmZozezIruved::rgMixingModeClick()
{
    UpdateMixingSliders();
}

void TfmZozezIruved::MixingSliderChange()
{
    TLowerPanel &Panel = *FLowerPanel;
    if (const std::optional<TMixingMode> Mode = ModeOfIndex(MixingMode())) {
        const std::array<QScrollBar *, 3> Sliders = {Panel.sbRValue, Panel.sbGValue, Panel.sbBValue};
        const std::array<QLabel *, 3> Labels = {Panel.lbRValue, Panel.lbGValue, Panel.lbBValue};
        for (std::size_t Slider = 0; Slider < 3; ++Slider)
            Labels[Slider]->setText(QString::fromStdString(
                MixingSliderLabel(*Mode, static_cast<int>(Slider), Sliders[Slider]->value())));
        FPickLoop->StoreMixedColor(
            MixedColor(*Mode, Sliders[0]->value(), Sliders[1]->value(), Sliders[2]->value()));
    }
    Panel.pbPickedColor->update();
    Panel.pbHarmonicColors->update();
}

void TfmZozezIruved::UpdateMixingSliders()
{
    const std::optional<TMixingMode> Mode = ModeOfIndex(MixingMode());
    if (!Mode)
        return;
    TLowerPanel &Panel = *FLowerPanel;
    const std::array<QScrollBar *, 3> Sliders = {Panel.sbRValue, Panel.sbGValue, Panel.sbBValue};
    // Both read before any slider moves: each move rewrites the current colour.
    const std::array<int, 3> Maxima = MixingSliderMaxima(*Mode);
    const std::array<int, 3> Positions = MixingSliderPositions(*Mode, FPickLoop->CurrentColor());
    for (std::size_t Slider = 0; Slider < 3; ++Slider)
        Sliders[Slider]->setMaximum(Maxima[Slider]);
    for (std::size_t Slider = 0; Slider < 3; ++Slider)
        Sliders[Slider]->setValue(Positions[Slider]);
}

void TfmZozezIruved::acUseMixedColorExecute()
{
    // Before any colour exists there is nothing mixed to use.
    const TColor Mixed = FPickLoop->CurrentColor();
    if (Mixed == clNone)
        return;
    // As a capture does: the value box, the top of the list, the gradient and Auto Copy.
    FPickLoop->SetCurrentColor(Mixed, true);
}

void TfmZozezIruved::acRGBWheelExecute()
{
    // With no count checked the wheel draws its default and the check stays as it is, so
    // the settings keep what they read.
    OpenColorWheel(this, FPickLoop->CurrentColor(), GetNumberOfColors(), TWheelType::RGB);
}

void TfmZozezIruved::acRYBWheelExecute()
{
    OpenColorWheel(this, FPickLoop->CurrentColor(), GetNumberOfColors(), TWheelType::RYB);
}
