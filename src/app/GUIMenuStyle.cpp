/*
 * Lets the wrapped style draw each primitive first, then paints a second frame over a check box if
 * it belongs to a QMenu and the base style is Fusion. Everything else keeps what the base style
 * drew.
 */
#include "app/GUIMenuStyle.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOption>

TMenuCheckBoxStyle::TMenuCheckBoxStyle(const QString &Key) : QProxyStyle(Key) {}

void TMenuCheckBoxStyle::drawPrimitive(PrimitiveElement Element, const QStyleOption *Option,
                                       QPainter *Painter, const QWidget *Widget) const
{
    QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
    if (Element != PE_IndicatorCheckBox || !qobject_cast<const QMenu *>(Widget) ||
        baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return;
    const QColor Text = Option->palette.color(QPalette::Text);
    const QColor Back = Option->palette.color(QPalette::Window);
    // Averages each channel, rounding down: text 220 on background 45 gives 132.
    const QColor Frame((Text.red() + Back.red()) / 2, (Text.green() + Back.green()) / 2,
                       (Text.blue() + Back.blue()) / 2);
    // Over Fusion's own frame, at the same place.
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel shift puts the one-pixel pen on pixel centres, so antialiasing does not smear
    // it; a width of 13, less one below, runs from 0.5 to 12.5.
    Painter->translate(0.5, 0.5);
    Painter->setPen(Frame);
    Painter->setBrush(Qt::NoBrush);
    Painter->drawRect(Option->rect.adjusted(0, 0, -1, -1));
    Painter->restore();
}
