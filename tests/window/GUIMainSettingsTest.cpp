// The main window's settings: what it takes from real settings files when it is made, what
// it writes when it goes, the language question of the first start and the language
// command, and the orderly end asked for from outside.
#include "window/GUIMain.h"

#include "base/TextFile.h"
#include "color/GUIWheels.h"
#include "lang/GUILang.h"
#include "lang/GUISelectLanguage.h"
#include "lang/LanguageFromLocale.h"
#include "lang/QtTranslations.h"
#include "list/ColorListModel.h"
#include "settings/DontAskAgain.h"
#include "support/FakePlatform.h"
#include "support/MainWindowFixture.h"
#include "window/GUIColorListController.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using TestSupport::Child;
using TestSupport::TFakePlatform;
using TestSupport::TScriptedListDialogs;
using TestSupport::TTemporaryHome;

// Names the question about closing in the store of remembered answers. SetUp marks it as answered,
// so a plain close() in a test goes through with nobody there to click.
constexpr const char *CloseQuestionId = "{46FF719E-48AA-4FCC-80F9-B376FBF72F6F}";

// Writes a file byte for byte, replacing what was there. Binary mode keeps each "\r\n" as given,
// which matters because several tests compare saved files exactly.
void WriteAll(const std::string &Path, const std::string &Bytes)
{
    // A fresh home has no settings folder yet, and ofstream creates no folders; without this the
    // write would fail silently.
    fs::create_directories(fs::path(Path).parent_path());
    // The stream is a temporary, so it is flushed and closed when this statement ends and a window
    // opened next reads the whole file.
    std::ofstream(Path, std::ios::binary) << Bytes;
}

// The language dialog when it is up, else null.
TfmSelectLanguage *LanguageDialog()
{
    // Visibility matters besides the type: a dialog that was rejected but is not yet freed is
    // still among the top-level widgets, and would otherwise be acted on or counted a second time.
    for (QWidget *Window : QApplication::topLevelWidgets())
        if (auto *Dialog = qobject_cast<TfmSelectLanguage *>(Window); Dialog && Dialog->isVisible())
            return Dialog;
    return nullptr;
}

// Runs Act on the language dialog from inside its own loop, once it is up.
void WhenTheLanguageDialogShows(std::function<void(TfmSelectLanguage &)> Act)
{
    // Call this before the step that opens the dialog. The dialog's exec() blocks its caller, so
    // only something already running, such as this timer, can reach the dialog from inside. Act
    // usually refers to the caller's locals, so the caller has to wait until the dialog has been
    // dealt with.
    auto *Poll = new QTimer;
    QObject::connect(Poll, &QTimer::timeout, Poll, [Poll, Act] {
        if (TfmSelectLanguage *Dialog = LanguageDialog()) {
            // Stopped before Act runs, because Act may let events run while the dialog is still
            // visible, and another tick would then call it again. The timer is emitting the signal
            // that brought us here, hence deleteLater() and no direct delete.
            Poll->stop();
            Poll->deleteLater();
            Act(*Dialog);
        }
    });
    Poll->start(10);
}

// A program in a temporary folder ("bin/hueloft", so its portable file is "bin/hueloft.ini"
// and its start-up list "bin/hueloft.txt"), with a home of its own and no settings yet.
class MainWindowSettings : public testing::Test
{
    // Public: the rows of a table check the window through them.
public:
    // Sets up Place and the folders but makes no window: each test first writes the files it needs
    // and then calls Open(), since the settings are read while the window is being made.
    void SetUp() override
    {
        ASSERT_TRUE(Home.Valid());
        fs::create_directories(BinPath(""));
        fs::create_directories(Home.Path().toStdString() + "/block");
        Place.ProgramPath = BinPath("hueloft");
        // An empty folder of the test's own, so that what the window finds there does not depend
        // on the machine running the test.
        Place.BlockDeviceFolder = Home.Path().toStdString() + "/block";
        DontAskAgain::Set(CloseQuestionId);
    }

    // The window goes first, while the home, the platform and the dialogs it uses still exist;
    // destroying a window that was not closed also saves its settings. The language and Qt's own
    // translations belong to the whole process, so they are put back for the next test.
    void TearDown() override
    {
        Window.reset();
        Language().SetLanguage("");
        LoadQtTranslations("English");
    }

