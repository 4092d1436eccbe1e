// Every menu title shows on the menu bar, none behind the bar's extension button, in every
// language of the catalogue, with Debian's default desktop font (DejaVu Sans) and with Noto
// Sans, the window as narrow as the user can make it. The suite runs it at 96, 120 and 144
// dots per inch.
#include "lang/GUILang.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

class MenuBarFit : public TestSupport::TMainWindowTest, public testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        const QString Family = QString::fromLatin1(GetParam());
        ASSERT_TRUE(QFontDatabase::families().contains(Family))
            << GetParam()
            << " is not installed (scripts/test installs fonts-dejavu-core and fonts-noto-core)";
        Saved = QApplication::font();
        QApplication::setFont(QFont(Family));
        TMainWindowTest::SetUp();
    }
    void TearDown() override
    {
        TMainWindowTest::TearDown();
        QApplication::setFont(Saved);
    }

private:
    QFont Saved;
};

TEST_P(MenuBarFit, EveryTitleShowsInEveryLanguage)
{
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    QMenuBar *Bar = Window->menuBar();
    ASSERT_EQ(QFontInfo(Bar->font()).family(), QString::fromLatin1(GetParam()));
    for (const std::string &Name : Language().SectionNames()) {
        SCOPED_TRACE(Name);
        Language().SetLanguage(Name);
        Window->TranslateCaptions();
        // As narrow as the window lets itself be made.
        Window->resize(Window->minimumWidth(), Window->height());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return Bar->width() <= Window->minimumWidth() && Bar->height() >= Bar->sizeHint().height();
        })) << "the bar is "
            << Bar->width() << "x" << Bar->height() << ", its text needs " << Bar->sizeHint().height()
            << " pixels' height";
        for (QAction *Title : Bar->actions()) {
            const QRect Place = Bar->actionGeometry(Title);
            EXPECT_TRUE(!Place.isEmpty() && Bar->rect().contains(Place))
                << Title->text().toStdString() << " at " << Place.x() << "," << Place.y() << " "
                << Place.width() << "x" << Place.height() << " lies outside the bar's " << Bar->width() << "x"
                << Bar->height();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, MenuBarFit, testing::Values("DejaVu Sans", "Noto Sans"),
                         [](const testing::TestParamInfo<const char *> &Info) {
                             return std::string(Info.param[0] == 'D' ? "DejaVu" : "Noto");
                         });

} // namespace
