// Opening and saving the colour list at the main window, with the file dialogs and the
// message box answered by the tests and real files in a temporary folder.
#include "window/GUIMain.h"

#include "base/Error.h"
#include "lang/GUILang.h"
#include "list/ColorListFiles.h"
#include "list/ColorListModel.h"
#include "list/CommentStore.h"
#include "support/MainWindowFixture.h"
#include "window/GUIColorListController.h"
#include "window/GUIColorListView.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using TestSupport::Child;

// Takes int values because a braced list of char would reject constants such as 0xFF where char is
// signed. Building the string byte by byte also keeps the zero bytes, at which a plain C string
// would end.
std::string Bytes(std::initializer_list<int> Values)
{
    std::string Result;
    for (int Value : Values)
        Result.push_back(static_cast<char>(Value));
    return Result;
}

// Blue with the comment A on top, red without a comment below, as an ACO file: a version 1
// and a version 2 section, bottom entry first.
const std::string TwoColorACO = Bytes({0x00, 0x01, 0x00, 0x02,                                           //
                                       0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,       //
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00,       //
                                       0x00, 0x02, 0x00, 0x02,                                           //
                                       0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
                                       0x00, 0x00, 0x01, 0x00, 0x00,                                     //
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, //
                                       0x00, 0x00, 0x02, 0x00, 0x41, 0x00, 0x00});

// A HEX palette of Count different colours: the first is 000000, the last Count - 1.
std::string ManyColoursHEX(std::size_t Count)
{
    std::string Text;
    char Line[32];
    for (std::size_t Index = 0; Index < Count; ++Index) {
        // Six hex digits with leading zeros, one colour a line: index 255 gives 0000ff. The buffer
        // has room for a 64-bit index in full, 16 digits with the line break and the final zero.
        std::snprintf(Line, sizeof Line, "%06zx\n", Index);
        Text += Line;
    }
    return Text;
}

// The gate of a TGatedFileStore; the test keeps it, since the store goes with the window.
struct TReadGate
{
    // Guards Open and Stopped, which the test's thread and the reading thread share.
    std::mutex Mutex;
    // The plain std::condition_variable has no wait that takes a stop token; this one has.
    std::condition_variable_any Changed;
    bool Open = false;
    bool Stopped = false;

    void OpenIt()
    {
        // Open changes under the mutex, so a reader that has just found the gate shut cannot miss
        // the notification before it starts to wait.
        const std::lock_guard Lock(Mutex);
        Open = true;
        Changed.notify_all();
    }
    bool WasStopped()
    {
        const std::lock_guard Lock(Mutex);
        return Stopped;
    }
};

// A file store whose reads wait until the test opens the gate, or until they are asked to
// stop, so that a test sees the window while a read is under way.
class TGatedFileStore final : public TListFileStore
{
public:
    explicit TGatedFileStore(std::shared_ptr<TReadGate> Gate) : FGate(std::move(Gate)) {}
    TColorListData Read(const std::string &Path, std::stop_token Stop) override
    {
        std::unique_lock Lock(FGate->Mutex);
        // The wait returns the value of its condition: true once the gate is open, false if a stop
        // was requested while it was still shut. The mutex is held again in both cases, so Stopped
        // is set under it.
        if (!FGate->Changed.wait(Lock, Stop, [this] { return FGate->Open; })) {
            FGate->Stopped = true;
            throw TListReadStopped();
        }
        // The gate is let go before the real reading, so the test can use it without waiting for
        // the whole file.
        Lock.unlock();
        return OpenColorListFile(Path, Stop);
    }
    void Write(const std::string &, std::string_view) override {}

private:
    std::shared_ptr<TReadGate> FGate;
};