    std::string BinPath(const std::string &Name) const { return Home.Path().toStdString() + "/bin/" + Name; }
    std::string PerUserPath() const { return Home.SettingsPath().toStdString(); }

    // Makes the window from the current Place, so Arguments and files must be ready beforehand.
    // The window's timer is stopped to keep its ticks out of the tests, and the scripted dialogs
    // take the place of real boxes, which would block. No event has run when this returns:
    // whatever the constructor posted is still waiting.
    void Open()
    {
        Window = std::make_unique<TfmZozezIruved>(Platform, Place);
        Child<QTimer>(*Window, "Timer")->stop();
        Window->ColorListController().SetDialogs(Dialogs);
    }

    // Lets posted events run; a language dialog that opens is closed and counted.
    int LanguageDialogsWhileEventsRun()
    {
        // Counts dialogs; within this method the name hides the fixture's member of the same name.
        // The poll must be running before the posted events are sent, because a posted question
        // enters the dialog's own loop and comes back only once a tick has rejected it.
        int Dialogs = 0;
        QTimer Poll;
        QObject::connect(&Poll, &QTimer::timeout, [&] {
            if (TfmSelectLanguage *Dialog = LanguageDialog()) {
                ++Dialogs;
                // Rejecting hides the dialog, so the next tick no longer finds it and each dialog
                // counts once.
                Dialog->reject();
            }
        });
        Poll.start(5);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return Dialogs;
    }

    // Looks a child up by its object name in the open window, so it may be used only between
    // Open() and the window's reset.
    template <class T>
    T *Find(const char *Name) const
    {
        return Child<T>(*Window, Name);
    }
    bool Checked(const char *Action) const { return Find<QAction>(Action)->isChecked(); }

    TTemporaryHome Home{TTemporaryHome::TStart::First};
    TSettingsPlace Place;
    TFakePlatform Platform;
    TScriptedListDialogs Dialogs;
    // Declared last and therefore destroyed first, before the platform and the dialogs it refers
    // to.
    std::unique_ptr<TfmZozezIruved> Window;
};

// The exact file after a first start in which German was chosen: every other key holds its
// default, in the order the window writes them when no file existed. The hotkeys are decimal here
// and hexadecimal in the checks: 32856 is 0x8058 and 24666 is 0x605A.
const char *const FreshStartFile = "[Main]\r\n"
                                   "AutoCopy=0\r\n"
                                   "ColorChart=0\r\n"
                                   "Hotkey=32856\r\n"
                                   "HotkeyFreeze=24666\r\n"
                                   "ZoomState=1\r\n"
                                   "EnableOnTop=0\r\n"
                                   "Expand=0\r\n"
                                   "Language=German\r\n"
                                   "MixMode=0\r\n"
                                   "ShowCssCode=0\r\n"
                                   "NumberOfColours=18\r\n"
                                   "PickingArea=0\r\n"
                                   "ColorManaged=1\r\n";

