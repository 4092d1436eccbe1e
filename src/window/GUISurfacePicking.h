#pragma once

#include "os/OS.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>

class QWidget;
class TPickLoop;
class TPickSurface;
class TPointerVeil;
namespace OS {
class TLayoutImageMap;
}

/// Picking where the desktop lets no program read the screen: the capture and freeze
/// commands ask the desktop for an image of the screen and open the pick surface over it;
/// while it is open the pick loop, and with it the magnifier and the readout, follows the
/// surface's pick point.
class TSurfacePicking : public QObject
{
    Q_OBJECT

public:
    /// How soon after the surface appears a pointer it learns of counts as where the user
    /// pressed the capture key.
    static constexpr int CaptureOnArrivalMs = 150;

    /// Capture may be null (the desktop offers no image); Loop and Window must outlive this.
    TSurfacePicking(std::unique_ptr<OS::TScreenCapture> Capture, TPickLoop &Loop, QWidget &Window);
    ~TSurfacePicking() override;

    /// The capture command: takes the pick point while the surface is open; otherwise takes
    /// a new image and opens the surface, capturing at once where the pointer turns up
    /// within CaptureOnArrivalMs. Where the desktop gives no image but a picker of its
    /// own, that picker's colour joins the list.
    void Capture();
    /// The freeze command: opens the surface, or closes it without a capture.
    void Freeze();
    /// True while the surface is shown.
    bool Open() const { return FSurface != nullptr; }
    /// The surface while it is open (for tests and the benchmark).
    TPickSurface *Surface() const { return FSurface.get(); }
    /// Where an image pixel of the open surface lies in the desktop's layout, in the whole
    /// logical units that `hueloft pick X Y` takes; nothing while no surface is open.
    std::optional<OS::TScreenPoint> LayoutPoint(OS::TScreenPoint ImagePoint) const;

    /// How a surface closed.
    enum class TEnd
    {
        Captured,
        Cancelled,
    };
    Q_ENUM(TEnd)

signals:
    /// Something the user must know: no image came and no other way was left.
    void Problem(const QString &Text);
    /// A surface is about to follow its pick point: what the window showed until now is
    /// what it shows again should the picking be cancelled.
    void SurfaceOpening();
    /// The desktop is asked for its image, the pointer hidden where it could be.
    void ImageRequested();
    /// The surface is shown, or has closed.
    void SurfaceShown();
    void SurfaceClosed(TSurfacePicking::TEnd End);
    /// A capture on the surface: "|DX, DY|" from the capture before, in layout units.
    void DistanceChanged(const QString &Text);

private:
    enum class TIntent
    {
        Freeze,
        Capture,
    };
    void RequestImage(TIntent Intent);
    void AskForImage();
    void ImageArrived(const OS::TScreenImage &Shot);
    void PickWithDesktopPicker(const std::string &ImageProblem);
    void OpenSurface(const QImage &Image);
    OS::TScreenPoint StartPoint(const OS::TLayoutImageMap &Map) const;
    void CaptureAtPickPoint();
    void CloseSurface(TEnd End);

    std::unique_ptr<OS::TScreenCapture> FCapture;
    TPickLoop &FLoop;
    QWidget &FWindow;
    std::unique_ptr<TPickSurface> FSurface;
    // Up while the desktop takes its image, so that the image holds no pointer.
    std::unique_ptr<TPointerVeil> FVeil;
    bool FRequesting = false;
    TIntent FIntent = TIntent::Freeze;
    bool FCaptureOnArrival = false;
    QElapsedTimer FShownFor;
    // The last point captured in this run, where the next surface starts.
    std::optional<OS::TScreenPoint> FLastPick;
    /// Where the veil saw the pointer before the image was asked for.
    std::optional<QPoint> FVeilPointer;
    // The layout points of the last two captures, for the distance between them.
    std::optional<OS::TScreenPoint> FLastLayoutPick;
};