// The file dialogs and the error box are replaced by functions that record what they were shown
// and answer from the members below, so a test sets ChosenPath and ChosenFilter, triggers a
// command and then looks at the list, Errors or the file. Reading ends on a worker thread, which
// is why Open waits, while Save returns with its work done.
class ColorListFiles : public TestSupport::TMainWindowTest
{
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        // A failed ASSERT in the base SetUp ends only that function. Going on would use a window
        // that may not exist.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Folder.isValid());
        Dialogs.OnShowError = [this](const QString &Text) { Errors.push_back(Text.toStdString()); };
        // The answers are read when the dialog is asked for, not when this function is set, so a
        // test can change ChosenPath between two commands. No path means that the user cancelled.
        Dialogs.OnChooseOpenFile = [this](const QString &Filter) -> std::optional<QString> {
            OpenFilter = Filter;
            return ChosenPath;
        };
        Dialogs.OnChooseSaveFile = [this](const QStringList &Filters,
                                          const QString &Suffix) -> std::optional<TSaveFileChoice> {
            SaveFilters = Filters;
            DefaultSuffix = Suffix;
            // Counted before the answer is looked at, so a cancelled dialog counts too.
            ++SaveDialogs;
            if (!ChosenPath)
                return std::nullopt;
            return TSaveFileChoice{*ChosenPath, ChosenFilter};
        };
    }

    std::string PathOf(const char *Name)
    {
        return QDir(Folder.path()).filePath(QString::fromUtf8(Name)).toStdString();
    }

    // Writes the bytes as they are, without changing line ends. The file is closed when the
    // function returns, so the content is complete before the path is used.
    std::string WriteFile(const char *Name, const std::string &Content)
    {
        const std::string Path = PathOf(Name);
        QFile File(QString::fromStdString(Path));
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Content.data(), static_cast<qint64>(Content.size()));
        return Path;
    }

    // Returns no value for a file that cannot be opened, which keeps a missing file apart from an
    // empty one.
    static std::optional<std::string> ReadFile(const std::string &Path)
    {
        QFile File(QString::fromStdString(Path));
        if (!File.open(QIODevice::ReadOnly))
            return std::nullopt;
        return File.readAll().toStdString();
    }

    void Open(const std::string &Path)
    {
        ChosenPath = QString::fromStdString(Path);
        Child<QAction>(*Window, "acOpen")->trigger();
        WaitForTheRead();
    }

    // The file is read on a worker thread; its list arrives through the event loop.
    void WaitForTheRead()
    {
        // Waiting runs the event loop, without which the finished list could not be delivered. It
        // returns at once if the command started no read, as for a missing file, and fails after
        // 10 seconds.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Window->ColorListController().IsReading(); }, 10000));
    }

    void Save(const std::string &Path, int Filter)
    {
        ChosenPath = QString::fromStdString(Path);
        ChosenFilter = Filter;
        // trigger() does nothing on a disabled action, so the actions are first brought in line
        // with the list that the test has just set.
        Window->UpdateActions();
        Child<QAction>(*Window, "acSave")->trigger();
    }

    // Removes the folder with all its files when the test ends.
    QTemporaryDir Folder;

    // The dialogs' answers and what they were shown.
    std::optional<QString> ChosenPath;
    // The position of the chosen entry in SaveFilters, counted from 0: 0 is text, 1 HTML, 2 ACO, 3
    // GPL, 4 ASE and 10 JSON.
    int ChosenFilter = 0;
    QString OpenFilter;
    QStringList SaveFilters;
    QString DefaultSuffix;
    int SaveDialogs = 0;
    std::vector<std::string> Errors;
};

struct TOpenCase
{
    const char *Name;
    const char *FileName; // the name alone picks the reader
    std::string Content;
    std::vector<TColor> Expected;
    std::vector<std::pair<TColor, std::string>> Comments;
};

