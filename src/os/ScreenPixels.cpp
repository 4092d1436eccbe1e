#include "os/ScreenPixels.h"

#include "os/OS.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QTransform>

#include <algorithm>

namespace OS {

namespace {

std::uint32_t RoundedQuotient(std::uint64_t Sum, std::uint64_t Divisor)
{
    std::uint64_t Quotient = Sum / Divisor;
    const std::uint64_t Twice = (Sum % Divisor) * 2;
    if (Twice > Divisor || (Twice == Divisor && (Quotient & 1)))
        ++Quotient;
    return static_cast<std::uint32_t>(Quotient & 0xFF);
}

} // namespace

TSampleSquare SampleSquare(int X, int Y, int Size)
{
    const std::int64_t Side = std::clamp(Size, 1, MaxSampleSize);
    return {std::int64_t(X) - Side / 2, std::int64_t(Y) - Side / 2, Side};
}

TRect ClipToScreen(std::int64_t Left, std::int64_t Top, std::int64_t Right, std::int64_t Bottom, int Width,
                   int Height)
{
    const auto Clamp = [](std::int64_t Value, int Limit) {
        return int(std::clamp<std::int64_t>(Value, 0, std::max(Limit, 0)));
    };
    return {Clamp(Left, Width), Clamp(Top, Height), Clamp(Right, Width), Clamp(Bottom, Height)};
}

void TChannelSums::Add(TColor Color)
{
    Red += Color & 0xFF;
    Green += (Color >> 8) & 0xFF;
    Blue += (Color >> 16) & 0xFF;
}

void TChannelSums::AddWhite(std::uint64_t Count)
{
    Red += 255 * Count;
    Green += 255 * Count;
    Blue += 255 * Count;
}

namespace {

// Each sum divided by Divisor (at least 1), rounded as AverageColor says.
TColor AverageOver(const TChannelSums &Sums, std::uint64_t Divisor)
{
    const std::uint32_t Blue = RoundedQuotient(Sums.Blue, Divisor);
    const std::uint32_t Green = RoundedQuotient(Sums.Green, Divisor);
    const std::uint32_t Red = RoundedQuotient(Sums.Red, Divisor);
    return Red | Green << 8 | Blue << 16;
}

} // namespace

TColor AverageColor(const TChannelSums &Sums, int Size)
{
    const std::uint64_t Side = std::uint64_t(std::clamp(Size, 1, MaxSampleSize));
    return AverageOver(Sums, Side * Side);
}

TColor SampleColor(const TSampleSquare &Square, const TPixelSource &Pixels, TUnreadablePoints Unreadable)
{
    // Only the part of the read area inside the square counts, whatever the source holds.
    const TRect Area = Pixels.Area();
    const std::int64_t Left = std::max<std::int64_t>(Area.Left, Square.Left);
    const std::int64_t Top = std::max<std::int64_t>(Area.Top, Square.Top);
    const std::int64_t Right = std::min<std::int64_t>(Area.Right, Square.Right());
    const std::int64_t Bottom = std::min<std::int64_t>(Area.Bottom, Square.Bottom());
    if (Square.Side == 1)
        return Left < Right && Top < Bottom ? Pixels.Pixel(int(Left), int(Top)) : UnreadableColor;

    TChannelSums Sums;
    std::uint64_t Read = 0;
    for (std::int64_t Y = Top; Y < Bottom; ++Y)
        for (std::int64_t X = Left; X < Right; ++X) {
            const TColor Color = Pixels.Pixel(int(X), int(Y));
            if (Color != UnreadableColor) {
                Sums.Add(Color);
                ++Read;
            }
        }
    // Unreadable points count as white beside readable ones, or are left out; a square
    // with none at all has no colour, as a single unreadable pixel has none.
    if (Read == 0)
        return UnreadableColor;
    if (Unreadable == TUnreadablePoints::LeftOut)
        return AverageOver(Sums, Read);
    Sums.AddWhite(std::uint64_t(Square.Side * Square.Side) - Read);
    return AverageColor(Sums, int(Square.Side));
}

void DrawScreenPart(QPainter &Canvas, const QImage &Pixels, const TRect &Area, const TRect &Source,
                    const TRect &Dest)
{
    if (Pixels.isNull() || Source.Width() <= 0 || Source.Height() <= 0 || Dest.Width() <= 0 ||
        Dest.Height() <= 0)
        return;
    // Map source pixels onto Dest as a whole and draw only the readable part in that
    // mapping, so that its blocks line up exactly as they would for a fully readable
    // source and the unreadable part stays undrawn.
    const double ScaleX = double(Dest.Width()) / Source.Width();
    const double ScaleY = double(Dest.Height()) / Source.Height();
    Canvas.save();
    Canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Canvas.setTransform(
        QTransform(ScaleX, 0, 0, ScaleY, Dest.Left - Source.Left * ScaleX, Dest.Top - Source.Top * ScaleY),
        true);
    Canvas.drawImage(QPointF(Area.Left, Area.Top), Pixels);
    Canvas.restore();
}

} // namespace OS
