/*
 * Clears a picture's white pixels, enlarges it by a whole factor and centres it on a transparent
 * canvas sized for the owner's pixel ratio.
 */
#include "window/GUIButtonPicture.h"

#include "base/DesignScale.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

QPixmap ButtonPicture(const QString &Resource, const QWidget &Owner)
{
    // A failed load stays null through the conversion, so the check below catches it.
    QImage Glyph = QImage(Resource).convertToFormat(QImage::Format_ARGB32);
    if (Glyph.isNull())
        return {};
    for (int Y = 0; Y < Glyph.height(); ++Y)
        for (int X = 0; X < Glyph.width(); ++X)
            if (Glyph.pixel(X, Y) == qRgb(255, 255, 255))
                Glyph.setPixel(X, Y, qRgba(0, 0, 0, 0));
    // The pictures were drawn for 120 pixels per inch. Under a fractional scale, pad the
    // picture to a whole number of logical pixels so that the button need not rescale
    // (and blur) it.
    const qreal Ratio = Owner.devicePixelRatioF();
    // At 96 logical dpi, ratio 1.5 gives 144 / 120 = 1.2, so 1; ratio 2 gives 1.6, so 2.
    const int Factor = std::max(1, static_cast<int>(std::lround(Owner.logicalDpiX() * Ratio / DesignDpi)));
    const QImage Enlarged = Glyph.scaled(Glyph.width() * Factor, Glyph.height() * Factor,
                                         Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // At ratio 1.25 a side of 16 becomes 20, as 20 / 1.25 = 16; without a match within 8 pixels it
    // stays unchanged.
    const auto WholeLogical = [Ratio](int Side) {
        for (int Candidate = Side; Candidate <= Side + 8; ++Candidate) {
            const qreal Logical = Candidate / Ratio;
            if (std::abs(Logical - std::round(Logical)) < 1e-6)
                return Candidate;
        }
        return Side;
    };
    QImage Padded(WholeLogical(Enlarged.width()), WholeLogical(Enlarged.height()), QImage::Format_ARGB32);
    Padded.fill(Qt::transparent);
    // The temporary painter ends with this statement, before Padded is converted.
    QPainter(&Padded).drawImage((Padded.width() - Enlarged.width()) / 2,
                                (Padded.height() - Enlarged.height()) / 2, Enlarged);
    QPixmap Picture = QPixmap::fromImage(Padded);
    Picture.setDevicePixelRatio(Ratio);
    return Picture;
}
