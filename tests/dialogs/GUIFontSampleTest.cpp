/*
 * Drives the text sample window inside the test process with synthetic key presses and reads the
 * outcome back from its boxes, labels and palettes. Windows opened through the fixture's Open are
 * remembered by guarded pointers, so a test may close one itself and TearDown closes whatever is
 * left. Closing a window only schedules its deletion, so the pending delete events have to be sent
 * before the window is really gone. Colours are checked in two forms: the TColor number stored
 * with a box entry, and the QColor that a label's palette ends up with.
 */
#include "dialogs/GUIFontSample.h"

#include "color/GUIQColor.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace {

// Colours as the list keeps them: blue in the high byte, red in the low one.
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;
// The low byte FF is red, 80 is green and the high byte 00 is blue, so the HTML text of this value
// reads FF8000, not 0080FF.
constexpr TColor Orange = 0x0080FF;
constexpr TColor White = 0xFFFFFF;
// On white this grey gives 4.47:1, just short of the 4.5:1 that AA asks of normal text but above
// the 3:1 for large text.
constexpr TColor Grey = 0x777777;

std::string HtmlText(TColor Color, bool Css)
{
    return FormatColor(Color, TDisplayType::HTML, Css);
}

QStringList ItemTexts(const QComboBox &Box)
{
    QStringList Texts;
    for (int Index = 0; Index < Box.count(); ++Index) {
        Texts << Box.itemText(Index);
    }
    return Texts;
}

// Reads the number stored with each entry, not its text. An entry without a number would come back
// as 0, which is also black, so black proves little here.
std::vector<TColor> ItemColors(const QComboBox &Box)
{
    std::vector<TColor> Colors;
    for (int Index = 0; Index < Box.count(); ++Index) {
        Colors.push_back(Box.itemData(Index).toUInt());
    }
    return Colors;
}

class GUIFontSampleTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (const QPointer<TfmFontSample> &Window : FWindows) {
            // The pointer has turned null if the window was already deleted during the test.
            if (Window) {
                Window->close();
            }
        }
        // No event loop runs here to deliver the scheduled deletes. A null receiver sends them for
        // all objects, so no closed window lives on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens a window on Colors (top first) with Comments, as the Text command does.
    TfmFontSample &Open(const std::vector<TColor> &Colors, const TComments &Comments = {})
    {
        // The window has no parent and is freed after its close, so the returned reference holds
        // only until that deferred delete is delivered.
        auto *Window = new TfmFontSample(Comments, HtmlText, Colors);
        FWindows.emplace_back(Window);
        Window->show();
        return *Window;
    }

    // Empties the box and then types Text key by key, so the box can refuse single characters as
    // it would for a user. With an empty Text, the Delete key is the whole input.
    static void TypeSize(TfmFontSample &Window, const QString &Text)
    {
        QLineEdit *Edit = Window.cmbFontSize->lineEdit();
        Edit->selectAll();
        QTest::keyClick(Edit, Qt::Key_Delete);
        QTest::keyClicks(Edit, Text);
    }

private:
    std::vector<QPointer<TfmFontSample>> FWindows;
};

TEST_F(GUIFontSampleTest, BothColourBoxesListTheEntriesInListOrderWithTheirComments)
{
    TComments Comments;
    Comments.SetComment(Orange, "Logo", false);
    Comments.SetComment(Blue, "Link text", false);
    // Orange is listed twice on purpose: duplicates keep their own rows, and since a comment
    // belongs to the colour, both rows show it. Red has no comment and shows its value alone.
    TfmFontSample &Window = Open({Orange, Red, Blue, Orange}, Comments);
    const QStringList Expected = {" FF8000 Logo", " FF0000", " 0000FF Link text", " FF8000 Logo"};
    const std::vector<TColor> ExpectedColors = {Orange, Red, Blue, Orange};
    for (const QComboBox *Box : {Window.cmbForeColor, Window.cmbBackColor}) {
        EXPECT_EQ(ItemTexts(*Box), Expected);
        EXPECT_EQ(ItemColors(*Box), ExpectedColors);
        EXPECT_FALSE(Box->isEditable());
    }
}

TEST_F(GUIFontSampleTest, TheNewestColourIsTheTextAndTheNextTheBackground)
{
    TfmFontSample &Window = Open({Orange, Blue, Red});
    EXPECT_EQ(Window.cmbForeColor->currentIndex(), 0);
    EXPECT_EQ(Window.cmbBackColor->currentIndex(), 1);
    EXPECT_EQ(Window.lbBody->palette().color(QPalette::WindowText), ToQColor(Orange));
    EXPECT_EQ(Window.lbBody->palette().color(QPalette::Window), ToQColor(Blue));
    // A label paints its Window colour only with this flag set; without it the palette checks
    // would pass while no background is seen.
    EXPECT_TRUE(Window.lbBody->autoFillBackground());
}

