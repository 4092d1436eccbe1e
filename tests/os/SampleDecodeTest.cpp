// Decoding screen images in the layouts an X server may use.
#include "os/OSX11.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace OSX11;

namespace {

// A colour uses only the low 24 bits, so white is 0xFFFFFF and can never be mistaken for this
// value.
constexpr TColor Unreadable = 0xFFFFFFFF;

// Both sizes are in bits. The masks apply to the pixel value after its bytes have been put
// together in the given order.
TPixelFormat Format(int BitsPerPixel, int ScanlinePad, bool MostSignificantByteFirst, std::uint32_t Red,
                    std::uint32_t Green, std::uint32_t Blue)
{
    TPixelFormat Result;
    Result.BitsPerPixel = BitsPerPixel;
    Result.ScanlinePad = ScanlinePad;
    Result.MostSignificantByteFirst = MostSignificantByteFirst;
    Result.RedMask = Red;
    Result.GreenMask = Green;
    Result.BlueMask = Blue;
    return Result;
}

// These must stay above DecodeCases, which copies them during the same startup initialisation, in
// order of definition. As an example, the bytes 56 34 12 00 read least significant first give
// 0x00123456, whose red is 0x12 and blue 0x56, hence the colour 0x563412.
const TPixelFormat Rgb32Lsb = Format(32, 32, false, 0xFF0000, 0x00FF00, 0x0000FF);
const TPixelFormat Rgb32Msb = Format(32, 32, true, 0xFF0000, 0x00FF00, 0x0000FF);
const TPixelFormat Bgr32Lsb = Format(32, 32, false, 0x0000FF, 0x00FF00, 0xFF0000);
const TPixelFormat Rgb24Lsb = Format(24, 32, false, 0xFF0000, 0x00FF00, 0x0000FF);
const TPixelFormat Rgb24Msb = Format(24, 32, true, 0xFF0000, 0x00FF00, 0x0000FF);
const TPixelFormat Rgb565Lsb = Format(16, 32, false, 0xF800, 0x07E0, 0x001F);
const TPixelFormat Rgb565Msb = Format(16, 32, true, 0xF800, 0x07E0, 0x001F);
// Ten bits per channel are scaled down to eight. The test bytes FF 03 00 20 give 0x200003FF: red
// is 512 of 1023, which is 127.6 and rounds to 0x80, green is 0 and blue is full, so the colour is
// 0xFF0080.
const TPixelFormat Rgb30Lsb = Format(32, 32, false, 0x3FF00000, 0x000FFC00, 0x000003FF);

struct TDecodeCase
{
    const char *Name;
    TPixelFormat Format;
    // Needed to find where a row starts. No height is given, since the length of Data sets the
    // lower bound of the image.
    int Width;
    int X, Y;
    std::vector<std::uint8_t> Data;
    TColor Color;
};

// Colours are $00BBGGRR: red in the low byte.
const TDecodeCase DecodeCases[] = {
    {"Depth24In32BitsLeastSignificantFirst", Rgb32Lsb, 1, 0, 0, {0x56, 0x34, 0x12, 0x00}, 0x563412},
    {"Depth24In32BitsMostSignificantFirst", Rgb32Msb, 1, 0, 0, {0x00, 0x12, 0x34, 0x56}, 0x563412},
    {"PaddingByteIgnored", Rgb32Lsb, 1, 0, 0, {0x56, 0x34, 0x12, 0xAB}, 0x563412},
    {"BlueInTheLowBits", Bgr32Lsb, 1, 0, 0, {0x56, 0x34, 0x12, 0x00}, 0x123456},
    {"SecondPixelOfARow", Rgb32Lsb, 2, 1, 0, {0, 0, 0, 0, 0x03, 0x02, 0x01, 0}, 0x030201},
    // Three 24-bit pixels take 9 bytes, padded to 12.
    {"Packed24BitsSecondRowAfterPadding",
     Rgb24Lsb,
     3,
     0,
     1,
     {1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0, 0xCC, 0xBB, 0xAA, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     0xCCBBAA},
    {"Packed24BitsMostSignificantFirst", Rgb24Msb, 2, 1, 0, {0, 0, 0, 0xAA, 0xBB, 0xCC, 0, 0}, 0xCCBBAA},
    {"Rgb565PureRed", Rgb565Lsb, 1, 0, 0, {0x00, 0xF8, 0, 0}, 0x0000FF},
    {"Rgb565PureGreen", Rgb565Lsb, 1, 0, 0, {0xE0, 0x07, 0, 0}, 0x00FF00},
    {"Rgb565PureBlue", Rgb565Lsb, 1, 0, 0, {0x1F, 0x00, 0, 0}, 0xFF0000},
    // Red 16 of 31 is 131.6, green 32 of 63 is 129.5 (rounds up), blue 1 of 31 is 8.2.
    {"Rgb565ScaledAndRounded", Rgb565Lsb, 1, 0, 0, {0x01, 0x84, 0, 0}, 0x088284},
    {"Rgb565MostSignificantFirst", Rgb565Msb, 1, 0, 0, {0x84, 0x01, 0, 0}, 0x088284},
    // Two 16-bit pixels fill 4 bytes; the next row follows directly.
    {"Rgb565SecondRow", Rgb565Lsb, 2, 1, 1, {0, 0, 0, 0, 0, 0, 0x1F, 0x00}, 0xFF0000},
    {"TenBitChannels", Rgb30Lsb, 1, 0, 0, {0xFF, 0x03, 0x00, 0x20}, 0xFF0080},
};

TEST(SampleDecode, PixelsDecodeFromTheServersLayout)
{
    for (const TDecodeCase &Row : DecodeCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(DecodePixel(Row.Format, Row.Data, Row.Width, Row.X, Row.Y), Row.Color);
    }
}

TEST(SampleDecode, RowsArePaddedToTheScanlinePad)
{
    // A row's bits are rounded up to a multiple of the pad. Three 24-bit pixels are 72 bits and
    // become 96, or 12 bytes; four are exactly 96 and get no padding.
    EXPECT_EQ(BytesPerLine(Rgb32Lsb, 3), 12u);
    EXPECT_EQ(BytesPerLine(Rgb24Lsb, 3), 12u);
    EXPECT_EQ(BytesPerLine(Rgb24Lsb, 4), 12u);
    // 48 bits grow to 64 under a 32-bit pad, but stay 48 under the 16-bit pad of the next check,
    // giving 8 and 6 bytes.
    EXPECT_EQ(BytesPerLine(Rgb565Lsb, 3), 8u);
    EXPECT_EQ(BytesPerLine(Format(16, 16, false, 0xF800, 0x07E0, 0x001F), 3), 6u);
    EXPECT_EQ(BytesPerLine(Format(8, 8, false, 0xE0, 0x1C, 0x03), 5), 5u);
    EXPECT_EQ(BytesPerLine(Rgb32Lsb, 0), 0u);
}

TEST(SampleDecode, UndecodableImagesAndMissingBytesAreUnreadable)
{
    const std::vector<std::uint8_t> Four = {1, 2, 3, 4};
    // Four bits per pixel is not a size the decoder handles, so it reports the pixel as unreadable
    // even though the data is long enough.
    EXPECT_EQ(DecodePixel(Format(4, 32, false, 0xF, 0xF, 0xF), Four, 1, 0, 0), Unreadable);
    EXPECT_EQ(DecodePixel(Format(8, 32, false, 0, 0, 0), Four, 1, 0, 0), Unreadable); // colour-mapped
    // The single row takes all four bytes, so row 1 would start at byte 4, just past the end.
    EXPECT_EQ(DecodePixel(Rgb32Lsb, Four, 1, 0, 1), Unreadable);
    EXPECT_EQ(DecodePixel(Rgb32Lsb, Four, 1, 1, 0), Unreadable);
    // A negative position must be rejected before it turns into an offset in front of the data.
    EXPECT_EQ(DecodePixel(Rgb32Lsb, Four, 1, -1, 0), Unreadable);
    EXPECT_EQ(DecodePixel(Rgb32Lsb, {}, 1, 0, 0), Unreadable);
}

TEST(SampleDecode, WholeImagesMatchTheirPixels)
{
    const struct
    {
        const char *Name;
        TPixelFormat Format;
    } Formats[] = {{"Rgb32Lsb", Rgb32Lsb},
                   {"Rgb32Msb", Rgb32Msb},
                   {"Rgb24Lsb", Rgb24Lsb},
                   {"Rgb565Msb", Rgb565Msb},
                   {"Bgr32Lsb", Bgr32Lsb}};
    for (const auto &Row : Formats) {
        SCOPED_TRACE(Row.Name);
        const int Width = 3, Height = 2;
        // Includes the padding of each row, which the three-pixel width forces for the 24-bit and
        // 16-bit formats: two rows of 12 and of 8 bytes.
        std::vector<std::uint8_t> Data(BytesPerLine(Row.Format, Width) * Height);
        // The cast wraps at 256. As 37 is odd, no value repeats within these short buffers, so a
        // swapped channel, a shifted row or padding read as a pixel shows up as a different
        // colour.
        for (std::size_t I = 0; I < Data.size(); ++I)
            Data[I] = std::uint8_t(I * 37 + 11);
        const QImage Image = DecodeImage(Row.Format, Data, Width, Height);
        ASSERT_FALSE(Image.isNull());
        for (int Y = 0; Y < Height; ++Y)
            for (int X = 0; X < Width; ++X) {
                const TColor Color = DecodePixel(Row.Format, Data, Width, X, Y);
                // TColor holds red in its low byte while qRgb takes red first, so the channels are
                // unpacked one by one. qRgb also sets full alpha, so the decoded image has to be
                // opaque.
                EXPECT_EQ(Image.pixel(X, Y), qRgb(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF));
            }
    }
    // Two rows of one 32-bit pixel need 8 bytes. With 7 the whole image is refused, not just its
    // last pixel.
    EXPECT_TRUE(DecodeImage(Rgb32Lsb, std::vector<std::uint8_t>(7), 1, 2).isNull());
}

} // namespace
