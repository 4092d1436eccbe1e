#pragma once

#include "base/IniFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLocale;
class TLanguage;

/// The options the main window keeps between runs, as the settings file holds them. Each
/// field has the value a file without that key gives.
struct TSettings
{
    /// "Auto Copy" checked.
    bool AutoCopy = false;
    /// 6, 18, 36 or 54 colours of the wheels; 0 when no number is checked.
    int NumberOfColours = 18;
    /// Item of the display-type box: -1 (nothing selected) up to the last display type.
    int ColorChart = 0;
    /// Shortcut codes of the capture and the freeze hotkeys (0 = none).
    std::uint16_t Hotkey = 0x8058;       // Alt+X
    std::uint16_t HotkeyFreeze = 0x605A; // Shift+Ctrl+Z
    /// 1 = 3x, 2 = 9x, 3 = 15x, 0 = magnifier off.
    int ZoomState = 1;
    /// "Stay on Top" checked.
    bool EnableOnTop = false;
    /// The lower panel shown.
    bool Expand = false;
    /// Mixer mode: 0 RGB, 1 HSV, 2 HSL, -1 none.
    int MixMode = 0;
    /// "Show CSS Code" checked.
    bool ShowCssCode = false;
    /// Sample size: 0 one pixel, 1 = 3 by 3, 2 = 5 by 5, 3 = 7 by 7, NoPickingArea when none is
    /// checked (saving then keeps whatever the file held).
    int PickingArea = 0;
    /// "Colour-managed values (sRGB)" checked: where the display has a colour profile, picked
    /// colours are converted to sRGB.
    bool ColorManaged = true;
    /// A catalogue section name as stored; "NoSuchLanguage" when the file has none.
    std::string Language = "NoSuchLanguage";
    /// The main window's last place (its frame's top-left corner) and width, in logical
    /// pixels; nothing when the file lacks one of its keys (the window is then centred).
    struct TWindowPlace
    {
        int Left = 0;
        int Top = 0;
        int Width = 0;
        bool operator==(const TWindowPlace &) const = default;
    };
    std::optional<TWindowPlace> WindowPlace;
    /// The text sample window's font family and size as last chosen; empty and 0 until the
    /// user chooses, and only then written.
    std::string TextFont;
    int TextFontSize = 0;

    static constexpr int NoPickingArea = -1;

    bool operator==(const TSettings &) const = default;
};

/// The device a folder lies on ("/dev/sdb1") and its file system's type ("vfat"), as the
/// system's table of mounts says.
struct TFolderStorage
{
    std::string Device;
    std::string FileSystemType;
};

/// The storage of Folder on this system; empty when the system cannot say.
TFolderStorage SystemStorageOf(const std::string &Folder);

/// Where the program runs from, which decides where its settings live. Tests point it at a
/// temporary folder, a fake block-device folder and a drive of their own.
struct TSettingsPlace
{
    /// The program file's full path.
    std::string ProgramPath;
    /// The command-line arguments after the program name.
    std::vector<std::string> Arguments;
    /// Where the kernel lists block devices with their "removable" flags.
    std::string BlockDeviceFolder = "/sys/class/block";
    /// What the program's folder lies on.
    TFolderStorage (*StorageOf)(const std::string &Folder) = SystemStorageOf;

    /// The running program: its own path and arguments.
    static TSettingsPlace OfThisProgram();
};

/// The settings file chosen for a read or a write, with what it holds now.
struct TSettingsFile
{
    std::string Path;
    TIniFile Ini;
    /// Why a file that exists could not be read ("not a regular file", ...); empty when it was
    /// read or does not exist. Saving over such a file would lose what it holds.
    std::string ReadProblem;
    /// The file there is larger than any settings file the program reads (ReadProblem says
    /// so too): it is no settings file of this program's making, and never will be read.
    bool TooLarge = false;
};

/// The largest settings file the program reads, and so the largest it writes.
inline constexpr std::int64_t MaxSettingsFileSize = 16 * 1024 * 1024;

/// The program's path with its extension (if any) replaced by Extension (".ini", ".txt").
std::string BesideProgram(const std::string &ProgramPath, std::string_view Extension);

/// The colour list opened at every start: "hueloft.txt" beside the program.
std::string StartupColorListPath(const std::string &ProgramPath);

/// $XDG_CONFIG_HOME/Hueloft/Hueloft.cfg, with ~/.config when the variable is unset or not an
/// absolute path.
std::string PerUserSettingsPath();

/// True when the program's folder lies on a device whose kernel "removable" flag is 1 (for a
/// partition, its disk's flag). Memory file systems, overlays, loop devices and network
/// mounts never count as removable.
bool RunsFromRemovableDrive(const TSettingsPlace &Place);

/// The removable check for one mounted device: Device as the mount table names it
/// ("/dev/sdb1"), FileSystemType as there ("vfat"), flags read below BlockDeviceFolder.
bool IsRemovableDevice(const std::string &Device, const std::string &FileSystemType,
                       const std::string &BlockDeviceFolder);

/// The portable file "hueloft.ini" beside the program when the program runs from a removable
/// drive, when that file exists, or when the arguments hold "-ini" or "/ini" (exactly, in
/// lower case); otherwise the per-user file. Chosen anew at every call, so a portable file
/// created while the program runs takes the next save.
std::string SettingsFilePath(const TSettingsPlace &Place);

/// SettingsFilePath and what the file holds. A missing, unreadable or oversized file, or one
/// that is not a regular file, reads as empty; this never blocks and never fails.
TSettingsFile OpenSettingsFile(const TSettingsPlace &Place);

/// Moves a settings file too large to read out of the way, beside itself under the name
/// "NAME.too-large" (with "-2", "-3", ... added when that is taken; a link's target is moved,
/// so the link stays), and leaves an empty file in its place, so that the program starts from
/// the defaults and saves to the same place again.
/// Returns the new path; throws THueloftError "Cannot move PATH aside: REASON".
std::string SetTooLargeSettingsFileAside(const std::string &Path);

/// The options in section "Main", each key by its own rule; values the window cannot show
/// give what the window shows without them (display type 0, no number or sample size
/// checked, magnifier off, mixer RGB).
TSettings ReadSettings(const TIniFile &Ini);

/// Writes the options into section "Main" in their saving order. Keys already there keep
/// their place; other keys and sections stay as they are. A PickingArea of NoPickingArea
/// leaves that key as it was.
void WriteSettings(TIniFile &Ini, const TSettings &Settings);

/// Opens the file by the same rule as at start, writes the options into it and replaces the
/// file whole, creating its folder when missing. A file too large to be read, or one that
/// would become too large to be read again, is first moved aside as
/// SetTooLargeSettingsFileAside does, and the options are written alone in its place; the
/// path it was moved to is returned (empty when nothing was moved). Throws THueloftError
/// "Cannot write PATH: REASON" and leaves any earlier file untouched when it cannot, also
/// when the file there cannot be read otherwise (its other keys and sections would be
/// lost), or "Cannot move PATH aside: REASON".
std::string SaveSettingsFile(const TSettingsPlace &Place, const TSettings &Settings);

/// Makes Stored the current language of Catalogue. When that fails (no such section), the
/// language of Locale is taken instead and the result is true: the user should then be asked
/// which language to use. An empty Stored selects English without asking.
bool ApplyStoredLanguage(TLanguage &Catalogue, std::string_view Stored, const QLocale &Locale);