TEST_F(ColorListFiles, OpeningAFileReplacesTheListAndAllComments)
{
    // The expected colours are listed from the top entry down. Text keeps the order of its lines,
    // while ACO, GPL, PAL and HEX hold the bottom entry first: the HEX lines ff0000 and 0000ff
    // give blue above red.
    const TOpenCase Cases[] = {
        {"Text", "colours.txt", "ff 80 00 orange\r\n00 00 FF\r\n", {Orange, Blue}, {{Orange, "orange"}}},
        {"TextWithoutExtension", "colours", "00-FF-00 leaf\n", {Green}, {{Green, "leaf"}}},
        {"ACO", "swatches.aco", TwoColorACO, {Blue, Red}, {{Blue, "A"}}},
        {"ACOInUpperCase", "SWATCHES.ACO", TwoColorACO, {Blue, Red}, {{Blue, "A"}}},
        {"GPL",
         "palette.gpl",
         "GIMP Palette\nName: x\n#\n255 0 0\t\n0 0 255\tA\n",
         {Blue, Red},
         {{Blue, "A"}}},
        {"PAL", "pixels.pal", "JASC-PAL\r\n0100\r\n2\r\n255 0 0\r\n0 0 255\r\n", {Blue, Red}, {}},
        {"HEX", "pixels.hex", "ff0000\n0000ff\n", {Blue, Red}, {}},
        {"JSON",
         "tokens.json",
         R"({"a": {"$type": "color", "$value": "#0000ff", "$description": "A"}})",
         {Blue},
         {{Blue, "A"}}},
    };
    for (const TOpenCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // Each row starts from a list with a repeated colour, comments and a selection, so
        // anything that survives the opening shows up below.
        SetEntries({Green, Orange, Green}, {{Green, "old"}, {Orange, "older"}});
        Window->ColorList().SetSelectedIndex(1);
        Open(WriteFile(Row.FileName, Row.Content));

        EXPECT_TRUE(Errors.empty());
        EXPECT_EQ(Entries(), Row.Expected);
        // The expected comments go through a TComments too, so a colour without one is compared
        // with whatever the store itself answers for it.
        TComments Expected;
        for (const auto &[Color, Text] : Row.Comments)
            Expected.SetComment(Color, Text, true);
        // Comments of colours the file does not hold are gone too.
        for (TColor Color : {Red, Green, Blue, Orange})
            EXPECT_EQ(Comment(Color), Expected.GetComment(Color)) << Color;
        EXPECT_EQ(Window->ColorList().SelectedIndex(), -1);
    }
}

TEST_F(ColorListFiles, TheOpenDialogOffersEveryReadableListFile)
{
    // Cancels the dialog. The filter is recorded before the answer is given, so it can still be
    // checked and no file is read.
    ChosenPath.reset();
    Child<QAction>(*Window, "acOpen")->trigger();
    EXPECT_EQ(OpenFilter, QStringLiteral("Colour List (*.txt *.aco *.gpl *.ase *.act *.pal *.hex *.json)"));

    Language().SetLanguage("German");
    // The captions are not translated again here, so the dialog must look up its text each time it
    // opens.
    Child<QAction>(*Window, "acOpen")->trigger();
    EXPECT_EQ(OpenFilter, QStringLiteral("Farbliste (*.txt *.aco *.gpl *.ase *.act *.pal *.hex *.json)"));
}

struct TBrokenFileCase
{
    const char *Name;
    const char *FileName;
    std::string Content;
    const char *Message; // the reader's message
};

TEST_F(ColorListFiles, AFileThatFailsLeavesTheListAndItsCommentsExactlyAsTheyWere)
{
    // Some messages follow from the bytes. The text file named .aco starts with FF, bytes 0x46
    // 0x46, which read as a version number make 0x4646 = 17990. TwoColorACO is 62 bytes long, so
    // keeping 61 cuts off the last byte of the final name. The HEX file is one colour over the
    // limit.
    const TBrokenFileCase Cases[] = {
        // The good first line must not reach the list either.
        {"TextLineStartingWithASpace", "broken.txt", "FF 00 00 red\r\n 00 00 FF\r\n",
         "\"$ 0\" is an invalid integer"},
        {"TextWithBadDigits", "broken.txt", "GG 00 00\r\n", "\"$GG\" is an invalid integer"},
        {"ACOVersion", "broken.aco", Bytes({0x00, 0x03}), "Unsupported version: 3"},
        {"ACOCutShort", "short.aco", TwoColorACO.substr(0, 61), "Stream read error"},
        {"EmptyACO", "empty.aco", "", "The file is empty"},
        {"GPLBareSign", "broken.gpl", "GIMP Palette\n1 2 -\tname\n", "\"-\" is an invalid integer"},
        {"TextFileNamedACO", "list.aco", "FF 00 00 red\r\n", "Unsupported version: 17990"},
        {"ASESignature", "broken.ase", "ASEX", "Bad signature: not an Adobe Swatch Exchange file"},
        {"MoreColoursThanAListHolds", "many.hex", ManyColoursHEX(MaxListEntries + 1),
         "A colour list holds at most 100000 colours; this file has more"},
        {"HEXLine", "broken.hex", "ff0000\nred\n", "Line 2 is not an RRGGBB colour"},
    };
    for (const TBrokenFileCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // Errors grows over the whole test, so it is emptied for each row to let the count of one
        // below hold.
        Errors.clear();
        // Blue has a comment but no entry. A restore that went through the listed colours alone
        // would lose it.
        SetEntries({Green, Orange, Green}, {{Green, "old"}, {Orange, ""}, {Blue, "kept though unlisted"}});
        Window->ColorList().SetSelectedIndex(2);
        // A copy, not a reference: it has to keep the old state while the file is being opened.
        const TComments CommentsBefore = Window->Comments();

        const std::string Path = WriteFile(Row.FileName, Row.Content);
        Open(Path);

        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_EQ(Errors[0], Path + " is not a correct colour list file: " + Row.Message);
        EXPECT_EQ(Entries(), (std::vector<TColor>{Green, Orange, Green}));
        EXPECT_TRUE(Window->Comments() == CommentsBefore);
        EXPECT_EQ(Window->ColorList().SelectedIndex(), 2);
    }
}

