/*
 * Gives the platform classes their common behaviour around the steps each desktop implements.
 * Colour and snapshot requests are answered before the call returns, through the sampler's virtual
 * reads. The freezer and the hotkey grabber keep the state and call the platform's step only when
 * it applies, so a platform class holds no copy of these rules. Hotkey results are remembered, so
 * that a later registration can be compared with the one before.
 */
#include "os/OS.h"

#include "os/DisplayStartGuard.h"
#include "os/PointerWatcher.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointF>
#include <QTransform>

#include <utility>

namespace OS {

// ---- Sampler

void TColorSampler::RequestColor(int X, int Y, int Size, const QObject &Context,
                                 std::function<void(const TColorAnswer &)> Answer)
{
    (void)Context;
    // Read first: LastSampleProfile describes the latest GetColor.
    const TColor Color = GetColor(X, Y, Size);
    Answer({Color, LastSampleProfile(), {}});
}

void TColorSampler::RequestSnapshot(const TRect &Area, const QObject &Context,
                                    std::function<void(const QImage &)> Answer)
{
    (void)Context;
    if (!SnapshotFits(Area)) {
        Answer(QImage());
        return;
    }
    QImage Image(Area.Width(), Area.Height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and CopyScreenRect leaves unreadable parts undrawn;
    // without this they would show garbage.
    Image.fill(Qt::transparent);
    QPainter Canvas(&Image);
    CopyScreenRect(Area, TRect{0, 0, Area.Width(), Area.Height()}, Canvas);
    Canvas.end();
    Answer(Image);
}

bool TColorSampler::SnapshotFits(const TRect &Area)
{
    // In 64 bits: the sides of a rectangle from far corners do not fit an int.
    const long long Width = static_cast<long long>(Area.Right) - Area.Left;
    const long long Height = static_cast<long long>(Area.Bottom) - Area.Top;
    // Left -2000000000 and Right 2000000000 give a width of 4000000000, refused here although an
    // int could not hold it.
    return Width > 0 && Height > 0 && Width <= MaxSnapshotSide && Height <= MaxSnapshotSide;
}

// ---- Freezer

void TScreenFreezer::Freeze()
{
    if (FFrozen)
        return;
    DoFreeze();
    // Set after the step, so Frozen() is still false while DoFreeze runs.
    FFrozen = true;
}

void TScreenFreezer::Unfreeze()
{
    if (!FFrozen)
        return;
    DoUnfreeze();
    FFrozen = false;
}

void TScreenFreezer::Toggle()
{
    if (FFrozen)
        Unfreeze();
    else
        Freeze();
}

// ---- Hotkey grabber

THotkeyResult THotkeyGrabber::SetShortCut(std::uint16_t Code)
{
    FShortCut = Code;
    const ShortCut::TKeyCombination Combination = ShortCut::ShortCutToKey(Code);
    FKey = Combination.Key;
    FModifiers = Combination.Modifiers;
    // ApplyHotkey drops the old registration in any case: the caller asked for this code.
    FLastResult = ApplyHotkey();
    // ApplyHotkey's own result cannot tell a forbidden code from code 0, since both hold nothing.
    // AllowTypingKey must therefore come before SetShortCut to have an effect.
    if (!WantsRegistration() && Code != 0)
        FLastResult = {THotkeyStatus::NotAllowed, {}};
    return FLastResult;
}

bool THotkeyGrabber::WantsRegistration() const
{
    const ShortCut::THotkeyProblem Problem = ShortCut::HotkeyProblem(FShortCut);
    return FKey != 0 && (Problem == ShortCut::THotkeyProblem::None ||
                         (FAllowTypingKey && Problem == ShortCut::THotkeyProblem::TypingKey));
}

void THotkeyGrabber::Reregister()
{
    // Nothing is registered in either case, and applying again would replace NotAllowed and report
    // a change that never happened.
    if (FShortCut == 0 || FLastResult.Status == THotkeyStatus::NotAllowed)
        return;
    THotkeyResult Result = ApplyHotkey();
    // The comparison includes Reason, so a failure with a new text is reported too.
    if (Result == FLastResult)
        return;
    FLastResult = std::move(Result);
    if (OnReregistered)
        OnReregistered(this, FLastResult);
}

void THotkeyGrabber::ReportLateResult(THotkeyResult Result)
{
    FLastResult = std::move(Result);
    if (OnReregistered)
        OnReregistered(this, FLastResult);
}

void THotkeyGrabber::DoHotkey()
{
    if (OnHotkey)
        OnHotkey(this);
}

// ---- Platform

std::unique_ptr<TDisplayStartGuard> TPlatform::PrepareDisplay(TDisplayClient, std::string &)
{
    // Qt's own choice of plugin and display; the guard still turns its failure into a line.
    return std::make_unique<TDisplayStartGuard>("hueloft: cannot open the display",
                                                "hueloft: the display does not answer", QByteArray());
}

// Defined here because unique_ptr needs the complete TPointerWatcher, which OS.h only declares.
std::unique_ptr<TPointerWatcher> TPlatform::CreatePointerWatcher()
{
    return nullptr;
}

} // namespace OS
