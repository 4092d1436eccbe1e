// The help window over the built-in help page: links within the page followed in place
// with a real click, links that leave it handed to the desktop, and a message when the
// desktop cannot open one.
#include "dialogs/GUIHelp.h"

#include "dialogs/WebLinks.h"
#include "lang/GUILang.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <vector>

namespace {

// Takes the place of the desktop: it records each address and answers with Succeeds, so no browser
// starts and a test can bring about a failure at will.
class TRecordingOpener final : public TAddressOpener
{
public:
    bool OpenAddress(const QUrl &Address) override
    {
        Opened.push_back(Address);
        return Succeeds;
    }
    std::vector<QUrl> Opened;
    bool Succeeds = true;
};

class GUIHelpTest : public testing::Test
{
protected:
    void SetUp() override { SetAddressOpener(&Opener); }
    void TearDown() override
    {
        // The opener in force is program-wide and this one dies with the fixture, so it must be
        // withdrawn first.
        SetAddressOpener(nullptr);
        Language().SetLanguage("");
    }

    // Opens the help by the same call a link uses, then looks for the window among Owner's
    // children. The result is null if none appeared, so callers assert on it before use.
    TfmHelp *ShownHelp()
    {
        OpenLink(EmbeddedHelpAddress(), &Owner);
        TfmHelp *Help = Owner.findChild<TfmHelp *>();
        if (Help != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(Help));
        }
        return Help;
    }

    TRecordingOpener Opener;
    // Parent of the help window and the message boxes, which are destroyed with it. Declared after
    // Opener, it goes first.
    QWidget Owner;
};

TEST_F(GUIHelpTest, ShowsTheBuiltInPageOnceWhereverTheProgramRuns)
{
    TfmHelp *Help = ShownHelp();
    ASSERT_NE(Help, nullptr);
    EXPECT_TRUE(Help->tbHelp->toPlainText().contains(QStringLiteral("Command line")));
    // A second request must reuse the open window and not add another.
    OpenLink(EmbeddedHelpAddress(), &Owner);
    EXPECT_EQ(Owner.findChildren<TfmHelp *>().size(), 1);
    EXPECT_TRUE(Opener.Opened.empty());
}

TEST_F(GUIHelpTest, AClickOnALinkWithinThePageGoesToItsSection)
{
    TfmHelp *Help = ShownHelp();
    ASSERT_NE(Help, nullptr);
    QTextBrowser &Browser = *Help->tbHelp;
    // Starting from the top, a later value above 0 can only come from the click.
    ASSERT_EQ(Browser.verticalScrollBar()->value(), 0);
    // The contents list at the top links to the last section.
    const QTextCursor Link = Browser.document()->find(QStringLiteral("Command line"));
    ASSERT_FALSE(Link.isNull());
    QTextCursor Inside(Browser.document());
    // Two characters into the match, so that the click lands on the link text and not at its edge.
    Inside.setPosition(Link.selectionStart() + 2);
    QTest::mouseClick(Browser.viewport(), Qt::LeftButton, {}, Browser.cursorRect(Inside).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Browser.verticalScrollBar()->value() > 0; }, 3000));
    EXPECT_EQ(Browser.source(), EmbeddedHelpAddress());
    EXPECT_TRUE(Opener.Opened.empty());
}

TEST_F(GUIHelpTest, ALinkThatLeavesThePageGoesToTheDesktop)
{
    TfmHelp *Help = ShownHelp();
    ASSERT_NE(Help, nullptr);
    const QUrl Outside(QStringLiteral("https://hueloft.example.org/"));
    // The signal is emitted directly, as the page itself need not contain an outside link.
    emit Help->tbHelp->anchorClicked(Outside);
    ASSERT_EQ(Opener.Opened.size(), 1u);
    EXPECT_EQ(Opener.Opened[0], Outside);
    EXPECT_EQ(Help->tbHelp->source(), EmbeddedHelpAddress());
    EXPECT_EQ(Help->findChild<QMessageBox *>(QStringLiteral("LinkFailure")), nullptr);
}

TEST_F(GUIHelpTest, ALinkTheDesktopCannotOpenIsToldInTheUsersLanguage)
{
    Opener.Succeeds = false;
    Language().SetLanguage("German");
    const QUrl Outside(QStringLiteral("https://hueloft.example.org/"));
    OpenLink(Outside, &Owner);
    ASSERT_EQ(Opener.Opened.size(), 1u);
    auto *Box = Owner.findChild<QMessageBox *>(QStringLiteral("LinkFailure"));
    ASSERT_NE(Box, nullptr) << "a failure is never silent";
    EXPECT_EQ(Box->text(),
              QStringLiteral("Der Link https://hueloft.example.org/ kann nicht ge\u00F6ffnet werden."));
    // Translate runs while German is still set, so the button is compared with the German wording.
    EXPECT_EQ(Box->button(QMessageBox::Ok)->text(), QString::fromStdString(Translate("OK")));
    Box->close();
}

} // namespace
