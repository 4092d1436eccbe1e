// The pick loop, the colour capture and the value box of the main window, on a fake
// desktop whose colours and pointer the tests control.
#include "window/GUIMain.h"

#include "list/ColorListModel.h"
#include "support/FakePlatform.h"
#include "support/MainWindowFixture.h"
#include "window/GUIPaintBox.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using TestSupport::Child;

using TestSupport::TFakePlatform;
using TestSupport::TFakeServices;

// Lets the std::string that FormatColor returns be compared with the QString of a label, taking
// the bytes as UTF-8.
QString Text(const std::string &Value)
{
    return QString::fromStdString(Value);
}

// A TColor keeps red in its lowest byte and blue in its third, the reverse of QRgb. 0x0080FF gives
// red 255, green 128, blue 0, the colour that HTML writes as FF8000. Expected pixels go through
// here, since comparing the raw numbers would swap red and blue.
QRgb Rgb(TColor Color)
{
    return qRgb(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

// Drives the window by hand: a test sets the fake pointer, calls a tick or sends a capture, then
// reads the labels, the list and the counters in Platform.Record. A move alone changes nothing in
// the window until a tick looks at the pointer.
class PickLoop : public TestSupport::TMainWindowTest
{
protected:
    // Moves the fake pointer and lets the pick loop see it.
    void MoveTo(int X, int Y)
    {
        // The pointer must be set before the tick, which compares it with the place it saw last.
        // Moving to the same place twice therefore takes no second sample.
        Platform.Record.Pointer = OS::TScreenPoint{X, Y};
        Window->PickLoopTick();
    }

    // Sends the event that the capture hotkey also leads to and runs the event queue, so the
    // capture has been handled on return. With deferred answers it has only asked for the colour
    // by then.
    void Capture()
    {
        // The event must come from new, because postEvent hands it to Qt's queue, which deletes it
        // after delivery.
        QCoreApplication::postEvent(Window.get(), new QEvent(TfmZozezIruved::WM_CAPTURECOLOR));
        QCoreApplication::processEvents();
    }

    // The expected colour comes from the same replaceable function as the fake screen, so it stays
    // right when a test installs its own colours.
    TColor ScreenColor(int X, int Y, int Size = 1) { return Platform.Record.ScreenColor(X, Y, Size); }
};

TEST_F(PickLoop, ATickThatSeesNoMoveOnlyAsksForThePointer)
{
    // The pointer starts where the loop believes it is.
    Window->PickLoopTick();
    // The count of one also shows that building the window asked for no pointer position.
    EXPECT_EQ(Platform.Record.PointerQueries, 1);
    EXPECT_EQ(Platform.Record.SampleCalls, 0);
    // The labels keep these captions until a first sample is shown, so other tests read "Position"
    // as "nothing shown yet".
    EXPECT_EQ(Child<QLabel>(*Window, "lbPosition")->text(), "Position");
    EXPECT_EQ(Child<QLabel>(*Window, "lbColor")->text(), "Color");

    MoveTo(3, 4);
    // The values are taken after the move, so the checks below measure just the one tick that
    // follows.
    const QString Shown = Child<QLabel>(*Window, "lbColor")->text();
    const int Samples = Platform.Record.SampleCalls;
    const int Queries = Platform.Record.PointerQueries;
    // The screen changes under a still pointer: nothing follows it.
    Platform.Record.ScreenColor = [](int, int, int) { return TColor(0x123456); };
    Window->PickLoopTick();
    EXPECT_EQ(Platform.Record.PointerQueries, Queries + 1);
    EXPECT_EQ(Platform.Record.SampleCalls, Samples);
    EXPECT_EQ(Child<QLabel>(*Window, "lbColor")->text(), Shown);
}

TEST_F(PickLoop, LabelsAndSwatchFollowAMove)
{
    // The second move changes X by one pixel and leaves Y alone, so a change on one axis has to
    // count as a move.
    MoveTo(10, 20);
    MoveTo(11, 20);
    EXPECT_EQ(Child<QLabel>(*Window, "lbPosition")->text(), "[11, 20]");
    EXPECT_EQ(Child<QLabel>(*Window, "lbColor")->text(),
              Text(FormatColor(ScreenColor(11, 20), TDisplayType::HTML, false)));
    EXPECT_EQ(Platform.Record.LastSampleSize, 1);

    const QImage Swatch = Child<TPaintBox>(*Window, "pbColor")->grab().toImage();
    // The middle of the swatch carries the sampled colour and the corner belongs to its black
    // frame. The middle can be read because a one-pixel sample draws no caption over it.
    EXPECT_EQ(Swatch.pixel(Swatch.width() / 2, Swatch.height() / 2), Rgb(ScreenColor(11, 20)));
    EXPECT_EQ(Swatch.pixel(0, 0), qRgb(0, 0, 0));
}

TEST_F(PickLoop, TheColourTextNeverTakesTheCssForm)
{
    // With this option on, other colour texts gain a "#". The expected text is formatted without
    // it, so the label has to ignore the option.
    Child<QAction>(*Window, "acShowCss")->setChecked(true);
    MoveTo(1, 2);
    EXPECT_EQ(Child<QLabel>(*Window, "lbColor")->text(),
              Text(FormatColor(ScreenColor(1, 2), TDisplayType::HTML, false)));
}

TEST_F(PickLoop, APointerTheDesktopCannotReportCountsAsTheOrigin)
{
    // The loop must first stand somewhere other than the origin. A tick that sees no move leaves
    // the label alone, and then [0, 0] would not appear.
    MoveTo(5, 5);
    Platform.Record.Pointer.reset();
    Window->PickLoopTick();
    EXPECT_EQ(Child<QLabel>(*Window, "lbPosition")->text(), "[0, 0]");
}

// Each row checks one action, moves the pointer and then looks at both the size asked of the
// sampler and the swatch that was painted.
TEST_F(PickLoop, TheCheckedSampleAreaGivesTheSampleSizeAndCaption)
{
    struct TCase
    {
        const char *Name;
        const char *Command;
        int Size;
    };
    const TCase Cases[] = {
        {"OnePixel", "acColorPickingArea1Px", 1},
        {"ThreeByThree", "acColorPickingArea3Px", 3},
        {"FiveByFive", "acColorPickingArea5Px", 5},
        {"SevenBySeven", "acColorPickingArea7Px", 7},
    };
    // White everywhere, so that only the frame and a caption are dark.
    Platform.Record.ScreenColor = [](int, int, int) { return TColor(0xFFFFFF); };
    // Raised before each move, so the rows sample at X 101, 102, 103 and 104. At an unchanged
    // place the tick would take no sample and LastSampleSize would keep the previous row's value.
    int X = 100;
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        Find<QAction>(Row.Command)->setChecked(true);
        MoveTo(++X, 7);
        EXPECT_EQ(Platform.Record.LastSampleSize, Row.Size);

        const QImage Swatch = Child<TPaintBox>(*Window, "pbColor")->grab().toImage();
        int DarkInside = 0;
        // Three pixels on each side are skipped to leave out the black frame. Inside it the white
        // sample has grey value 255, so what counts as dark, below 128, can only be caption text.
        for (int Y = 3; Y < Swatch.height() - 3; ++Y)
            for (int Column = 3; Column < Swatch.width() - 3; ++Column)
                DarkInside += qGray(Swatch.pixel(Column, Y)) < 128;
        // A single pixel gets no caption, so not one dark pixel is allowed. For the larger areas a
        // loose lower bound is enough, as the exact number depends on how the font is drawn.
        if (Row.Size == 1)
            EXPECT_EQ(DarkInside, 0);
        else
            EXPECT_GT(DarkInside, 10) << "the caption is drawn in black";
    }
}

TEST_F(PickLoop, WithNoSampleAreaCheckedEverySampleIsBlackWithoutReadingTheScreen)
{
    // The one-pixel area is the one checked at the start, so clearing it leaves the group without
    // a checked action, as the next line makes sure.
    Child<QAction>(*Window, "acColorPickingArea1Px")->setChecked(false);
    ASSERT_EQ(Child<QActionGroup>(*Window, "PickingAreaGroup")->checkedAction(), nullptr);
    MoveTo(8, 9);
    EXPECT_EQ(Platform.Record.SampleCalls, 0);
    EXPECT_EQ(Child<QLabel>(*Window, "lbColor")->text(), "000000");
    // A capture takes the same path: it still adds an entry, with colour 0, and does not fail for
    // want of a sample size.
    Capture();
    ASSERT_EQ(Window->ColorList().Count(), 1);
    EXPECT_EQ(Window->ColorList().Color(0), 0u);
}

TEST_F(PickLoop, AMinimisedWindowDoesNothing)
{
    Window->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(Window->isMinimized());
    Platform.Record.Pointer = OS::TScreenPoint{40, 50};
    Window->PickLoopTick();
    // Zero queries means that the tick returns before it even asks for the pointer. A check of the
    // label alone would not show that.
    EXPECT_EQ(Platform.Record.PointerQueries, 0);
    EXPECT_EQ(Child<QLabel>(*Window, "lbPosition")->text(), "Position");
}

TEST_F(PickLoop, ACaptureAddsAtTheTopAndMeasuresTheDistance)
{
    MoveTo(5, 20);
    Capture();
    ASSERT_EQ(Window->ColorList().Count(), 1);
    EXPECT_EQ(Window->ColorList().Color(0), ScreenColor(5, 20));
    EXPECT_EQ(Window->PickLoop().CurrentColor(), ScreenColor(5, 20));
    // There is no earlier capture to measure from, so the first one shows zeros, not the ones that
    // a repeated place gives.
    EXPECT_EQ(Child<QLabel>(*Window, "lbDist")->text(), "|0, 0|");

    MoveTo(10, 10);
    Capture();
    ASSERT_EQ(Window->ColorList().Count(), 2);
    EXPECT_EQ(Window->ColorList().Color(0), ScreenColor(10, 10));
    EXPECT_EQ(Window->ColorList().Color(1), ScreenColor(5, 20));
    // Both end pixels count, so each part is the difference plus one. From (5, 20) to (10, 10)
    // that is 5 + 1 = 6 across and 10 + 1 = 11 down, without a sign.
    EXPECT_EQ(Child<QLabel>(*Window, "lbDist")->text(), "|6, 11|");

    // The same place twice: one pixel each way, and a second entry of the same colour.
    Capture();
    EXPECT_EQ(Child<QLabel>(*Window, "lbDist")->text(), "|1, 1|");
    EXPECT_EQ(Window->ColorList().Count(), 3);
    EXPECT_EQ(Window->ColorList().Color(0), Window->ColorList().Color(1));
}

TEST_F(PickLoop, ACaptureSamplesWhereTheLastTickSawThePointerButMeasuresWhereItIsNow)
{
    MoveTo(5, 20);
    Capture();
    // Moved, but no tick has seen it (the window was minimised, say).
    Platform.Record.Pointer = OS::TScreenPoint{10, 10};
    Capture();
    // The colour still belongs to (5, 20), the place of the last tick, while the distance below is
    // measured to (10, 10), where the pointer is now.
    EXPECT_EQ(Window->ColorList().Color(0), ScreenColor(5, 20));
    EXPECT_EQ(Child<QLabel>(*Window, "lbDist")->text(), "|6, 11|");
}

// A desktop that must be asked for the screen answers after a round trip.
TEST_F(PickLoop, ASampleShowsWhenItsAnswerComesAndOnlyWhileThePointerIsStillThere)
{
    // From here the fake keeps its answers as callables in PendingAnswers, in the order they were
    // asked for, and the test decides when each one arrives.
    Platform.Record.DeferAnswers = true;
    MoveTo(3, 4);
    EXPECT_EQ(Child<QLabel>(*Window, "lbPosition")->text(), "Position");
    MoveTo(5, 6);
    ASSERT_EQ(Platform.Record.PendingAnswers.size(), 2u);
    // The answer for (3, 4) comes after the pointer left it.
    Platform.Record.PendingAnswers[0]();
    // The late answer must be dropped. Shown, it would put the place and colour of (3, 4) on the
    // labels while the pointer is at (5, 6).
    EXPECT_EQ(Child<QLabel>(*Window, "lbPosition")->text(), "Position");
    Platform.Record.PendingAnswers[1]();
    EXPECT_EQ(Child<QLabel>(*Window, "lbPosition")->text(), "[5, 6]");
    EXPECT_EQ(Child<QLabel>(*Window, "lbColor")->text(),
              Text(FormatColor(ScreenColor(5, 6), TDisplayType::HTML, false)));
}

TEST_F(PickLoop, ACaptureWhoseAnswerComesLaterTakesTheColourThen)
{
    MoveTo(5, 20);
    // Deferring starts after the move, whose sample was answered at once. The one pending answer
    // below is therefore the capture's own.
    Platform.Record.DeferAnswers = true;
    Capture();
    // The list grows only when the colour is known, so no placeholder entry appears while the
    // answer is on its way.
    EXPECT_EQ(Window->ColorList().Count(), 0);
    ASSERT_EQ(Platform.Record.PendingAnswers.size(), 1u);
    Platform.Record.PendingAnswers[0]();
    ASSERT_EQ(Window->ColorList().Count(), 1);
    EXPECT_EQ(Window->ColorList().Color(0), ScreenColor(5, 20));
    EXPECT_EQ(Child<QLabel>(*Window, "lbDist")->text(), "|0, 0|");
}

TEST_F(PickLoop, AnAnswerThatComesAfterTheWindowIsGoneChangesNothing)
{
    Platform.Record.DeferAnswers = true;
    MoveTo(3, 4);
    Capture();
    // One answer is waiting for the move and one for the capture, so both kinds of callback are
    // run after the window has gone.
    ASSERT_EQ(Platform.Record.PendingAnswers.size(), 2u);
    // The answers live in Platform.Record and so outlast the window. No check follows the loop:
    // the test holds if the callbacks return without touching the destroyed window.
    Window.reset();
    for (const auto &Answer : Platform.Record.PendingAnswers)
        Answer();
}

// The magnifier copies the screen when it first paints after a new sample and keeps that copy.
// Further repaints at the same place use it and leave ScreenCopies as it was.
TEST_F(PickLoop, TheMagnifierReadsTheScreenOncePerSampleAndRepaintsFromThatCopy)
{
    auto *Zoom = Child<TPaintBox>(*Window, "pbZoom");
    MoveTo(10, 10);
    (void)Zoom->grab();
    EXPECT_EQ(Platform.Record.ScreenCopies, 1);
    const QImage First = Zoom->grab().toImage();
    EXPECT_EQ(Platform.Record.ScreenCopies, 1);
    MoveTo(11, 10);
    const QImage Second = Zoom->grab().toImage();
    EXPECT_EQ(Platform.Record.ScreenCopies, 2);
    EXPECT_NE(First, Second);
}

TEST_F(PickLoop, TheMagnifierShowsTheScreenWhenItsAnswerComes)
{
    auto *Zoom = Child<TPaintBox>(*Window, "pbZoom");
    MoveTo(10, 10);
    // This picture, made while answers still come at once, is the reference that the deferred run
    // must reproduce at the end.
    const QImage Answered = Zoom->grab().toImage();
    // Leaving (10, 10) makes the return to it a new move. Without this step the later tick would
    // take no sample and nothing would be pending.
    MoveTo(20, 20);
    Platform.Record.DeferAnswers = true;
    MoveTo(10, 10);
    ASSERT_EQ(Platform.Record.PendingAnswers.size(), 1u);
    Platform.Record.PendingAnswers[0]();
    // Until the snapshot comes, the magnifier shows its frame and crosshair alone.
    const QImage Waiting = Zoom->grab().toImage();
    EXPECT_NE(Waiting, Answered);
    // The sample's answer was the first. Painting the magnifier asked for the snapshot, which is
    // the second.
    ASSERT_EQ(Platform.Record.PendingAnswers.size(), 2u);
    Platform.Record.PendingAnswers[1]();
    EXPECT_EQ(Zoom->grab().toImage(), Answered);
}

TEST_F(PickLoop, TheCaptureHotkeyPostsTheCaptureInsteadOfRunningIt)
{
    // The order matters to these tests: index 0 is the capture hotkey and index 1 the freeze
    // hotkey.
    ASSERT_EQ(Platform.Record.Grabbers.size(), 2u);
    EXPECT_EQ(Platform.Record.Grabbers[0]->ShortCut(), 0x8058);
    EXPECT_EQ(Platform.Record.Grabbers[1]->ShortCut(), 0x605A);
    MoveTo(1, 1);
    Platform.Record.Grabbers[0]->Press();
    // The press has only queued the event, so the list stays empty until processEvents delivers
    // it.
    EXPECT_EQ(Window->ColorList().Count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(Window->ColorList().Count(), 1);
}

TEST_F(PickLoop, TheFreezeHotkeyTogglesTheFreezerAndACaptureEndsTheFreeze)
{
    Platform.Record.Grabbers[1]->Press();
    EXPECT_EQ(Platform.Record.FreezeCalls, 1);
    Platform.Record.Grabbers[1]->Press();
    EXPECT_EQ(Platform.Record.UnfreezeCalls, 1);
    Platform.Record.Grabbers[1]->Press();
    Capture();
    // One call comes from the second press and the other from the capture, which ends the freeze
    // begun by the third press.
    EXPECT_EQ(Platform.Record.UnfreezeCalls, 2);
    EXPECT_FALSE(Platform.Record.Freezer->Frozen());
}

// Stands outside the fixture because it needs a platform with fewer services. Window is declared
// last, so it is destroyed before the Platform and the Home it was built on.
TEST(PickLoopWithoutHotkeys, CapturesStillWorkWhenTheDesktopOffersNoGrabbersOrFreezer)
{
    TestSupport::TTemporaryHome Home;
    TFakePlatform Platform(TFakeServices::SamplerAndDesktopOnly);
    TfmZozezIruved Window(Platform);
    // The window's own timer could tick during processEvents. Stopped, it leaves the tick below as
    // the only one.
    Child<QTimer>(Window, "Timer")->stop();
    Platform.Record.Pointer = OS::TScreenPoint{2, 3};
    Window.PickLoopTick();
    QCoreApplication::postEvent(&Window, new QEvent(TfmZozezIruved::WM_CAPTURECOLOR));
    QCoreApplication::processEvents();
    ASSERT_EQ(Window.ColorList().Count(), 1);
    EXPECT_EQ(Window.ColorList().Color(0), Platform.Record.ScreenColor(2, 3, 1));
}

TEST_F(PickLoop, ATypedValueConfirmedWithEnterBecomesCurrentAndGoesToTheTop)
{
    struct TCase
    {
        const char *Name;
        const char *Typed;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    };
    // Four spellings of the same colour, red 255, green 128, blue 0. The key column shows that
    // both Enter keys confirm, and that Shift or Ctrl held down does not prevent it.
    const TCase Cases[] = {
        {"HtmlWithReturn", "#ff8000", Qt::Key_Return, Qt::NoModifier},
        {"HexWithKeypadEnter", "0XFF8000", Qt::Key_Enter, Qt::KeypadModifier},
        {"BlanksAroundWithShift", "  FF8000  ", Qt::Key_Return, Qt::ShiftModifier},
        {"ThreeNumbersWithCtrl", "255, 128, 0", Qt::Key_Return, Qt::ControlModifier},
    };
    int Expected = 0;
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        Child<QLineEdit>(*Window, "edCurrentColor")->setText(QString::fromLatin1(Row.Typed));
        QTest::keyClick(Child<QLineEdit>(*Window, "edCurrentColor"), Row.Key, Row.Modifiers);
        // Expected rises by one for each row, so every confirmed value must add an entry even
        // though the colour is already in the list.
        ASSERT_EQ(Window->ColorList().Count(), ++Expected);
        EXPECT_EQ(Window->ColorList().Color(0), 0x0080FFu);
        EXPECT_EQ(Window->PickLoop().CurrentColor(), 0x0080FFu);
        // The box is rewritten in the selected display form, so "255, 128, 0" also ends up as
        // FF8000.
        EXPECT_EQ(Child<QLineEdit>(*Window, "edCurrentColor")->text(), "FF8000");
    }
}

TEST_F(PickLoop, AnInvalidTypedValueChangesNothing)
{
    // One value past 255, too few and too many numbers, an empty part, a function form, a "#"
    // before decimal numbers, and no text at all.
    const char *const Cases[] = {"256, 0, 0",    "1, 2", "1, 2, 3, 4", "1,,3", "rgb(1, 2, 3)",
                                 "#255, 128, 0", ""};
    // A colour other than the starting white, so that a wrong reset to the default would be
    // noticed as well.
    Window->PickLoop().SetCurrentColor(0x112233, false);
    for (const char *Typed : Cases) {
        SCOPED_TRACE(Typed);
        Child<QLineEdit>(*Window, "edCurrentColor")->setText(QString::fromLatin1(Typed));
        QTest::keyClick(Child<QLineEdit>(*Window, "edCurrentColor"), Qt::Key_Return);
        EXPECT_EQ(Window->ColorList().Count(), 0);
        EXPECT_EQ(Window->PickLoop().CurrentColor(), 0x112233u);
        EXPECT_EQ(Child<QLineEdit>(*Window, "edCurrentColor")->text(), QString::fromLatin1(Typed));
    }
}

TEST_F(PickLoop, OtherKeysInTheValueBoxDoNotParseIt)
{
    Child<QLineEdit>(*Window, "edCurrentColor")->setText("FF8000");
    QTest::keyClick(Child<QLineEdit>(*Window, "edCurrentColor"), Qt::Key_Tab);
    QTest::keyClick(Child<QLineEdit>(*Window, "edCurrentColor"), Qt::Key_Space);
    // FF8000 is a valid value that Enter would have added, so the empty list is due to the keys
    // and not to the text.
    EXPECT_EQ(Window->ColorList().Count(), 0);
}

TEST_F(PickLoop, TheValueBoxLimitsTypingButNotWhatTheProgramWrites)
{
    Child<QLineEdit>(*Window, "edCurrentColor")->setText(QString(28, '1'));
    Child<QLineEdit>(*Window, "edCurrentColor")->end(false);
    QTest::keyClicks(Child<QLineEdit>(*Window, "edCurrentColor"), "2345");
    // Typing stops at 30 characters: 28 are there already, so of "2345" only "23" fits.
    EXPECT_EQ(Child<QLineEdit>(*Window, "edCurrentColor")->text(), QString(28, '1') + "23");

    const QString Long = QString(40, 'x');
    Child<QLineEdit>(*Window, "edCurrentColor")->setText(Long);
    // QLineEdit's own maxLength would cut this text to the limit, so the limit has to act on
    // typing alone.
    EXPECT_EQ(Child<QLineEdit>(*Window, "edCurrentColor")->text(), Long);
    Child<QLineEdit>(*Window, "edCurrentColor")->end(false);
    QTest::keyClick(Child<QLineEdit>(*Window, "edCurrentColor"), Qt::Key_A);
    EXPECT_EQ(Child<QLineEdit>(*Window, "edCurrentColor")->text(), Long) << "typing cannot lengthen it";
    QTest::keyClick(Child<QLineEdit>(*Window, "edCurrentColor"), Qt::Key_Backspace);
    EXPECT_EQ(Child<QLineEdit>(*Window, "edCurrentColor")->text().size(), 39) << "but it can be shortened";
}

TEST_F(PickLoop, AutoCopyPutsEveryNewCurrentColourOnTheClipboardInTheShownForm)
{
    QClipboard *Clipboard = QGuiApplication::clipboard();
    Clipboard->setText("untouched");
    Window->PickLoop().SetCurrentColor(0x0080FF, false);
    EXPECT_EQ(Clipboard->text(), "untouched");

    Child<QAction>(*Window, "acAutoCopy")->setChecked(true);
    Window->PickLoop().SetCurrentColor(0x0080FF, false);
    // The same colour was set before the option was switched on. Setting it again still copies, so
    // the copy does not depend on the colour having changed.
    EXPECT_EQ(Clipboard->text(), "FF8000");
    Child<QAction>(*Window, "acShowCss")->setChecked(true);
    Window->PickLoop().SetCurrentColor(0x0080FF, true);
    EXPECT_EQ(Clipboard->text(), "#FF8000");
}

TEST_F(PickLoop, CopyValueCopiesTheSelectionOrTheWholeText)
{
    QClipboard *Clipboard = QGuiApplication::clipboard();
    Window->PickLoop().SetCurrentColor(0x0080FF, false);
    Child<QLineEdit>(*Window, "edCurrentColor")->deselect();
    QTest::mouseClick(Child<QPushButton>(*Window, "bbCopy"), Qt::LeftButton);
    EXPECT_EQ(Clipboard->text(), "FF8000");

    // Four characters from the start of FF8000 are selected, so only FF80 is copied.
    Child<QLineEdit>(*Window, "edCurrentColor")->setSelection(0, 4);
    QTest::mouseClick(Child<QPushButton>(*Window, "bbCopy"), Qt::LeftButton);
    EXPECT_EQ(Clipboard->text(), "FF80");
}

TEST_F(PickLoop, ChoosingADisplayTypeRewritesTheValueBox)
{
    const QString Hint = Child<QLineEdit>(*Window, "edCurrentColor")->text();
    // Settings set the index quietly: only the user's choice rewrites the box.
    Child<QComboBox>(*Window, "cmbDisplayType")->setCurrentIndex(5);
    EXPECT_EQ(Child<QLineEdit>(*Window, "edCurrentColor")->text(), Hint);

    // A key press counts as the user's choice, unlike setCurrentIndex above, so this time the box
    // is rewritten, with the starting white in the last display type.
    QTest::keyClick(Child<QComboBox>(*Window, "cmbDisplayType"), Qt::Key_End);
    ASSERT_EQ(Child<QComboBox>(*Window, "cmbDisplayType")->currentIndex(), DisplayTypeCount - 1);
    EXPECT_EQ(Child<QLineEdit>(*Window, "edCurrentColor")->text(), "color(display-p3 1.0000 1.0000 1.0000)");
    QTest::keyClick(Child<QComboBox>(*Window, "cmbDisplayType"), Qt::Key_Home);
    EXPECT_EQ(Child<QLineEdit>(*Window, "edCurrentColor")->text(), "FFFFFF");
}

TEST_F(PickLoop, ColourTextFollowsTheSelectedDisplayType)
{
    struct TCase
    {
        const char *Name;
        int DisplayType;
        bool Css;
        const char *Text;
    };
    // All rows format 0x0080FF. HTML and RGB put red first, whereas the Delphi form keeps the
    // digits of the stored value. An index of -1, no selection, gives an empty text.
    const TCase Cases[] = {
        {"HtmlCss", 0, true, "#FF8000"},  {"Html", 0, false, "FF8000"},   {"Rgb", 1, false, "255, 128, 0"},
        {"Delphi", 12, false, "$0080FF"}, {"NoSelection", -1, false, ""},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        Child<QComboBox>(*Window, "cmbDisplayType")->setCurrentIndex(Row.DisplayType);
        EXPECT_EQ(Window->PickLoop().ColorToText(0x0080FF, Row.Css), Row.Text);
    }
}

TEST_F(PickLoop, TheCurrentColourSwatchShowsWhiteAtStartAndThenTheCurrentColour)
{
    EXPECT_EQ(Window->PickLoop().CurrentColor(), 0xFFFFFFu);
    QImage Swatch = Child<TPaintBox>(*Window, "pbPickedColor")->grab().toImage();
    EXPECT_EQ(Swatch.pixel(Swatch.width() / 2, Swatch.height() / 2), qRgb(255, 255, 255));
    Window->PickLoop().SetCurrentColor(0x336699, false);
    // A QImage is a fixed picture, so the box has to be grabbed again to show the new colour.
    Swatch = Child<TPaintBox>(*Window, "pbPickedColor")->grab().toImage();
    EXPECT_EQ(Swatch.pixel(Swatch.width() / 2, Swatch.height() / 2), Rgb(0x336699));
}

TEST_F(PickLoop, AColourOutsideSRGBIsMarkedAndItsProfileNamed)
{
    QLabel *Readout = Child<QLabel>(*Window, "lbColor");
    QLabel *Mark = Child<QLabel>(*Window, "lbOutsideSRGB");
    MoveTo(5, 5);
    // isVisibleTo tells whether the label would show if the window did. isVisible would be false
    // for any label in a window that is not shown.
    EXPECT_FALSE(Mark->isVisibleTo(Window.get()));
    EXPECT_EQ(Readout->toolTip(), "");

    Platform.Record.Profile = {true, true, "Wide Panel"};
    // The new profile reaches the labels with a sample, and a sample needs a move, here by one
    // pixel.
    MoveTo(6, 5);
    EXPECT_TRUE(Mark->isVisibleTo(Window.get()));
    EXPECT_EQ(Mark->toolTip(), "outside sRGB");
    // The mark must start to the right of the readout's text, or the two would overlap.
    EXPECT_GE(Mark->x(), Readout->x() + Readout->sizeHint().width());
    EXPECT_EQ(Readout->toolTip(), "Colour profile: Wide Panel");

    // The option switches to the display's values at once, under a resting pointer.
    ASSERT_TRUE(Child<QAction>(*Window, "acColorManaged")->isChecked());
    Child<QAction>(*Window, "acColorManaged")->trigger();
    EXPECT_FALSE(Platform.Record.ColorManaged);
    const int Samples = Platform.Record.SampleCalls;
    Window->PickLoopTick();
    // The pointer has not moved, yet this tick samples once more, because changing the option
    // makes the last reading out of date.
    EXPECT_EQ(Platform.Record.SampleCalls, Samples + 1);
    EXPECT_FALSE(Mark->isVisibleTo(Window.get()));
    EXPECT_EQ(Readout->toolTip(), "");
}

} // namespace
