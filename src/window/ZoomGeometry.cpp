#include "window/ZoomGeometry.h"

#include <cmath>

namespace {

// The half sizes are measured in floating point and rounded outward on each side, so an
// odd span keeps the cursor's pixel in the middle column (or row).
TRect AroundCentre(int CentreX, int CentreY, double HalfWidth, double HalfHeight)
{
    return {
        CentreX - static_cast<int>(std::floor(HalfWidth)), CentreY - static_cast<int>(std::floor(HalfHeight)),
        CentreX + static_cast<int>(std::ceil(HalfWidth)), CentreY + static_cast<int>(std::ceil(HalfHeight))};
}

} // namespace

TZoomGeometry ComputeZoomGeometry(int Width, int Height, int ZoomFactor, int MarkerSize, int CursorX,
                                  int CursorY)
{
    TZoomGeometry Result;
    Result.Frame = {0, 0, Width, Height};
    Result.Inner = InflateRect(Result.Frame, -1, -1);
    const TRect &R = Result.Inner;
    // A box of two pixels or less has no inside to magnify into.
    if (ZoomFactor <= 0 || R.Width() <= 0 || R.Height() <= 0)
        return Result;

    Result.Magnified = true;
    const double HW = static_cast<double>(R.Width()) / ZoomFactor * 0.5;
    const double HH = static_cast<double>(R.Height()) / ZoomFactor * 0.5;
    Result.Source = AroundCentre(CursorX, CursorY, HW, HH);
    const TRect &S = Result.Source;

    Result.MX = (R.Width() - 1) / 2 + 1;
    Result.MY = (R.Height() - 1) / 2 + 1;

    if (MarkerSize > 1) {
        const double MW = static_cast<double>(R.Width()) / S.Width() * MarkerSize * 0.5;
        const double MH = static_cast<double>(R.Height()) / S.Height() * MarkerSize * 0.5;
        Result.HasMarker = true;
        Result.Marker = InflateRect(AroundCentre(Result.MX, Result.MY, MW, MH), 1, 1);
    }
    return Result;
}
