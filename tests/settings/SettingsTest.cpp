/*
 * Checks where the settings file is looked for, how its keys become a TSettings, and what a save
 * does to a file that already exists. Most tests follow one path: OpenSettingsFile chooses and
 * parses the file, ReadSettings applies the rules of each key, and SaveSettingsFile writes the
 * result back to the place chosen from the same TSettingsPlace. The fixture builds a small world
 * in a temporary folder and describes it in FPlace, which tests alter to switch between the
 * portable and the per-user file. HOME and XDG_CONFIG_HOME belong to the whole process, so SetUp
 * has to set them again before each test. The last tests cover removable drives and the choice of
 * the interface language.
 */
#include "settings/Settings.h"

#include "settings/DontAskAgain.h"

#include "base/Error.h"
#include "base/TextFile.h"
#include "color/ColorModels.h"
#include "lang/GUILang.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>

// Readable failure messages for whole-settings comparisons.
void PrintTo(const TSettings &Settings, std::ostream *Out)
{
    *Out << "{AutoCopy=" << Settings.AutoCopy << " NumberOfColours=" << Settings.NumberOfColours
         << " ColorChart=" << Settings.ColorChart << " Hotkey=" << Settings.Hotkey
         << " HotkeyFreeze=" << Settings.HotkeyFreeze << " ZoomState=" << Settings.ZoomState
         << " EnableOnTop=" << Settings.EnableOnTop << " Expand=" << Settings.Expand
         << " MixMode=" << Settings.MixMode << " ShowCssCode=" << Settings.ShowCssCode
         << " ColorManaged=" << Settings.ColorManaged << " PickingArea=" << Settings.PickingArea
         << " Language=\"" << Settings.Language << "\"}";
}

namespace {

namespace fs = std::filesystem;

// Replaces the file's content and creates missing parent folders first. Binary mode keeps "\r\n"
// as given, and the unnamed stream closes at the end of its statement, so the bytes are in the
// file when the caller goes on.
void WriteAll(const std::string &Path, const std::string &Bytes)
{
    fs::create_directories(fs::path(Path).parent_path());
    std::ofstream(Path, std::ios::binary) << Bytes;
}

// Every test runs as a program in its own folder, with a home and a configuration folder of
// its own and no removable devices.
class SettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test runs with
        // paths that lead outside a temporary folder.
        ASSERT_TRUE(FFolder.isValid());
        // The final 1 replaces a value already set, whether it comes from the user's session or
        // from an earlier test. The config folder is only named here, not created, so tests can
        // tell whether the code under test made it.
        setenv("HOME", PathOf("home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", PathOf("config").c_str(), 1);
        fs::create_directories(PathOf("bin"));
        fs::create_directories(PathOf("block"));
        WriteAll(PathOf("bin/hueloft"), "");
        FPlace.ProgramPath = PathOf("bin/hueloft");
        // An empty device folder lists no removable disk. Were the real one used, a temporary
        // folder on a USB stick would select the portable file and the per-user expectations would
        // fail.
        FPlace.BlockDeviceFolder = PathOf("block");
    }

    // Only builds the name; nothing is created or checked, so it also serves for files that must
    // not exist.
    std::string PathOf(const std::string &Name) const
    {
        return FFolder.filePath(QString::fromStdString(Name)).toStdString();
    }
    // The portable file takes the program's own name with .ini added, so it follows ProgramPath.
    std::string PortablePath() const { return PathOf("bin/hueloft.ini"); }
    std::string PerUserPath() const { return PathOf("config/Hueloft/Hueloft.cfg"); }

    // Each test gets a new fixture object, and this member deletes the folder with its content
    // when that object goes, so no file passes from one test to the next.
    QTemporaryDir FFolder;
    TSettingsPlace FPlace;
};

TEST_F(SettingsTest, FirstStartReadsDefaultsFromThePerUserPlace)
{
    const TSettingsFile File = OpenSettingsFile(FPlace);

    EXPECT_EQ(File.Path, PerUserPath());
    EXPECT_EQ(ReadSettings(File.Ini), TSettings{});
    // The folder is checked rather than the file, because creating just the folder would already
    // be a side effect of reading.
    EXPECT_FALSE(fs::exists(PathOf("config/Hueloft"))) << "choosing the file creates nothing";
}

