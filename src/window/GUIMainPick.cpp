// The window's view of the pick loop: the sampled and the current colour, the position
// and distance labels, and the value box.
#include "window/GUIMain.h"

#include "base/Format.h"
#include "color/GUIQColor.h"
#include "lang/GUILang.h"
#include "os/ShortCut.h"
#include "window/GUIColorListController.h"
#include "window/GUIDisplayTypeBox.h"
#include "window/GUIMagnifier.h"
#include "window/GUIMainLowerPanel.h"
#include "window/GUIPaintBox.h"
#include "window/GUIPickLoop.h"
#include "window/GUISurfacePicking.h"
#include "os/PointerWatcher.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QStringList>
#include <QTimer>

namespace {

// A one-pixel black frame filled with Color over the whole of Box, on whole device
// pixels so that the frame stays one pixel wide at any scale.
void DrawSwatch(QPainter &Canvas, const QWidget &Box, TColor Color)
{
    Canvas.save();
    const QSize Size = UseDevicePixels(Canvas, Box);
    Canvas.fillRect(0, 0, Size.width(), Size.height(), Qt::black);
    if (Size.width() > 2 && Size.height() > 2)
        Canvas.fillRect(1, 1, Size.width() - 2, Size.height() - 2, ToQColor(Color));
    Canvas.restore();
}

// The swatch before anything was read: the frame round an empty, hatched field, so that
// no colour (black least of all) passes for a value.
void DrawEmptySwatch(QPainter &Canvas, const QWidget &Box)
{
    Canvas.save();
    const QSize Size = UseDevicePixels(Canvas, Box);
    Canvas.fillRect(0, 0, Size.width(), Size.height(), Qt::black);
    if (Size.width() > 2 && Size.height() > 2) {
        const QRect Inside(1, 1, Size.width() - 2, Size.height() - 2);
        Canvas.fillRect(Inside, Box.palette().color(QPalette::Base));
        Canvas.fillRect(Inside, QBrush(Box.palette().color(QPalette::Mid), Qt::BDiagPattern));
    }
    Canvas.restore();
}

// Text broken at its blanks into lines no wider than Room where the words allow: the longer
// notations do not fit beside the magnifier on one line.
QString WrappedToWidth(const QString &Text, const QFontMetrics &Metrics, int Room)
{
    if (Metrics.horizontalAdvance(Text) <= Room)
        return Text;
    QStringList Lines;
    QString Line;
    for (const QString &Word : Text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString Longer = Line.isEmpty() ? Word : Line + QLatin1Char(' ') + Word;
        if (Line.isEmpty() || Metrics.horizontalAdvance(Longer) <= Room) {
            Line = Longer;
        } else {
            Lines.push_back(Line);
            Line = Word;
        }
    }
    Lines.push_back(Line);
    return Lines.join(QLatin1Char('\n'));
}

} // namespace

void TfmZozezIruved::ShowReadout()
{
    // Nothing read yet: the readout keeps what it says for that.
    if (!FShown.Read)
        return;
    const QString Text = QString::fromStdString(FPickLoop->ColorToText(FShown.Color, false));
    lbColor->setText(WrappedToWidth(Text, lbColor->fontMetrics(), ReadoutRoom()));
}

int TfmZozezIruved::ReadoutRoom() const
{
    return pbZoom->x() - lbColor->x() - Scale(4);
}

