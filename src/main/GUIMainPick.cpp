// The pick loop, the colour capture and the current colour.
#include "main/GUIMain.h"

#include "base/Format.h"
#include "list/ColorListModel.h"
#include "main/GUIPaintBox.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int VK_RETURN = 13;
// A coordinate with this value means that there is no earlier capture to measure from.
constexpr int NoCapture = INT_MAX;

QColor ToQColor(TColor Color)
{
    const TRGB RGB = SplitColor(Color);
    return {RGB.R, RGB.G, RGB.B};
}

// A one-pixel black frame filled with Color over the whole of Box, on whole device
// pixels so that the frame stays one pixel wide at any scale.
void DrawSwatch(QPainter &Canvas, const QWidget &Box, TColor Color)
{
    const qreal Ratio = Box.devicePixelRatioF();
    // At a ratio of 1.5, a box 33 units wide becomes 49.5 and is rounded to 50 device pixels.
    const int Width = static_cast<int>(std::lround(Box.width() * Ratio));
    const int Height = static_cast<int>(std::lround(Box.height() * Ratio));
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    // Combined with the scale already set, this cancels the device ratio, so one unit below is one
    // device pixel.
    Canvas.setTransform(QTransform::fromScale(1 / Ratio, 1 / Ratio), true);
    Canvas.fillRect(0, 0, Width, Height, Qt::black);
    // With a side of two pixels or less there is no room inside the frame, and the box stays
    // black.
    if (Width > 2 && Height > 2)
        Canvas.fillRect(1, 1, Width - 2, Height - 2, ToQColor(Color));
    Canvas.restore();
}

std::string DecimalSeparator()
{
    return QLocale::system().decimalPoint().toStdString();
}

} // namespace

void TfmZozezIruved::PickLoopTick()
{
    TimerTimer();
}

void TfmZozezIruved::TimerTimer()
{
    // FCursorPos is left alone here, so a move made while minimized is noticed at the first tick
    // afterwards.
    if (isMinimized())
        return;
    const OS::TScreenPoint Position =
        FDesktop ? FDesktop->CursorPos().value_or(OS::TScreenPoint{}) : OS::TScreenPoint{};
    // Only a move leads to a new sample: a colour that changes under a resting pointer is not
    // shown until the pointer moves.
    if (Position == FCursorPos)
        return;
    // Must be stored before sampling, because GetColorAtCursor reads the position from this field.
    FCursorPos = Position;
    FSampledColor = GetColorAtCursor();
    pbColor->update();
    lbPosition->setText(QString::fromStdString(Format::Format("[%d, %d]", {Position.X, Position.Y})));
    lbColor->setText(QString::fromStdString(ColorToText(FSampledColor, false)));
    pbZoom->update();
}

// The side of the averaged square in screen pixels, or 0 when no area is checked, which
// GetColorAtCursor answers with colour 0.
int TfmZozezIruved::SampleSize() const
{
    if (acColorPickingArea1Px->isChecked())
        return 1;
    if (acColorPickingArea3Px->isChecked())
        return 3;
    if (acColorPickingArea5Px->isChecked())
        return 5;
    if (acColorPickingArea7Px->isChecked())
        return 7;
    return 0;
}

TColor TfmZozezIruved::GetColorAtCursor()
{
    const int Size = SampleSize();
    if (Size == 0 || !FSampler)
        return 0;
    return FSampler->GetColor(FCursorPos.X, FCursorPos.Y, Size);
}

void TfmZozezIruved::WMCaptureColor()
{
    // The sample is taken afresh at the position of the last tick that saw a move.
    SetCurrentColor(GetColorAtCursor(), true);
    // Comes after the sample has been taken, so the captured colour is read before the screen is
    // unfrozen.
    if (FFreezer)
        FFreezer->Unfreeze();
    UpdateDistance();
}

