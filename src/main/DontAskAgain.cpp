// Answers given against being asked again, kept per user.
#include "main/DontAskAgain.h"

#include "base/Error.h"
#include "base/IniFile.h"
#include "base/SafeFile.h"
#include "base/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char *DontAskAgainSection = "DontShowAgain";

} // namespace

namespace DontAskAgain {

std::string FilePath()
{
    QString Base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative path here.
    if (Base.isEmpty() || QDir::isRelativePath(Base))
        Base = QDir::homePath() + QStringLiteral("/.config");
    return (Base + QStringLiteral("/Hueloft/dialogs.ini")).toStdString();
}

namespace {

TIniFile ReadAnswers(const std::string &Path)
{
    if (!QFileInfo::exists(QString::fromStdString(Path)))
        return {};
    return TIniFile::Parse(TextFile::ReadFileBytes(Path));
}

} // namespace

bool IsSet(std::string_view Identifier)
{
    try {
        return ReadAnswers(FilePath()).ReadBool(DontAskAgainSection, Identifier, false);
    } catch (const THueloftError &) {
        return false;
    }
}

void Set(std::string_view Identifier)
{
    const std::string Path = FilePath();
    TIniFile Answers;
    try {
        Answers = ReadAnswers(Path);
    } catch (const THueloftError &) {
        // An unreadable file is replaced by one that holds this answer.
    }
    Answers.WriteBool(DontAskAgainSection, Identifier, true);
    WriteFileSafely(Path, Answers.ToText(), TMissingFolder::Create);
}

} // namespace DontAskAgain
