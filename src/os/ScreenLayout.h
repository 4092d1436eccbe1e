#pragma once

// Where a desktop hands over an image of its whole layout, positions come in the layout's
// logical units while the image has one pixel per physical pixel: at output scale 2 a
// logical point covers two by two pixels. Pure arithmetic, testable without a display, but
// for ForScreens, which reads the layout from the application's screens.
#include "base/Rect.h"
#include "os/OS.h"

#include <optional>
#include <vector>

namespace OS {

/// The mapping between the layout's logical units and the pixels of an image of the whole
/// layout.
class TLayoutImageMap
{
public:
    /// The map for an image of ImageWidth x ImageHeight pixels that shows the bounding
    /// rectangle of Outputs (logical). Nothing when there is no output, an output or the
    /// image is empty, or the image's sides are not scaled alike (within a pixel).
    static std::optional<TLayoutImageMap> Make(const std::vector<TRect> &Outputs, int ImageWidth,
                                               int ImageHeight);
    /// Make for the screens of the application object, as the desktop lays them out.
    static std::optional<TLayoutImageMap> ForScreens(int ImageWidth, int ImageHeight);
    /// The screens of the application object (logical); empty without a GUI application.
    static std::vector<TRect> ScreenOutputs();

    /// The bounding rectangle of the outputs, logical.
    const TRect &Layout() const { return FLayout; }
    int ImageWidth() const { return FImageWidth; }
    int ImageHeight() const { return FImageHeight; }

    /// The image pixel that covers the logical point's top left corner, exact in integers at
    /// any scale (1, 1.25, 2, ...); outside the image for a point outside the layout.
    TScreenPoint ToImage(int X, int Y) const;
    /// The image pixel under a logical position given in fractions (a pointer at scale 2
    /// lands between logical points).
    TScreenPoint ToImageAt(double X, double Y) const;
    /// The pixels of a logical rectangle: its corners mapped as points.
    TRect ToImage(const TRect &Logical) const;
    /// The logical position of the image pixel's top left corner, in fractions.
    double ToLayoutX(int ImageX) const;
    double ToLayoutY(int ImageY) const;

private:
    TRect FLayout;
    int FImageWidth = 0;
    int FImageHeight = 0;
};

} // namespace OS