TEST_F(MainWindowSettings, AFirstStartAsksForTheLanguageOnceTheLoopRunsAndSavesEveryKeyAtClose)
{
    Open();
    EXPECT_FALSE(fs::exists(PerUserPath())) << "nothing is written while the window runs";
    // Until the question is answered the window uses the language guessed from the system's
    // locale, so it has usable texts from the start.
    EXPECT_EQ(Language().CurrentLanguage(), LanguageFromLocale(QLocale::system()));
    EXPECT_TRUE(Find<QAction>("acZoom3x")->isChecked());
    EXPECT_TRUE(Find<QAction>("acColorPickingArea1Px")->isChecked());
    EXPECT_TRUE(Find<QAction>("acNumberOfColors18")->isChecked());
    EXPECT_EQ(Find<QComboBox>("cmbDisplayType")->currentIndex(), 0);
    // The window is not shown yet, so isVisible() would be false for every child. isVisibleTo()
    // tells whether the child would appear once the window does.
    EXPECT_FALSE(Find<QWidget>("rgMixingMode")->isVisibleTo(Window.get())) << "the lower panel is hidden";
    // An ASSERT, since the next lines index the list. The first grabber holds Hotkey, the second
    // HotkeyFreeze.
    ASSERT_EQ(Platform.Record.Grabbers.size(), 2u);
    EXPECT_EQ(Platform.Record.Grabbers[0]->ShortCut(), 0x8058);
    EXPECT_EQ(Platform.Record.Grabbers[1]->ShortCut(), 0x605A);

    Window->show();
    QString Preselected;
    WhenTheLanguageDialogShows([&](TfmSelectLanguage &Dialog) {
        Preselected = Dialog.cmbLanguage->currentText();
        Dialog.cmbLanguage->setCurrentIndex(Dialog.cmbLanguage->findText("German"));
        Dialog.btnOK->click();
    });
    // The waiting is what runs the event loop: the posted question opens inside it, the poll picks
    // German and clicks OK, and the condition then becomes true.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Language().CurrentLanguage() == "German"; }));
    EXPECT_EQ(Preselected.toStdString(), LanguageFromLocale(QLocale::system()));
    // A second language object, separate from the one the window uses, supplies the expected
    // texts, so the checks do not depend on the window having switched correctly.
    TLanguage German;
    German.SetLanguage("German");
    EXPECT_EQ(Find<QPushButton>("bbCopy")->text().toStdString(), German.Translate("Copy Value"));
    EXPECT_TRUE(Find<QLineEdit>("edCurrentColor")
                    ->text()
                    .endsWith(QString::fromStdString("(" + German.Translate("Hotkeys") + ")")))
        << "the hotkey hint is written again";
    EXPECT_EQ(LanguageDialogsWhileEventsRun(), 0) << "asked once only";

    EXPECT_TRUE(Window->close());
    // The window's place follows the other keys.
    EXPECT_EQ(TextFile::ReadFileBytes(PerUserPath()),
              FreshStartFile + ("WindowLeft=" + std::to_string(Window->x()) +
                                "\r\nWindowTop=" + std::to_string(Window->y()) +
                                "\r\nWindowWidth=" + std::to_string(Window->width()) + "\r\n"));
    EXPECT_FALSE(fs::exists(BinPath("hueloft.ini")));
}