void TfmZozezIruved::ConnectPickLoop()
{
    TPickLoop &Loop = *FPickLoop;
    // The loop keeps the options it reads; every change of a check or of the notation
    // reaches it, whether the user or the program made it.
    const auto SampleSizeChanged = [this] { FPickLoop->SetSampleSize(SampleSizeChecked()); };
    for (QAction *Area :
         {acColorPickingArea1Px, acColorPickingArea3Px, acColorPickingArea5Px, acColorPickingArea7Px})
        connect(Area, &QAction::toggled, this, SampleSizeChanged);
    connect(acShowCss, &QAction::toggled, this, [this](bool Checked) { FPickLoop->SetShowCss(Checked); });
    connect(acColorManaged, &QAction::toggled, this,
            [this](bool Checked) { FPickLoop->SetColorManaged(Checked); });
    connect(acAutoCopy, &QAction::toggled, this, [this](bool Checked) { FPickLoop->SetAutoCopy(Checked); });
    // The readout follows a new notation at once, not at the pointer's next move.
    connect(cmbDisplayType, &QComboBox::currentIndexChanged, this, [this](int Index) {
        FPickLoop->SetDisplayType(DisplayTypeFromIndex(Index));
        ShowReadout();
    });
    Loop.SetSampleSize(SampleSizeChecked());
    Loop.SetShowCss(acShowCss->isChecked());
    Loop.SetColorManaged(acColorManaged->isChecked());
    Loop.SetAutoCopy(acAutoCopy->isChecked());
    Loop.SetDisplayType(DisplayTypeFromIndex(cmbDisplayType->currentIndex()));

    connect(&Loop, &TPickLoop::Sampled, this, [this] { ShowSample(); });
    connect(&Loop, &TPickLoop::CurrentColorTextChanged, edCurrentColor, &QLineEdit::setText);
    connect(&Loop, &TPickLoop::CurrentColorChanged, this, [this] {
        FLowerPanel->pbPickedColor->update();
        FLowerPanel->pbGradient->update();
        FLowerPanel->pbHarmonicColors->update();
    });
    connect(&Loop, &TPickLoop::Captured, this, [this] {
        if (FFreezer)
            FFreezer->Unfreeze();
        FreezerChanged();
    });
    // On the pick surface the distance comes in layout units, from the surface's captures.
    connect(&Loop, &TPickLoop::DistanceChanged, this, [this](const QString &Text) {
        if (!FSurfacePicking)
            lbDist->setText(Text);
    });

    // With a watcher the timer runs only while the pointer moves: it stops at the first
    // tick that finds the pointer resting and wakes at the next report.
    if (FPointerWatcher) {
        Loop.SetPointerMovesReported(true);
        connect(FPointerWatcher.get(), &OS::TPointerWatcher::Moved, this, [this] {
            FPickLoop->PointerMoved();
            WakePickLoop();
        });
        // The screen changed under the resting pointer: the readout and the magnifier follow.
        connect(FPointerWatcher.get(), &OS::TPointerWatcher::ScreenChanged, this, [this] {
            FPickLoop->Resample();
            WakePickLoop();
        });
    }
}

void TfmZozezIruved::PickLoopTick()
{
    // Where the desktop never tells where the pointer is, a tick would read the screen's
    // origin, a place nobody picked; the pick surface moves the loop itself.
    if (!FPickLoop || !FCapabilities.TrackPointer)
        return;
    if (isMinimized() || FPickLoop->Idle()) {
        // Moves seen meanwhile wait in the loop; a report or restoring the window wakes it.
        if (FPointerWatcher)
            Timer->stop();
        return;
    }
    FPickLoop->TimerTimer();
    if (FPointerWatcher && FPickLoop->Idle()) {
        // The pointer rests: the watcher reports the next move.
        Timer->stop();
        FPointerWatcher->Rearm(FPickLoop->CursorPos());
    }
}

void TfmZozezIruved::WakePickLoop()
{
    if (!FPointerWatcher || FDestroyed || isMinimized() || Timer->isActive())
        return;
    // The timer stopped at a tick that read nothing, so the last sample is at least one
    // interval old and this one may come at once.
    Timer->start();
    PickLoopTick();
}

void TfmZozezIruved::ShowSample()
{
    FShown = {true, FPickLoop->SampledColor(), SamplePositionText(), FPickLoop->SampleProfile()};
    ShowShownSample();
    FMagnifier->Forget();
    pbZoom->update();
}

void TfmZozezIruved::ShowShownSample()
{
    pbColor->update();
    lbPosition->setText(FShown.Position);
    ShowReadout();
    ShowSampleProfile();
}

QString TfmZozezIruved::SamplePositionText() const
{
    if (FSurfacePicking)
        if (const std::optional<OS::TScreenPoint> Layout =
                FSurfacePicking->LayoutPoint(FPickLoop->CursorPos()))
            return QString::fromStdString(Format::Format("[%d, %d]", {Layout->X, Layout->Y}));
    return FPickLoop->PositionText();
}

void TfmZozezIruved::acColorManagedExecute()
{
    // The option reaches the loop through the action's toggled signal; the value under a
    // resting pointer is read again at the next tick.
    FPickLoop->Resample();
    WakePickLoop();
}

