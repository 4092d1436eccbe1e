#pragma once

#include "os/ImageSampler.h"
#include "os/OS.h"
#include "os/ScreenLayout.h"
#include "surface/GUILoupe.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TSurfaceWindow;

/// The pick surface: an image of the whole desktop shown full screen on every screen, each
/// window its part of the image at its scale, with a loupe beside the pick point. The
/// pointer moves the pick point, the arrow keys move it by one image pixel and Shift+arrows
/// by ten; a click or Return asks for a capture, Escape for the end. Points are image
/// pixels: one per physical pixel of the desktop.
class TPickSurface : public QObject
{
    Q_OBJECT

public:
    /// ScreenImage: the whole layout as Map places it. Start: the pick point until the pointer
    /// is seen.
    TPickSurface(QImage ScreenImage, const OS::TLayoutImageMap &Map, OS::TScreenPoint Start,
                 QObject *Parent = nullptr);
    ~TPickSurface() override;

    /// Shows one window per screen, the one that holds the pick point with the focus.
    void Show();
    /// Hides and drops the windows; the image goes with the surface.
    void Close();
    bool Shown() const { return !FWindows.empty(); }

    /// The sampler over the surface's image, in image pixels.
    OS::TImageSampler &Sampler() { return FSampler; }
    const QImage &Image() const { return FSampler.Image(); }
    const OS::TLayoutImageMap &Map() const { return FMap; }

    OS::TScreenPoint PickPoint() const { return FPoint; }
    /// Moves the pick point, kept inside the image, and repaints where the loupe was and is.
    void MovePickPoint(OS::TScreenPoint Point);
    void MovePickPointBy(int Dx, int Dy);
    /// True once the pointer has been seen over the surface.
    bool PointerSeen() const { return FPointerSeen; }

    /// The loupe's averaged square and the text for a colour (the current display type).
    void SetSampleSize(int Size);
    void SetColorText(std::function<QString(TColor)> ColorText);
    /// What the loupe shows now.
    const TLoupeContent &LoupeContent() const { return FLoupe; }

    /// From the windows: the pointer is at Point (image pixels); the user asks for a
    /// capture or for the end.
    void PointerAt(OS::TScreenPoint Point);
    void AskForCapture() { emit CaptureRequested(); }
    void AskToCancel() { emit Cancelled(); }

signals:
    /// The pick point moved, by the pointer or a key.
    void PickPointMoved(OS::TScreenPoint Point);
    /// The pointer was seen over the surface for the first time.
    void PointerEntered(OS::TScreenPoint Point);
    /// A click, Return or Enter.
    void CaptureRequested();
    /// Escape, or a window closed by the desktop.
    void Cancelled();

private:
    /// Works out the loupe's content anew and repaints where it was and is.
    void RepaintLoupe();

    OS::TImageSampler FSampler;
    OS::TLayoutImageMap FMap;
    OS::TScreenPoint FPoint;
    bool FPointerSeen = false;
    int FSampleSize = 1;
    std::function<QString(TColor)> FColorText;
    TLoupeContent FLoupe;
    std::vector<std::unique_ptr<TSurfaceWindow>> FWindows;
};
