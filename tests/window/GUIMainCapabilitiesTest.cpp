// The window offers, hides or explains its commands from what the platform says it can do.
#include "window/GUIMain.h"

#include "lang/GUILang.h"
#include "list/ColorListModel.h"
#include "support/FakePlatform.h"
#include "support/MainWindowFixture.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using TestSupport::Child;

constexpr const char *HotkeysElsewhere = "This desktop gives Hueloft no global hotkeys. To capture a colour "
                                         "or freeze the screen with a key, bind the "
                                         "commands \"hueloft capture\" and \"hueloft freeze\" to keys in the "
                                         "desktop's own keyboard shortcut settings.";

// What Options > Hotkeys opened: the class and text of the modal window, which is closed.
struct TOpened
{
    std::string Class;
    QString Text;
};

TOpened TriggerAndCloseWhatOpens(QAction &Action)
{
    TOpened Opened;
    TestSupport::WhenModal<QDialog>([&Opened](QDialog &Dialog) {
        Opened.Class = Dialog.metaObject()->className();
        if (const auto *Box = qobject_cast<QMessageBox *>(&Dialog))
            Opened.Text = Box->text();
        Dialog.done(QDialog::Rejected);
    });
    Action.trigger();
    return Opened;
}

// The window on the null platform itself, the one a session without services gets.
class WindowOnTheNullPlatform : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Home.Valid());
        Window = std::make_unique<TfmZozezIruved>(*Platform);
        Child<QTimer>(*Window, "Timer")->stop();
    }
    void TearDown() override
    {
        Window.reset();
        Language().SetLanguage("");
    }

    TestSupport::TTemporaryHome Home;
    std::unique_ptr<OS::TPlatform> Platform = OS::CreateNullPlatform();
    std::unique_ptr<TfmZozezIruved> Window;
};

TEST_F(WindowOnTheNullPlatform, HidesStayOnTop)
{
    Window->UpdateActions();
    QAction *StayOnTop = Child<QAction>(*Window, "acStayOnTop");
    EXPECT_FALSE(StayOnTop->isVisible());
    EXPECT_FALSE(StayOnTop->isEnabled());
}

TEST_F(WindowOnTheNullPlatform, TheHintLineSaysInFullThatThereAreNoHotkeysAndWhatToDoInstead)
{
    QLabel *Hint = Child<QLabel>(*Window, "lbHint");
    EXPECT_FALSE(Hint->isHidden());
    EXPECT_EQ(Hint->text(), QString::fromLatin1(HotkeysElsewhere));
    EXPECT_TRUE(Child<QLineEdit>(*Window, "edCurrentColor")->text().isEmpty())
        << "the value box is for values";
    // Nothing here can pick from the screen: no Pick command, and no hint that offers one.
    EXPECT_FALSE(Child<QAction>(*Window, "acPick")->isVisible());
    EXPECT_TRUE(Child<QWidget>(*Window, "bbPick")->isHidden());
    // The hint follows the language, whatever the value box holds.
    Child<QLineEdit>(*Window, "edCurrentColor")->setText(QStringLiteral("#C03A2B"));
    Language().SetLanguage("German");
    Window->TranslateCaptions();
    EXPECT_EQ(Hint->text(), QString::fromStdString(Translate(HotkeysElsewhere)));
    EXPECT_NE(Hint->text(), QString::fromLatin1(HotkeysElsewhere)) << "German has a translation";
    EXPECT_EQ(Child<QLineEdit>(*Window, "edCurrentColor")->text(), QStringLiteral("#C03A2B"));
}

TEST_F(WindowOnTheNullPlatform, OptionsHotkeysExplainsInsteadOfOpeningTheHotkeyDialog)
{
    QAction *Hotkeys = Child<QAction>(*Window, "acHotkeys");
    Window->UpdateActions();
    ASSERT_TRUE(Hotkeys->isEnabled());
    const TOpened Opened = TriggerAndCloseWhatOpens(*Hotkeys);
    EXPECT_EQ(Opened.Class, "QMessageBox");
    EXPECT_EQ(Opened.Text, QString::fromLatin1(HotkeysElsewhere));
}

TEST_F(WindowOnTheNullPlatform, TheReadoutShowsNoPlaceholdersWhereNoPointerCanBeRead)
{
    Window->PickLoopTick();
    EXPECT_TRUE(Child<QLabel>(*Window, "lbColor")->text().isEmpty());
    EXPECT_TRUE(Child<QLabel>(*Window, "lbPosition")->text().isEmpty());
}