void TfmZozezIruved::ShowSampleProfile()
{
    if (!FPickLoop || !lbOutsideSRGB)
        return;
    const OS::TSampleProfile &Profile = FShown.Profile;
    // The profile's name says which conversion gave the value; nothing where none did.
    lbColor->setToolTip(Profile.Converted ? TranslatedText("Colour profile") + QStringLiteral(": ") +
                                                QString::fromStdString(Profile.Description)
                                          : QString());
    if (Profile.OutsideSRGB) {
        lbOutsideSRGB->adjustSize();
        lbOutsideSRGB->move(lbColor->x() + lbColor->sizeHint().width() + Scale(4), lbColor->y());
    }
    lbOutsideSRGB->setVisible(Profile.OutsideSRGB);
}

void TfmZozezIruved::ShowCurrentColor()
{
    edCurrentColor->setText(FPickLoop->CurrentColorText());
    FColorListController->NotifyTextsChanged();
    if (isVisible())
        edCurrentColor->setFocus();
}

void TfmZozezIruved::cmbDisplayTypeChange()
{
    // Stepping through the types on the closed box keeps the focus there, so that the next
    // arrow key steps on instead of reaching the value box.
    if (cmbDisplayType->Stepping()) {
        edCurrentColor->setText(FPickLoop->CurrentColorText());
        FColorListController->NotifyTextsChanged();
        return;
    }
    ShowCurrentColor();
}

void TfmZozezIruved::pbColorPaint(QPainter &Canvas)
{
    if (!FShown.Read) {
        DrawEmptySwatch(Canvas, *pbColor);
        return;
    }
    DrawSwatch(Canvas, *pbColor, FShown.Color);
    if (acColorPickingArea1Px->isChecked())
        return;
    const char *Caption = "";
    switch (FPickLoop->SampleSize()) {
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
    DrawSwatch(Canvas, *FLowerPanel->pbPickedColor, FPickLoop->CurrentColor());
}

void TfmZozezIruved::bbCopyClick()
{
    if (!edCurrentColor->hasSelectedText())
        edCurrentColor->selectAll();
    edCurrentColor->copy();
}

void TfmZozezIruved::edCurrentColorKeyDown(int Key, Qt::KeyboardModifiers)
{
    if (Key != ShortCut::VirtualKey::Return)
        return;
    if (const std::optional<TColor> Color = ParseColorText(edCurrentColor->text().toStdString()))
        FPickLoop->SetCurrentColor(*Color, true);
}

void TfmZozezIruved::CreateSurfacePicking()
{
    std::unique_ptr<OS::TScreenCapture> Capture = FPlatform.CreateScreenCapture();
    // A person answers the desktop's question: the hint line says what is being asked.
    if (Capture)
        Capture->OnDesktopAsks = [this](bool Asking) { DesktopAskingChanged(Asking); };
    FSurfacePicking = std::make_unique<TSurfacePicking>(std::move(Capture), *FPickLoop, *this);
    // The desktop gave no image: the user hears why, in a box that waits for nothing.
    connect(FSurfacePicking.get(), &TSurfacePicking::Problem, this, [this](const QString &Text) {
        auto *Box =
            new QMessageBox(QMessageBox::Warning, QStringLiteral("Hueloft"), Text, QMessageBox::Ok, this);
        Box->setAttribute(Qt::WA_DeleteOnClose);
        Box->show();
    });
    connect(FSurfacePicking.get(), &TSurfacePicking::DistanceChanged, lbDist, &QLabel::setText);
    connect(FSurfacePicking.get(), &TSurfacePicking::SurfaceOpening, this,
            [this] { FShownBeforeSurface = FShown; });
    connect(FSurfacePicking.get(), &TSurfacePicking::SurfaceClosed, this, [this](TSurfacePicking::TEnd End) {
        // A capture leaves its colour in the readout; a cancelled picking leaves what was
        // there before. The magnifier no longer has an image: the surface took it along.
        if (End == TSurfacePicking::TEnd::Cancelled) {
            FShown = FShownBeforeSurface;
            ShowShownSample();
        }
        FMagnifier->Forget();
        pbZoom->update();
    });
}
