#include "window/GUIMenuBarWidth.h"

#include <QAction>
#include <QMenuBar>
#include <QStyle>

#include <algorithm>

int MenuBarWidthForAllTitles(const QMenuBar &Bar)
{
    // A hidden bar of the same titles, font and style, wide enough for all of them, lays them
    // out exactly as the real one would; the last title's edge then gives the width needed.
    // Style formulas worked out by hand would miss the style's own spacing rules.
    QMenuBar Probe;
    Probe.setNativeMenuBar(false);
    Probe.setFont(Bar.font());
    Probe.setLayoutDirection(Qt::LeftToRight);
    for (const QAction *Title : Bar.actions()) {
        if (Title->isVisible())
            Probe.addAction(Title->text());
    }
    Probe.resize(QWIDGETSIZE_MAX / 2, Bar.height());
    int Right = 0;
    for (QAction *Title : Probe.actions())
        Right = std::max(Right, Probe.actionGeometry(Title).right() + 1);
    const QStyle *Style = Probe.style();
    const int Frame = Style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, &Probe);
    const int Margin = Style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, &Probe);
    const int Spacing = Style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, &Probe);
    return Right + Spacing + Margin + Frame;
}
