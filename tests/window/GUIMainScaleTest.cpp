// The main window in device pixels at the display's DPI. CTest runs this file at the
// display's own DPI and again at 120 and 144 (QT_FONT_DPI), where the design geometry
// must come out exact: whole device pixels, nothing cut.
#include "window/GUIMain.h"

#include "lang/GUILang.h"
#include "support/MainWindowFixture.h"
#include "window/GUIPaintBox.h"
#include "window/GUIPickLoop.h"
#include "window/MainLayout.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class Scale : public TestSupport::TMainWindowTest
{
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        // The lower panel open, so that its swatch shows.
        QTest::mouseClick(Find<QPushButton>("bbExpand"), Qt::LeftButton);
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        Window->PickLoop().SetCurrentColor(Orange, false);
        // A screen colour under the pointer for the sample swatch.
        Platform.Record.Pointer = OS::TScreenPoint{40, 70};
        Window->PickLoopTick();
        ASSERT_NE(Platform.Record.ScreenColor(40, 70, 1), Black);
    }

    // Design units to device pixels at the window's DPI.
    int DevicePixels(int DesignUnits) const
    {
        return static_cast<int>(std::lround(Window->Scale(DesignUnits) * Window->devicePixelRatioF()));
    }

    // The box as it paints itself, in device pixels.
    static QImage Painted(QWidget &Box) { return Box.grab().toImage(); }
};

TEST_F(Scale, TheDevicePixelRatioIsWholeAndTheLogicalDpiCarriesTheRest)
{
    const qreal Ratio = Window->devicePixelRatioF();
    EXPECT_EQ(Ratio, std::round(Ratio));
    if (Window->logicalDpiX() * Ratio <= 144) {
        EXPECT_EQ(Ratio, 1.0) << "120 and 144 dpi keep a ratio of one";
    }
}

TEST_F(Scale, TheMagnifierIsItsDesignSizeSquareInDevicePixels)
{
    const QImage Image = Painted(*Find<TPaintBox>("pbZoom"));
    const int Side = DevicePixels(126);
    EXPECT_EQ(Image.width(), Side);
    EXPECT_EQ(Image.height(), Side);
    if (Window->logicalDpiX() == 120) {
        EXPECT_EQ(Side, 126);
    }
    if (Window->logicalDpiX() == 144) {
        EXPECT_EQ(Side, 151);
    }
}

TEST_F(Scale, SwatchesKeepAllFourFrameLines)
{
    for (const char *Name : {"pbColor", "pbPickedColor"}) {
        SCOPED_TRACE(Name);
        const QImage Image = Painted(*Find<TPaintBox>(Name));
        ASSERT_GT(Image.width(), 2);
        ASSERT_GT(Image.height(), 2);
        const int Right = Image.width() - 1;
        const int Bottom = Image.height() - 1;
        for (int X = 0; X <= Right; ++X) {
            ASSERT_EQ(Image.pixelColor(X, 0), QColor(Qt::black)) << "top, x " << X;
            ASSERT_EQ(Image.pixelColor(X, Bottom), QColor(Qt::black)) << "bottom, x " << X;
        }
        for (int Y = 0; Y <= Bottom; ++Y) {
            ASSERT_EQ(Image.pixelColor(0, Y), QColor(Qt::black)) << "left, y " << Y;
            ASSERT_EQ(Image.pixelColor(Right, Y), QColor(Qt::black)) << "right, y " << Y;
        }
        EXPECT_NE(Image.pixelColor(1, 1), QColor(Qt::black)) << "a frame one pixel wide";
        EXPECT_NE(Image.pixelColor(Right - 1, Bottom - 1), QColor(Qt::black));
    }
}

TEST_F(Scale, EveryDisplayTypeShowsWholeInItsBox)
{
    auto *Box = Find<QComboBox>("cmbDisplayType");
    for (int Index = 0; Index < Box->count(); ++Index) {
        SCOPED_TRACE(Box->itemText(Index).toStdString());
        Box->setCurrentIndex(Index);
        QStyleOptionComboBox Option;
        Option.initFrom(Box);
        Option.currentText = Box->currentText();
        const QRect Field =
            Box->style()->subControlRect(QStyle::CC_ComboBox, &Option, QStyle::SC_ComboBoxEditField, Box);
        EXPECT_GE(Field.width(), Box->fontMetrics().horizontalAdvance(Box->currentText()));
    }
    // The value box beside it gives up the room; Copy Value keeps its place.
    EXPECT_GT(Find<QWidget>("edCurrentColor")->geometry().left(), Box->geometry().right());
    EXPECT_EQ(Find<QWidget>("bbCopy")->x(), Window->Scale(272));
}

TEST_F(Scale, TheReadoutUnderTheSwatchShowsItsWholeTextInEveryDisplayType)
{
    auto *Box = Find<QComboBox>("cmbDisplayType");
    auto *Readout = Find<QLabel>("lbColor");
    for (int Index = 0; Index < Box->count(); ++Index) {
        SCOPED_TRACE(Box->itemText(Index).toStdString());
        Box->setCurrentIndex(Index);
        QCoreApplication::sendPostedEvents();
        const QRect Place = Readout->geometry();
        for (const QString &Line : Readout->text().split(QLatin1Char('\n')))
            EXPECT_LE(Readout->fontMetrics().horizontalAdvance(Line), Place.width()) << Line.toStdString();
        EXPECT_LE(Place.right(), Find<QWidget>("pbZoom")->x()) << "beside the magnifier, not under it";
        EXPECT_GT(Place.top(), Find<QWidget>("pbColor")->geometry().bottom());
        EXPECT_GT(Place.top(), Find<QWidget>("bbPick")->geometry().bottom()) << "the Pick button rises too";
        // The labels' own heights let them touch by a pixel, as they always have.
        EXPECT_LE(Place.bottom(), Find<QWidget>("lbPosition")->y());
        EXPECT_GE(Readout->height(), Readout->sizeHint().height());
    }
}