TEST_F(MainWindowSettings, StoredValuesReachTheWindowAndTheNextSaveWritesWhatItShows)
{
    // One start and close of the window: the file it finds, what it must then show, and what it
    // must write back.
    struct TCase
    {
        const char *Name;
        std::vector<std::string> Arguments;
        // Any value but "portable" means the per-user file.
        const char *File; // "portable" or "per-user"
        const char *Keys;
        std::function<void(MainWindowSettings &, TfmZozezIruved &)> Check;
        int LanguageDialogs;
        // Null where only the survival of foreign keys is checked. The rows do not show the
        // window, and the files expected here hold no WindowLeft, WindowTop or WindowWidth, unlike
        // the one after the first start.
        const char *Saved; // the file after a close
    };
    const TCase Cases[] = {
        {"EveryKeySet",
         {},
         "per-user",
         "AutoCopy=1\r\nNumberOfColours=54\r\nColorChart=12\r\nHotkey=16449\r\nHotkeyFreeze=0\r\n"
         "ZoomState=3\r\nEnableOnTop=1\r\nExpand=1\r\nMixMode=2\r\nShowCssCode=1\r\nPickingArea=3\r\n"
         "Language=german\r\nColorManaged=0\r\n",
         [](MainWindowSettings &T, TfmZozezIruved &W) {
             // Each value differs from its default, so a key that was not read would show.
             // ZoomState counts the zoom actions: 0 is off, 1 is 3x, 2 is 9x and 3 is 15x.
             EXPECT_TRUE(T.Checked("acAutoCopy"));
             EXPECT_TRUE(T.Checked("acNumberOfColors54"));
             EXPECT_EQ(T.Find<QComboBox>("cmbDisplayType")->currentIndex(), 12);
             EXPECT_EQ(T.Platform.Record.Grabbers[0]->ShortCut(), 0x4041) << "Ctrl+A";
             EXPECT_EQ(T.Platform.Record.Grabbers[1]->ShortCut(), 0);
             EXPECT_TRUE(T.Checked("acZoom15x"));
             EXPECT_TRUE(T.Checked("acStayOnTop"));
             // Comparing the whole list also proves that the platform was asked once and not
             // again.
             EXPECT_EQ(T.Platform.Record.StayOnTopRequests, std::vector<bool>{true});
             EXPECT_TRUE(T.Find<QWidget>("rgMixingMode")->isVisibleTo(&W));
             EXPECT_EQ(T.Find<QButtonGroup>("rgMixingModeButtons")->checkedId(), 2);
             EXPECT_TRUE(T.Checked("acShowCss"));
             EXPECT_TRUE(T.Checked("acColorPickingArea7Px"));
             EXPECT_FALSE(T.Checked("acColorManaged"));
             EXPECT_EQ(Language().CurrentLanguage(), "german") << "another letter case is the same section";
         },
         0,
         "[Main]\r\nAutoCopy=1\r\nNumberOfColours=54\r\nColorChart=12\r\nHotkey=16449\r\nHotkeyFreeze=0\r\n"
         "ZoomState=3\r\nEnableOnTop=1\r\nExpand=1\r\nMixMode=2\r\nShowCssCode=1\r\nPickingArea=3\r\n"
         "Language=german\r\nColorManaged=0\r\nUnknown=x\r\n"},
        {"ValuesTheWindowCannotShow",
         {},
         "per-user",
         "AutoCopy=true\r\nNumberOfColours=20\r\nColorChart=18\r\nHotkey=0\r\nZoomState=7\r\nMixMode=-1\r\n"
         "PickingArea=9\r\nLanguage=\r\n",
         [](MainWindowSettings &T, TfmZozezIruved &) {
             // Only a number switches this on: the word "true" leaves it off, and the save turns
             // it into 0.
             EXPECT_FALSE(T.Checked("acAutoCopy"));
             // No action stands for 20, so the group has nothing checked and the save writes 0.
             // ColorChart=18 and ZoomState=7 likewise fall back to 0, in the window and in the
             // file.
             EXPECT_EQ(T.Find<QActionGroup>("NumberOfColorsGroup")->checkedAction(), nullptr);
             EXPECT_EQ(T.Find<QComboBox>("cmbDisplayType")->currentIndex(), 0);
             EXPECT_EQ(T.Platform.Record.Grabbers[0]->ShortCut(), 0);
             EXPECT_TRUE(T.Checked("acZoomDisable"));
             // checkedId() gives -1 when no button is checked, which equals the stored value, so
             // MixMode=-1 comes through the save unchanged.
             EXPECT_EQ(T.Find<QButtonGroup>("rgMixingModeButtons")->checkedId(), -1);
             // Unlike the number of colours, a picking area without an action is kept: nothing is
             // checked, yet the save writes 9 back.
             EXPECT_EQ(T.Find<QActionGroup>("PickingAreaGroup")->checkedAction(), nullptr);
             EXPECT_EQ(Language().CurrentLanguage(), "English") << "an empty name is English, without asking";
             EXPECT_EQ(Language().Translate("Copy Value"), "Copy Value");
         },
         0,
         "[Main]\r\nAutoCopy=0\r\nNumberOfColours=0\r\nColorChart=0\r\nHotkey=0\r\nZoomState=0\r\n"
         "MixMode=-1\r\nPickingArea=9\r\nLanguage=English\r\nUnknown=x\r\nHotkeyFreeze=24666\r\nEnableOnTop="
         "0\r\n"
         "Expand=0\r\nShowCssCode=0\r\nColorManaged=1\r\n"},
        {"AnUnknownLanguageAsksAgain",
         {},
         "per-user",
         "Language=Klingon\r\n",
         [](MainWindowSettings &, TfmZozezIruved &) {
             // Checked before any event has run, so this is the guess from the locale and not an
             // answer. The dialog that follows is the one counted for this row.
             EXPECT_EQ(Language().CurrentLanguage(), LanguageFromLocale(QLocale::system()));
         },
         1,
         nullptr},
        {"TheSwitchTakesThePortableFile",
         {"-ini"},
         "portable",
         "ZoomState=2\r\nLanguage=English\r\n",
         [](MainWindowSettings &T, TfmZozezIruved &) { EXPECT_TRUE(T.Checked("acZoom9x")); },
         0,
         nullptr},
        {"TheSwitchInUpperCaseIsNoSwitch",
         {"-INI"},
         "per-user",
         "ZoomState=2\r\nLanguage=English\r\n",
         [](MainWindowSettings &T, TfmZozezIruved &) { EXPECT_TRUE(T.Checked("acZoom9x")); },
         0,
         nullptr},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // A new home for each row, so a per-user file saved by an earlier row cannot be picked up
        // by a later one.
        TTemporaryHome RowHome{TTemporaryHome::TStart::First};
        // Emptied so that Grabbers[0] and the requests recorded belong to this row's window. The
        // previous window has to be gone by now, as the reset further down ensures.
        Platform.Record = {};
        Place.Arguments = Row.Arguments;
        // Answered where the program keeps its answers: beside the portable file with it.
        DontAskAgain::Set(Place, CloseQuestionId);
        const std::string Path = std::string(Row.File) == "portable" ? BinPath("hueloft.ini")
                                                                     : RowHome.SettingsPath().toStdString();
        // A section the window does not know, placed after [Main]. Keys that the save adds must
        // therefore land before it, at the end of [Main].
        const std::string Extra = "[Other]\r\nKept=1\r\n";
        WriteAll(Path, std::string("[Main]\r\n") + Row.Keys + "Unknown=x\r\n" + Extra);

        Open();
        Row.Check(*this, *Window);
        EXPECT_EQ(LanguageDialogsWhileEventsRun(), Row.LanguageDialogs);
        EXPECT_TRUE(Window->close());
        // Destroyed inside the loop, while the row's home still exists, and before the file is
        // read for comparison.
        Window.reset();

        // Unknown keys and sections stay where they were; known keys keep their places and
        // keys the file lacked follow them.
        const std::string Saved = TextFile::ReadFileBytes(Path);
        if (Row.Saved) {
            EXPECT_EQ(Saved, Row.Saved + Extra);
        }
        EXPECT_NE(Saved.find("Unknown=x\r\n"), std::string::npos) << Saved;
        EXPECT_NE(Saved.find(Extra), std::string::npos) << Saved;
        // Only the portable row leaves this file; for the others the removal finds nothing and
        // does no harm. The next row must start without it, and without this row's language.
        fs::remove(BinPath("hueloft.ini"));
        Language().SetLanguage("");
    }
}

