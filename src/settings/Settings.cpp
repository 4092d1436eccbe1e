#include "settings/Settings.h"

#include "base/Error.h"
#include "base/SafeFile.h"
#include "base/UserFolders.h"
#include "color/ColorModels.h"
#include "lang/GUILang.h"
#include "lang/LanguageFromLocale.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <QString>

#include <algorithm>
#include <utility>
#include <array>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::string_view Section = "Main";
// Bounds of the text sample window's stored font: a family name, the size box's largest.
constexpr std::size_t MaxTextFontName = 256;
constexpr long long MaxTextFontSize = 999;
constexpr int LastDisplayType = DisplayTypeCount - 1;

QString QtPath(const std::string &Path)
{
    return QString::fromUtf8(Path.data(), static_cast<qsizetype>(Path.size()));
}

// Integer keys hold 32-bit values; a number beyond that range is no valid value.
long long ReadInteger(const TIniFile &Ini, std::string_view Key, int Default)
{
    const long long Value = Ini.ReadInteger(Section, Key, Default);
    return Value < INT_MIN || Value > INT_MAX ? Default : Value;
}

int OneOf(long long Value, std::initializer_list<int> Allowed, int Otherwise)
{
    return std::find(Allowed.begin(), Allowed.end(), Value) != Allowed.end() ? static_cast<int>(Value)
                                                                             : Otherwise;
}

// File systems that live in memory, stack other folders or come over a network, whatever
// device name the mount table gives them.
bool IsNeverRemovable(const std::string &FileSystemType)
{
    static constexpr std::array<std::string_view, 14> Types = {
        "tmpfs", "ramfs", "overlay", "squashfs", "nfs", "nfs4",       "cifs",
        "smb3",  "smbfs", "9p",      "virtiofs", "afs", "fuse.sshfs", "ceph"};
    return std::find(Types.begin(), Types.end(), FileSystemType) != Types.end();
}

bool FlagIsSet(const std::filesystem::path &FlagFile)
{
    QFile File(QString::fromStdString(FlagFile.string()));
    if (!QFileInfo(File).isFile() || !File.open(QIODevice::ReadOnly)) {
        return false;
    }
    return File.read(8).trimmed() == "1";
}

} // namespace

TSettingsPlace TSettingsPlace::OfThisProgram()
{
    TSettingsPlace Place;
    Place.ProgramPath = QCoreApplication::applicationFilePath().toStdString();
    const QStringList Arguments = QCoreApplication::arguments();
    for (qsizetype Index = 1; Index < Arguments.size(); ++Index) {
        Place.Arguments.push_back(Arguments[Index].toStdString());
    }
    return Place;
}

std::string BesideProgram(const std::string &ProgramPath, std::string_view Extension)
{
    std::filesystem::path Path(ProgramPath);
    Path.replace_extension(Extension);
    return Path.string();
}

std::string StartupColorListPath(const std::string &ProgramPath)
{
    return BesideProgram(ProgramPath, ".txt");
}

std::string PerUserSettingsPath()
{
    return (UserFolders::ConfigFolder() + QStringLiteral("/Hueloft/Hueloft.cfg")).toStdString();
}

bool IsRemovableDevice(const std::string &Device, const std::string &FileSystemType,
                       const std::string &BlockDeviceFolder)
{
    if (IsNeverRemovable(FileSystemType) || !Device.starts_with("/dev/")) {
        return false;
    }
    // Mount tables may name a device through a link (/dev/disk/by-uuid/...).
    const QString Canonical = QFileInfo(QtPath(Device)).canonicalFilePath();
    const std::string Name =
        std::filesystem::path(Canonical.isEmpty() ? Device : Canonical.toStdString()).filename().string();
    if (Name.empty() || Name.starts_with("loop")) {
        return false;
    }
    // Each entry of the folder is a link into the device tree, where a partition sits inside
    // its disk and only the disk carries the flag.
    const std::filesystem::path Entry = std::filesystem::path(BlockDeviceFolder) / Name;
    if (QFileInfo::exists(QString::fromStdString((Entry / "partition").string()))) {
        return FlagIsSet(Entry / ".." / "removable");
    }
    return FlagIsSet(Entry / "removable");
}

TFolderStorage SystemStorageOf(const std::string &Folder)
{
    const QStorageInfo Storage(QtPath(Folder));
    if (!Storage.isValid()) {
        return {};
    }
    return {Storage.device().toStdString(), Storage.fileSystemType().toStdString()};
}

bool RunsFromRemovableDrive(const TSettingsPlace &Place)
{
    const TFolderStorage Storage =
        Place.StorageOf(QFileInfo(QtPath(Place.ProgramPath)).absolutePath().toStdString());
    return !Storage.Device.empty() &&
           IsRemovableDevice(Storage.Device, Storage.FileSystemType, Place.BlockDeviceFolder);
}

