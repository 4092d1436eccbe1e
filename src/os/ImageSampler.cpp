#include "os/ImageSampler.h"

#include "os/ScreenPixels.h"

#include <QPainter>

#include <utility>

namespace OS {

namespace {

// The image's pixels, read the way the screen readers read theirs.
class TImagePixels final : public TPixelSource
{
public:
    explicit TImagePixels(const QImage &Image) : FImage(Image) {}
    TRect Area() const override { return {0, 0, FImage.width(), FImage.height()}; }
    TColor Pixel(int X, int Y) const override
    {
        const QRgb Value = FImage.pixel(X, Y);
        return TColor(qRed(Value)) | TColor(qGreen(Value)) << 8 | TColor(qBlue(Value)) << 16;
    }

private:
    const QImage &FImage;
};

} // namespace

TImageSampler::TImageSampler(QImage Image) : FImage(std::move(Image))
{
    // One known layout without alpha, so that pixel() never converts on every call.
    if (!FImage.isNull() && FImage.format() != QImage::Format_RGB32)
        FImage = FImage.convertToFormat(QImage::Format_RGB32);
}

TColor TImageSampler::GetColor(int X, int Y, int Size)
{
    return SampleColor(SampleSquare(X, Y, Size), TImagePixels(FImage), FUnreadablePoints);
}

void TImageSampler::CopyScreenRect(const TRect &Source, const TRect &Dest, QPainter &Canvas)
{
    const TRect Readable =
        ClipToScreen(Source.Left, Source.Top, Source.Right, Source.Bottom, FImage.width(), FImage.height());
    if (Readable.Width() <= 0 || Readable.Height() <= 0)
        return;
    // Only the part in view is handed to the painter, never the whole screen.
    const QImage Part = FImage.copy(Readable.Left, Readable.Top, Readable.Width(), Readable.Height());
    DrawScreenPart(Canvas, Part, Readable, Source, Dest);
}

} // namespace OS