TEST_F(MainWindowSettings, TheWindowComesBackWhereItWasUnlessNoScreenShowsThatPlace)
{
    // Positions are taken relative to the available area, because a primary screen need not begin
    // at 0,0 and panels may take part of it.
    const QRect Screen = QGuiApplication::primaryScreen()->availableGeometry();
    WriteAll(PerUserPath(), "[Main]\r\nLanguage=English\r\nWindowLeft=" + std::to_string(Screen.left() + 30) +
                                "\r\nWindowTop=" + std::to_string(Screen.top() + 40) +
                                "\r\nWindowWidth=700\r\n");
    Open();
    EXPECT_EQ(Window->pos(), Screen.topLeft() + QPoint(30, 40));
    EXPECT_EQ(Window->width(), 700);
    // Must come before the second file is written: destroying the window can save its settings,
    // which would overwrite the new file.
    Window.reset();

    // Saved on a screen that is gone: centred on the one present, at no less than its width.
    WriteAll(PerUserPath(), "[Main]\r\nLanguage=English\r\nWindowLeft=50000\r\nWindowTop=40\r\n"
                            "WindowWidth=10\r\n");
    Open();
    // 50000 lies beyond the screen, so the saved place is dropped even though its top of 40 would
    // fit. The width of 10 is raised to the window's minimum.
    EXPECT_TRUE(Screen.contains(Window->geometry())) << Window->x() << "," << Window->y();
    EXPECT_EQ(Window->width(), Window->minimumWidth());
}

TEST_F(MainWindowSettings, TheStartupListBesideTheProgramOpensAtEveryStart)
{
    WriteAll(PerUserPath(), "[Main]\r\nLanguage=English\r\n");
    WriteAll(BinPath("hueloft.txt"), "FF 00 00 Red\r\n00 80 FF\r\n");
    for (int Start = 1; Start <= 2; ++Start) {
        SCOPED_TRACE(Start);
        Open();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Window->ColorListController().IsReading(); }, 10000));
        // A TColor has red in its lowest byte while the file lists red first, so "FF 00 00"
        // becomes 0x0000FF and "00 80 FF" becomes 0xFF8000.
        EXPECT_EQ(Window->ColorList().Colors(), (std::vector<TColor>{0x0000FF, 0xFF8000}));
        EXPECT_EQ(Window->Comments().GetComment(0x0000FF), "Red");
        // Emptied before the close, so that a window which wrote its list back would damage the
        // file, and the second start and the final comparison would both show it.
        Window->ColorList().ReplaceAll({}, TComments());
        EXPECT_TRUE(Window->close());
        Window.reset();
    }
    EXPECT_EQ(TextFile::ReadFileBytes(BinPath("hueloft.txt")), "FF 00 00 Red\r\n00 80 FF\r\n")
        << "the start-up list is only ever read";
}

