// The program's style: an unchecked check box in a menu stays visible on a dark palette.
#include "app/GUIMenuStyle.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The largest difference in lightness from the background that Style paints for an
// unchecked check box of Menu.
int FrameContrast(QStyle &Style, QMenu &Menu)
{
    QImage Image(20, 20, QImage::Format_RGB32);
    const QColor Background = Menu.palette().color(QPalette::Window);
    Image.fill(Background);
    QStyleOptionButton Box;
    Box.initFrom(&Menu);
    Box.rect = QRect(3, 3, 14, 14);
    Box.state |= QStyle::State_Off;
    QPainter Painter(&Image);
    Style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &Box, &Painter, &Menu);
    Painter.end();
    int Contrast = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            Contrast =
                std::max(Contrast, std::abs(Image.pixelColor(X, Y).lightness() - Background.lightness()));
    return Contrast;
}

TEST(MenuStyle, AnUncheckedMenuCheckBoxStandsOutOnADarkPalette)
{
    QMenu Menu;
    QPalette Dark;
    Dark.setColor(QPalette::Window, QColor(0x31, 0x36, 0x3B));
    Dark.setColor(QPalette::Base, QColor(0x23, 0x26, 0x29));
    Dark.setColor(QPalette::Text, QColor(0xEF, 0xF0, 0xF1));
    Dark.setColor(QPalette::WindowText, QColor(0xEF, 0xF0, 0xF1));
    Menu.setPalette(Dark);
    const std::unique_ptr<QStyle> Fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(Fusion);
    TMenuCheckBoxStyle Style(QStringLiteral("Fusion"));
    EXPECT_GE(FrameContrast(Style, Menu), 80);
    // What Fusion alone paints there, for comparison.
    EXPECT_LT(FrameContrast(*Fusion, Menu), FrameContrast(Style, Menu));
}

} // namespace
