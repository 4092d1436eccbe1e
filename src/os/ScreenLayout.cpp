/*
 * Converts between logical layout coordinates and the pixels of one image of the whole layout.
 * Make refuses empty outputs and images, so the maps it returns have no zero side to divide by.
 * Conversions to pixels round down, also left of and above the layout, while those back to the
 * layout keep their fractions.
 */
#include "os/ScreenLayout.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace OS {

namespace {

// Floor of A * B / C for C > 0, in 64 bits: layout and image sides stay far below 2^31.
int ScaledFloor(std::int64_t A, std::int64_t B, std::int64_t C)
{
    const std::int64_t Product = A * B;
    std::int64_t Quotient = Product / C;
    // Integer division truncates toward zero, so a negative product with a remainder needs one
    // less: -3 / 2 gives -1, but the floor is -2.
    if (Product % C != 0 && Product < 0)
        --Quotient;
    return static_cast<int>(Quotient);
}

} // namespace

std::optional<TLayoutImageMap> TLayoutImageMap::Make(const std::vector<TRect> &Outputs, int ImageWidth,
                                                     int ImageHeight)
{
    if (Outputs.empty() || ImageWidth <= 0 || ImageHeight <= 0)
        return std::nullopt;
    TRect Bounds = Outputs.front();
    for (const TRect &Output : Outputs) {
        if (Output.Width() <= 0 || Output.Height() <= 0)
            return std::nullopt;
        Bounds = {std::min(Bounds.Left, Output.Left), std::min(Bounds.Top, Output.Top),
                  std::max(Bounds.Right, Output.Right), std::max(Bounds.Bottom, Output.Bottom)};
    }
    // Both sides scaled by the same factor, give or take the rounding of a fractional scale.
    const std::int64_t Across = static_cast<std::int64_t>(ImageWidth) * Bounds.Height();
    const std::int64_t Down = static_cast<std::int64_t>(ImageHeight) * Bounds.Width();
    // Compares the two scales by cross-multiplying, without division. A 1367 x 768 layout at 1.25
    // with a 1709 x 960 image differs by 192, within the 1367 allowed; a 1920 x 1200 layout with a
    // 1920 x 1080 image differs by 230400 and is refused.
    if (std::llabs(Across - Down) > std::max<std::int64_t>(Bounds.Width(), Bounds.Height()))
        return std::nullopt;
    TLayoutImageMap Map;
    Map.FLayout = Bounds;
    Map.FImageWidth = ImageWidth;
    Map.FImageHeight = ImageHeight;
    return Map;
}

std::optional<TLayoutImageMap> TLayoutImageMap::ForScreens(int ImageWidth, int ImageHeight)
{
    return Make(ScreenOutputs(), ImageWidth, ImageHeight);
}

std::vector<TRect> TLayoutImageMap::ScreenOutputs()
{
    std::vector<TRect> Outputs;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return Outputs;
    for (const QScreen *Screen : QGuiApplication::screens()) {
        const QRect Area = Screen->geometry();
        // QRect::right() is left + width - 1, so the exclusive edges are computed from the width
        // and height instead.
        Outputs.push_back({Area.left(), Area.top(), Area.left() + Area.width(), Area.top() + Area.height()});
    }
    return Outputs;
}

TScreenPoint TLayoutImageMap::ToImage(int X, int Y) const
{
    // Widened before the subtraction, so that it cannot overflow int.
    return {ScaledFloor(static_cast<std::int64_t>(X) - FLayout.Left, FImageWidth, FLayout.Width()),
            ScaledFloor(static_cast<std::int64_t>(Y) - FLayout.Top, FImageHeight, FLayout.Height())};
}

TScreenPoint TLayoutImageMap::ToImageAt(double X, double Y) const
{
    // A bare cast would truncate toward zero and put a position just left of the layout into
    // column 0 instead of -1.
    return {static_cast<int>(std::floor((X - FLayout.Left) * FImageWidth / FLayout.Width())),
            static_cast<int>(std::floor((Y - FLayout.Top) * FImageHeight / FLayout.Height()))};
}

TRect TLayoutImageMap::ToImage(const TRect &Logical) const
{
    // Exclusive edges are mapped like any other point, so neighbouring rectangles meet without gap
    // or overlap. At 1.25, the columns 3 to 4 become the pixels 3 to 5.
    const TScreenPoint TopLeft = ToImage(Logical.Left, Logical.Top);
    const TScreenPoint BottomRight = ToImage(Logical.Right, Logical.Bottom);
    return {TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y};
}

double TLayoutImageMap::ToLayoutX(int ImageX) const
{
    // Not rounded: at scale 2 with the layout starting at 0, pixel 3 lies at 1.5.
    return FLayout.Left + static_cast<double>(ImageX) * FLayout.Width() / FImageWidth;
}

double TLayoutImageMap::ToLayoutY(int ImageY) const
{
    return FLayout.Top + static_cast<double>(ImageY) * FLayout.Height() / FImageHeight;
}

} // namespace OS