TEST_F(SettingsTest, AFreshStartWritesEveryKeyInSavingOrder)
{
    TSettings Settings = ReadSettings(OpenSettingsFile(FPlace).Ini);
    Settings.Language = "German";

    SaveSettingsFile(FPlace, Settings);

    // Shortcuts are stored in decimal: 32856 is 0x8058 (Alt+X) and 24666 is 0x605A (Shift+Ctrl+Z).
    // The window place and the text font are missing because they are written only once they have
    // a value. The comparison is byte for byte, so the order of the keys and the "\r\n" endings
    // count too.
    EXPECT_EQ(TextFile::ReadFileBytes(PerUserPath()), "[Main]\r\n"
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
                                                      "ColorManaged=1\r\n");
    EXPECT_FALSE(fs::exists(PortablePath()));
}

TEST_F(SettingsTest, ThePortableFileIsChosenByItsPresenceOrTheSwitch)
{
    struct TCase
    {
        const char *Name;
        bool PortableExists;
        std::vector<std::string> Arguments;
        bool Portable;
    };
    // Either the file or the switch is enough. The switch must match as a whole word and in lower
    // case, after '-' or '/', and may stand anywhere among the arguments.
    const TCase Cases[] = {
        {"NoFileNoSwitch", false, {}, false},
        {"ExistingFile", true, {}, true},
        {"DashSwitch", false, {"-ini"}, true},
        {"SlashSwitch", false, {"/ini"}, true},
        {"SwitchAfterOtherArguments", false, {"-x", "/ini"}, true},
        {"UpperCaseDashSwitch", false, {"-INI"}, false},
        {"UpperCaseSlashSwitch", false, {"/Ini"}, false},
        {"WordWithoutMark", false, {"ini"}, false},
        {"LongerWord", false, {"-inifile"}, false},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The file left by an earlier case would select the portable place by its mere presence
        // and make the switch cases meaningless. Removing a file that does not exist is no error.
        fs::remove(PortablePath());
        if (Case.PortableExists) {
            WriteAll(PortablePath(), "[Main]\r\nZoomState=3\r\n");
        }
        FPlace.Arguments = Case.Arguments;
        EXPECT_EQ(SettingsFilePath(FPlace), Case.Portable ? PortablePath() : PerUserPath());
    }
}

TEST_F(SettingsTest, AnExistingPortableFileIsReadAndWrittenInPlace)
{
    WriteAll(PortablePath(), "[Main]\r\nZoomState=3\r\n");

    const TSettingsFile File = OpenSettingsFile(FPlace);
    ASSERT_EQ(File.Path, PortablePath());
    TSettings Settings = ReadSettings(File.Ini);
    EXPECT_EQ(Settings.ZoomState, 3);

    Settings.ZoomState = 2;
    SaveSettingsFile(FPlace, Settings);
    EXPECT_EQ(ReadSettings(OpenSettingsFile(FPlace).Ini).ZoomState, 2);
    // The presence of the portable file decides for reading and saving alike, so no second copy
    // may appear in the user's folder.
    EXPECT_FALSE(fs::exists(PerUserPath()));
}