TEST_F(GUIFontSampleTest, TheWindowStartsWithTheFirstFontAndSizeTwelve)
{
    TfmFontSample &Window = Open({Orange, Blue});
    EXPECT_EQ(Window.cmbFontSize->currentText(), QStringLiteral("12"));
    EXPECT_EQ(Window.cmbFontSize->count(), 19);
    EXPECT_EQ(Window.lbBody->font().pointSize(), 12);
    EXPECT_EQ(Window.lbHeader->text(), QStringLiteral("Lazy Jumping"));
    EXPECT_TRUE(Window.lbBody->text().startsWith(QStringLiteral("Quick brown fox")));
    // With no fonts the box has index -1 and the check below would fail for a reason outside the
    // window, so this stops first and names the cause.
    ASSERT_GT(Window.cmbFont->count(), 0)
        << "no font family is installed (scripts/test installs fonts-dejavu-core)";
    EXPECT_EQ(Window.cmbFont->currentIndex(), 0);
    EXPECT_FALSE(Window.cmbFont->isEditable());
}

TEST_F(GUIFontSampleTest, TheSizeBoxTakesOnlyASizeAndAnEmptyBoxFallsBackToTwelve)
{
    struct TCase
    {
        const char *Name;
        const char *Typed;
        const char *Shown;
        int Size;
    };
    // The cases run in turn on one window. Of "1000" the fourth digit is refused and 100 stays; of
    // "-8" the sign is refused and 8 stays. The box accepts "0" as text, yet the sample falls back
    // to 12 points, as it does for an empty box.
    const TCase Cases[] = {
        {"Number", "15", "15", 15},
        {"LettersAreRefused", "big", "", 12},
        {"Cleared", "", "", 12},
        {"LargestTaken", "999", "999", 999},
        {"NoFourthDigit", "1000", "100", 100},
        {"Zero", "0", "0", 12},
        {"NoSign", "-8", "8", 8},
    };
    TfmFontSample &Window = Open({Orange, Blue});
    // Taken once before any typing, so a slow drift over several cases is caught as well as a
    // single jump.
    const QSize Size = Window.size();
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        TypeSize(Window, QString::fromLatin1(Row.Typed));
        EXPECT_EQ(Window.cmbFontSize->currentText(), QString::fromLatin1(Row.Shown));
        EXPECT_EQ(Window.lbBody->font().pointSize(), Row.Size);
        EXPECT_EQ(Window.lbHeader->font().pointSize(), Row.Size);
        // No size lets the sample push the window or its controls around.
        EXPECT_EQ(Window.size(), Size);
        EXPECT_LE(Window.lbBody->geometry().bottom(), Window.lbContrast->geometry().top());
        // Grabbing renders the window, so even the 999 point sample is really painted.
        EXPECT_FALSE(Window.grab().isNull());
    }
}

TEST_F(GUIFontSampleTest, TheWholeSampleShowsAtTheSizeTheWindowOpensWith)
{
    for (const QString &Size : {QStringLiteral("12"), QStringLiteral("20")}) {
        SCOPED_TRACE(Size.toStdString());
        auto *Window = new TfmFontSample({}, HtmlText, {Orange, Blue});
        // The size is set before the window is shown, because the test is about the layout it
        // opens with and not about a later change.
        Window->SetSampleFont({}, Size.toInt());
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window));
        EXPECT_EQ(Window->lbBody->font().pointSize(), Size.toInt());
        // heightForWidth is the height the wrapped text needs at the label's present width; if it
        // exceeds the label's height, lines are cut off.
        EXPECT_LE(Window->lbHeader->heightForWidth(Window->lbHeader->width()), Window->lbHeader->height());
        EXPECT_LE(Window->lbBody->heightForWidth(Window->lbBody->width()), Window->lbBody->height());
        // This window was not made by Open, so TearDown does not know it and it has to be closed
        // here; TearDown's flush then frees it.
        Window->close();
    }
}

TEST_F(GUIFontSampleTest, TheHeadingIsBoldInTheParagraphsFontSizeAndColours)
{
    TfmFontSample &Window = Open({Orange, Blue, White});
    // Moves off the starting font where there is a second one, so that the family check sees a
    // change and not just the initial state.
    if (Window.cmbFont->count() > 1) {
        QTest::keyClick(Window.cmbFont, Qt::Key_Down);
    }
    // The background box starts on its second entry, Blue, so one step down selects White.
    QTest::keyClick(Window.cmbBackColor, Qt::Key_Down);
    TypeSize(Window, QStringLiteral("20"));

    const QFont Body = Window.lbBody->font();
    const QFont Header = Window.lbHeader->font();
    EXPECT_EQ(Body.family(), Window.cmbFont->currentText());
    EXPECT_EQ(Header.family(), Body.family());
    EXPECT_EQ(Header.pointSize(), 20);
    EXPECT_TRUE(Header.bold());
    EXPECT_FALSE(Header.italic());
    EXPECT_FALSE(Header.underline());
    EXPECT_FALSE(Header.strikeOut());
    EXPECT_FALSE(Body.bold());
    EXPECT_EQ(Window.lbHeader->palette().color(QPalette::WindowText), ToQColor(Orange));
    EXPECT_EQ(Window.lbHeader->palette().color(QPalette::Window), ToQColor(White));
    EXPECT_EQ(Window.lbBody->palette().color(QPalette::Window), ToQColor(White));
}

