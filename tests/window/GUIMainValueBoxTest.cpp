// The value box and the colour list under a user's own mouse and keys, in the shown and
// active window: what Copy Value copies, what a paste leaves, and the list's keyboard.
#include "window/GUIMain.h"

#include "list/ColorListModel.h"
#include "support/MainWindowFixture.h"
#include "window/GUIColorListView.h"
#include "window/GUIPickLoop.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ValueBox : public TestSupport::TMainWindowTest
{
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        Window->show();
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        Edit = Find<QLineEdit>("edCurrentColor");
    }

    // Clicks into the value box, replaces its text by typing Text and presses Enter.
    void TypeValue(const char *Text)
    {
        QTest::mouseClick(Edit, Qt::LeftButton);
        QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Edit, Text);
        QTest::keyClick(Edit, Qt::Key_Return);
    }

    QLineEdit *Edit = nullptr;
};

TEST_F(ValueBox, CopyValueCopiesThePartTheUserSelected)
{
    QClipboard *Clipboard = QGuiApplication::clipboard();
    TypeValue("ff8000");
    ASSERT_EQ(Edit->text(), QStringLiteral("FF8000"));
    QTest::keyClick(Edit, Qt::Key_Home);
    for (int Step = 0; Step < 4; ++Step)
        QTest::keyClick(Edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::mouseClick(Find<QPushButton>("bbCopy"), Qt::LeftButton);
    EXPECT_EQ(Clipboard->text(), QStringLiteral("FF80"));
    EXPECT_EQ(QApplication::focusWidget(), Edit);

    // Without a selection the whole value goes.
    QTest::keyClick(Edit, Qt::Key_End);
    QTest::mouseClick(Find<QPushButton>("bbCopy"), Qt::LeftButton);
    EXPECT_EQ(Clipboard->text(), QStringLiteral("FF8000"));
}

TEST_F(ValueBox, APasteIsCutToThirtyCharactersAndEnterStillWorks)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("ff8000") + QString(29, QLatin1Char(' ')));
    QTest::mouseClick(Edit, Qt::LeftButton);
    QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit->text(), QStringLiteral("ff8000") + QString(24, QLatin1Char(' ')));
    QTest::keyClick(Edit, Qt::Key_Return);
    EXPECT_EQ(Window->PickLoop().CurrentColor(), Orange);
    EXPECT_EQ(Entries(), std::vector<TColor>{Orange});

    // A paste into the middle of a full box loses the end of what was pasted, not the
    // text after it.
    Edit->setText(QString(26, QLatin1Char('1')) + QStringLiteral("9"));
    QTest::mouseClick(Edit, Qt::LeftButton);
    QTest::keyClick(Edit, Qt::Key_End);
    QTest::keyClick(Edit, Qt::Key_Left);
    QGuiApplication::clipboard()->setText(QStringLiteral("abcdef"));
    QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit->text(), QString(26, QLatin1Char('1')) + QStringLiteral("abc9"));
}

TEST_F(ValueBox, ChoosingAListEntryWithTheKeyboardMakesItCurrentLikeAClick)
{
    SetEntries({Red, Green, Blue, Black});
    Find<QAction>("acAutoCopy")->setChecked(true);
    auto *List = Find<TColorListView>("lbDraw");
    const QRect First = List->visualRect(List->model()->index(0, 0));
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, First.center());
    ASSERT_EQ(Window->PickLoop().CurrentColor(), Red);

    struct TCase
    {
        const char *Name;
        Qt::Key Key;
        TColor Current;
        const char *Copied;
    };
    const TCase Cases[] = {
        {"Down", Qt::Key_Down, Green, "00FF00"},
        {"End", Qt::Key_End, Black, "000000"},
        {"Up", Qt::Key_Up, Blue, "0000FF"},
        {"Home", Qt::Key_Home, Red, "FF0000"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        QTest::keyClick(List, Row.Key);
        EXPECT_EQ(Window->PickLoop().CurrentColor(), Row.Current);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(Row.Copied));
    }
    // A key that moves nothing changes nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    QTest::keyClick(List, Qt::Key_Up);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
    EXPECT_EQ(Entries(), (std::vector<TColor>{Red, Green, Blue, Black})) << "nothing is added";
}

TEST_F(ValueBox, ArrowKeysOnTheClosedDisplayTypeBoxStepOnAndTheReadoutFollowsAtOnce)
{
    Platform.Record.Pointer = OS::TScreenPoint{40, 70};
    Window->PickLoopTick();
    const TColor Sampled = Window->PickLoop().SampledColor();
    auto *Box = Find<QComboBox>("cmbDisplayType");
    auto *Readout = Find<QLabel>("lbColor");
    TypeValue("ff8000");
    Box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Box->hasFocus(); }));
    for (const int Expected : {1, 2, 3, 2}) {
        SCOPED_TRACE(Expected);
        QTest::keyClick(Box, Expected == 2 && Box->currentIndex() == 3 ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(Box->currentIndex(), Expected);
        EXPECT_TRUE(Box->hasFocus()) << "the focus stays in the box";
        // No pointer move in between: the readout shows the new notation at once.
        EXPECT_EQ(Readout->text().toStdString(), Window->PickLoop().ColorToText(Sampled, false));
        EXPECT_EQ(Edit->text(), Window->PickLoop().CurrentColorText());
    }
}

TEST_F(ValueBox, TheHotkeyHintShowsTheKeysFirstWithTheWholeHintAsTooltip)
{
    Language().SetLanguage("German");
    Window->TranslateCaptions();
    const QString Word = QString::fromStdString(Translate("Hotkeys"));
    EXPECT_EQ(Edit->text(), QStringLiteral("Alt+X (") + Word + QStringLiteral(")"));
    EXPECT_EQ(Edit->toolTip(), Word + QStringLiteral(": Alt+X"));
    // A value of the user's stays through a change of language, and the tooltip goes.
    TypeValue("ff8000");
    EXPECT_TRUE(Edit->toolTip().isEmpty());
    Language().SetLanguage("Russian");
    Window->TranslateCaptions();
    EXPECT_EQ(Edit->text(), QStringLiteral("FF8000"));
}

} // namespace
