#pragma once

// The rules every desktop's screen reader follows, whatever hands it the pixels: the
// square a sample averages, unreadable points counted as white, and the magnifier's
// mapping of a partly readable area. Pure functions, testable without a display.
#include "base/Rect.h"
#include "color/ColorModels.h"
#include "os/OS.h"

#include <cstdint>

class QImage;
class QPainter;

namespace OS {

/// The colour of a point that cannot be read, and of a sample without a readable point.
inline constexpr TColor UnreadableColor = 0xFFFFFFFF;

/// The square averaged around a point, in 64 bits so that a square near the edges of the
/// integer range does not wrap. Right and Bottom are exclusive.
struct TSampleSquare
{
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Side = 1;

    std::int64_t Right() const { return Left + Side; }
    std::int64_t Bottom() const { return Top + Side; }
};

/// The square TColorSampler::GetColor averages around (X, Y): Size taken within 1 to
/// MaxSampleSize, from X - Side div 2 (an even square has its extra column and row on the
/// left and top), the same for Y.
TSampleSquare SampleSquare(int X, int Y, int Size);

/// Left, Top, Right, Bottom clamped to a screen Width x Height pixels from (0, 0); an empty
/// rectangle when they lie wholly outside it.
TRect ClipToScreen(std::int64_t Left, std::int64_t Top, std::int64_t Right, std::int64_t Bottom, int Width,
                   int Height);

/// The pixels a screen reader got for one sample: the rectangle it read (in screen
/// coordinates; everything outside it is unreadable) and the colour of each pixel in it.
class TPixelSource
{
public:
    virtual ~TPixelSource() = default;
    /// What was read; empty when nothing was.
    virtual TRect Area() const = 0;
    /// The colour at (X, Y) inside Area, or UnreadableColor for a pixel it cannot decode.
    virtual TColor Pixel(int X, int Y) const = 0;
};

/// The channel sums of an averaged square. Only bits 0 to 23 of a colour count, so the
/// unreadable value 0xFFFFFFFF adds white.
struct TChannelSums
{
    std::uint64_t Red = 0;
    std::uint64_t Green = 0;
    std::uint64_t Blue = 0;

    void Add(TColor Color);
    /// Adds Count white points: the unreadable points of a square.
    void AddWhite(std::uint64_t Count);
};

/// Each sum divided by Size x Size, rounded to the nearest integer with halves to even,
/// bits 0 to 7 kept; blue is computed first, then green, then red. The division is exact
/// (integer quotient and remainder), which rounds as the true quotient would. Size is
/// taken within 1 to MaxSampleSize.
TColor AverageColor(const TChannelSums &Sums, int Size);

/// The colour GetColor gives for Square from the pixels read: for a side of 1 the pixel
/// itself; otherwise the average over the square's points, every unreadable one (outside
/// Pixels' area or undecodable) counted as white or left out as Unreadable says.
/// UnreadableColor for an unreadable single pixel or a square without one readable point.
TColor SampleColor(const TSampleSquare &Square, const TPixelSource &Pixels,
                   TUnreadablePoints Unreadable = TUnreadablePoints::CountAsWhite);

/// Draws the screen rectangle Source stretched into Dest of Canvas without smoothing, from
/// Pixels, the part of the screen that could be read (Area, in screen coordinates): the
/// readable part lands exactly where it would in a wholly readable copy, and the rest stays
/// undrawn. Dest is in Canvas's current coordinates.
void DrawScreenPart(QPainter &Canvas, const QImage &Pixels, const TRect &Area, const TRect &Source,
                    const TRect &Dest);

} // namespace OS
