// The X11 services created where there is no X connection (no application object here):
// they report nothing and never crash.
#include "os/OSX11.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(DesktopWithoutDisplay, SamplerReadsEveryPointAsUnreadable)
{
    ASSERT_EQ(OSX11::QtConnection(), nullptr);
    OSX11::TColorSampler Sampler;
    EXPECT_EQ(Sampler.GetColor(10, 10, 1), 0xFFFFFFFFu);
    // A square without one readable point has no colour either.
    EXPECT_EQ(Sampler.GetColor(10, 10, 3), 0xFFFFFFFFu);
    EXPECT_EQ(Sampler.GetColor(10, 10, 7), 0xFFFFFFFFu);
}

TEST(DesktopWithoutDisplay, ScreenCopyDrawsNothing)
{
    OSX11::TColorSampler Sampler;
    QImage Image(8, 8, QImage::Format_RGB32);
    Image.fill(Qt::magenta);
    const QImage Before = Image;
    QPainter Painter(&Image);
    Sampler.CopyScreenRect({0, 0, 4, 4}, {0, 0, 8, 8}, Painter);
    Painter.end();
    EXPECT_EQ(Image, Before);
}

TEST(DesktopWithoutDisplay, DesktopHasNoPointer)
{
    OSX11::TDesktop Desktop;
    EXPECT_FALSE(Desktop.CursorPos().has_value());
    Desktop.SetCursorPos({5, 5});
    EXPECT_FALSE(Desktop.CursorPos().has_value());
}

} // namespace
