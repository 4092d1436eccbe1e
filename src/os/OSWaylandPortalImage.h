#pragma once

// The screen image the Screenshot portal hands over as a file: read within bounds, and
// removed afterwards when it is a file the portal made for this request, never otherwise.
#include "base/Rect.h"
#include "os/OS.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace OSWayland::Portal {

/// The largest encoded file and decoded image read: no desktop's screen comes near.
inline constexpr qint64 MaxImageFileBytes = 512LL * 1024 * 1024;
inline constexpr int MaxImageMegabytes = 512;

/// Where a portal puts the files it makes: temporary folders, and the user's pictures
/// folders where some desktops save every screenshot. Canonical paths.
struct TPortalFilePlaces
{
    QStringList TemporaryFolders;
    QStringList PictureFolders;

    /// /tmp, $XDG_RUNTIME_DIR and Qt's temporary folder; Pictures and Pictures/Screenshots.
    static TPortalFilePlaces Current();
};

/// What is known of a file without following it.
struct TPortalFileFacts
{
    /// The canonical path of the folder that holds it, and its own name.
    QString Folder;
    QString Name;
    /// A regular file itself, not a link, a folder or a device.
    bool RegularFile = false;
    bool OwnedByUser = false;
    /// Its number of names: a file with other names is someone's data.
    unsigned long Links = 0;
    std::chrono::system_clock::time_point Modified;
    /// Which file it is, to tell it from one put in its place.
    unsigned long long Device = 0;
    unsigned long long Inode = 0;

    /// The facts of Path (lstat); nothing when it does not exist.
    static std::optional<TPortalFileFacts> Of(const QString &Path);
};

/// True when the file is one the portal made for a request that started at RequestStart,
/// so that removing it loses nothing of the user's: where and how the portals name their
/// screenshots, and written since the request started.
bool PortalMadeFile(const TPortalFileFacts &File, const TPortalFilePlaces &Places,
                    std::chrono::system_clock::time_point RequestStart);

/// The local path a portal's file:// URI names, decoded strictly; nothing, with Problem
/// set, for another scheme or host, a broken or NUL escape, a control character, a query or
/// fragment, and a path with "." or ".." segments (escaped or not) or empty ones.
std::optional<QString> LocalPathOfUri(const QString &Uri, std::string &Problem);

/// Reads the image that Uri (a file:// URI) names, then removes the file when it is the
/// PNG just decoded and PortalMadeFile says so. A null image with Problem set for anything
/// else than a readable image of at most MaxSnapshotSide pixels a side and
/// MaxImageMegabytes decoded, or (where Outputs, logical, is not empty) one whose size,
/// read from its header before anything is decoded, does not fit the layout.
OS::TScreenImage ReadPortalImage(const QString &Uri, std::chrono::system_clock::time_point RequestStart,
                                 const std::vector<TRect> &Outputs = {});

/// Removes the file of an answer that nobody waits for any more, by the same rules, when
/// its header is a PNG's: nothing is decoded.
void RemoveUnusedPortalImage(const QString &Uri, std::chrono::system_clock::time_point RequestStart);

} // namespace OSWayland::Portal