TEST_F(MainWindowSettings, ABigStartupListArrivesWholeBelowWhatWasCapturedWhileItWasRead)
{
    WriteAll(PerUserPath(), "[Main]\r\nLanguage=English\r\n");
    std::string List;
    char Line[32];
    for (unsigned Index = 0; Index < MaxListEntries; ++Index) {
        // The low byte of Index is written as red, so each colour equals its own index and none
        // repeats. The last one, 99999 or 0x01869F, is written as "9F 86 01 Swatch 99999", which
        // fits the buffer.
        std::snprintf(Line, sizeof Line, "%02X %02X %02X Swatch %u\r\n", Index & 0xFF, (Index >> 8) & 0xFF,
                      Index >> 16, Index);
        List += Line;
    }
    WriteAll(BinPath("hueloft.txt"), List);
    Open();
    // The window is made and the read runs beside it; its list can only arrive through
    // the event loop, which has not run yet, so this capture comes first.
    ASSERT_TRUE(Window->ColorListController().IsReading());
    Window->ColorListController().AddCurrentColor(0xABCDEF);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Window->ColorListController().IsReading(); }, 10000));

    const std::vector<TColor> &Colors = Window->ColorList().Colors();
    // The full limit from the file plus the one capture: the list that was read is not cut to make
    // room. 0xABCDEF is larger than any index, so it cannot coincide with an entry of the file.
    ASSERT_EQ(Colors.size(), MaxListEntries + 1);
    // The capture stays on top and the file's first entry, index 0, follows directly below it.
    EXPECT_EQ(Colors.front(), 0xABCDEFu);
    EXPECT_EQ(Colors[1], 0x000000u);
    EXPECT_EQ(Colors.back(), 0x01869Fu);
    EXPECT_EQ(Window->Comments().GetComment(0x01869F), "Swatch 99999");
    EXPECT_FALSE(Window->ColorListController().CanUndo()) << "the start-up list is no step of the user's";
}

TEST_F(MainWindowSettings, TheLanguageCommandRetranslatesTheWindowAndOpenWheelsOrKeepsAllOnCancel)
{
    WriteAll(PerUserPath(), "[Main]\r\nLanguage=English\r\n");
    Open();
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    // A QPointer turns null if the wheel is destroyed, so the later ASSERT tells a wheel that was
    // retranslated in place from one that was closed.
    QPointer<TfmWheels> Wheel = OpenColorWheel(Window.get(), 0x0000FF, 18, TWheelType::RGB);
    ASSERT_TRUE(Wheel);
    EXPECT_EQ(Wheel->windowTitle().toStdString(), Translate("RGB Color Wheel"));

    QString Preselected;
    bool FixedSize = false;
    // Armed before the trigger, which returns only after the dialog has closed; the checks below
    // it therefore need no waiting.
    WhenTheLanguageDialogShows([&](TfmSelectLanguage &Dialog) {
        Preselected = Dialog.cmbLanguage->currentText();
        FixedSize = Dialog.minimumSize() == Dialog.maximumSize();
        Dialog.reject();
    });
    Find<QAction>("acLanguage")->trigger();
    EXPECT_EQ(Preselected, "English");
    EXPECT_TRUE(FixedSize) << "a small dialog offers no maximise button";
    EXPECT_EQ(Language().CurrentLanguage(), "English");
    EXPECT_EQ(Find<QPushButton>("bbCopy")->text(), "Copy Value");

    WhenTheLanguageDialogShows([&](TfmSelectLanguage &Dialog) {
        Dialog.cmbLanguage->setCurrentIndex(Dialog.cmbLanguage->findText("French"));
        Dialog.btnOK->click();
    });
    Find<QAction>("acLanguage")->trigger();
    TLanguage French;
    French.SetLanguage("French");
    EXPECT_EQ(Language().CurrentLanguage(), "French");
    EXPECT_EQ(Find<QPushButton>("bbCopy")->text().toStdString(), French.Translate("Copy Value"));
    EXPECT_EQ(Find<QAction>("acHotkeys")->text().toStdString(), French.Translate("Hotkeys"));
    ASSERT_TRUE(Wheel);
    EXPECT_EQ(Wheel->windowTitle().toStdString(), French.Translate("RGB Color Wheel"));
    // The QPointer owns nothing, so the test removes the wheel itself before it closes the window.
    delete Wheel.data();

    EXPECT_TRUE(Window->close());
    EXPECT_NE(TextFile::ReadFileBytes(PerUserPath()).find("Language=French\r\n"), std::string::npos);
}

