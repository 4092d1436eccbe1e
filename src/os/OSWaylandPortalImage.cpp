#include "os/OSWaylandPortalImage.h"

#include "os/OSWaylandPortalRequest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OSWayland::Portal {

namespace {

// File systems that keep modification times coarsely (to the second, or two on FAT) may
// stamp a file made just after the request with a time just before it.
constexpr std::chrono::seconds TimeStampSlack{2};

// The portal's own names for screenshots it saves among the user's pictures: GNOME's
// "Screenshot from 2026-12-16 12-00-00.png", Plasma's "Screenshot_20261216_120000.png".
bool ScreenshotName(const QString &Name)
{
    return Name.startsWith(QLatin1String("Screenshot")) &&
           Name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) && !Name.contains(u'/');
}

void AddCanonical(QStringList &Folders, const QString &Folder)
{
    if (Folder.isEmpty() || !QDir::isAbsolutePath(Folder))
        return;
    const QString Canonical = QFileInfo(Folder).canonicalFilePath();
    if (!Canonical.isEmpty() && Canonical != QLatin1String("/") && !Folders.contains(Canonical))
        Folders.append(Canonical);
}

OS::TScreenImage Unreadable(const std::string &Reason)
{
    return {QImage(), "The desktop's screen image could not be read: " + Reason, false};
}

// Closes a descriptor when it goes.
struct TDescriptor
{
    int Value;
    ~TDescriptor()
    {
        if (Value >= 0)
            ::close(Value);
    }
};

OS::TScreenImage ReadImageFile(const QString &Path)
{
    // Never through a link, never blocking on a FIFO or a device.
    const TDescriptor File{
        ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (File.Value < 0)
        return Unreadable("the file " + OneLine(Path) + " cannot be opened.");
    struct stat Status
    {
    };
    if (::fstat(File.Value, &Status) != 0 || !S_ISREG(Status.st_mode))
        return Unreadable("the file " + OneLine(Path) + " is not a regular file.");
    if (Status.st_size > MaxImageFileBytes)
        return Unreadable("the file " + OneLine(Path) + " is larger than 512 MiB.");
    QFile Device;
    if (!Device.open(File.Value, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return Unreadable("the file " + OneLine(Path) + " cannot be opened.");
    QImageReader Reader(&Device);
    Reader.setAllocationLimit(MaxImageMegabytes);
    const QSize Size = Reader.size();
    if (Size.isValid() && (Size.width() > OS::TColorSampler::MaxSnapshotSide ||
                           Size.height() > OS::TColorSampler::MaxSnapshotSide))
        return Unreadable("the image is " + std::to_string(Size.width()) + " x " +
                          std::to_string(Size.height()) + " pixels, more than 32767 a side.");
    QImage Image = Reader.read();
    if (Image.isNull())
        return Unreadable("the file " + OneLine(Path) + " holds no image that can be decoded (" +
                          OneLine(Reader.errorString()) + ").");
    if (Image.width() > OS::TColorSampler::MaxSnapshotSide ||
        Image.height() > OS::TColorSampler::MaxSnapshotSide)
        return Unreadable("the image is more than 32767 pixels a side.");
    return {std::move(Image), {}, false};
}

} // namespace

TPortalFilePlaces TPortalFilePlaces::Current()
{
    TPortalFilePlaces Places;
    AddCanonical(Places.TemporaryFolders, QStringLiteral("/tmp"));
    AddCanonical(Places.TemporaryFolders, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    AddCanonical(Places.TemporaryFolders, QStandardPaths::writableLocation(QStandardPaths::TempLocation));
    const QString Pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString Home = QDir::homePath();
    // Where the user has no pictures folder of their own, Qt names the home folder: files
    // there are never the portal's.
    if (!Pictures.isEmpty() &&
        QFileInfo(Pictures).canonicalFilePath() != QFileInfo(Home).canonicalFilePath()) {
        AddCanonical(Places.PictureFolders, Pictures);
        AddCanonical(Places.PictureFolders, Pictures + QStringLiteral("/Screenshots"));
    }
    return Places;
}

std::optional<TPortalFileFacts> TPortalFileFacts::Of(const QString &Path)
{
    struct stat Status
    {
    };
    if (::lstat(QFile::encodeName(Path).constData(), &Status) != 0)
        return std::nullopt;
    const QFileInfo Info(Path);
    TPortalFileFacts Facts;
    Facts.Folder = QFileInfo(Info.absolutePath()).canonicalFilePath();
    Facts.Name = Info.fileName();
    Facts.RegularFile = S_ISREG(Status.st_mode);
    Facts.OwnedByUser = Status.st_uid == ::getuid();
    Facts.Links = static_cast<unsigned long>(Status.st_nlink);
    Facts.Modified =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(Status.st_mtim.tv_sec) + std::chrono::nanoseconds(Status.st_mtim.tv_nsec)));
    return Facts;
}

// The rule for removing the portal's file. Backends write the screenshot either to a
// temporary file (the wlr backend to /tmp/out.png every time, others to a fresh name in
// /tmp or $XDG_RUNTIME_DIR) or save it among the user's pictures as if the user had taken
// it (GNOME). Removed is only a file that is
//   - a regular file itself (a link is never followed, nor removed), owned by this user,
//     with no other name (a hard link elsewhere would be the user's data),
//   and either
//   - directly inside a temporary folder: /tmp, $XDG_RUNTIME_DIR or Qt's temporary folder
//     (not in a folder below one, which belongs to some program or person), or
//   - directly inside the pictures folder or its Screenshots folder, named as the portals
//     name screenshots ("Screenshot…" ending in .png), and modified after this request
//     started (less a little slack for coarse time stamps): a fresh file, so never a
//     screenshot the user took before.
// Everything else stays, wherever the portal says it wrote.
bool PortalMadeFile(const TPortalFileFacts &File, const TPortalFilePlaces &Places,
                    std::chrono::system_clock::time_point RequestStart)
{
    if (!File.RegularFile || !File.OwnedByUser || File.Links != 1 || File.Folder.isEmpty() ||
        File.Name.isEmpty())
        return false;
    if (Places.TemporaryFolders.contains(File.Folder))
        return true;
    return Places.PictureFolders.contains(File.Folder) && ScreenshotName(File.Name) &&
           File.Modified >= RequestStart - TimeStampSlack;
}

OS::TScreenImage ReadPortalImage(const QString &Uri, std::chrono::system_clock::time_point RequestStart)
{
    const QUrl Url(Uri, QUrl::StrictMode);
    if (Uri.isEmpty())
        return Unreadable("the desktop portal named no file.");
    if (!Url.isValid() || !Url.isLocalFile() || !Url.host().isEmpty())
        return Unreadable("the desktop portal named no local file, but \"" + OneLine(Uri) + "\".");
    const QString Path = Url.toLocalFile();
    OS::TScreenImage Shot = ReadImageFile(Path);
    if (const std::optional<TPortalFileFacts> Facts = TPortalFileFacts::Of(Path);
        Facts && PortalMadeFile(*Facts, TPortalFilePlaces::Current(), RequestStart))
        ::unlink(QFile::encodeName(Path).constData());
    return Shot;
}

} // namespace OSWayland::Portal