// Shows how far apart the last two captures are, counting both end pixels: from X 10 to X 14 gives
// 5, and the same point twice gives 1. The first capture shows 0 for both. It reads the pointer
// anew instead of using FCursorPos.
void TfmZozezIruved::UpdateDistance()
{
    FPrevCapture = FLastCapture;
    FLastCapture = FDesktop ? FDesktop->CursorPos().value_or(OS::TScreenPoint{}) : OS::TScreenPoint{};
    long long Dx = 0;
    long long Dy = 0;
    if (FPrevCapture.X != NoCapture && FPrevCapture.Y != NoCapture) {
        // In 64 bits: two far-apart points must not overflow.
        Dx = std::llabs(static_cast<long long>(FPrevCapture.X) - FLastCapture.X) + 1;
        Dy = std::llabs(static_cast<long long>(FPrevCapture.Y) - FLastCapture.Y) + 1;
    }
    lbDist->setText(QString::fromStdString(Format::Format("|%d, %d|", {Dx, Dy})));
}

// The one path by which a colour becomes current, whether captured, typed or clicked in the list.
// FCurrentColor is set first because AddCurrentColor and PushGradientColor read it.
void TfmZozezIruved::SetCurrentColor(TColor Color, bool AddToList)
{
    FCurrentColor = Color;
    edCurrentColor->setText(QString::fromStdString(ColorToText(Color, acShowCss->isChecked())));
    // Copies the field's text as just written, so the clipboard has the same format, CSS form
    // included.
    if (acAutoCopy->isChecked())
        QGuiApplication::clipboard()->setText(edCurrentColor->text());
    if (AddToList)
        AddCurrentColor();
    pbPickedColor->update();
    PushGradientColor();
    pbHarmonicColors->update();
}

// Moves the former first colour to second place, so the gradient runs between the last two colours
// set. Setting the same colour twice makes both ends equal.
void TfmZozezIruved::PushGradientColor()
{
    FGradientColor2 = FGradientColor1;
    FGradientColor1 = FCurrentColor;
    pbGradient->update();
}

// Rewrites the texts in the chosen format without going through SetCurrentColor, so the clipboard,
// the list entries and the gradient stay as they are.
void TfmZozezIruved::ShowCurrentColor()
{
    edCurrentColor->setText(QString::fromStdString(ColorToText(FCurrentColor, acShowCss->isChecked())));
    if (FColorList)
        FColorList->NotifyTextsChanged();
    if (isVisible())
        edCurrentColor->setFocus();
}

void TfmZozezIruved::cmbDisplayTypeChange()
{
    ShowCurrentColor();
}

std::string TfmZozezIruved::ColorToText(TColor Color, bool Css) const
{
    // A missing combo box counts as index -1; when the index gives no display type, the text is
    // empty.
    const std::optional<TDisplayType> DisplayType =
        DisplayTypeFromIndex(cmbDisplayType ? cmbDisplayType->currentIndex() : -1);
    return DisplayType ? FormatColor(Color, *DisplayType, Css, DecimalSeparator()) : std::string();
}

void TfmZozezIruved::pbColorPaint(QPainter &Canvas)
{
    DrawSwatch(Canvas, *pbColor, FSampledColor);
    // A single pixel is not an average, so the swatch gets no caption.
    if (acColorPickingArea1Px->isChecked())
        return;
    const char *Caption = "";
    switch (SampleSize()) {
    case 3:
        Caption = "3x3 Avg";
        break;
    case 5:
        Caption = "5x5 Avg";
        break;
    case 7:
        Caption = "7x7 Avg";
        break;
    default:
        break;
    }
    Canvas.setPen(Qt::black);
    Canvas.setBrush(Qt::NoBrush);
    Canvas.drawText(pbColor->rect(), Qt::AlignCenter | Qt::TextSingleLine, QString::fromLatin1(Caption));
}

void TfmZozezIruved::pbPickedColorPaint(QPainter &Canvas)
{
    DrawSwatch(Canvas, *pbPickedColor, FCurrentColor);
}

void TfmZozezIruved::bbCopyClick()
{
    // A part the user has selected is copied alone; otherwise the whole text is selected first,
    // since copy() takes only the selection.
    if (!edCurrentColor->hasSelectedText())
        edCurrentColor->selectAll();
    edCurrentColor->copy();
}

void TfmZozezIruved::edCurrentColorKeyDown(int Key, Qt::KeyboardModifiers)
{
    if (Key != VK_RETURN)
        return;
    // Text that cannot be parsed changes nothing. A parsed colour is added to the list, and the
    // field is rewritten in the current display format.
    if (const std::optional<TColor> Color = ParseColorText(edCurrentColor->text().toStdString()))
        SetCurrentColor(*Color, true);
}