TEST_F(SettingsTest, ValuesFollowTheirKeysRules)
{
    // Display types count from 0, so the count itself is the first number beyond the last type.
    constexpr int AboveLastDisplayType = DisplayTypeCount;
    struct TCase
    {
        const char *Name;
        std::string Lines;
        // Changes a default TSettings into the expected one. An empty body means the stored value
        // is ignored and the default stays.
        void (*Expect)(TSettings &);
    };
    // Values out of range are not treated alike. ZoomState=7 and NumberOfColours=20 become 0 and
    // PickingArea=9 becomes NoPickingArea, while ColorChart=-2 and MixMode=3 leave the default.
    // Booleans look at the first character only, so "10" is true and "true" is false.
    const TCase Cases[] = {
        {"BooleanOneIsTrue", "AutoCopy=1", [](TSettings &S) { S.AutoCopy = true; }},
        {"BooleanTrueIsFalse", "AutoCopy=true\r\nEnableOnTop=1", [](TSettings &S) { S.EnableOnTop = true; }},
        {"BooleanYesIsFalse", "ShowCssCode=yes", [](TSettings &) {}},
        {"ColorManagedOff", "ColorManaged=0", [](TSettings &S) { S.ColorManaged = false; }},
        {"BooleanReadsTheFirstCharacter", "Expand=10", [](TSettings &S) { S.Expand = true; }},
        {"EmptyBooleanIsTheDefault", "AutoCopy=", [](TSettings &) {}},
        {"KeysAndSectionIgnoreCase", "autocopy=1\r\nZOOMSTATE=2",
         [](TSettings &S) {
             S.AutoCopy = true;
             S.ZoomState = 2;
         }},
        {"BlanksAroundValues", "ZoomState =  3 ", [](TSettings &S) { S.ZoomState = 3; }},
        {"NonNumericIntegerIsTheDefault", "ZoomState=two\r\nNumberOfColours=1e2", [](TSettings &) {}},
        {"IntegerBeyond32BitsIsTheDefault", "Hotkey=4294967384", [](TSettings &) {}},
        {"ZoomStateZeroDisables", "ZoomState=0", [](TSettings &S) { S.ZoomState = 0; }},
        {"ZoomStateSevenDisables", "ZoomState=7", [](TSettings &S) { S.ZoomState = 0; }},
        {"PickingAreaNineChecksNone", "PickingArea=9",
         [](TSettings &S) { S.PickingArea = TSettings::NoPickingArea; }},
        {"PickingAreaSeven", "PickingArea=3", [](TSettings &S) { S.PickingArea = 3; }},
        {"NumberOfColoursTwentyChecksNone", "NumberOfColours=20",
         [](TSettings &S) { S.NumberOfColours = 0; }},
        {"NumberOfColoursFiftyFour", "NumberOfColours=54", [](TSettings &S) { S.NumberOfColours = 54; }},
        {"ColorChartLastOfTheThirteen", "ColorChart=12", [](TSettings &S) { S.ColorChart = 12; }},
        {"ColorChartDisplayP3", "ColorChart=17", [](TSettings &S) { S.ColorChart = 17; }},
        {"ColorChartNone", "ColorChart=-1", [](TSettings &S) { S.ColorChart = -1; }},
        {"ColorChartBelowNoneIgnored", "ColorChart=-2", [](TSettings &) {}},
        {"ColorChartAboveTheLastTypeIgnored", "ColorChart=" + std::to_string(AboveLastDisplayType),
         [](TSettings &) {}},
        {"HotkeyZero", "Hotkey=0", [](TSettings &S) { S.Hotkey = 0; }},
        {"HotkeyKeepsTheLow16Bits", "Hotkey=98392\r\nHotkeyFreeze=-1",
         [](TSettings &S) {
             // 98392 is 0x18058, and its low 16 bits are 0x8058. Cutting applies only to numbers
             // that fit 32 bits: 4294967384 above is 2^32 + 88 and gives the default, not 88.
             S.Hotkey = 0x8058;
             S.HotkeyFreeze = 0xFFFF;
         }},
        {"MixModeNone", "MixMode=-1", [](TSettings &S) { S.MixMode = -1; }},
        {"MixModeUnknownIgnored", "MixMode=3", [](TSettings &) {}},
        {"EmptyLanguage", "Language=", [](TSettings &S) { S.Language = ""; }},
        {"LanguageAsStored", "Language=german", [](TSettings &S) { S.Language = "german"; }},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The conversion to std::string makes this compare characters; two const char pointers
        // would be compared by address.
        const bool LowerCaseSection = std::string(Case.Name) == "KeysAndSectionIgnoreCase";
        WriteAll(PortablePath(),
                 std::string(LowerCaseSection ? "[main]" : "[Main]") + "\r\n" + Case.Lines + "\r\n");
        TSettings Expected;
        Case.Expect(Expected);
        // Comparing the whole settings also catches a line that changes a field other than its
        // own.
        EXPECT_EQ(ReadSettings(OpenSettingsFile(FPlace).Ini), Expected);
    }
}

TEST_F(SettingsTest, TheWindowPlaceIsKeptWholeOrNotAtAll)
{
    struct TCase
    {
        const char *Name;
        const char *Keys;
        std::optional<TSettings::TWindowPlace> Place;
    };
    // One missing, unreadable or out-of-range number discards all three, so a window is not placed
    // from a mix of stored and made-up values. A negative left edge is valid, but a width of 0
    // counts as no width.
    const TCase Cases[] = {
        {"AllThree", "WindowLeft=-20\r\nWindowTop=40\r\nWindowWidth=640\r\n",
         TSettings::TWindowPlace{-20, 40, 640}},
        {"NoWidth", "WindowLeft=20\r\nWindowTop=40\r\n", std::nullopt},
        {"NoLeft", "WindowTop=40\r\nWindowWidth=640\r\n", std::nullopt},
        {"NoWidthAtAll", "WindowLeft=20\r\nWindowTop=40\r\nWindowWidth=0\r\n", std::nullopt},
        {"NotANumber", "WindowLeft=left\r\nWindowTop=40\r\nWindowWidth=640\r\n", std::nullopt},
        {"FarBeyondAnyScreen", "WindowLeft=99999999999\r\nWindowTop=40\r\nWindowWidth=640\r\n", std::nullopt},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // Parsing from text leaves the file system out, so these cases test only the rules of the
        // keys.
        const TSettings Settings = ReadSettings(TIniFile::Parse(std::string("[Main]\r\n") + Row.Keys));
        EXPECT_EQ(Settings.WindowPlace, Row.Place);
    }
    TSettings Settings;
    Settings.WindowPlace = TSettings::TWindowPlace{-20, 40, 640};
    SaveSettingsFile(FPlace, Settings);
    const std::string Text = TextFile::ReadFileBytes(PerUserPath());
    // Searching for the three lines as one string also requires them to stand together and in this
    // order.
    EXPECT_NE(Text.find("WindowLeft=-20\r\nWindowTop=40\r\nWindowWidth=640\r\n"), std::string::npos) << Text;
    EXPECT_EQ(ReadSettings(OpenSettingsFile(FPlace).Ini).WindowPlace, Settings.WindowPlace);
}

