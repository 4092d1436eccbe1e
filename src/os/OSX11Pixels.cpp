// Decoding Z-format images of the X server: pure functions that need no display.
#include "os/OSX11.h"

#include "os/ScreenPixels.h"

#include <QImage>

#include <algorithm>
#include <bit>
#include <cstring>

namespace OSX11 {

namespace {

// A channel scaled to 0..255 from however many bits its mask holds.
std::uint32_t Channel(std::uint32_t Pixel, std::uint32_t Mask)
{
    // Mask must not be zero, or Max becomes 0 and the division below fails; both decoders check
    // Decodable() before they get here.
    const int Shift = std::countr_zero(Mask);
    const std::uint64_t Max = std::uint64_t(Mask) >> Shift;
    const std::uint64_t Value = std::uint64_t(Pixel & Mask) >> Shift;
    // Adding Max / 2 rounds to nearest. With mask 0xF800, Max is 31, so a channel value of 16
    // gives (4080 + 15) / 31 = 132, and 31 gives 255.
    return static_cast<std::uint32_t>((Value * 255 + Max / 2) / Max);
}

std::uint32_t RawPixel(const TPixelFormat &Format, const std::uint8_t *Bytes)
{
    // Bytes are taken from the most significant down, whichever end that is: 0x34 0x12 sent least
    // significant first becomes 0x1234.
    const int Count = Format.BitsPerPixel / 8;
    std::uint32_t Pixel = 0;
    if (Format.MostSignificantByteFirst)
        for (int I = 0; I < Count; ++I)
            Pixel = (Pixel << 8) | Bytes[I];
    else
        for (int I = Count - 1; I >= 0; --I)
            Pixel = (Pixel << 8) | Bytes[I];
    return Pixel;
}

TColor ColorOfPixel(const TPixelFormat &Format, std::uint32_t Pixel)
{
    // TColor keeps red in its low byte and blue in its third, whatever order the masks have.
    return Channel(Pixel, Format.RedMask) | Channel(Pixel, Format.GreenMask) << 8 |
           Channel(Pixel, Format.BlueMask) << 16;
}

// A channel of 0..255 scaled into however many bits its mask holds.
std::uint32_t ChannelBits(std::uint32_t Value, std::uint32_t Mask)
{
    if (Mask == 0)
        return 0;
    const int Shift = std::countr_zero(Mask);
    const std::uint64_t Max = std::uint64_t(Mask) >> Shift;
    // Rounds to nearest as Channel does: with mask 0x07E0, Max is 63, so 128 becomes (8064 + 127)
    // / 255 = 32, shifted by 5 to 0x0400.
    return static_cast<std::uint32_t>(((Value * Max + 127) / 255) << Shift) & Mask;
}

} // namespace

std::uint32_t EncodePixel(const TPixelFormat &Format, TColor Color)
{
    return ChannelBits(Color & 0xFF, Format.RedMask) | ChannelBits((Color >> 8) & 0xFF, Format.GreenMask) |
           ChannelBits((Color >> 16) & 0xFF, Format.BlueMask);
}

bool TPixelFormat::Decodable() const
{
    // RawPixel reads whole bytes into 32 bits, so other depths cannot be decoded.
    const bool WholeBytes =
        BitsPerPixel == 8 || BitsPerPixel == 16 || BitsPerPixel == 24 || BitsPerPixel == 32;
    return WholeBytes && ScanlinePad > 0 && ScanlinePad % 8 == 0 && RedMask != 0 && GreenMask != 0 &&
           BlueMask != 0;
}

std::size_t BytesPerLine(const TPixelFormat &Format, int Width)
{
    if (Width <= 0 || Format.ScanlinePad <= 0)
        return 0;
    const std::size_t Bits = std::size_t(Width) * std::size_t(std::max(Format.BitsPerPixel, 0));
    const std::size_t Pad = std::size_t(Format.ScanlinePad);
    // Rounds the line up to a whole number of pad units: 3 pixels of 24 bits with a pad of 32 are
    // 72 bits, which become 96 bits or 12 bytes.
    return (Bits + Pad - 1) / Pad * Pad / 8;
}

TColor DecodePixel(const TPixelFormat &Format, std::span<const std::uint8_t> Data, int Width, int X, int Y)
{
    if (!Format.Decodable() || X < 0 || Y < 0 || X >= Width)
        return OS::UnreadableColor;
    const std::size_t Bytes = std::size_t(Format.BitsPerPixel / 8);
    const std::size_t Offset = std::size_t(Y) * BytesPerLine(Format, Width) + std::size_t(X) * Bytes;
    // No height is passed in, so this check is what stops a Y below the last row.
    if (Offset + Bytes > Data.size())
        return OS::UnreadableColor;
    return ColorOfPixel(Format, RawPixel(Format, Data.data() + Offset));
}

QImage DecodeImage(const TPixelFormat &Format, std::span<const std::uint8_t> Data, int Width, int Height)
{
    // Computed before the format is checked, which works because BytesPerLine returns 0 for a pad
    // or width that is not positive.
    const std::size_t Stride = BytesPerLine(Format, Width);
    if (!Format.Decodable() || Height <= 0 || Stride == 0 || Data.size() < Stride * std::size_t(Height))
        return {};
    QImage Image(Width, Height, QImage::Format_RGB32);
    // QImage is null when its memory cannot be allocated.
    if (Image.isNull())
        return {};
    const std::size_t Bytes = std::size_t(Format.BitsPerPixel / 8);
    // QRgb is a native 32-bit word with red above green above blue, so rows can be copied only if
    // masks, byte order and host all agree with that.
    const bool NativeLayout = Format.BitsPerPixel == 32 && !Format.MostSignificantByteFirst &&
                              Format.RedMask == 0xFF0000 && Format.GreenMask == 0xFF00 &&
                              Format.BlueMask == 0xFF && std::endian::native == std::endian::little;
    for (int Y = 0; Y < Height; ++Y) {
        const std::uint8_t *Row = Data.data() + Stride * std::size_t(Y);
        auto *Out = reinterpret_cast<QRgb *>(Image.scanLine(Y));
        if (NativeLayout) {
            // The usual depth 24 in 32 bits: rows are already Qt's 0xffRRGGBB words once
            // the padding byte is set.
            std::memcpy(Out, Row, std::size_t(Width) * 4);
            for (int X = 0; X < Width; ++X)
                Out[X] |= 0xFF000000u;
            continue;
        }
        for (int X = 0; X < Width; ++X) {
            const TColor Color = ColorOfPixel(Format, RawPixel(Format, Row + std::size_t(X) * Bytes));
            // qRgb puts red in the high colour byte, the reverse of TColor, and sets alpha to 255.
            Out[X] = qRgb(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
        }
    }
    return Image;
}

} // namespace OSX11
