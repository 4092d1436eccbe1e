#pragma once

#include <QString>

/// The per-user base folders of the XDG base directory rules: the variable's value when it is
/// an absolute path, otherwise the default under the home folder (the rules ignore a relative
/// value). The folders need not exist.
namespace UserFolders {

/// $XDG_CONFIG_HOME, or ~/.config.
QString ConfigFolder();
/// $XDG_CACHE_HOME, or ~/.cache.
QString CacheFolder();

} // namespace UserFolders