TEST_F(SettingsTest, TheTextWindowsFontIsWrittenOnceChosenAndReadWithinBounds)
{
    struct TCase
    {
        const char *Name;
        const char *Keys;
        const char *Font;
        int Size;
    };
    // A size of 0 means that none was chosen. Sizes that are negative, too large or not numbers
    // end up there instead of being moved to the nearest limit.
    const TCase Cases[] = {
        {"Both", "TextFont=DejaVu Serif\r\nTextFontSize=20\r\n", "DejaVu Serif", 20},
        {"NoneChosen", "", "", 0},
        {"SizeNotANumber", "TextFontSize=big\r\n", "", 0},
        {"SizeBeyondTheBox", "TextFontSize=1000\r\n", "", 0},
        {"NegativeSize", "TextFontSize=-3\r\n", "", 0},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TSettings Settings = ReadSettings(TIniFile::Parse(std::string("[Main]\r\n") + Row.Keys));
        EXPECT_EQ(Settings.TextFont, Row.Font);
        EXPECT_EQ(Settings.TextFontSize, Row.Size);
    }
    SaveSettingsFile(FPlace, TSettings{});
    // One search covers both keys, since "TextFont" is also the beginning of "TextFontSize".
    EXPECT_EQ(TextFile::ReadFileBytes(PerUserPath()).find("TextFont"), std::string::npos)
        << "nothing chosen yet";
    TSettings Settings;
    Settings.TextFont = "DejaVu Serif";
    Settings.TextFontSize = 20;
    // The file already exists from the save above, so this also shows that the font keys can be
    // added to it later.
    SaveSettingsFile(FPlace, Settings);
    const TSettings Read = ReadSettings(OpenSettingsFile(FPlace).Ini);
    EXPECT_EQ(Read.TextFont, "DejaVu Serif");
    EXPECT_EQ(Read.TextFontSize, 20);
}

TEST_F(SettingsTest, DontAskAgainAnswersLieBesideThePortableSettingsInPortableMode)
{
    EXPECT_EQ(DontAskAgain::FilePath(FPlace), PathOf("config/Hueloft/dialogs.ini"));
    FPlace.Arguments = {"-ini"};
    EXPECT_EQ(DontAskAgain::FilePath(FPlace), PathOf("bin/dialogs.ini"));
    DontAskAgain::Set(FPlace, "{QUESTION}");
    EXPECT_TRUE(DontAskAgain::IsSet(FPlace, "{QUESTION}"));
    EXPECT_TRUE(fs::exists(PathOf("bin/dialogs.ini")));
    // SetUp did not create this folder, so its presence would prove that the answer was written to
    // the per-user place.
    EXPECT_FALSE(fs::exists(PathOf("config"))) << "nothing in the user's folder";
    // Without the switch the lookup goes back to the per-user file, which holds no answer. The
    // dialogs.ini beside the program does not select portable mode; only the settings file there
    // does.
    FPlace.Arguments = {};
    EXPECT_FALSE(DontAskAgain::IsSet(FPlace, "{QUESTION}"));
}

TEST_F(SettingsTest, KeysInAnotherSectionAreNotRead)
{
    WriteAll(PerUserPath(), "[Other]\r\nZoomState=3\r\n");
    EXPECT_EQ(ReadSettings(OpenSettingsFile(FPlace).Ini), TSettings{});
}