TEST_F(MainWindowSettings, TheSessionsEndSavesAndTheWindowGoesOnUntilItCloses)
{
    WriteAll(PerUserPath(), "[Main]\r\nLanguage=English\r\n");
    Open();
    Window->show();
    Find<QAction>("acAutoCopy")->setChecked(true);
    // Writes the file at once and leaves the window open. The close further down has to write
    // again, or AutoCopy would stay at 1.
    Window->SaveSettingsForSessionEnd();
    EXPECT_NE(TextFile::ReadFileBytes(PerUserPath()).find("AutoCopy=1\r\n"), std::string::npos);
    EXPECT_TRUE(Window->isVisible()) << "the user may still cancel the session's end";

    // Cancelled: what changes afterwards is saved at the close as ever.
    Find<QAction>("acAutoCopy")->setChecked(false);
    EXPECT_TRUE(Window->close());
    EXPECT_NE(TextFile::ReadFileBytes(PerUserPath()).find("AutoCopy=0\r\n"), std::string::npos);
}

TEST_F(MainWindowSettings, ASettingsFileTooLargeToReadIsMovedAsideAndTheUserToldOnce)
{
    WriteAll(PerUserPath(), "[Main]\r\nLanguage=English\r\nZoomState=3\r\n");
    // One byte over the limit, the smallest size that is refused. Growing the file keeps its first
    // lines, so ZoomState=3 is still in it; finding 3x checked and not 15x shows that nothing was
    // taken from it.
    fs::resize_file(PerUserPath(), std::uintmax_t(MaxSettingsFileSize) + 1);
    std::vector<QString> Told;
    Dialogs.OnShowError = [&](const QString &Text) { Told.push_back(Text); };
    Open();
    // Lets the posted message arrive. A language question may come along, because the stored
    // language was not read either; it is closed here and its count does not matter.
    LanguageDialogsWhileEventsRun();
    ASSERT_EQ(Told.size(), 1u);
    EXPECT_TRUE(Told[0].contains(QString::fromStdString(PerUserPath() + ".too-large")))
        << Told[0].toStdString();
    EXPECT_TRUE(Checked("acZoom3x")) << "the defaults";
    EXPECT_TRUE(Window->close());
    // The close has written a new, small file under the usual name, so the second start finds a
    // readable one and has nothing to tell.
    EXPECT_LT(fs::file_size(PerUserPath()), 1024u);

    Told.clear();
    Window.reset();
    Open();
    LanguageDialogsWhileEventsRun();
    EXPECT_TRUE(Told.empty());
    // Neither the save nor the second start touched the file that was set aside.
    EXPECT_EQ(fs::file_size(PerUserPath() + ".too-large"), std::uintmax_t(MaxSettingsFileSize) + 1);
}

// A folder where the settings file should be: it can be neither read nor replaced, and the
// failure names it.
class MainWindowSettingsFailure : public MainWindowSettings
{
protected:
    // Call it after Open(), so that the window has read a good file and only its save fails. The
    // file has to go first, as a folder cannot be made under a name that is taken.
    void BlockTheSettingsFile()
    {
        fs::remove(PerUserPath());
        fs::create_directories(PerUserPath());
    }
};