// A file store whose reads fail as an unreadable file does, whoever runs the test.
class TUnreadableFileStore final : public TListFileStore
{
public:
    TColorListData Read(const std::string &Path, std::stop_token) override
    {
        throw THueloftError("Cannot open " + Path + ": Permission denied");
    }
    void Write(const std::string &, std::string_view) override { ADD_FAILURE() << "nothing may be written"; }
};

// Holds a read at the gate to look at the window in the middle of it, then lets it finish with a
// list of the greatest allowed length.
TEST_F(ColorListFiles, TheWindowAnswersWhileAFileIsReadAndThenTheWholeListArrives)
{
    const auto Gate = std::make_shared<TReadGate>();
    Window->ColorListController().SetFileStore(std::make_unique<TGatedFileStore>(Gate));
    SetEntries({Green}, {{Green, "old"}});
    const std::string Path = WriteFile("many.hex", ManyColoursHEX(MaxListEntries));
    // Open() is not used because it waits for the end of the read, which cannot come while the
    // gate is shut.
    ChosenPath = QString::fromStdString(Path);
    Child<QAction>(*Window, "acOpen")->trigger();

    // The command returned while the file waits to be read: the window's loop runs, and
    // the list shows that it is being read.
    ASSERT_TRUE(Window->ColorListController().IsReading());
    const QProgressBar *Busy = Child<TColorListView>(*Window, "lbDraw")->BusyBar();
    ASSERT_NE(Busy, nullptr);
    EXPECT_FALSE(Busy->isHidden());
    // Nothing of the old list may change before the new one is complete.
    EXPECT_EQ(Entries(), std::vector<TColor>{Green});
    int Ticks = 0;
    QTimer Timer;
    QObject::connect(&Timer, &QTimer::timeout, [&] {
        // The gate opens from a timer of the window's own event loop, on the third tick. If the
        // command or the read blocked that loop, the gate would stay shut and the wait below would
        // fail.
        if (++Ticks == 3)
            Gate->OpenIt();
    });
    Timer.start(1);
    WaitForTheRead();

    EXPECT_GE(Ticks, 3);
    EXPECT_TRUE(Errors.empty());
    const std::vector<TColor> Read = Entries();
    // Exactly MaxListEntries colours are accepted; the test of failing files shows that one more
    // is refused.
    ASSERT_EQ(Read.size(), MaxListEntries);
    // The last line of the file is the top entry; 0x0186A0 - 1 written as rrggbb.
    EXPECT_EQ(Read.front(), 0x9F8601u);
    // The first line of the file, 000000, ends up as the bottom entry.
    EXPECT_EQ(Read.back(), 0x000000u);
    EXPECT_EQ(Comment(Green), "");
    EXPECT_TRUE(Busy->isHidden());
}