TEST_F(SettingsTest, AnUnknownSampleSizeStaysStoredWhenNoneIsChecked)
{
    WriteAll(PerUserPath(), "[Main]\r\nPickingArea=9\r\nNumberOfColours=20\r\n");

    SaveSettingsFile(FPlace, ReadSettings(OpenSettingsFile(FPlace).Ini));

    const TIniFile Saved = OpenSettingsFile(FPlace).Ini;
    // The stored 9 was read as "no area checked", and a save in that state leaves the key's text
    // alone, so the number is not lost. The colour count has no such rule: 20 was read as 0 and is
    // saved as 0.
    EXPECT_EQ(Saved.Value("Main", "PickingArea"), "9");
    EXPECT_EQ(Saved.Value("Main", "NumberOfColours"), "0");
}

TEST_F(SettingsTest, ASaveKeepsUnknownKeysAndSectionsAndTheKeysPlaces)
{
    WriteAll(PerUserPath(), "; written by hand\r\n"
                            "[Window]\r\n"
                            "Left=10\r\n"
                            "\r\n"
                            "[Main]\r\n"
                            "Custom=kept\r\n"
                            "ZoomState=3\r\n"
                            "AutoCopy=1\r\n"
                            "[Later]\r\n"
                            "x=y\r\n");
    TSettings Settings = ReadSettings(OpenSettingsFile(FPlace).Ini);
    Settings.Language = "English";
    Settings.ZoomState = 2;

    SaveSettingsFile(FPlace, Settings);

    // Keys already present change where they stand, so ZoomState stays ahead of AutoCopy. Missing
    // keys follow at the end of [Main] in saving order, before [Later] begins. The comment, the
    // foreign section and Custom come through unchanged.
    EXPECT_EQ(TextFile::ReadFileBytes(PerUserPath()), "; written by hand\r\n"
                                                      "[Window]\r\n"
                                                      "Left=10\r\n"
                                                      "\r\n"
                                                      "[Main]\r\n"
                                                      "Custom=kept\r\n"
                                                      "ZoomState=2\r\n"
                                                      "AutoCopy=1\r\n"
                                                      "ColorChart=0\r\n"
                                                      "Hotkey=32856\r\n"
                                                      "HotkeyFreeze=24666\r\n"
                                                      "EnableOnTop=0\r\n"
                                                      "Expand=0\r\n"
                                                      "Language=English\r\n"
                                                      "MixMode=0\r\n"
                                                      "ShowCssCode=0\r\n"
                                                      "NumberOfColours=18\r\n"
                                                      "PickingArea=0\r\n"
                                                      "ColorManaged=1\r\n"
                                                      "[Later]\r\n"
                                                      "x=y\r\n");
}

TEST_F(SettingsTest, ALanguageWithALineBreakCannotAddALine)
{
    TSettings Settings;
    // Written as it is, this text would put a second [Main] and the line "Hotkey=0" into the file.
    // The default shortcut read back below shows that no such line took effect.
    Settings.Language = "English\r\n[Main]\r\nHotkey=0";
    SaveSettingsFile(FPlace, Settings);
    EXPECT_EQ(ReadSettings(OpenSettingsFile(FPlace).Ini).Hotkey, 0x8058);
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenNamesItselfAndLeavesNothing)
{
    // A plain file where the configuration folder should be: no folder can be made below it.
    WriteAll(PathOf("blocked"), "not a folder");
    // The folder is looked up from the environment on each call, so changing it after SetUp still
    // takes effect.
    setenv("XDG_CONFIG_HOME", PathOf("blocked").c_str(), 1);

    try {
        SaveSettingsFile(FPlace, TSettings{});
        FAIL() << "the save should fail";
    } catch (const THueloftError &Error) {
        // The full path has to be in the message, so that the user learns which file could not be
        // written.
        EXPECT_NE(std::string(Error.what()).find(PathOf("blocked/Hueloft/Hueloft.cfg")), std::string::npos)
            << Error.what();
    }
    // The file in the way must keep its content; a save may not clear it to make room for a
    // folder.
    EXPECT_EQ(TextFile::ReadFileBytes(PathOf("blocked")), "not a folder");
}

