// The loupe that follows the pick point on the pick surface.
#include "surface/GUILoupe.h"

#include "color/GUIQColor.h"

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// Logical pixels between the pick point and the nearest corner of the loupe, on whichever side
// Place puts it.
constexpr int Gap = 24;
constexpr int Padding = 6;

// The frame Grow pixels outside the enlarged pixel Point of a loupe whose top left image
// pixel is Origin, so that it never hides the pixel it frames.
QRectF PixelFrame(const QRect &Inner, OS::TScreenPoint Origin, OS::TScreenPoint Point, int Grow)
{
    // The size loses 1 because a one pixel wide pen draws an outline one pixel larger than its
    // rectangle. With Point 7 pixels right of Origin and Grow 1, the frame starts at 69 and its
    // far line falls on 80, just outside the enlarged pixel's 70 to 79.
    return QRectF(Inner.left() + (Point.X - Origin.X) * Loupe::Zoom - Grow,
                  Inner.top() + (Point.Y - Origin.Y) * Loupe::Zoom - Grow, Loupe::Zoom + 2 * Grow - 1,
                  Loupe::Zoom + 2 * Grow - 1);
}

int LabelHeight(const QFontMetrics &Metrics)
{
    return Metrics.height() + 2 * Padding;
}

} // namespace

namespace Loupe {

QSize Size(const QFontMetrics &Metrics, const QString &Text)
{
    // The 2 leaves one pixel of dark border on either side of the square: 15 * 10 + 2 = 152.
    const int Side = Span * Zoom + 2;
    const int Label = LabelHeight(Metrics);
    const int Swatch = Label - 2 * Padding;
    // The extra Padding is the gap between swatch and text, so it is dropped along with an empty
    // text. Paint lays out its label with the same paddings, so change both together.
    const int TextWidth = Text.isEmpty() ? 0 : Metrics.horizontalAdvance(Text) + Padding;
    return QSize(std::max(Side, 2 * Padding + Swatch + TextWidth + Padding), Side + Label);
}

QRect Place(QPoint Anchor, QSize Room, QSize Size)
{
    int X = Anchor.x() + Gap;
    int Y = Anchor.y() + Gap;
    // Each axis flips on its own. With an anchor at 1900, a room 1920 wide and a loupe of 152,
    // 1924 + 152 is too far right, so X becomes 1900 - 24 - 152 = 1724.
    if (X + Size.width() > Room.width())
        X = Anchor.x() - Gap - Size.width();
    if (Y + Size.height() > Room.height())
        Y = Anchor.y() - Gap - Size.height();
    return QRect(QPoint(std::max(0, X), std::max(0, Y)), Size);
}

void Paint(QPainter &Canvas, const QRect &Box, const QImage &Image, const TLoupeContent &Content)
{
    Canvas.save();
    // Centred, because a long text can make Box wider than the square; at the least width of 152
    // this leaves the one pixel border.
    const QRect Inner(Box.left() + (Box.width() - Span * Zoom) / 2, Box.top() + 1, Span * Zoom, Span * Zoom);
    Canvas.fillRect(Box, QColor(0x20, 0x20, 0x20));
    // Negative near the image's left or top edge, which keeps the pick point in the middle cell
    // there too.
    const OS::TScreenPoint Origin{Content.Point.X - Span / 2, Content.Point.Y - Span / 2};
    // Only the part inside the image is copied; the rest stays the frame's dark grey.
    const QRect Wanted(Origin.X, Origin.Y, Span, Span);
    const QRect Readable = Wanted.intersected(Image.rect());
    if (!Readable.isEmpty()) {
        Canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Shifts the copied part by what was cut off. For a pick point at 0, 0 Origin is -7, so
        // the 8 readable columns start 70 pixels into the square.
        const QRect Target(Inner.left() + (Readable.left() - Origin.X) * Zoom,
                           Inner.top() + (Readable.top() - Origin.Y) * Zoom, Readable.width() * Zoom,
                           Readable.height() * Zoom);
        Canvas.drawImage(Target, Image, Readable);
    }
    Canvas.setBrush(Qt::NoBrush);
    if (Content.SampleSize > 1) {
        const int From = Content.Point.X - Content.SampleSize / 2;
        const int FromY = Content.Point.Y - Content.SampleSize / 2;
        const QRectF Square(Inner.left() + (From - Origin.X) * Zoom - 1,
                            Inner.top() + (FromY - Origin.Y) * Zoom - 1, Content.SampleSize * Zoom + 2,
                            Content.SampleSize * Zoom + 2);
        Canvas.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1));
        // Clipped, since a sample square of Span or more pixels would otherwise be drawn over the
        // border and the label.
        Canvas.drawRect(Square.intersected(QRectF(Inner)));
    }
    // Black inside white: the pick pixel shows on dark and light colours alike.
    Canvas.setPen(QPen(Qt::white, 1));
    Canvas.drawRect(PixelFrame(Inner, Origin, Content.Point, 2));
    Canvas.setPen(QPen(Qt::black, 1));
    Canvas.drawRect(PixelFrame(Inner, Origin, Content.Point, 1));

    const QRect Label(Box.left(), Inner.bottom() + 2, Box.width(), Box.bottom() - Inner.bottom() - 1);
    const int Swatch = Label.height() - 2 * Padding;
    Canvas.fillRect(Label, QColor(0x20, 0x20, 0x20));
    // A box too short for the label's paddings gets neither swatch nor text.
    if (Swatch > 0) {
        Canvas.fillRect(QRect(Label.left() + Padding, Label.top() + Padding, Swatch, Swatch),
                        ToQColor(Content.Color));
        Canvas.setPen(Qt::white);
        const QRect TextBox(Label.left() + 2 * Padding + Swatch, Label.top(),
                            Label.width() - 3 * Padding - Swatch, Label.height());
        Canvas.drawText(TextBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                        Canvas.fontMetrics().elidedText(Content.Text, Qt::ElideRight, TextBox.width()));
    }
    Canvas.restore();
}

} // namespace Loupe