TEST_F(WindowOnTheNullPlatform, ACaptureFromOutsideAddsNoColourItCouldNotRead)
{
    Window->PickLoopTick();
    Window->RunRemoteCommand(OS::TRemoteCommand::Capture);
    QCoreApplication::processEvents();
    EXPECT_EQ(Window->ColorList().Count(), 0);
}

// A fake desktop that offers nothing, so that what the window asks of it shows.
class WindowWithoutDesktopServices : public TestSupport::TMainWindowTest
{
protected:
    void SetUp() override
    {
        Platform.Offers = {};
        TMainWindowTest::SetUp();
    }
};

TEST_F(WindowWithoutDesktopServices, AsksForNothingTheDesktopCannotDo)
{
    Platform.Record.StayOnTopRequests.clear();
    // Even with the command forced on, nothing reaches the desktop.
    QAction *StayOnTop = Child<QAction>(*Window, "acStayOnTop");
    StayOnTop->setEnabled(true);
    StayOnTop->trigger();
    EXPECT_TRUE(Platform.Record.StayOnTopRequests.empty());

    // No freezer that would only pretend to hold the screen.
    EXPECT_EQ(Platform.Record.Freezer, nullptr);
    Window->RunRemoteCommand(OS::TRemoteCommand::Freeze);
    EXPECT_EQ(Platform.Record.FreezeCalls, 0);

    const int Samples = Platform.Record.SampleCalls;
    Window->RunRemoteCommand(OS::TRemoteCommand::Capture);
    QCoreApplication::processEvents();
    EXPECT_EQ(Window->ColorList().Count(), 0);
    EXPECT_EQ(Platform.Record.SampleCalls, Samples);
}

// A Wayland portal that names global shortcuts without a backend that provides them: no
// warning, and the hotkey hint and command explain the desktop's own bindings.
TEST_F(WindowWithoutDesktopServices, HotkeysTheDesktopTurnsOutNotToGiveAreExplainedNotWarnedAbout)
{
    Window.reset();
    Platform.Offers.GrabKeys = true;
    Platform.Record.HotkeysUnavailable = true;
    Window = std::make_unique<TfmZozezIruved>(Platform);
    Child<QTimer>(*Window, "Timer")->stop();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Child<QLineEdit>(*Window, "edCurrentColor")->text().isEmpty());
    EXPECT_EQ(Child<QLabel>(*Window, "lbHint")->text(), QString::fromLatin1(HotkeysElsewhere));
    for (QWidget *Top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMessageBox *>(Top) && Top->isVisible()) << "no warning box";
    QString Lines;
    TestSupport::WhenModal<QMessageBox>([&Lines](QMessageBox &Box) {
        Lines = Box.informativeText();
        Box.done(QMessageBox::Ok);
    });
    Child<QAction>(*Window, "acHotkeys")->trigger();
    EXPECT_TRUE(Lines.contains(QStringLiteral("bindsym Mod1+x exec hueloft capture"))) << Lines.toStdString();
    EXPECT_TRUE(Lines.contains(QStringLiteral("bind = SHIFT CTRL, Z, exec, hueloft freeze")))
        << Lines.toStdString();
}

TEST_F(WindowWithoutDesktopServices, AnOpenDesktopKeepsEveryCommand)
{
    // The same window on a desktop that offers everything: the control for the cases above.
    Window.reset();
    Platform.Offers = OS::TCapabilities::OpenDesktop();
    Window = std::make_unique<TfmZozezIruved>(Platform);
    Child<QTimer>(*Window, "Timer")->stop();
    Window->UpdateActions();
    EXPECT_TRUE(Child<QAction>(*Window, "acStayOnTop")->isVisible());
    EXPECT_TRUE(Child<QAction>(*Window, "acStayOnTop")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(*Window, "edCurrentColor")->text(), QStringLiteral("Alt+X (Hotkeys)"));
    EXPECT_TRUE(Child<QLabel>(*Window, "lbHint")->isHidden()) << "the keys need no hint line";
    ASSERT_NE(Platform.Record.Freezer, nullptr);
    Window->RunRemoteCommand(OS::TRemoteCommand::Freeze);
    EXPECT_EQ(Platform.Record.FreezeCalls, 1);
    // The Pick command does what the freeze hotkey does.
    QAction *Pick = Child<QAction>(*Window, "acPick");
    EXPECT_TRUE(Pick->isVisible());
    Window->RunRemoteCommand(OS::TRemoteCommand::Freeze);
    Pick->trigger();
    EXPECT_EQ(Platform.Record.FreezeCalls, 2);
}

} // namespace