TEST_F(SettingsTest, AFileThatCannotBeReadGivesDefaultsAndIsNeverOverwritten)
{
    struct TCase
    {
        const char *Name;
        void (*Make)(const std::string &Path);
        const char *Reason;
    };
    // An ordinary open of a FIFO for reading waits for a writer, so a reader that opened the path
    // without looking at its type first would hang in the first case. The ASSERT inside the lambda
    // leaves only the lambda, not the test.
    const TCase Cases[] = {
        {"Fifo", [](const std::string &Path) { ASSERT_EQ(mkfifo(Path.c_str(), 0600), 0); },
         "not a regular file"},
        {"Folder", [](const std::string &Path) { fs::create_directory(Path); }, "not a regular file"},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        fs::remove_all(PortablePath());
        Case.Make(PortablePath());
        // Remembered to show after the failed save that the FIFO or folder is still there and was
        // not replaced by a regular file.
        const auto Type = fs::status(PortablePath()).type();

        const TSettingsFile File = OpenSettingsFile(FPlace);
        EXPECT_EQ(File.Path, PortablePath());
        EXPECT_EQ(ReadSettings(File.Ini), TSettings{});

        try {
            SaveSettingsFile(FPlace, TSettings{});
            // Unlike FAIL, this does not leave the test, so the remaining case still runs.
            ADD_FAILURE() << "the save should fail";
        } catch (const THueloftError &Error) {
            const std::string Message = Error.what();
            EXPECT_NE(Message.find(PortablePath()), std::string::npos) << Message;
            EXPECT_NE(Message.find(Case.Reason), std::string::npos) << Message;
        }
        EXPECT_EQ(fs::status(PortablePath()).type(), Type);
    }
}

TEST_F(SettingsTest, AFileTooLargeToSaveAgainIsMovedAsideWholeAndTheSettingsSaved)
{
    // Just below the limit, with room for none of the keys a save adds: the reader takes it.
    const std::string Head = "[Main]\r\nLanguage=English\r\n[Notes]\r\nText=";
    const std::string Tail = "\r\n";
    // The filler brings the file to exactly 8 bytes below the limit. The shortest line a save
    // adds, "Expand=0" with its line break, takes 10 bytes, so even that one does not fit.
    const std::string NearlyFull =
        Head + std::string(std::size_t(MaxSettingsFileSize) - Head.size() - Tail.size() - 8, 'x') + Tail;
    const std::string Oversized =
        "[Main]\r\nZoomState=3\r\n" + std::string(std::size_t(MaxSettingsFileSize), 'x');
    struct TCase
    {
        const char *Name;
        // A reference avoids copying the large strings, which are declared before the table and
        // outlive it.
        const std::string &Bytes;
    };
    const TCase Cases[] = {
        {"TooLargeOnceTheSettingsAreAdded", NearlyFull},
        {"TooLargeToBeRead", Oversized},
    };
    TSettings Settings;
    Settings.Language = "Italian";
    Settings.ZoomState = 2;
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // Frees the name for the second case, which would otherwise be given a numbered one.
        fs::remove(PerUserPath() + ".too-large");
        WriteAll(PerUserPath(), Row.Bytes);

        // The returned path tells the caller where the old file went; an empty string means that
        // nothing was moved.
        EXPECT_EQ(SaveSettingsFile(FPlace, Settings), PerUserPath() + ".too-large");

        // EXPECT_TRUE with == keeps a failure from printing both large strings, as EXPECT_EQ
        // would.
        EXPECT_TRUE(TextFile::ReadFileBytes(PerUserPath() + ".too-large", Row.Bytes.size()) == Row.Bytes)
            << "what the file held stays whole beside it";
        const TSettingsFile Saved = OpenSettingsFile(FPlace);
        EXPECT_EQ(ReadSettings(Saved.Ini), Settings);
        // The new file starts from the settings alone; nothing of the large one is carried over.
        EXPECT_LT(fs::file_size(PerUserPath()), 1024u);
        EXPECT_EQ(SaveSettingsFile(FPlace, Settings), "") << "the next save is an ordinary one";
    }
}

TEST_F(SettingsTest, AFileTooLargeToReadIsMovedAsideUnderAClearNameNeverOverAnother)
{
    // The first round takes the plain name. In the second round that file still exists, so a
    // number is added instead of overwriting it.
    for (const char *Aside : {".too-large", ".too-large-2"}) {
        SCOPED_TRACE(Aside);
        WriteAll(PerUserPath(), "[Main]\r\nZoomState=3\r\n");
        // Growing the file to one byte over the limit fills it with zero bytes, so no large string
        // is needed.
        fs::resize_file(PerUserPath(), std::uintmax_t(MaxSettingsFileSize) + 1);
        const TSettingsFile File = OpenSettingsFile(FPlace);
        ASSERT_TRUE(File.TooLarge);

        EXPECT_EQ(SetTooLargeSettingsFileAside(File.Path), PerUserPath() + Aside);
        EXPECT_EQ(fs::file_size(PerUserPath()), 0u) << "an empty file keeps the place";
        EXPECT_EQ(fs::file_size(PerUserPath() + Aside), std::uintmax_t(MaxSettingsFileSize) + 1);
        // Setting the file aside leaves an empty one; this save fills it, and the next round then
        // replaces it with another that is too large.
        SaveSettingsFile(FPlace, TSettings{});
        EXPECT_FALSE(OpenSettingsFile(FPlace).TooLarge);
    }
    EXPECT_EQ(fs::file_size(PerUserPath() + ".too-large"), std::uintmax_t(MaxSettingsFileSize) + 1);
}

