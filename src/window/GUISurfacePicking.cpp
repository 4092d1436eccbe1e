// The capture and freeze commands where picking happens on the pick surface.
#include "window/GUISurfacePicking.h"

#include "base/Format.h"
#include "os/ScreenLayout.h"
#include "surface/GUIPickSurface.h"
#include "surface/GUIPointerVeil.h"
#include "window/GUIPickLoop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// The whole logical point whose area holds the image pixel's top left corner: the point
// that `hueloft pick` maps back to the same logical pixel at any scale. In integers, so
// that no rounding moves a point that lies exactly on a pixel's edge.
OS::TScreenPoint LayoutPointOf(const OS::TLayoutImageMap &Map, OS::TScreenPoint Point)
{
    const TRect &Layout = Map.Layout();
    const auto Scaled = [](int Pixel, int Logical, int Pixels) {
        const std::int64_t Product = static_cast<std::int64_t>(Pixel) * Logical;
        // Floor division: a pixel left of the image's origin lies left of the layout.
        return static_cast<int>(Product >= 0 ? Product / Pixels : -((-Product + Pixels - 1) / Pixels));
    };
    return {Layout.Left + Scaled(Point.X, Layout.Width(), Map.ImageWidth()),
            Layout.Top + Scaled(Point.Y, Layout.Height(), Map.ImageHeight())};
}

} // namespace

TSurfacePicking::TSurfacePicking(std::unique_ptr<OS::TScreenCapture> Capture, TPickLoop &Loop,
                                 QWidget &Window)
    : FCapture(std::move(Capture)), FLoop(Loop), FWindow(Window)
{}

TSurfacePicking::~TSurfacePicking()
{
    if (FSurface)
        FLoop.StopFollowing();
}

void TSurfacePicking::Capture()
{
    if (FSurface) {
        CaptureAtPickPoint();
        return;
    }
    // A capture while the image is on its way makes that image's surface a capture.
    FIntent = TIntent::Capture;
    if (!FRequesting)
        RequestImage(TIntent::Capture);
}

void TSurfacePicking::Freeze()
{
    if (FSurface) {
        CloseSurface(TEnd::Cancelled);
        return;
    }
    if (!FRequesting)
        RequestImage(TIntent::Freeze);
}

void TSurfacePicking::RequestImage(TIntent Intent)
{
    FIntent = Intent;
    if (!FCapture) {
        emit Problem(QStringLiteral("This desktop offers Hueloft no image of the screen."));
        return;
    }
    FRequesting = true;
    // Some desktops draw the pointer into their screenshots, where it would hide the very
    // pixel the user points at: the image is asked for once it is hidden.
    FVeil = std::make_unique<TPointerVeil>();
    connect(FVeil.get(), &TPointerVeil::Ready, this, &TSurfacePicking::AskForImage);
    FVeil->Show();
}

void TSurfacePicking::AskForImage()
{
    FVeilPointer = FVeil ? FVeil->PointerAt() : std::nullopt;
    emit ImageRequested();
    FCapture->RequestScreenImage(*this, [this](const OS::TScreenImage &Shot) { ImageArrived(Shot); });
}

void TSurfacePicking::ImageArrived(const OS::TScreenImage &Shot)
{
    FRequesting = false;
    if (!Shot.Image.isNull()) {
        OpenSurface(Shot.Image);
        // Gone once the surface stands in its place.
        FVeil.reset();
        return;
    }
    // The desktop's own picker and the user's answers need the pointer.
    FVeil.reset();
    if (FIntent == TIntent::Capture && FCapture->CanPickColor()) {
        PickWithDesktopPicker(Shot.Problem);
        return;
    }
    emit Problem(QString::fromStdString(Shot.Problem));
}

void TSurfacePicking::PickWithDesktopPicker(const std::string &ImageProblem)
{
    FRequesting = true;
    FCapture->RequestPickedColor(*this, [this, ImageProblem](const OS::TPickedColor &Picked) {
        FRequesting = false;
        if (Picked.Color)
            FLoop.SetCurrentColor(*Picked.Color, true);
        else if (!Picked.Problem.empty())
            emit Problem(QString::fromStdString(ImageProblem + "\n\n" + Picked.Problem));
    });
}

