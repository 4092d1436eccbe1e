#pragma once

/// A rectangle as left, top, right, bottom; right and bottom are exclusive.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool operator==(const TRect &) const = default;
};

constexpr int RectWidth(const TRect &Rect)
{
    return Rect.Width();
}
constexpr int RectHeight(const TRect &Rect)
{
    return Rect.Height();
}

/// Grows each side outward by Dx and Dy (negative values shrink).
constexpr TRect InflateRect(TRect Rect, int Dx, int Dy)
{
    return {Rect.Left - Dx, Rect.Top - Dy, Rect.Right + Dx, Rect.Bottom + Dy};
}

constexpr TRect OffsetRect(TRect Rect, int Dx, int Dy)
{
    return {Rect.Left + Dx, Rect.Top + Dy, Rect.Right + Dx, Rect.Bottom + Dy};
}
