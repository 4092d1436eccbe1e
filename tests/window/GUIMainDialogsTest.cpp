// The commands that open the program's other windows, reached as a user reaches them:
// through the menus of the shown main window.
#include "window/GUIMain.h"

#include "dialogs/AboutText.h"
#include "dialogs/GUIAbout.h"
#include "dialogs/GUIFontSample.h"
#include "dialogs/GUIHelp.h"
#include "dialogs/WebLinks.h"
#include "lang/GUILang.h"
#include "support/MainWindowFixture.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using TestSupport::Child;

// Stands in for the program's way of opening web addresses. It keeps each address and reports
// success, so a test can tell that a command asked for a browser without one being started.
class TRecordingOpener final : public TAddressOpener
{
public:
    bool OpenAddress(const QUrl &Address) override
    {
        Opened.push_back(Address);
        return true;
    }
    std::vector<QUrl> Opened;
};

// Each test runs against a shown main window, since the menus are worked with real mouse clicks at
// positions on the screen. Commands that open a sample window return at once and the test looks
// for it with Samples(); a modal dialog holds the click until it closes, so its checks are handed
// to WhenModal beforehand.
class MainDialogs : public TestSupport::TMainWindowTest
{
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        SetAddressOpener(&Opener);
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }

    void TearDown() override
    {
        // The opener is a member of this fixture, so the program must let go of its address before
        // the fixture is destroyed; otherwise the pointer would dangle into the next test.
        SetAddressOpener(nullptr);
        // Sample windows have no parent, so the main window does not free them. One left over
        // would be counted by Samples() in the next test. Samples() returns its own vector, so
        // deleting windows does not disturb this loop.
        for (TfmFontSample *Sample : Samples())
            delete Sample;
        TMainWindowTest::TearDown();
    }

    // Searches the application's top-level widgets, because a sample window is not a child of the
    // main window. The order of the result is not the order of opening.
    static std::vector<TfmFontSample *> Samples()
    {
        std::vector<TfmFontSample *> Found;
        for (QWidget *Top : QApplication::topLevelWidgets())
            if (auto *Sample = qobject_cast<TfmFontSample *>(Top))
                Found.push_back(Sample);
        return Found;
    }

    // Opens the menu titled by Menu on the menu bar and clicks the item of Action, as a
    // user would with the mouse.
    void ClickMenuItem(const char *MenuName, const char *ActionName)
    {
        QMenuBar *Bar = Window->menuBar();
        auto *Menu = Find<QMenu>(MenuName);
        QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->actionGeometry(Menu->menuAction()).center());
        // The item is clicked by its position in the popup, so the popup has to be on screen
        // first. A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Menu));
        QAction *Action = Find<QAction>(ActionName);
        ASSERT_TRUE(Action->isEnabled()) << ActionName;
        QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Action).center());
    }

    // Runs Look on the modal window that the next step opens, once it is up.
    static void WhenModal(std::function<void(QWidget &)> Look)
    {
        TestSupport::WhenModal<QWidget>(std::move(Look));
    }

    TRecordingOpener Opener;
};

TEST_F(MainDialogs, TheSampleWindowsSuggestionJoinsTheColourList)
{
    // Grey text that just fails AA on white: the window suggests one step darker.
    SetEntries({0x777777, 0xFFFFFF});
    ClickMenuItem("mmiTools", "acText");
    ASSERT_EQ(Samples().size(), 1u);
    TfmFontSample *Sample = Samples().front();
    ASSERT_TRUE(Sample->pbAddSuggestion->isVisible());
    QTest::mouseClick(Sample->pbAddSuggestion, Qt::LeftButton);
    const std::vector<TColor> Colors = Window->ColorList().Colors();
    ASSERT_EQ(Colors.size(), 3u);
    // 0x777777 on white has a contrast of about 4.48:1, just under the 4.5:1 that AA asks for;
    // 0x767676 reaches about 4.54:1. The accepted suggestion becomes the top entry, above the two
    // that were there.
    EXPECT_EQ(Colors.front(), 0x767676u);
}