TEST_F(ColorListFiles, AReadStillRunningStopsWhenTheWindowGoes)
{
    // The gate is shared with the store, so it can still be asked after the window and its store
    // are gone.
    const auto Gate = std::make_shared<TReadGate>();
    Window->ColorListController().SetFileStore(std::make_unique<TGatedFileStore>(Gate));
    ChosenPath = QString::fromStdString(WriteFile("one.txt", "FF 00 00\r\n"));
    Child<QAction>(*Window, "acOpen")->trigger();
    ASSERT_TRUE(Window->ColorListController().IsReading());
    // The gate never opens: only the stop request lets the read end, or this would hang.
    Window.reset();
    // Looked at straight after the window is destroyed, without waiting, so the read must have
    // noticed the stop request by then.
    EXPECT_TRUE(Gate->WasStopped());
    // A read that was stopped is not a failure and must show no error box.
    EXPECT_TRUE(Errors.empty());
}

TEST_F(ColorListFiles, AFileThatCannotBeReadIsReportedAndChangesNothing)
{
    // The file has to exist although the store never looks inside it: a missing path is passed
    // over without a message, as the next test shows.
    const std::string Path = WriteFile("locked.txt", "FF 00 00\r\n");
    Window->ColorListController().SetFileStore(std::make_unique<TUnreadableFileStore>());
    SetEntries({Green}, {{Green, "old"}});
    Open(Path);
    ASSERT_EQ(Errors.size(), 1u);
    // The path appears twice: once from the window's sentence about the failed file and once from
    // the error that the store threw.
    EXPECT_EQ(Errors[0],
              Path + " is not a correct colour list file: Cannot open " + Path + ": Permission denied");
    EXPECT_EQ(Entries(), (std::vector<TColor>{Green}));
    EXPECT_EQ(Comment(Green), "old");
}

TEST_F(ColorListFiles, OpeningAMissingFileOrCancellingDoesNothing)
{
    SetEntries({Green}, {{Green, "old"}});
    Open(PathOf("missing.txt"));
    // A folder is treated like a missing file: nothing is read and no error is shown.
    Open(Folder.path().toStdString());
    ChosenPath.reset();
    Child<QAction>(*Window, "acOpen")->trigger();
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Entries(), (std::vector<TColor>{Green}));
    EXPECT_EQ(Comment(Green), "old");
}

TEST_F(ColorListFiles, CommandsFollowTheOpenedList)
{
    SetEntries({});
    Window->UpdateActions();
    ASSERT_FALSE(Child<QAction>(*Window, "acSave")->isEnabled());
    Open(WriteFile("two.txt", "FF 00 00\r\n00 FF 00\r\n"));
    EXPECT_TRUE(Child<QAction>(*Window, "acSave")->isEnabled());
    EXPECT_TRUE(Child<QAction>(*Window, "acClear")->isEnabled());
    // Opening leaves no entry selected, so there is nothing to copy although the list has colours.
    EXPECT_FALSE(Child<QAction>(*Window, "acCopy")->isEnabled());
    // An empty text file is a valid list of no colours, unlike an empty ACO file, which is an
    // error.
    Open(WriteFile("none.txt", ""));
    EXPECT_FALSE(Child<QAction>(*Window, "acSave")->isEnabled());
    EXPECT_FALSE(Child<QAction>(*Window, "acClear")->isEnabled());
}

struct TSaveCase
{
    const char *Name;
    const char *FileName;
    int Filter;
    std::string Expected;
};

