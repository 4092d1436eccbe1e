/*
 * Finds per-user folders from the environment on each call, without creating them.
 */
#include "base/UserFolders.h"

#include <QDir>

namespace UserFolders {

namespace {

QString BaseFolder(const char *Variable, const QString &Default)
{
    // Unset or empty gives an empty string, which is not absolute, so the default applies.
    const QString Folder = qEnvironmentVariable(Variable);
    return QDir::isAbsolutePath(Folder) ? Folder : QDir::homePath() + QLatin1Char('/') + Default;
}

} // namespace

QString ConfigFolder()
{
    return BaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString CacheFolder()
{
    return BaseFolder("XDG_CACHE_HOME", QStringLiteral(".cache"));
}

} // namespace UserFolders
