#pragma once

#include <QProxyStyle>

/// The program's style: the desktop's own, except that in the Fusion style the frame of an
/// unchecked check box in a menu takes a colour halfway between the menu's text and its
/// background. Fusion draws it in a shade of the background, which a dark palette leaves
/// almost invisible.
class TMenuCheckBoxStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    /// Wraps the style named Key (the application's own when empty).
    explicit TMenuCheckBoxStyle(const QString &Key = QString());

    void drawPrimitive(PrimitiveElement Element, const QStyleOption *Option, QPainter *Painter,
                       const QWidget *Widget = nullptr) const override;
};