TEST_F(Scale, ThePickButtonStandsBesideTheSwatchLeftOfTheMagnifier)
{
    const QRect Swatch = Find<QWidget>("pbColor")->geometry();
    const QRect Button = Find<QWidget>("bbPick")->geometry();
    EXPECT_TRUE(Find<QWidget>("bbPick")->isVisible());
    EXPECT_EQ(Button.top(), Swatch.top());
    EXPECT_EQ(Button.height(), Swatch.height());
    EXPECT_GT(Button.left(), Swatch.right());
    EXPECT_LT(Button.right(), Find<QWidget>("pbZoom")->x());
}

// A Wayland desktop without global hotkeys: the hint says in full how to pick, on a line
// of its own under the value box.
class HintLine : public TestSupport::TMainWindowTest
{
protected:
    void SetUp() override
    {
        Platform.Offers = {};
        Platform.Offers.PickSurface = true;
        Platform.Offers.GrabKeys = FDesktopAssignsKeys;
        Platform.Record.DesktopAssignsKeys = FDesktopAssignsKeys;
        TMainWindowTest::SetUp();
        QTest::mouseClick(Find<QPushButton>("bbExpand"), Qt::LeftButton);
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }
    void ExpectWholeHintInEveryLanguage(const char *Key);
    // A desktop with global shortcuts that chooses their keys itself.
    bool FDesktopAssignsKeys = false;
};

// Key null: the hint that says how to pick.
void HintLine::ExpectWholeHintInEveryLanguage(const char *Key)
{
    auto *Hint = Find<QLabel>("lbHint");
    QWidget *Client = Find<QWidget>("Client");
    QWidget *Splitter = Find<QWidget>("blSplitter");
    QWidget *LastStrip = Find<QWidget>("pbHarmonicColors");
    const int ValueRowBottom = std::max(Find<QWidget>("edCurrentColor")->geometry().bottom(),
                                        Find<QWidget>("bbCopy")->geometry().bottom());
    for (const bool Expanded : {true, false}) {
        if (!Expanded)
            QTest::mouseClick(Find<QPushButton>("bbExpand"), Qt::LeftButton);
        for (const std::string &Name : Language().SectionNames()) {
            SCOPED_TRACE(Name + (Expanded ? ", expanded" : ", collapsed"));
            Language().SetLanguage(Name);
            Window->TranslateCaptions();
            // As narrow as the window lets itself be made, where the hint needs the most lines.
            Window->resize(Window->minimumWidth(), Window->height());
            ASSERT_TRUE(QTest::qWaitFor([&] { return Window->width() == Window->minimumWidth(); }));
            QCoreApplication::sendPostedEvents();
            ASSERT_TRUE(Hint->isVisible());
            if (Key)
                EXPECT_EQ(Hint->text().toStdString(), Translate(Key));
            else
                EXPECT_TRUE(Hint->text().contains(QStringLiteral("hueloft freeze")))
                    << Hint->text().toStdString();
            const QRect Room = Hint->contentsRect();
            const QRect Needed = Hint->fontMetrics().boundingRect(QRect(0, 0, Room.width(), 100000),
                                                                  Qt::TextWordWrap, Hint->text());
            EXPECT_LE(Needed.width(), Room.width());
            EXPECT_LE(Needed.height(), Room.height());
            EXPECT_GT(Hint->y(), ValueRowBottom);
            EXPECT_LT(Hint->geometry().bottom(), Splitter->y());
            // The window grew for it: a margin below it, and the lower panel whole.
            EXPECT_GE(Client->height() - Hint->geometry().bottom(), Window->Scale(4));
            if (Expanded) {
                EXPECT_LE(LastStrip->geometry().bottom(), Client->height());
            }
        }
    }
}

TEST_F(HintLine, ShowsItsWholeTextInEveryLanguageAndTheWindowGrowsForIt)
{
    ExpectWholeHintInEveryLanguage(nullptr);
}

TEST_F(HintLine, TheDesktopsQuestionAboutScreenshotsIsToldInFullInEveryLanguage)
{
    ASSERT_NE(Platform.Capture.Made, nullptr);
    Platform.Capture.Made->OnDesktopAsks(true);
    ExpectWholeHintInEveryLanguage(
        "The desktop is asking whether Hueloft may take screenshots. Answer its question to go on picking.");
    Platform.Capture.Made->OnDesktopAsks(false);
    EXPECT_TRUE(Find<QLabel>("lbHint")->text().contains(QStringLiteral("hueloft freeze")));
}

// A desktop with global shortcuts that bound none of them.
class UnboundHintLine : public HintLine
{
protected:
    UnboundHintLine() { FDesktopAssignsKeys = true; }
    void SetUp() override
    {
        HintLine::SetUp();
        for (TestSupport::TFakeHotkeyGrabber *Grabber : Platform.Record.Grabbers)
            Grabber->DesktopAnswers(false);
    }
};

TEST_F(UnboundHintLine, ADesktopThatBoundNoKeysIsToldInFullInEveryLanguage)
{
    ExpectWholeHintInEveryLanguage(
        "The desktop has bound no keys to Hueloft's global hotkeys. Assign them keys in "
        "the desktop's keyboard shortcut settings; meanwhile, click the button beside "
        "the swatch to pick a colour.");
}
} // namespace