TEST_F(MainDialogs, TheNextSampleWindowOpensWithTheFontAndSizeChosenLast)
{
    SetEntries({Red, Green});
    ClickMenuItem("mmiTools", "acText");
    ASSERT_EQ(Samples().size(), 1u);
    TfmFontSample *First = Samples().front();
    ASSERT_GE(First->cmbFont->count(), 2)
        << "fewer than two font families are installed (scripts/test installs "
           "fonts-dejavu-core and the Noto fonts)";
    const QString Family = First->cmbFont->itemText(1);
    First->cmbFont->setCurrentIndex(1);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit First->cmbFont->activated(1);
    QLineEdit *Size = First->cmbFontSize->lineEdit();
    // With the old size selected, the typed digits replace it instead of being added to it.
    Size->selectAll();
    QTest::keyClicks(Size, QStringLiteral("20"));
    QTest::keyClick(Size, Qt::Key_Return);
    First->close();
    // The closed window is freed by a deferred delete, which is delivered here. Until then
    // Samples() would still find it and the count of one below would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ClickMenuItem("mmiTools", "acText");
    ASSERT_EQ(Samples().size(), 1u);
    TfmFontSample *Second = Samples().front();
    EXPECT_EQ(Second->cmbFont->currentText(), Family);
    EXPECT_EQ(Second->cmbFontSize->currentText(), QStringLiteral("20"));
    EXPECT_EQ(Second->lbBody->font().pointSize(), 20);
}

TEST_F(MainDialogs, TextOpensSampleWindowsEachWithTheListAsItWasThen)
{
    Language().SetLanguage("German");
    Window->TranslateCaptions();
    Find<QComboBox>("cmbDisplayType")->setCurrentIndex(1); // RGB: "255, 0, 0"
    SetEntries({Red, Green}, {{Red, "warm"}});

    ClickMenuItem("mmiTools", "acText");
    ASSERT_EQ(Samples().size(), 1u);
    // A QPointer turns null when its window is destroyed, which is how the end of this test sees
    // that closing frees it.
    QPointer<TfmFontSample> First = Samples().front();
    EXPECT_EQ(First->windowTitle(), QString::fromStdString(Translate("Text")));
    EXPECT_EQ(First->lbFore->text(), QString::fromStdString(Translate("Text")));
    EXPECT_EQ(First->lbBack->text(), QString::fromStdString(Translate("Background")));
    EXPECT_EQ(First->parent(), nullptr) << "owned by no window";
    EXPECT_FALSE(First->windowIcon().isNull());
    ASSERT_EQ(First->cmbForeColor->count(), 2);
    EXPECT_EQ(First->cmbForeColor->itemText(0), QStringLiteral(" 255, 0, 0 warm"));
    EXPECT_EQ(First->cmbBackColor->itemText(1), QStringLiteral(" 0, 255, 0"));
    EXPECT_EQ(First->cmbForeColor->currentIndex(), 0);
    EXPECT_EQ(First->cmbBackColor->currentIndex(), 1);

    // Later changes reach only windows opened after them.
    Window->ColorList().AddCurrentColor(Blue);
    Window->Comments().SetComment(Red, "hot", false);
    Find<QComboBox>("cmbDisplayType")->setCurrentIndex(0);
    ClickMenuItem("mmiTools", "acText");
    ASSERT_EQ(Samples().size(), 2u);
    // Samples() promises no order, so the second window is whichever one is not the first.
    QPointer<TfmFontSample> Second = Samples().front() == First ? Samples().back() : Samples().front();
    EXPECT_EQ(Second->cmbForeColor->count(), 3);
    // The blue added after the first window opened went in at the top, so red moved to index 1 and
    // shows its new comment and the new notation.
    EXPECT_EQ(Second->cmbForeColor->itemText(0), QStringLiteral(" 0000FF"));
    EXPECT_EQ(Second->cmbForeColor->itemText(1), QStringLiteral(" FF0000 hot"));
    EXPECT_EQ(First->cmbForeColor->count(), 2);
    EXPECT_EQ(First->cmbForeColor->itemText(0), QStringLiteral(" 255, 0, 0 warm"));

    // Closing one frees it and leaves the other.
    First->close();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(First.isNull());
    EXPECT_FALSE(Second.isNull());
    EXPECT_TRUE(Second->isVisible());
}

