#include "color/GUIWheels.h"

#include "base/DesignScale.h"
#include "color/GUIQColor.h"
#include "lang/GUILang.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPainterPath>
#include <QPen>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The window's side, in design units.
constexpr int DesignSize = 462;
// How far the spokes reach beyond the wheel.
constexpr int SpokeOverhang = 20;
// A label moved in from the window's edge keeps this far from it.
constexpr int LabelMargin = 3;
const QColor Grey(0x80, 0x80, 0x80);

QString WheelTitle(TWheelType WheelType)
{
    return TranslatedText(WheelType == TWheelType::RGB ? "RGB Color Wheel" : "RYB Color Wheel");
}

double Radians(double Degrees)
{
    return Degrees * (std::numbers::pi / 180.0);
}

// The point at Angle degrees (counter-clockwise from the positive x axis) and Distance from
// the centre, rounded to whole pixels.
QPoint PointAt(double CenterX, double CenterY, double Angle, double Distance)
{
    return QPoint(static_cast<int>(RoundHalfEven(CenterX + std::cos(Radians(Angle)) * Distance)),
                  static_cast<int>(RoundHalfEven(CenterY - std::sin(Radians(Angle)) * Distance)));
}

// Text with its top-left corner at TopLeft.
void DrawTextAt(QPainter &Canvas, QPoint TopLeft, const QString &Text)
{
    const QFontMetrics Metrics = Canvas.fontMetrics();
    Canvas.drawText(QRect(TopLeft, QSize(Metrics.horizontalAdvance(Text), Metrics.height())),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Text);
}

// Rect moved the least that keeps it inside Area (its left and top edges win when it is
// larger than Area).
QRect KeptInside(QRect Rect, const QRect &Area)
{
    Rect.moveLeft(std::max(Area.left(), std::min(Rect.left(), Area.left() + Area.width() - Rect.width())));
    Rect.moveTop(std::max(Area.top(), std::min(Rect.top(), Area.top() + Area.height() - Rect.height())));
    return Rect;
}

} // namespace

TWheelLabelRects WheelLabelRects(const QRect &ClientRect, const QFontMetrics &Metrics,
                                 const TWheelLabels &Labels)
{
    const int Right = ClientRect.left() + ClientRect.width();
    const int Bottom = ClientRect.top() + ClientRect.height();
    const int CenterX = ClientRect.left() + (Right - ClientRect.left()) / 2;
    const int CenterY = ClientRect.top() + (Bottom - ClientRect.top()) / 2;
    const int Reach = ClientRect.height() / 3 + SpokeOverhang;
    const auto Size = [&Metrics](const QString &Text) {
        return QSize(Metrics.horizontalAdvance(Text), Metrics.height());
    };
    const QSize Triad = Size(Labels.Triad);
    // The lower spokes end at 210 and 330 degrees; each label hangs outward from its end.
    const int SpokeDx = static_cast<int>(RoundHalfEven(std::sin(Radians(60)) * Reach));
    const int SpokeEndY = static_cast<int>(RoundHalfEven(CenterY + std::cos(Radians(60)) * Reach));
    TWheelLabelRects Rects;
    Rects.CurrentColor =
        QRect(QPoint(CenterX - Size(Labels.CurrentColor).width() / 2, CenterY - Reach - Metrics.height()),
              Size(Labels.CurrentColor));
    Rects.Complement = QRect(QPoint(CenterX - Size(Labels.Complement).width() / 2, CenterY + Reach),
                             Size(Labels.Complement));
    Rects.LeftTriad = QRect(QPoint(CenterX - SpokeDx - Triad.width(), SpokeEndY), Triad);
    Rects.RightTriad = QRect(QPoint(CenterX + SpokeDx, SpokeEndY), Triad);
    // A long translation would reach beyond the window's edge: it moves in instead. A triad
    // label moved in so far that the wheel would cover part of it goes down the corner,
    // where the wheel leaves more room, but never onto the complement's label.
    const QRect Inside = ClientRect.adjusted(LabelMargin, 0, -LabelMargin, 0);
    for (QRect *Rect : {&Rects.CurrentColor, &Rects.Complement, &Rects.LeftTriad, &Rects.RightTriad})
        *Rect = KeptInside(*Rect, Inside);
    const double Radius = ClientRect.height() / 3;
    const auto UnderTheWheel = [&](const QRect &Rect) {
        const int NearX = std::clamp(CenterX, Rect.left(), Rect.left() + Rect.width());
        const int NearY = std::clamp(CenterY, Rect.top(), Rect.top() + Rect.height());
        return std::hypot(NearX - CenterX, NearY - CenterY) <= Radius + 2;
    };
    for (QRect *Rect : {&Rects.LeftTriad, &Rects.RightTriad})
        while (UnderTheWheel(*Rect) && Rect->top() + Rect->height() < Bottom &&
               !Rect->translated(0, 1).intersects(Rects.Complement))
            Rect->translate(0, 1);
    return Rects;
}