std::string SettingsFilePath(const TSettingsPlace &Place)
{
    const std::string Portable = BesideProgram(Place.ProgramPath, ".ini");
    const bool Switch =
        std::any_of(Place.Arguments.begin(), Place.Arguments.end(),
                    [](const std::string &Argument) { return Argument == "-ini" || Argument == "/ini"; });
    if (RunsFromRemovableDrive(Place) || QFileInfo::exists(QtPath(Portable)) || Switch) {
        return Portable;
    }
    return PerUserSettingsPath();
}

TSettingsFile OpenSettingsFile(const TSettingsPlace &Place)
{
    TSettingsFile Result;
    Result.Path = SettingsFilePath(Place);
    // Only a regular file is read, so a FIFO or a device there can never block the start.
    const QFileInfo Info(QtPath(Result.Path));
    // A link to a file that is not there yet reads as no file; the save makes its target.
    if (!Info.exists()) {
        return Result;
    }
    if (!Info.isFile()) {
        Result.ReadProblem = "not a regular file";
        return Result;
    }
    if (Info.size() > MaxSettingsFileSize) {
        Result.ReadProblem = "the file is too large to be a settings file";
        Result.TooLarge = true;
        return Result;
    }
    QFile File(Info.filePath());
    if (!File.open(QIODevice::ReadOnly)) {
        Result.ReadProblem = File.errorString().toStdString();
        return Result;
    }
    const QByteArray Bytes = File.read(MaxSettingsFileSize);
    if (File.error() != QFileDevice::NoError) {
        Result.ReadProblem = File.errorString().toStdString();
        return Result;
    }
    Result.Ini = TIniFile::Parse(std::string_view(Bytes.constData(), static_cast<size_t>(Bytes.size())));
    return Result;
}