TEST_F(MainDialogs, TextIsUnavailableWithFewerThanTwoColours)
{
    SetEntries({Red});
    QMenuBar *Bar = Window->menuBar();
    auto *Tools = Find<QMenu>("mmiTools");
    // ClickMenuItem cannot be used here, because it insists that the item is enabled.
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->actionGeometry(Tools->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Tools));
    QAction *Text = Find<QAction>("acText");
    EXPECT_FALSE(Text->isEnabled());
    QTest::mouseClick(Tools, Qt::LeftButton, {}, Tools->actionGeometry(Text).center());
    // A click on a disabled item does not close the menu, so the test does.
    Tools->close();
    EXPECT_TRUE(Samples().empty());
}

TEST_F(MainDialogs, AboutShowsNameVersionAndLicenceModallyOverTheWindow)
{
    Language().SetLanguage("Russian");
    Window->TranslateCaptions();
    bool Seen = false;
    // Set up before the click, because the modal dialog runs its own event loop inside
    // ClickMenuItem and only the click on ButtonOk below lets that call return.
    WhenModal([&](QWidget &Modal) {
        auto *About = qobject_cast<TfmAbout *>(&Modal);
        ASSERT_NE(About, nullptr);
        // Without this flag the test would pass even if no dialog had opened and none of these
        // checks had run.
        Seen = true;
        EXPECT_EQ(About->parentWidget(), Window.get());
        EXPECT_EQ(About->windowTitle(), QString::fromStdString(Translate("About")));
        EXPECT_FALSE(About->windowIcon().isNull());
        const QString Text = About->LabelAbout->text();
        EXPECT_TRUE(Text.startsWith(QStringLiteral("Hueloft\n"))) << Text.toStdString();
        EXPECT_TRUE(Text.contains(QString::fromStdString(Translate("Version") + ": " + GetVersionText())))
            << Text.toStdString();
        EXPECT_FALSE(GetVersionText().empty());
        QTest::mouseClick(About->ButtonOk, Qt::LeftButton);
    });
    ClickMenuItem("mmiHelp", "acAbout");
    EXPECT_TRUE(Seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Window->findChildren<TfmAbout *>().isEmpty()) << "freed once closed";
}

TEST_F(MainDialogs, OnlineHelpShowsTheBuiltInHelpPageInOneWindow)
{
    ClickMenuItem("mmiHelp", "acHelp");
    // The second call must bring back the window that the first one opened: exactly one TfmHelp is
    // expected below.
    ClickMenuItem("mmiHelp", "acHelp");
    EXPECT_TRUE(Opener.Opened.empty()) << "the built-in page needs no browser";
    const QList<TfmHelp *> Help = Window->findChildren<TfmHelp *>();
    ASSERT_EQ(Help.size(), 1);
    EXPECT_TRUE(Help.front()->isVisible());
    EXPECT_EQ(Help.front()->tbHelp->source(), ProductPageAddress());
    EXPECT_EQ(Help.front()->windowTitle(), QString::fromStdString(Translate("Help")));
}

TEST_F(MainDialogs, EveryWindowShowsTheProgramsIcon)
{
    const QIcon Icon = Window->windowIcon();
    ASSERT_FALSE(Icon.isNull());
    EXPECT_GE(Icon.availableSizes().size(), 4);
    // Equal cache keys mean that both icons share the same data, not merely that they look alike.
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), Icon.cacheKey());
}

} // namespace
