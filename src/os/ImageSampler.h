#pragma once

// Sampling from an image of the whole screen that the desktop handed over, with the same
// rules as reading the screen itself.
#include "os/OS.h"

#include <QImage>

namespace OS {

/// A sampler over one image of the screen: image pixel (0, 0) is screen point (0, 0),
/// and everything outside the image is unreadable. Answers every request at once.
class TImageSampler final : public TColorSampler
{
public:
    explicit TImageSampler(QImage Image);

    const QImage &Image() const { return FImage; }

    TColor GetColor(int X, int Y, int Size) override;
    void SetUnreadablePoints(TUnreadablePoints Rule) override { FUnreadablePoints = Rule; }
    void CopyScreenRect(const TRect &Source, const TRect &Dest, QPainter &Canvas) override;

private:
    QImage FImage;
    TUnreadablePoints FUnreadablePoints = TUnreadablePoints::CountAsWhite;
};

} // namespace OS