void TSurfacePicking::OpenSurface(const QImage &Image)
{
    const std::optional<OS::TLayoutImageMap> Map =
        OS::TLayoutImageMap::ForScreens(Image.width(), Image.height());
    if (!Map) {
        emit Problem(QStringLiteral("The desktop's image of the screen does not match its screens."));
        return;
    }
    FSurface = std::make_unique<TPickSurface>(Image, *Map, StartPoint(*Map));
    TPickSurface &Surface = *FSurface;
    Surface.SetSampleSize(FLoop.SampleSize());
    Surface.SetColorText(
        [this](TColor Color) { return QString::fromStdString(FLoop.ColorToText(Color, false)); });
    connect(&Surface, &TPickSurface::PickPointMoved, this,
            [this](OS::TScreenPoint Point) { FLoop.PickAt(Point); });
    connect(&Surface, &TPickSurface::PointerEntered, this, [this] {
        if (FCaptureOnArrival && FShownFor.elapsed() <= CaptureOnArrivalMs)
            CaptureAtPickPoint();
    });
    connect(&Surface, &TPickSurface::CaptureRequested, this, [this] { CaptureAtPickPoint(); });
    connect(&Surface, &TPickSurface::Cancelled, this, [this] { CloseSurface(TEnd::Cancelled); });
    FCaptureOnArrival = FIntent == TIntent::Capture;
    emit SurfaceOpening();
    FLoop.FollowPickPoint(Surface.Sampler(), Surface.PickPoint());
    FShownFor.start();
    Surface.Show();
    emit SurfaceShown();
    // A capture where the veil saw the pointer needs no wait for the pointer to come over
    // the surface: it started there.
    if (FCaptureOnArrival && FVeilPointer)
        CaptureAtPickPoint();
}

OS::TScreenPoint TSurfacePicking::StartPoint(const OS::TLayoutImageMap &Map) const
{
    if (FIntent == TIntent::Capture && FVeilPointer)
        return Map.ToImage(FVeilPointer->x(), FVeilPointer->y());
    if (FLastPick)
        return *FLastPick;
    const QScreen *Screen = FWindow.screen() ? FWindow.screen() : QGuiApplication::primaryScreen();
    if (!Screen)
        return {Map.ImageWidth() / 2, Map.ImageHeight() / 2};
    // The pixel right of and below the true centre; QRect::center() would take the one
    // above and to the left.
    const QRect Area = Screen->geometry();
    return Map.ToImage(Area.x() + Area.width() / 2, Area.y() + Area.height() / 2);
}

void TSurfacePicking::CaptureAtPickPoint()
{
    if (!FSurface)
        return;
    // The surface still has the keyboard focus while the capture copies its text, which a
    // desktop requires of a program that sets the clipboard.
    const OS::TScreenPoint Point = FSurface->PickPoint();
    FLoop.PickAt(Point);
    FLoop.WMCaptureColor();
    FLastPick = Point;
    // The distance in the units the window shows positions in, not in image pixels.
    const OS::TScreenPoint Layout = LayoutPointOf(FSurface->Map(), Point);
    long long Dx = 0;
    long long Dy = 0;
    if (FLastLayoutPick) {
        Dx = std::llabs(static_cast<long long>(FLastLayoutPick->X) - Layout.X) + 1;
        Dy = std::llabs(static_cast<long long>(FLastLayoutPick->Y) - Layout.Y) + 1;
    }
    FLastLayoutPick = Layout;
    emit DistanceChanged(QString::fromStdString(Format::Format("|%d, %d|", {Dx, Dy})));
    CloseSurface(TEnd::Captured);
}

std::optional<OS::TScreenPoint> TSurfacePicking::LayoutPoint(OS::TScreenPoint ImagePoint) const
{
    if (!FSurface)
        return std::nullopt;
    return LayoutPointOf(FSurface->Map(), ImagePoint);
}

void TSurfacePicking::CloseSurface(TEnd End)
{
    if (!FSurface)
        return;
    FLoop.StopFollowing();
    FSurface->Close();
    // Later: this may run inside one of the surface's own signals.
    FSurface.release()->deleteLater();
    emit SurfaceClosed(End);
}