TEST_F(SettingsTest, APortableFileMovedAsideKeepsTheNextSaveInThePortablePlace)
{
    WriteAll(PortablePath(), "[Main]\r\nZoomState=3\r\n");
    fs::resize_file(PortablePath(), std::uintmax_t(MaxSettingsFileSize) + 1);
    // The portable place is recognised by the presence of its file. The empty file left there is
    // what keeps the save below from going to the user's folder.
    EXPECT_EQ(SetTooLargeSettingsFileAside(OpenSettingsFile(FPlace).Path), PortablePath() + ".too-large");
    SaveSettingsFile(FPlace, TSettings{});
    EXPECT_EQ(ReadSettings(OpenSettingsFile(FPlace).Ini), TSettings{});
    EXPECT_EQ(OpenSettingsFile(FPlace).Path, PortablePath());
    EXPECT_FALSE(fs::exists(PerUserPath()));
}

TEST_F(SettingsTest, ADanglingLinkReadsAsNoFileAndItsTargetIsWritten)
{
    fs::create_directories(PathOf("dotfiles"));
    fs::create_directories(PathOf("config/Hueloft"));
    // The folder the link points into exists but the file does not, as when a configuration kept
    // elsewhere has not been written yet.
    fs::create_symlink(PathOf("dotfiles/hueloft.cfg"), PerUserPath());

    const TSettingsFile File = OpenSettingsFile(FPlace);
    EXPECT_EQ(File.ReadProblem, "");
    EXPECT_EQ(ReadSettings(File.Ini), TSettings{});

    TSettings Saved;
    Saved.Language = "German";
    SaveSettingsFile(FPlace, Saved);
    // The save has to go through the link to its target. Replacing the path itself with a new file
    // would cut the link and leave the target unwritten.
    EXPECT_TRUE(fs::is_symlink(PerUserPath()));
    EXPECT_EQ(ReadSettings(OpenSettingsFile(FPlace).Ini), Saved);

    // A link to something that is not a regular file is still refused.
    fs::remove(PerUserPath());
    fs::create_directories(PathOf("dotfiles/folder"));
    fs::create_symlink(PathOf("dotfiles/folder"), PerUserPath());
    // The type of the link's target counts, not that of the link, so this reads like a folder
    // standing in the file's place.
    EXPECT_EQ(OpenSettingsFile(FPlace).ReadProblem, "not a regular file");
}

TEST_F(SettingsTest, ARelativeConfigurationFolderFallsBackToTheHomeFolder)
{
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    // A relative value would depend on the folder the program was started from, so it is ignored.
    // HOME still points into the test's folder.
    EXPECT_EQ(SettingsFilePath(FPlace), PathOf("home/.config/Hueloft/Hueloft.cfg"));
}

TEST_F(SettingsTest, TheStartupColourListLiesBesideTheProgram)
{
    EXPECT_EQ(StartupColorListPath(FPlace.ProgramPath), PathOf("bin/hueloft.txt"));
    // An extension in the program's name is replaced, not extended: hueloft.bin gives hueloft.ini,
    // not hueloft.bin.ini.
    EXPECT_EQ(BesideProgram("/opt/hue/hueloft.bin", ".ini"), "/opt/hue/hueloft.ini");
}

// The kernel's block folder, in small: sdb is a removable disk with partition sdb1, sda a fixed
// disk with partition sda2, and a loop device that claims to be removable.
class RemovableDeviceTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        // Must come first, because AddDisk links into the BlockDeviceFolder that the base class
        // creates and names.
        SettingsTest::SetUp();
        AddDisk("sdb", "1", {"sdb1"});
        AddDisk("sda", "0", {"sda2"});
        AddDisk("loop0", "1", {});
    }

    // Disks and partitions appear side by side as links in the block folder, but a partition's
    // real folder lies inside that of its disk. Only the disk has a "removable" file, so for sdb1
    // the link must be followed and the flag read one level up.
    void AddDisk(const std::string &Disk, const std::string &Flag, const std::vector<std::string> &Partitions)
    {
        const std::string Devices = PathOf("devices");
        WriteAll(Devices + "/" + Disk + "/removable", Flag + "\n");
        fs::create_symlink(Devices + "/" + Disk, FPlace.BlockDeviceFolder + "/" + Disk);
        for (const std::string &Partition : Partitions) {
            WriteAll(Devices + "/" + Disk + "/" + Partition + "/partition", "1\n");
            fs::create_symlink(Devices + "/" + Disk + "/" + Partition,
                               FPlace.BlockDeviceFolder + "/" + Partition);
        }
    }
};