TEST_F(GUIFontSampleTest, TheContrastLineFollowsTheChosenColours)
{
    TfmFontSample &Window = Open({Grey, White, 0x000000});
    // The exact ratio is about 4.478 and is cut, not rounded, to 4.47.
    EXPECT_EQ(Window.lbContrast->text(),
              QStringLiteral("Contrast 4.47:1 - normal text: Fail, large text: AA"));
    // End jumps to the last entry, black. Black on white is (1 + 0.05) / (0 + 0.05) = 21, the
    // highest ratio there is.
    QTest::keyClick(Window.cmbForeColor, Qt::Key_End);
    EXPECT_EQ(Window.lbContrast->text(),
              QStringLiteral("Contrast 21.00:1 - normal text: AAA, large text: AAA"));
}

TEST_F(GUIFontSampleTest, TheSuggestionAppearsOnlyWhereAColourCanPass)
{
    struct TCase
    {
        const char *Name;
        TColor Text, Background;
        const char *Suggestion;
        bool Button;
    };
    // The level aimed at depends on the pair: below AA the window looks for AA, from AA on for
    // AAA, and at AAA it suggests nothing. Black on this grey has about 4.69:1 and white only
    // 4.47:1, so the 7:1 of AAA is out of reach and a message takes the place of the colour,
    // without button or swatch.
    const TCase Cases[] = {
        {"FailsAA", Grey, White, "Nearest passing colour (AA): #767676", true},
        {"ReachesAAA", 0x000000, White, "", false},
        // Black reaches AA on mid-grey, and no colour reaches AAA there.
        {"NothingReachesAAA", 0x000000, Grey, "Nearest passing colour (AAA): No colour of this hue passes",
         false},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        TfmFontSample &Window = Open({Row.Text, Row.Background});
        EXPECT_EQ(Window.lbSuggestion->text().toStdString(), Row.Suggestion);
        EXPECT_EQ(Window.pbAddSuggestion->isVisible(), Row.Button);
        EXPECT_EQ(Window.lbSuggestionSwatch->isVisible(), Row.Button);
        Window.close();
    }
}

TEST_F(GUIFontSampleTest, TwoWindowsKeepTheListTheyWereOpenedWith)
{
    TfmFontSample &First = Open({Orange, Blue});
    TfmFontSample &Second = Open({Red, White, Blue});
    EXPECT_EQ(ItemTexts(*First.cmbForeColor), QStringList({" FF8000", " 0000FF"}));
    EXPECT_EQ(ItemTexts(*Second.cmbForeColor), QStringList({" FF0000", " FFFFFF", " 0000FF"}));
    // Checked after the second window is up, to show that opening it did not repaint the first.
    EXPECT_EQ(First.lbBody->palette().color(QPalette::WindowText), ToQColor(Orange));
    EXPECT_EQ(Second.lbBody->palette().color(QPalette::WindowText), ToQColor(Red));
}

TEST_F(GUIFontSampleTest, LaterChangesToTheCommentsDoNotReachAnOpenWindow)
{
    TComments Comments;
    Comments.SetComment(Orange, "Logo", false);
    TfmFontSample &Window = Open({Orange, Blue}, Comments);
    // The entry keeps the text it had when the window was opened.
    Comments.SetComment(Orange, "Changed", false);
    EXPECT_EQ(Window.cmbForeColor->itemText(0), QStringLiteral(" FF8000 Logo"));
}

TEST_F(GUIFontSampleTest, ClosingFreesTheWindow)
{
    // A guarded pointer turns null when its object is destroyed, which makes the deletion visible
    // without touching freed memory.
    QPointer<TfmFontSample> Window = &Open({Orange, Blue});
    Window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Window.isNull());
}

TEST_F(GUIFontSampleTest, WithOneColourNoBackgroundIsChosenAndTheSampleIsLeftAlone)
{
    TfmFontSample &Window = Open({Orange});
    // An index of -1 means that nothing is selected: the only entry is already the text colour,
    // and there is no second one for the background.
    EXPECT_EQ(Window.cmbBackColor->currentIndex(), -1);
    EXPECT_TRUE(Window.lbContrast->text().isEmpty());
    EXPECT_TRUE(Window.lbAPCA->text().isEmpty());
    EXPECT_TRUE(Window.lbSuggestion->text().isEmpty());
    EXPECT_FALSE(Window.pbAddSuggestion->isVisible());
    TypeSize(Window, QStringLiteral("30"));
    // The label keeps its own font, because without a pair of colours the typed size is not
    // applied to the sample.
    EXPECT_NE(Window.lbBody->font().pointSize(), 30);
}

} // namespace