// Only the last extension counts, in upper or lower case: my.colours.TXT is written as text even
// under the GPL entry. An extension without a writer, such as .bak, leaves the choice to the
// filter entry.
TEST_F(ColorListFiles, ATypedExtensionPicksItsWriterAndTheFilterEntryDecidesForAnyOtherName)
{
    const TSaveCase Cases[] = {
        {"Text", "list.txt", 0, "00 00 FF A\r\nFF 00 00\r\n"},
        {"ACOTypedUnderTheTextEntry", "list1.aco", 0, TwoColorACO},
        {"ACO", "swatches.aco", 2, TwoColorACO},
        {"GPL", "colours.gpl", 3, "GIMP Palette\r\nName: colours\r\n#\r\n255 0 0\t\r\n0 0 255\tA\r\n"},
        {"TextTypedUnderTheGPLEntry", "my.colours.TXT", 3, "00 00 FF A\r\nFF 00 00\r\n"},
        {"UnknownExtensionTakesTheEntry", "colours.bak", 3,
         "GIMP Palette\r\nName: colours\r\n#\r\n255 0 0\t\r\n0 0 255\tA\r\n"},
    };
    for (const TSaveCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // Blue is the top entry, so text writes it first, while GPL and ACO start with red at the
        // bottom. The Name line of the GPL file is the file name without its extension.
        SetEntries({Blue, Red}, {{Blue, "A"}});
        const std::string Path = PathOf(Row.FileName);
        Save(Path, Row.Filter);
        EXPECT_TRUE(Errors.empty());
        EXPECT_EQ(ReadFile(Path), Row.Expected);
        EXPECT_EQ(Entries(), (std::vector<TColor>{Blue, Red}));
    }
}

TEST_F(ColorListFiles, TheHTMLTableUsesTheNotationSelectedNow)
{
    // The comment looks like a tag, so the page must hold it as &lt;b&gt; for a browser to show it
    // as text.
    SetEntries({Orange}, {{Orange, "<b>"}});
    // Entry 5 is HSB/HSV. Orange, FF8000, has full red, half green and no blue, which gives a hue
    // of about 30 degrees with saturation and brightness at 100%.
    Child<QComboBox>(*Window, "cmbDisplayType")->setCurrentIndex(5);
    const std::string Path = PathOf("table.htm");
    Save(Path, 1);
    const std::optional<std::string> Page = ReadFile(Path);
    ASSERT_TRUE(Page);
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // page begins.
    EXPECT_EQ(Page->rfind("<!DOCTYPE html>\r\n", 0), 0u);
    EXPECT_NE(Page->find("\r\n<th>HSB/HSV Colour Code</th>\r\n"), std::string::npos);
    EXPECT_NE(Page->find("\r\n<td style=\"background-color:#FF8000\"></td>\r\n<td>30\u00B0 100% 100%</td>\r\n"
                         "<td>&lt;b&gt;</td>\r\n"),
              std::string::npos);
}

TEST_F(ColorListFiles, TheSaveDialogOffersEveryFormat)
{
    SetEntries({Red});
    ChosenPath.reset();
    Child<QAction>(*Window, "acSave")->trigger();
    // The order matters beyond the display: the number that the dialog returns is a position in
    // this list, and the Filter values given to Save rely on it.
    EXPECT_EQ(SaveFilters, (QStringList{QStringLiteral("Colour List (*.txt)"), QStringLiteral("HTML (*.htm)"),
                                        QStringLiteral("ACO (*.aco)"), QStringLiteral("GPL (*.gpl)"),
                                        QStringLiteral("ASE (*.ase)"), QStringLiteral("ACT (*.act)"),
                                        QStringLiteral("PAL (*.pal)"), QStringLiteral("HEX (*.hex)"),
                                        QStringLiteral("CSS (*.css)"), QStringLiteral("SCSS (*.scss)"),
                                        QStringLiteral("JSON (*.json)")}));
    EXPECT_EQ(DefaultSuffix, QStringLiteral("txt"));

    Language().SetLanguage("German");
    Child<QAction>(*Window, "acSave")->trigger();
    EXPECT_EQ(SaveFilters.value(0), QStringLiteral("Farbliste (*.txt)"));
    EXPECT_EQ(SaveFilters.value(1), QStringLiteral("HTML (*.htm)"));
}

TEST_F(ColorListFiles, AnEmptyListOpensNoSaveDialog)
{
    SetEntries({});
    ChosenPath = QString::fromStdString(PathOf("empty.txt"));
    Child<QAction>(*Window, "acSave")->trigger();
    // The command is greyed out; its handler refuses as well when reached another way.
    emit Child<QAction>(*Window, "acSave")->triggered(false);
    EXPECT_EQ(SaveDialogs, 0);
    EXPECT_FALSE(ReadFile(PathOf("empty.txt")));
}

