#pragma once

#include "color/ColorModels.h"
#include "color/DisplayType.h"
#include "os/OS.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>

/// The pick loop and the current colour: where the cursor is, the colour sampled there,
/// the distance between the last two captures, the current colour and the text every
/// colour is shown in. It owns the sampler and reads the pointer through the desktop it is
/// given; the window shows what it reports.
class TPickLoop : public QObject
{
    Q_OBJECT

public:
    /// Desktop may be null (no pointer to read); it must outlive the loop.
    TPickLoop(std::unique_ptr<OS::TColorSampler> Sampler, OS::TDesktop *Desktop, QObject *Parent = nullptr);
    ~TPickLoop() override;

    /// One tick: samples again when the cursor moved since the last tick; Sampled follows
    /// when the sampler answers, unless the pointer has moved on by then. While the
    /// pointer's moves are reported, the ticks read the position from a report on until
    /// one finds the pointer where the tick before saw it.
    void TimerTimer();
    /// A watcher reports when the pointer starts to move (PointerMoved), so that no tick
    /// needs to ask where it is while it rests. Off by default: every tick reads the
    /// position.
    void SetPointerMovesReported(bool Reported) { FPointerMovesReported = Reported; }
    /// The pointer may be moving: the ticks read its position until it rests.
    void PointerMoved() { FPointerMoved = true; }
    /// True when a tick would do nothing: the moves are reported, the last tick found the
    /// pointer resting, none was reported since, and no new sample is asked for.
    bool Idle() const { return FPointerMovesReported && !FPointerMoved && !FResample; }
    /// The colour capture: the colour at the last recorded position becomes the current
    /// colour and joins the list, then the distance to the previous capture is shown.
    /// Both happen when the sampler answers (at once where it reads the screen itself).
    void WMCaptureColor();
    /// The sampler's colour at the cursor with the checked sample size; 0 when none is.
    TColor GetColorAtCursor();
    /// Records a capture point and reports the distance to the one before.
    void UpdateDistance();
    void SetCurrentColor(TColor Color, bool AddToList);
    /// Stores Color as the current colour and nothing else: the mixer's own writes leave
    /// the value box, the list, the gradient and the clipboard as they were.
    void StoreMixedColor(TColor Color) { FCurrentColor = Color; }
    /// The text of Color in the display type selected now; empty when none is selected.
    std::string ColorToText(TColor Color, bool Css) const;
    QString CurrentColorText() const;

    TColor CurrentColor() const { return FCurrentColor; }
    TColor SampledColor() const { return FSampledColor; }
    OS::TScreenPoint CursorPos() const { return FCursorPos; }
    TColor GradientColor1() const { return FGradientColor1; }
    TColor GradientColor2() const { return FGradientColor2; }
    /// "[X, Y]" of the cursor and "|DX, DY|" of the last two captures.
    QString PositionText() const;
    QString DistanceText() const { return FDistanceText; }

    /// The options the window's commands set; the loop reads them when it needs them.
    /// No display type (the combo box cleared) gives empty texts.
    void SetDisplayType(std::optional<TDisplayType> DisplayType) { FDisplayType = DisplayType; }
    std::optional<TDisplayType> DisplayType() const { return FDisplayType; }
    void SetSampleSize(int Size) { FSampleSize = Size; }
    int SampleSize() const { return FSampleSize; }
    void SetShowCss(bool ShowCss) { FShowCss = ShowCss; }
    bool ShowCss() const { return FShowCss; }
    void SetAutoCopy(bool AutoCopy) { FAutoCopy = AutoCopy; }
    /// Converts the display's values to sRGB where it has a profile (the sampler's option).
    void SetColorManaged(bool ColorManaged);
    /// The next tick samples again even when the pointer rests.
    void Resample() { FResample = true; }
    /// The colour management behind the sampled colour.
    const OS::TSampleProfile &SampleProfile() const { return FSampleProfile; }

    /// Follows a pick point of the program's own (the pick surface's) instead of the pointer,
    /// sampled by Sampler, which must outlive the following: at once, and at every PickAt.
    void FollowPickPoint(OS::TColorSampler &Sampler, OS::TScreenPoint Point);
    /// Moves the followed pick point and samples there at once.
    void PickAt(OS::TScreenPoint Point);
    /// Back to the pointer and the loop's own sampler.
    void StopFollowing();

    /// The sampler that reads the place shown (the followed pick point's while there is
    /// one), or null once released.
    OS::TColorSampler *Sampler() const { return FFollowSampler ? FFollowSampler : FSampler.get(); }
    /// Frees the sampler, as closing the window does in its fixed order.
    void ReleaseSampler();

signals:
    /// A tick saw the cursor move: the position, the sampled colour and the magnifier changed.
    void Sampled();
    /// The current colour's text is new (SetCurrentColor, or a new notation or CSS form).
    void CurrentColorTextChanged(const QString &Text);
    /// SetCurrentColor asked for the colour to join the top of the list.
    void AddToListRequested(TColor Color);
    /// The current colour changed; the gradient colours have moved on.
    void CurrentColorChanged();
    /// A capture took its colour; a frozen screen may thaw now.
    void Captured();
    void DistanceChanged(const QString &Text);

private:
    void ShowSample(OS::TScreenPoint Position, const OS::TColorAnswer &Answer);
    void TakeCapture(TColor Color);
    void PushGradientColor();
    /// The followed pick point, else the pointer; the origin where the desktop cannot tell.
    OS::TScreenPoint PointerPosition() const;

    OS::TScreenPoint FPrevCapture;
    OS::TScreenPoint FLastCapture;
    OS::TScreenPoint FCursorPos;
    TColor FSampledColor = 0;
    TColor FCurrentColor = clNone;
    TColor FGradientColor1 = 0xFFFFFF;
    TColor FGradientColor2 = 0;
    std::unique_ptr<OS::TColorSampler> FSampler;
    OS::TDesktop *FDesktop = nullptr;
    OS::TColorSampler *FFollowSampler = nullptr;
    OS::TScreenPoint FFollowPoint;
    QString FDistanceText = QStringLiteral("|0, 0|");

    std::optional<TDisplayType> FDisplayType = TDisplayType::HTML;
    int FSampleSize = 0;
    bool FShowCss = false;
    bool FAutoCopy = false;
    bool FResample = false;
    bool FPointerMovesReported = false;
    // Where the pointer is at the start is not known yet.
    bool FPointerMoved = true;
    OS::TSampleProfile FSampleProfile;
};
