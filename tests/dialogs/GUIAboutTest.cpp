/*
 * Drives the real about window: its texts, icon, colours, link, OK button and size. The fixture
 * replaces the program's address opener with one that only records, so a click on the link can be
 * followed without starting a browser. The opener, the language and the application palette are
 * shared by the whole process, so whatever a test changes is put back afterwards.
 */
#include "dialogs/GUIAbout.h"

#include "dialogs/AboutText.h"
#include "dialogs/AppIcon.h"
#include "dialogs/GUIHelp.h"
#include "dialogs/WebLinks.h"
#include "lang/GUILang.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

// Keeps each address it is asked to open and reports false, so nothing leaves the test.
class TRecordingOpener final : public TAddressOpener
{
public:
    bool OpenAddress(const QUrl &Address) override
    {
        Opened.push_back(Address);
        return false;
    }
    std::vector<QUrl> Opened;
};

class GUIAboutTest : public testing::Test
{
protected:
    void SetUp() override { SetAddressOpener(&Opener); }
    // The opener is registered by pointer and is a member of the fixture, so it has to be taken
    // out before the fixture is destroyed.
    void TearDown() override
    {
        SetAddressOpener(nullptr);
        Language().SetLanguage("");
    }

    TRecordingOpener Opener;
};

TEST_F(GUIAboutTest, TheTitleAndTheButtonFollowTheLanguage)
{
    {
        // The inner block ends this window before the language changes; the second one is built
        // under Thai from the start.
        TfmAbout About(nullptr);
        EXPECT_EQ(About.ButtonOk->text(), QStringLiteral("OK"));
    }
    // As the other dialogs' buttons are: in Thai the button reads ตกลง.
    Language().SetLanguage("Thai");
    TfmAbout About(nullptr);
    EXPECT_EQ(About.windowTitle(), QString::fromStdString(Translate("About")));
    // Needed beside the line above, which would also pass if Translate handed the English word
    // back.
    EXPECT_NE(About.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(About.ButtonOk->text(), QString::fromUtf8("\u0E15\u0E01\u0E25\u0E07"));
}

TEST_F(GUIAboutTest, TheLogoIsTheProgramsIcon)
{
    TfmAbout About(nullptr);
    EXPECT_FALSE(About.imLogo->pixmap().isNull());
    EXPECT_FALSE(ApplicationIcon().pixmap(QSize(16, 16)).isNull());
    EXPECT_TRUE(ApplicationIcon().availableSizes().contains(QSize(256, 256)));
}

TEST_F(GUIAboutTest, TheLinkTakesThePalettesLinkColour)
{
    // Fixed pure blue would be unreadable on a dark desktop palette.
    const QPalette Saved = QApplication::palette();
    // The palette belongs to the whole application, so a copy is altered and the saved one
    // restored at the end, after the window in the inner block is gone.
    QPalette Dark = Saved;
    Dark.setColor(QPalette::Window, QColor(0x31, 0x36, 0x3B));
    Dark.setColor(QPalette::WindowText, QColor(0xEF, 0xF0, 0xF1));
    Dark.setColor(QPalette::Link, QColor(0x3D, 0xAE, 0xE9));
    QApplication::setPalette(Dark);
    {
        TfmAbout About(nullptr);
        // The label draws its text in the WindowText role, so that role must carry the palette's
        // Link colour.
        EXPECT_EQ(About.LabelWww->palette().color(QPalette::WindowText), QColor(0x3D, 0xAE, 0xE9));
    }
    QApplication::setPalette(Saved);
}

TEST_F(GUIAboutTest, TheTextShowsOneLinePerPiece)
{
    TfmAbout About(nullptr);
    About.SetAboutText(AboutText("1.0"));
    // AboutText separates its lines with \r\n, while the label must show plain \n.
    EXPECT_EQ(About.LabelAbout->text(), QStringLiteral("Hueloft\nVersion: 1.0\nLicence: MIT\nHome page: "));
}

TEST_F(GUIAboutTest, ClickingTheLinkShowsTheBuiltInHelpPageInTheHelpWindow)
{
    QWidget Owner;
    // Owner deletes the window as its child. The help window is looked up under Owner too, so it
    // doesn't hang on the about window that closes.
    auto *About = new TfmAbout(&Owner);
    About->show();
    QTest::mouseClick(About->LabelWww, Qt::LeftButton);
    EXPECT_TRUE(Opener.Opened.empty()) << "the built-in page needs no browser";
    EXPECT_FALSE(About->isVisible()) << "the modal window makes way for the help window";
    const auto *Help = Owner.findChild<TfmHelp *>();
    // ASSERT, because the lines below use the pointer.
    ASSERT_NE(Help, nullptr);
    EXPECT_TRUE(Help->isVisible());
    EXPECT_EQ(Help->tbHelp->source(), HomePageAddress());
    EXPECT_EQ(About->LabelWww->text(), AddressLinkText(HomePageAddress()));
    EXPECT_EQ(About->LabelWww->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(GUIAboutTest, OkClosesTheModalWindowAccepted)
{
    TfmAbout About(nullptr);
    // exec() blocks until the window closes, so the click is queued first and runs once the
    // window's own event loop has started.
    QTimer::singleShot(0, About.ButtonOk, [&About] { QTest::mouseClick(About.ButtonOk, Qt::LeftButton); });
    EXPECT_EQ(About.exec(), QDialog::Accepted);
}

TEST_F(GUIAboutTest, TheWindowIsAtLeastItsDesignSize)
{
    TfmAbout About(nullptr);
    About.SetAboutText(AboutText("1.0"));
    About.show();
    // Design sizes are given at 120 dpi and scaled with integer division: at 96 dpi the button
    // needs 80 pixels and the window 220 by 134.
    EXPECT_GE(About.ButtonOk->width(), 100 * About.logicalDpiX() / 120);
    EXPECT_GE(About.width(), 276 * About.logicalDpiX() / 120);
    EXPECT_GE(About.height(), 168 * About.logicalDpiX() / 120);
    // The text may need more room than the design gives, for instance with a larger font, and must
    // not be cut off.
    EXPECT_GE(About.height(), About.LabelAbout->sizeHint().height());
}

} // namespace