void PaintColorWheel(QPainter &Canvas, const QRect &ClientRect, TRGB Base, int NumberOfColors,
                     TWheelType WheelType, const TWheelLabels &Labels, const QColor &MarkColor)
{
    // Rectangle right and bottom are exclusive here, as the wheel's geometry counts them.
    const int Right = ClientRect.left() + ClientRect.width();
    const int Bottom = ClientRect.top() + ClientRect.height();
    const int CenterX = ClientRect.left() + (Right - ClientRect.left()) / 2;
    const int CenterY = ClientRect.top() + (Bottom - ClientRect.top()) / 2;
    const int Radius = ClientRect.height() / 3;
    const QPoint Center(CenterX, CenterY);
    const QFontMetrics Metrics = Canvas.fontMetrics();

    // Marks first, so that the slices cover their inner parts. They stand on the window's
    // background, so they take its text colour: black on a light palette, light on a dark one.
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setPen(QPen(MarkColor, 1));
    const int Reach = Radius + SpokeOverhang;
    Canvas.drawLine(CenterX, CenterY - Reach, CenterX, CenterY + Reach);
    Canvas.drawLine(Center, PointAt(CenterX, CenterY, 210, Reach));
    Canvas.drawLine(Center, PointAt(CenterX, CenterY, 330, Reach));
    const TWheelLabelRects Places = WheelLabelRects(ClientRect, Metrics, Labels);
    DrawTextAt(Canvas, Places.CurrentColor.topLeft(), Labels.CurrentColor);
    DrawTextAt(Canvas, Places.Complement.topLeft(), Labels.Complement);
    DrawTextAt(Canvas, Places.LeftTriad.topLeft(), Labels.Triad);
    DrawTextAt(Canvas, Places.RightTriad.topLeft(), Labels.Triad);

    const std::vector<TRGB> Slices = WheelSliceColors(Base, NumberOfColors, WheelType);
    const double Step = 360.0 / static_cast<double>(std::max<std::size_t>(Slices.size(), 1));
    double Angle = 90 - Step * 0.5; // slice 1 centred at the top
    const QRectF Circle(CenterX - Radius, CenterY - Radius, 2.0 * Radius, 2.0 * Radius);
    for (const TRGB Slice : Slices) {
        const QColor Color = ToQColor(Slice);
        Canvas.setPen(QPen(Color, 2));
        Canvas.setBrush(Qt::NoBrush);
        Canvas.drawEllipse(Circle);
        // The slice outline filled in its own colour: it covers every mark inside it.
        QPainterPath Path(Center);
        Path.arcTo(Circle, Angle, Step);
        Path.closeSubpath();
        Canvas.setBrush(Color);
        Canvas.drawPath(Path);
        Angle += Step;
    }

    Canvas.setPen(QPen(Grey, 4));
    Canvas.setBrush(Qt::NoBrush);
    Canvas.drawEllipse(Circle);
    const int HubRadius = std::min(Radius - 60, 60);
    if (HubRadius > 0) {
        Canvas.setPen(QPen(Grey, 1));
        Canvas.setBrush(Grey);
        Canvas.drawEllipse(Center, HubRadius, HubRadius);
    }
}

TfmWheels::TfmWheels(QWidget *Owner, TColor Color, int NumberOfColors, TWheelType WheelType)
    : QWidget(Owner, Qt::Window), FBaseColor(SplitColor(Color)),
      FNumberOfColors(NumberOfColors >= 1 ? NumberOfColors : DefaultWheelSliceCount), FWheelType(WheelType)
{
    setObjectName(QStringLiteral("fmWheels"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont WindowFont = font();
    WindowFont.setPointSize(9);
    setFont(WindowFont);
    const int Size = DesignScale(*this, DesignSize);
    setMinimumSize(Size, Size);
    resize(Size, Size);
}

void TfmWheels::showEvent(QShowEvent *Event)
{
    QWidget::showEvent(Event);
    if (!Event->spontaneous()) {
        FormShow();
    }
}

void TfmWheels::FormShow()
{
    setWindowTitle(WheelTitle(FWheelType));
    // Centred over the owner the first time it shows; afterwards where the user left it.
    if (!FPlaced && parentWidget()) {
        FPlaced = true;
        QRect Frame = frameGeometry();
        Frame.moveCenter(parentWidget()->frameGeometry().center());
        move(Frame.topLeft());
    }
}

void TfmWheels::changeEvent(QEvent *Event)
{
    QWidget::changeEvent(Event);
    // A language chosen while the window is open: its title and labels follow at once.
    if (Event->type() == QEvent::LanguageChange) {
        setWindowTitle(WheelTitle(FWheelType));
        update();
    }
}

void TfmWheels::paintEvent(QPaintEvent *)
{
    QPainter Canvas(this);
    FormPaint(Canvas);
}

void TfmWheels::FormPaint(QPainter &Canvas)
{
    const TWheelLabels Labels{TranslatedText("Current Color"), TranslatedText("Complement"),
                              TranslatedText("Triad")};
    PaintColorWheel(Canvas, rect(), FBaseColor, FNumberOfColors, FWheelType, Labels,
                    palette().color(QPalette::WindowText));
}

TfmWheels *OpenColorWheel(QWidget *Owner, TColor Color, int NumberOfColors, TWheelType WheelType)
{
    if (const std::optional<std::string_view> Refusal = ColorWheelRefusal(Color)) {
        QMessageBox::information(Owner, QString(), TranslatedText(*Refusal));
        return nullptr;
    }
    auto *Window = new TfmWheels(Owner, Color, NumberOfColors, WheelType);
    Window->show();
    return Window;
}