TEST_F(RemovableDeviceTest, OnlyADiskFlaggedRemovableCounts)
{
    struct TCase
    {
        const char *Name;
        const char *Device;
        const char *FileSystemType;
        bool Removable;
    };
    // The flag alone does not decide. loop0 claims to be removable and is refused, and a network
    // file system type rules out even /dev/sdb1. Names without an entry in the block folder count
    // as fixed.
    constexpr TCase Cases[] = {
        {"RemovableDisk", "/dev/sdb", "vfat", true},
        {"PartitionReadsItsDisk", "/dev/sdb1", "vfat", true},
        {"FixedDisk", "/dev/sda", "ext4", false},
        {"PartitionOfAFixedDisk", "/dev/sda2", "ext4", false},
        {"DeviceTheKernelDoesNotList", "/dev/nvme7n1", "ext4", false},
        {"LoopDevice", "/dev/loop0", "squashfs", false},
        {"MemoryFileSystem", "tmpfs", "tmpfs", false},
        {"Overlay", "overlay", "overlay", false},
        {"NetworkShare", "//server/share", "cifs", false},
        {"NetworkExport", "server:/export", "nfs4", false},
        {"NetworkTypeOnARemovableName", "/dev/sdb1", "nfs", false},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(IsRemovableDevice(Case.Device, Case.FileSystemType, FPlace.BlockDeviceFolder),
                  Case.Removable);
    }
}

TEST_F(RemovableDeviceTest, AProgramOnARemovableDriveUsesThePortableFileEvenBeforeItExists)
{
    // The program's folder lies on the test's removable disk, whatever the temporary folder
    // really lies on.
    FPlace.StorageOf = [](const std::string &) { return TFolderStorage{"/dev/sdb1", "vfat"}; };
    EXPECT_TRUE(RunsFromRemovableDrive(FPlace));
    // The portable file has not been created, so only the drive can have led to this choice.
    EXPECT_EQ(SettingsFilePath(FPlace), PortablePath());

    // Exchanging just the answer about the storage changes the result, with the program path and
    // the arguments left as they were.
    FPlace.StorageOf = [](const std::string &) { return TFolderStorage{"/dev/sda2", "ext4"}; };
    EXPECT_FALSE(RunsFromRemovableDrive(FPlace));
    EXPECT_EQ(SettingsFilePath(FPlace), PerUserPath());
}

TEST(FolderStorageTest, TheSystemNamesTheStorageOfAFolder)
{
    // This asks the real system, where the answer differs from machine to machine, so the test can
    // only require that both names are filled.
    const TFolderStorage Storage = SystemStorageOf(fs::temp_directory_path().string());
    EXPECT_FALSE(Storage.Device.empty());
    EXPECT_FALSE(Storage.FileSystemType.empty());
}

TEST(StoredLanguageTest, AnUnknownLanguageFallsBackToTheLocaleAndAsks)
{
    struct TCase
    {
        const char *Name;
        const char *Stored;
        const char *Locale;
        const char *Current;
        bool Ask;
    };
    // An empty name is a valid choice of English and ignores the locale. A known name is accepted
    // in other case and keeps its stored spelling as the current language. Only an unknown name
    // takes the language of the locale, zh_TW giving Chinese (Traditional), and returns true so
    // that the user is asked.
    constexpr TCase Cases[] = {
        {"EmptySelectsEnglishWithoutAsking", "", "de_DE", "English", false},
        {"KnownLanguage", "Italian", "de_DE", "Italian", false},
        {"KnownLanguageInOtherCase", "iTALIAN", "de_DE", "iTALIAN", false},
        {"FirstStart", "NoSuchLanguage", "de_DE", "German", true},
        {"UnknownLanguage", "Klingon", "zh_TW", "Chinese (Traditional)", true},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A new catalogue for each case keeps the language of the previous one from hiding a call
        // that changes nothing.
        TLanguage Catalogue;
        EXPECT_EQ(ApplyStoredLanguage(Catalogue, Case.Stored, QLocale(QString::fromLatin1(Case.Locale))),
                  Case.Ask);
        EXPECT_EQ(Catalogue.CurrentLanguage(), Case.Current);
    }
}

} // namespace