std::string SetTooLargeSettingsFileAside(const std::string &Path)
{
    const QFileInfo Info(QtPath(Path));
    const std::string File = Info.isSymLink() ? Info.canonicalFilePath().toStdString() : Path;
    if (File.empty()) {
        throw THueloftError("Cannot move " + Path + " aside: the file is gone");
    }
    // Never over a file that an earlier start moved aside. Where the file system cannot
    // rename without replacing, a hard link does the same in two steps.
    constexpr int MaxNumber = 1000;
    for (int Number = 1; Number <= MaxNumber; ++Number) {
        const std::string Aside = File + ".too-large" + (Number == 1 ? "" : "-" + std::to_string(Number));
        int Moved = ::renameat2(AT_FDCWD, File.c_str(), AT_FDCWD, Aside.c_str(), RENAME_NOREPLACE);
        if (Moved != 0 && errno == EINVAL && (Moved = ::link(File.c_str(), Aside.c_str())) == 0) {
            ::unlink(File.c_str());
        }
        if (Moved == 0) {
            // An empty file keeps the place: a portable file that vanished would send the
            // next save to the per-user file instead.
            const int Empty = ::open(File.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (Empty >= 0) {
                ::close(Empty);
            }
            return Aside;
        }
        if (errno != EEXIST) {
            throw THueloftError("Cannot move " + Path + " aside: " + std::generic_category().message(errno));
        }
    }
    throw THueloftError("Cannot move " + Path + " aside: too many files moved aside already");
}

TSettings ReadSettings(const TIniFile &Ini)
{
    const TSettings Defaults;
    TSettings Settings;
    Settings.AutoCopy = Ini.ReadBool(Section, "AutoCopy", Defaults.AutoCopy);
    Settings.NumberOfColours =
        OneOf(ReadInteger(Ini, "NumberOfColours", Defaults.NumberOfColours), {6, 18, 36, 54}, 0);
    const long long Chart = ReadInteger(Ini, "ColorChart", Defaults.ColorChart);
    Settings.ColorChart = Chart >= -1 && Chart <= LastDisplayType ? static_cast<int>(Chart) : 0;
    Settings.Hotkey = static_cast<std::uint16_t>(ReadInteger(Ini, "Hotkey", Defaults.Hotkey) & 0xFFFF);
    Settings.HotkeyFreeze =
        static_cast<std::uint16_t>(ReadInteger(Ini, "HotkeyFreeze", Defaults.HotkeyFreeze) & 0xFFFF);
    Settings.ZoomState = OneOf(ReadInteger(Ini, "ZoomState", Defaults.ZoomState), {1, 2, 3}, 0);
    Settings.EnableOnTop = Ini.ReadBool(Section, "EnableOnTop", Defaults.EnableOnTop);
    Settings.Expand = Ini.ReadBool(Section, "Expand", Defaults.Expand);
    // A mode the mixer does not have is ignored like a display type it does not have.
    Settings.MixMode = OneOf(ReadInteger(Ini, "MixMode", Defaults.MixMode), {-1, 0, 1, 2}, Defaults.MixMode);
    Settings.ShowCssCode = Ini.ReadBool(Section, "ShowCssCode", Defaults.ShowCssCode);
    Settings.PickingArea =
        OneOf(ReadInteger(Ini, "PickingArea", Defaults.PickingArea), {0, 1, 2, 3}, TSettings::NoPickingArea);
    Settings.Language = Ini.ReadString(Section, "Language", Defaults.Language);
    Settings.ColorManaged = Ini.ReadBool(Section, "ColorManaged", Defaults.ColorManaged);
    // A place is whole or not at all; the screens present decide later where it may go.
    // A missing key reads as a value beyond any screen.
    constexpr long long Far = 1000000;
    const auto Near = [](long long Value) { return Value >= -Far && Value <= Far; };
    const long long Left = Ini.ReadInteger(Section, "WindowLeft", LLONG_MIN);
    const long long Top = Ini.ReadInteger(Section, "WindowTop", LLONG_MIN);
    const long long Width = Ini.ReadInteger(Section, "WindowWidth", LLONG_MIN);
    if (Near(Left) && Near(Top) && Width > 0 && Width <= Far)
        Settings.WindowPlace =
            TSettings::TWindowPlace{static_cast<int>(Left), static_cast<int>(Top), static_cast<int>(Width)};
    // A family name is one line of reasonable length; the window checks it is installed.
    if (std::string Font = Ini.ReadString(Section, "TextFont", ""); Font.size() <= MaxTextFontName)
        Settings.TextFont = std::move(Font);
    if (const long long Size = Ini.ReadInteger(Section, "TextFontSize", 0);
        Size > 0 && Size <= MaxTextFontSize)
        Settings.TextFontSize = static_cast<int>(Size);
    return Settings;
}

void WriteSettings(TIniFile &Ini, const TSettings &Settings)
{
    Ini.WriteBool(Section, "AutoCopy", Settings.AutoCopy);
    Ini.WriteInteger(Section, "ColorChart", Settings.ColorChart);
    Ini.WriteInteger(Section, "Hotkey", Settings.Hotkey);
    Ini.WriteInteger(Section, "HotkeyFreeze", Settings.HotkeyFreeze);
    Ini.WriteInteger(Section, "ZoomState", OneOf(Settings.ZoomState, {1, 2, 3}, 0));
    Ini.WriteBool(Section, "EnableOnTop", Settings.EnableOnTop);
    Ini.WriteBool(Section, "Expand", Settings.Expand);
    Ini.WriteString(Section, "Language", Settings.Language);
    Ini.WriteInteger(Section, "MixMode", Settings.MixMode);
    Ini.WriteBool(Section, "ShowCssCode", Settings.ShowCssCode);
    Ini.WriteInteger(Section, "NumberOfColours", OneOf(Settings.NumberOfColours, {6, 18, 36, 54}, 0));
    if (OneOf(Settings.PickingArea, {0, 1, 2, 3}, TSettings::NoPickingArea) != TSettings::NoPickingArea) {
        Ini.WriteInteger(Section, "PickingArea", Settings.PickingArea);
    }
    Ini.WriteBool(Section, "ColorManaged", Settings.ColorManaged);
    if (Settings.WindowPlace) {
        Ini.WriteInteger(Section, "WindowLeft", Settings.WindowPlace->Left);
        Ini.WriteInteger(Section, "WindowTop", Settings.WindowPlace->Top);
        Ini.WriteInteger(Section, "WindowWidth", Settings.WindowPlace->Width);
    }
    if (!Settings.TextFont.empty())
        Ini.WriteString(Section, "TextFont", Settings.TextFont);
    if (Settings.TextFontSize > 0)
        Ini.WriteInteger(Section, "TextFontSize", Settings.TextFontSize);
}

std::string SaveSettingsFile(const TSettingsPlace &Place, const TSettings &Settings)
{
    TSettingsFile File = OpenSettingsFile(Place);
    if (!File.ReadProblem.empty() && !File.TooLarge) {
        throw THueloftError("Cannot write " + File.Path + ": " + File.ReadProblem);
    }
    WriteSettings(File.Ini, Settings);
    std::string Text = File.Ini.ToText();
    // A file too large to be read, or that the settings would make too large, would fail
    // this and every later save: it goes out of the way whole, as at a start, and the
    // settings are saved alone in its place.
    std::string SetAside;
    if (File.TooLarge || std::int64_t(Text.size()) > MaxSettingsFileSize) {
        SetAside = SetTooLargeSettingsFileAside(File.Path);
        TIniFile Alone;
        WriteSettings(Alone, Settings);
        Text = Alone.ToText();
    }
    WriteFileSafely(File.Path, Text, TMissingFolder::Create);
    return SetAside;
}

bool ApplyStoredLanguage(TLanguage &Catalogue, std::string_view Stored, const QLocale &Locale)
{
    try {
        Catalogue.SetLanguage(Stored);
        return false;
    } catch (const THueloftError &) {
        Catalogue.SetLanguage(LanguageFromLocale(Locale));
        return true;
    }
}
