// Answers given against being asked again, kept beside the settings in use.
#include "settings/DontAskAgain.h"

#include "base/Error.h"
#include "base/IniFile.h"
#include "base/SafeFile.h"
#include "base/TextFile.h"
#include "base/UserFolders.h"

#include <QFileInfo>

namespace {

// Keeps one flag per question in a dialogs.ini file. Both forms of IsSet and Set only choose the
// path and then share IsSetIn and SetIn; nothing is cached, so each call reads the file again.
constexpr const char *DontAskAgainSection = "DontShowAgain";

} // namespace

namespace DontAskAgain {

std::string FilePath()
{
    return (UserFolders::ConfigFolder() + QStringLiteral("/Hueloft/dialogs.ini")).toStdString();
}

namespace {

// A missing file gives empty answers; other read errors are left to the callers.
TIniFile ReadAnswers(const std::string &Path)
{
    if (!QFileInfo::exists(QString::fromStdString(Path)))
        return {};
    return TIniFile::Parse(TextFile::ReadFileBytes(Path));
}

bool IsSetIn(const std::string &Path, std::string_view Identifier)
{
    try {
        return ReadAnswers(Path).ReadBool(DontAskAgainSection, Identifier, false);
    } catch (const THueloftError &) {
        // When in doubt, the question is asked again.
        return false;
    }
}

void SetIn(const std::string &Path, std::string_view Identifier)
{
    TIniFile Answers;
    try {
        // The save replaces the whole file, so the other answers must be loaded first.
        Answers = ReadAnswers(Path);
    } catch (const THueloftError &) {
        // An unreadable file is replaced by one that holds this answer.
    }
    Answers.WriteBool(DontAskAgainSection, Identifier, true);
    // Outside the try, so that a failed write reaches the caller.
    WriteFileSafely(Path, Answers.ToText(), TMissingFolder::Create);
}

} // namespace

bool IsSet(std::string_view Identifier)
{
    return IsSetIn(FilePath(), Identifier);
}

void Set(std::string_view Identifier)
{
    SetIn(FilePath(), Identifier);
}

std::string FilePath(const TSettingsPlace &Place)
{
    const std::string Settings = SettingsFilePath(Place);
    if (Settings == PerUserSettingsPath())
        return FilePath();
    // For example, settings in /media/usb/hueloft.ini give /media/usb/dialogs.ini.
    return (QFileInfo(QString::fromStdString(Settings)).absolutePath() + QStringLiteral("/dialogs.ini"))
        .toStdString();
}

bool IsSet(const TSettingsPlace &Place, std::string_view Identifier)
{
    return IsSetIn(FilePath(Place), Identifier);
}

void Set(const TSettingsPlace &Place, std::string_view Identifier)
{
    SetIn(FilePath(Place), Identifier);
}

} // namespace DontAskAgain
