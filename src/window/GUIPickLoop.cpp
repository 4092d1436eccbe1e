// The pick loop, the colour capture and the current colour.
#include "window/GUIPickLoop.h"

#include "base/Format.h"
#include "base/UserLocale.h"

#include <QClipboard>
#include <QGuiApplication>

#include <climits>
#include <cstdlib>

namespace {

// Marks a capture point not yet taken; the distance stays |0, 0| while the previous point holds
// it.
constexpr int NoCapture = INT_MAX;

} // namespace

TPickLoop::TPickLoop(std::unique_ptr<OS::TColorSampler> Sampler, OS::TDesktop *Desktop, QObject *Parent)
    : QObject(Parent), FPrevCapture{NoCapture, NoCapture}, FLastCapture{NoCapture, NoCapture},
      FSampler(std::move(Sampler)), FDesktop(Desktop)
{}

TPickLoop::~TPickLoop() = default;

OS::TScreenPoint TPickLoop::PointerPosition() const
{
    // A followed point wins over the pointer, and needs no desktop.
    if (FFollowSampler)
        return FFollowPoint;
    return FDesktop ? FDesktop->CursorPos().value_or(OS::TScreenPoint{}) : OS::TScreenPoint{};
}

void TPickLoop::TimerTimer()
{
    if (Idle())
        return;
    const OS::TScreenPoint Position = PointerPosition();
    // Clearing the flag at rest is what lets Idle skip the following ticks once moves are
    // reported.
    if (Position == FCursorPos && !FResample) {
        FPointerMoved = false;
        return;
    }
    FResample = false;
    // Recorded before the request, because a sampler may answer at once and ShowSample drops
    // answers for any other position.
    FCursorPos = Position;
    // With nothing to sample, the position must still reach the listeners, so Sampled goes out
    // with colour 0.
    if (FSampleSize == 0 || !Sampler()) {
        ShowSample(Position, {0, {}, {}});
        return;
    }
    Sampler()->RequestColor(
        Position.X, Position.Y, FSampleSize, *this,
        [this, Position](const OS::TColorAnswer &Answer) { ShowSample(Position, Answer); });
}

void TPickLoop::ShowSample(OS::TScreenPoint Position, const OS::TColorAnswer &Answer)
{
    // An answer that comes after the pointer has moved on belongs to a place no longer shown.
    if (Position != FCursorPos)
        return;
    FSampledColor = Answer.Color;
    FSampleProfile = Answer.Profile;
    emit Sampled();
}

QString TPickLoop::PositionText() const
{
    return QString::fromStdString(Format::Format("[%d, %d]", {FCursorPos.X, FCursorPos.Y}));
}

TColor TPickLoop::GetColorAtCursor()
{
    if (FSampleSize == 0 || !Sampler())
        return 0;
    return Sampler()->GetColor(FCursorPos.X, FCursorPos.Y, FSampleSize);
}

void TPickLoop::WMCaptureColor()
{
    // The sample is taken afresh at the position of the last tick that saw a move.
    if (FSampleSize == 0 || !Sampler()) {
        TakeCapture(0);
        return;
    }
    // Unlike a tick's sample, this answer counts even if the pointer has moved on since the
    // request.
    Sampler()->RequestColor(FCursorPos.X, FCursorPos.Y, FSampleSize, *this,
                            [this](const OS::TColorAnswer &Answer) { TakeCapture(Answer.Color); });
}

void TPickLoop::TakeCapture(TColor Color)
{
    SetCurrentColor(Color, true);
    emit Captured();
    UpdateDistance();
}

void TPickLoop::UpdateDistance()
{
    // Both ends count: captures at (10, 20) and then (13, 20) give |4, 1|, and a repeat on the
    // same pixel gives |1, 1|.
    FPrevCapture = FLastCapture;
    FLastCapture = PointerPosition();
    long long Dx = 0;
    long long Dy = 0;
    if (FPrevCapture.X != NoCapture && FPrevCapture.Y != NoCapture) {
        // In 64 bits: two far-apart points must not overflow.
        Dx = std::llabs(static_cast<long long>(FPrevCapture.X) - FLastCapture.X) + 1;
        Dy = std::llabs(static_cast<long long>(FPrevCapture.Y) - FLastCapture.Y) + 1;
    }
    FDistanceText = QString::fromStdString(Format::Format("|%d, %d|", {Dx, Dy}));
    emit DistanceChanged(FDistanceText);
}

void TPickLoop::SetCurrentColor(TColor Color, bool AddToList)
{
    // Stored first, since the text and the gradient are both made from this field. The gradient
    // moves on before CurrentColorChanged, so its handlers read the new pair.
    FCurrentColor = Color;
    const QString Text = CurrentColorText();
    emit CurrentColorTextChanged(Text);
    if (FAutoCopy)
        QGuiApplication::clipboard()->setText(Text);
    if (AddToList)
        emit AddToListRequested(FCurrentColor);
    PushGradientColor();
    emit CurrentColorChanged();
}

QString TPickLoop::CurrentColorText() const
{
    return QString::fromStdString(ColorToText(FCurrentColor, FShowCss));
}

void TPickLoop::PushGradientColor()
{
    // The older colour must move first, or both ends would hold the new one. From the initial
    // 0xFFFFFF and 0, setting 0x0000FF leaves 0x0000FF and 0xFFFFFF.
    FGradientColor2 = FGradientColor1;
    FGradientColor1 = FCurrentColor;
}

std::string TPickLoop::ColorToText(TColor Color, bool Css) const
{
    return FDisplayType ? FormatColor(Color, *FDisplayType, Css, UserDecimalSeparator()) : std::string();
}

void TPickLoop::SetColorManaged(bool ColorManaged)
{
    // Goes to the loop's own sampler even while another one is followed.
    if (FSampler)
        FSampler->SetColorManaged(ColorManaged);
}

void TPickLoop::ReleaseSampler()
{
    // Following ends first, so that Sampler() returns null afterwards instead of the followed
    // sampler.
    StopFollowing();
    FSampler.reset();
}

void TPickLoop::FollowPickPoint(OS::TColorSampler &Sampler, OS::TScreenPoint Point)
{
    FFollowSampler = &Sampler;
    FFollowPoint = Point;
    // Forces a sample even if Point equals the last position, as the sampler behind it has
    // changed.
    FResample = true;
    TimerTimer();
}

void TPickLoop::PickAt(OS::TScreenPoint Point)
{
    if (!FFollowSampler)
        return;
    FFollowPoint = Point;
    // Gets the tick past Idle. A point equal to the last position is still not sampled again
    // unless a resample is pending.
    FPointerMoved = true;
    TimerTimer();
}

void TPickLoop::StopFollowing()
{
    // The last position and sampled colour stay as they are until a later tick samples.
    FFollowSampler = nullptr;
}