TEST_F(MainWindowSettingsFailure, AtANormalCloseTheUserIsToldWhichFileAndTheWindowStillCloses)
{
    WriteAll(PerUserPath(), "[Main]\r\nLanguage=English\r\n");
    Open();
    BlockTheSettingsFile();
    QString Told;
    Dialogs.OnShowError = [&](const QString &Text) { Told = Text; };
    // The failed save does not veto the close: close() still returns true.
    EXPECT_TRUE(Window->close());
    EXPECT_TRUE(Told.contains(QString::fromStdString(PerUserPath()))) << Told.toStdString();
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(MainWindowSettingsFailure, AnEndFromOutsideTellsStandardErrorAndShowsNoBox)
{
    WriteAll(PerUserPath(), "[Main]\r\nLanguage=English\r\n");
    Open();
    Window->show();
    BlockTheSettingsFile();
    std::ostringstream Err;
    // Standard error is caught in a string for this one call. The old buffer must be put back
    // before Err is destroyed, or std::cerr would write through a dangling pointer.
    std::streambuf *const Old = std::cerr.rdbuf(Err.rdbuf());
    Window->EndInOrder();
    std::cerr.rdbuf(Old);
    EXPECT_NE(Err.str().find(PerUserPath()), std::string::npos) << Err.str();
    // The message is there as soon as EndInOrder() returns, but the window may close only once the
    // event loop runs, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Window->isVisible(); }));
}

TEST_F(MainWindowSettingsFailure, AWindowDestroyedWithoutClosingTellsStandardErrorAndShowsNoBox)
{
    WriteAll(PerUserPath(), "[Main]\r\nLanguage=English\r\n");
    Open();
    BlockTheSettingsFile();
    bool BoxShown = false;
    Dialogs.OnShowError = [&](const QString &) { BoxShown = true; };
    std::ostringstream Err;
    std::streambuf *const Old = std::cerr.rdbuf(Err.rdbuf());
    // Destroying the window without close() is the step under test: the destructor path still
    // tries to save, and reports its failure to standard error.
    Window.reset();
    std::cerr.rdbuf(Old);
    EXPECT_FALSE(BoxShown);
    EXPECT_NE(Err.str().find(PerUserPath()), std::string::npos) << Err.str();
}

TEST_F(MainWindowSettings, AnEndFromOutsideDuringTheLanguageDialogSavesFirstAndFreesTheGrabbersLast)
{
    // The unknown language makes the dialog open, and ZoomState=2 is a value other than the
    // default, so the save can be told from one of mere defaults.
    WriteAll(PerUserPath(), "[Main]\r\nZoomState=2\r\nLanguage=Klingon\r\n");
    // The close question is not set aside: an end from outside must never ask it.
    QFile::remove(Home.ConfigPath() + "/Hueloft/dialogs.ini");
    Open();
    Window->show();

    std::vector<std::string> Order;
    std::string SavedWhileOpen;
    // Stands in for the program's main loop. The dialog's loop runs nested inside it, so an end
    // asked for from within has to unwind the inner loop before the window can go.
    QEventLoop MainLoop;
    QObject::connect(Window.get(), &QObject::destroyed, &MainLoop, &QEventLoop::quit);
    WhenTheLanguageDialogShows([&](TfmSelectLanguage &Dialog) {
        // The dialog is freed once its exec() has returned.
        QObject::connect(&Dialog, &QObject::destroyed, [&] {
            Order.push_back("dialog gone, grabbers " + std::to_string(Platform.Record.Grabbers.size()));
        });
        // Called while the dialog's exec() is still on the stack. The file is read straight
        // afterwards, which proves that the save happens inside this call and does not wait for
        // the dialog to end.
        Window->EndInOrder();
        SavedWhileOpen = TextFile::ReadFileBytes(PerUserPath());
        Order.push_back("saved, grabbers " + std::to_string(Platform.Record.Grabbers.size()));
    });
    QTimer Watch;
    // The window was shown before the loop began, so the first tick that finds it hidden marks its
    // close. By then the grabbers must already be freed.
    QObject::connect(&Watch, &QTimer::timeout, [&] {
        if (!Window->isVisible()) {
            Order.push_back("window closed, grabbers " + std::to_string(Platform.Record.Grabbers.size()));
            MainLoop.quit();
        }
    });
    Watch.start(5);
    // A limit of ten seconds, so that an end which does not come fails the comparison below and
    // does not hang the test.
    QTimer::singleShot(10000, &MainLoop, &QEventLoop::quit);
    MainLoop.exec();

    EXPECT_EQ(Order, (std::vector<std::string>{"saved, grabbers 2", "dialog gone, grabbers 2",
                                               "window closed, grabbers 0"}));
    EXPECT_NE(SavedWhileOpen.find("ZoomState=2\r\n"), std::string::npos) << SavedWhileOpen;
    // The dialog was not answered, so the language saved is the guess from the locale; the unknown
    // name from the file is gone.
    EXPECT_NE(SavedWhileOpen.find("Language=" + LanguageFromLocale(QLocale::system()) + "\r\n"),
              std::string::npos)
        << SavedWhileOpen;
    // Whatever the close did after the early save, the file's bytes stayed the same.
    EXPECT_EQ(TextFile::ReadFileBytes(PerUserPath()), SavedWhileOpen);
}

} // namespace
