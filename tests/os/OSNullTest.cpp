// The services of a desktop that offers none: they read nothing, grab nothing and never
// fail, so that a window can run on them.
#include "os/OS.h"
#include "os/PointerWatcher.h"

#include <QImage>
#include <QObject>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(NullPlatform, EveryPointAndEverySquareIsUnreadable)
{
    const auto Sampler = OS::CreateNullPlatform()->CreateColorSampler();
    // One point, an even square and an odd square are all tried, since each must give the
    // unreadable value and not an average.
    EXPECT_EQ(Sampler->GetColor(10, 10, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Sampler->GetColor(10, 10, 2), 0xFFFFFFFFu);
    EXPECT_EQ(Sampler->GetColor(10, 10, 7), 0xFFFFFFFFu);

    QImage Image(4, 4, QImage::Format_RGB32);
    Image.fill(Qt::magenta);
    const QImage Before = Image;
    QPainter Painter(&Image);
    Sampler->CopyScreenRect({0, 0, 2, 2}, {0, 0, 4, 4}, Painter);
    // Painting is ended before the comparison, which looks at the whole image: a single drawn
    // pixel would make it differ from Before.
    Painter.end();
    EXPECT_EQ(Image, Before);
}

TEST(NullPlatform, DesktopHasNoPointerAndNoDisplay)
{
    const auto Platform = OS::CreateNullPlatform();
    const auto Desktop = Platform->CreateDesktop();
    EXPECT_FALSE(Desktop->CursorPos().has_value());
    // A desktop that merely remembered {3, 4} would pass the first check and fail the one after
    // this call.
    Desktop->SetCursorPos({3, 4});
    EXPECT_FALSE(Desktop->CursorPos().has_value());
    EXPECT_FALSE(Platform->DesktopDisplayAvailable());
}

TEST(NullPlatform, ThePointerWatcherNeverReportsAMove)
{
    const auto Watcher = OS::CreateNullPlatform()->CreatePointerWatcher();
    ASSERT_NE(Watcher, nullptr);
    int Reports = 0;
    // Without a receiver object the lambda runs inside the emitting call, so a move reported
    // during Rearm is already counted at the check.
    QObject::connect(Watcher.get(), &OS::TPointerWatcher::Moved, [&] { ++Reports; });
    Watcher->Rearm({3, 4});
    EXPECT_EQ(Reports, 0);
}

TEST(NullPlatform, HotkeysKeepTheirCodeButRegisterNothing)
{
    const auto Grabber = OS::CreateNullPlatform()->CreateHotkeyGrabber(OS::THotkeyAction::CaptureColor);
    ASSERT_NE(Grabber, nullptr);
    // The code splits into its low byte, 0x58, which is the key, and the 0x80 above it, which
    // reads back as Alt.
    Grabber->SetShortCut(0x8058);
    EXPECT_EQ(Grabber->ShortCut(), 0x8058);
    EXPECT_EQ(Grabber->Key(), 0x58);
    EXPECT_EQ(Grabber->Modifiers(), ShortCut::TModifier::Alt);
    EXPECT_FALSE(Grabber->Registered());
}

TEST(NullPlatform, FreezingChangesOnlyTheState)
{
    const auto Freezer = OS::CreateNullPlatform()->CreateScreenFreezer();
    ASSERT_NE(Freezer, nullptr);
    Freezer->Toggle();
    EXPECT_TRUE(Freezer->Frozen());
    Freezer->Toggle();
    EXPECT_FALSE(Freezer->Frozen());
}

} // namespace