TEST_F(ColorListFiles, AWriteThatFailsNamesTheFileAndChangesNothing)
{
    // A path below a regular file can never be created.
    const std::string Blocker = WriteFile("plain", "x");
    const std::string Path = Blocker + "/list.txt";
    SetEntries({Blue, Red}, {{Blue, "A"}});
    Window->ColorList().SetSelectedIndex(1);
    const TComments CommentsBefore = Window->Comments();
    Save(Path, 0);

    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].rfind("Cannot write " + Path + ": ", 0), 0u) << Errors[0];
    // The reason given by the system may differ from one to another, so the test asks only that
    // some text follows the colon.
    EXPECT_GT(Errors[0].size(), ("Cannot write " + Path + ": ").size());
    EXPECT_EQ(Entries(), (std::vector<TColor>{Blue, Red}));
    EXPECT_TRUE(Window->Comments() == CommentsBefore);
    EXPECT_EQ(Window->ColorList().SelectedIndex(), 1);
    EXPECT_EQ(ReadFile(Blocker), "x");
}

// An ACO section stores its number of colours in 16 bits, so 65535 is the most it can state and
// 65536 would wrap to 0.
TEST_F(ColorListFiles, AnACOFileOfMoreThan65535ColoursIsRefusedAndNothingIsWritten)
{
    // A file already stands at the path. Its content must survive the refusal, so the size has to
    // be checked before the old file is replaced.
    const std::string Path = WriteFile("big.aco", "earlier");
    SetEntries(std::vector<TColor>(65536, Orange));
    Save(Path, 2);

    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].rfind("Cannot write " + Path + ": ", 0), 0u) << Errors[0];
    EXPECT_NE(Errors[0].find("65535"), std::string::npos) << Errors[0];
    EXPECT_EQ(ReadFile(Path), "earlier");
    EXPECT_EQ(Window->ColorList().Count(), 65536);

    // One colour fewer fits.
    Errors.clear();
    SetEntries(std::vector<TColor>(65535, Orange));
    Save(Path, 2);
    EXPECT_TRUE(Errors.empty());
    EXPECT_NE(ReadFile(Path), "earlier");
}

TEST_F(ColorListFiles, AnEditedColourIsSavedWithItsNewValue)
{
    SetEntries({Red, Green});
    Window->ColorList().SetSelectedIndex(1);
    Dialogs.OnChooseColor = [](TColor) { return std::optional<TColor>(Orange); };
    // Sends the view's double click on the second row, which asks for a colour through
    // OnChooseColor and puts the answer in place of the old one.
    emit Child<TColorListView>(*Window, "lbDraw")->doubleClicked(Window->ColorList().index(1));
    const std::string Path = PathOf("edited.txt");
    Save(Path, 0);
    EXPECT_EQ(ReadFile(Path), "FF 00 00\r\nFF 80 00\r\n");
}

// Goes through the formats that carry both colours and comments. Blue is listed twice and both
// entries must return, with the one comment that belongs to the colour rather than to an entry.
TEST_F(ColorListFiles, ASavedListOpensToTheSameEntriesAndComments)
{
    const std::vector<TColor> Colors = {Blue, Red, Blue, Orange};
    const std::vector<std::pair<TColor, std::string>> Comments = {{Blue, "A; B"}, {Orange, "juice"}};
    for (const auto &[Name, Filter] :
         {std::pair{"round.txt", 0}, std::pair{"round.aco", 2}, std::pair{"round.gpl", 3},
          std::pair{"round.ase", 4}, std::pair{"round.json", 10}}) {
        SCOPED_TRACE(Name);
        SetEntries(Colors, Comments);
        const std::string Path = PathOf(Name);
        Save(Path, Filter);
        // Replaces the list and comments before opening, so that the checks cannot pass on what
        // was there before the save.
        SetEntries({Green}, {{Green, "other"}});
        Open(Path);
        EXPECT_TRUE(Errors.empty());
        EXPECT_EQ(Entries(), Colors);
        EXPECT_EQ(Comment(Blue), "A; B");
        EXPECT_EQ(Comment(Orange), "juice");
        EXPECT_EQ(Comment(Green), "");
    }
}

} // namespace
