#include "os/OSWaylandPortalImage.h"

#include "os/OSWaylandPortalRequest.h"
#include "os/ScreenLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

#include <array>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OSWayland::Portal {

namespace {

// File systems that keep modification times coarsely (to the second, or two on FAT) may
// stamp a file made just after the request with a time just before it.
constexpr std::chrono::seconds TimeStampSlack{2};

// The names the portals give the screenshots they write: the wlr backend's fixed
// "out.png" in /tmp, GNOME's "Screenshot from 2026-12-16 12-00-00.png" and Plasma's
// "Screenshot_20261216_120000.png" (among the user's pictures), and temporary names that
// start the same way.
bool PortalFileName(const QString &Name, bool TemporaryFolder)
{
    if (Name.isEmpty() || Name.contains(u'/') || !Name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return false;
    if (TemporaryFolder && Name == QLatin1String("out.png"))
        return true;
    return Name.startsWith(QLatin1String("Screenshot"),
                           TemporaryFolder ? Qt::CaseInsensitive : Qt::CaseSensitive);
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

int HexDigit(char Character)
{
    if (Character >= '0' && Character <= '9')
        return Character - '0';
    if (Character >= 'a' && Character <= 'f')
        return Character - 'a' + 10;
    if (Character >= 'A' && Character <= 'F')
        return Character - 'A' + 10;
    return -1;
}

// A PNG's chunks, walked by their lengths without decoding: a file cut short, with a
// chunk that runs past its end or one whose type is no name, is refused here, so that the
// decoder never reads past the end (libpng would print its own "Read Error" or "invalid
// chunk type" on the terminal before our message). The device's position is kept.
bool WholePng(QIODevice &Device, qint64 Size)
{
    static constexpr std::array<unsigned char, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const qint64 Kept = Device.pos();
    const auto ReadAt = [&Device](qint64 Offset, qint64 Count) {
        return Device.seek(Offset) ? Device.read(Count) : QByteArray();
    };
    const QByteArray Head = ReadAt(0, 8);
    bool Ended = false;
    qint64 Offset = 8;
    if (Head.size() == 8 && std::memcmp(Head.constData(), Signature.data(), 8) == 0) {
        while (!Ended && Offset + 12 <= Size) {
            const QByteArray Chunk = ReadAt(Offset, 8);
            if (Chunk.size() != 8)
                break;
            const auto Byte = [&Chunk](int Index) {
                return static_cast<quint32>(static_cast<unsigned char>(Chunk[Index]));
            };
            const quint32 Length = Byte(0) << 24 | Byte(1) << 16 | Byte(2) << 8 | Byte(3);
            if (Length > 0x7FFFFFFFu)
                break;
            // Chunk types are four ASCII letters.
            for (int Index = 4; Index < 8; ++Index) {
                const char Letter = Chunk[Index];
                if (!((Letter >= 'A' && Letter <= 'Z') || (Letter >= 'a' && Letter <= 'z'))) {
                    Device.seek(Kept);
                    return false;
                }
            }
            Ended = Chunk.mid(4, 4) == "IEND";
            Offset += 12 + static_cast<qint64>(Length);
        }
    }
    Device.seek(Kept);
    if (Head.size() != 8 || std::memcmp(Head.constData(), Signature.data(), 8) != 0)
        return true; // Not a PNG: its own decoder judges it.
    return Ended && Offset <= Size;
}

struct TReadFile
{
    OS::TScreenImage Shot;
    /// The file decoded, as it was opened, when it held a PNG.
    bool Png = false;
    unsigned long long Device = 0;
    unsigned long long Inode = 0;
};

TReadFile ReadImageFile(const QString &Path, const std::vector<TRect> &Outputs)
{
    // Never through a link, never blocking on a FIFO or a device.
    const TDescriptor File{
        ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (File.Value < 0)
        return {Unreadable("the file " + OneLine(Path) + " cannot be opened.")};
    struct stat Status
    {
    };
    if (::fstat(File.Value, &Status) != 0 || !S_ISREG(Status.st_mode))
        return {Unreadable("the file " + OneLine(Path) + " is not a regular file.")};
    if (Status.st_size > MaxImageFileBytes)
        return {Unreadable("the file " + OneLine(Path) + " is larger than 512 MiB.")};
    QFile Device;
    if (!Device.open(File.Value, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {Unreadable("the file " + OneLine(Path) + " cannot be opened.")};
    if (!WholePng(Device, Status.st_size))
        return {Unreadable("the file " + OneLine(Path) + " holds a PNG image that is cut short or damaged.")};
    QImageReader Reader(&Device);
    Reader.setAllocationLimit(MaxImageMegabytes);
    // The header's size first: a desktop's image has the layout's shape, and anything else
    // is refused before a single pixel is decoded.
    const QSize Size = Reader.size();
    if (Size.isValid() && (Size.width() > OS::TColorSampler::MaxSnapshotSide ||
                           Size.height() > OS::TColorSampler::MaxSnapshotSide))
        return {Unreadable("the image is " + std::to_string(Size.width()) + " x " +
                           std::to_string(Size.height()) + " pixels, more than 32767 a side.")};
    if (Size.isValid() && !Outputs.empty() &&
        !OS::TLayoutImageMap::Make(Outputs, Size.width(), Size.height()))
        return {{QImage(),
                 "The desktop's screen image does not match the layout of its screens (the image is " +
                     std::to_string(Size.width()) + " x " + std::to_string(Size.height()) + " pixels).",
                 false}};
    const QByteArray Format = Reader.format();
    QImage Image = Reader.read();
    if (Image.isNull())
        return {Unreadable("the file " + OneLine(Path) + " holds no image that can be decoded (" +
                           OneLine(Reader.errorString()) + ").")};
    if (Image.width() > OS::TColorSampler::MaxSnapshotSide ||
        Image.height() > OS::TColorSampler::MaxSnapshotSide)
        return {Unreadable("the image is more than 32767 pixels a side.")};
    if (!Outputs.empty() && !OS::TLayoutImageMap::Make(Outputs, Image.width(), Image.height()))
        return {{QImage(), "The desktop's screen image does not match the layout of its screens.", false}};
    return {{std::move(Image), {}, false},
            Format == "png",
            static_cast<unsigned long long>(Status.st_dev),
            static_cast<unsigned long long>(Status.st_ino)};
}

// Removes Path when it is still the file that was read (Device, Inode) and the portal made
// it for this request; its path must be the canonical one, so that no link or "." in the
// folders leads elsewhere.
void RemoveIfPortalMade(const QString &Path, unsigned long long Device, unsigned long long Inode,
                        std::chrono::system_clock::time_point RequestStart)
{
    const std::optional<TPortalFileFacts> Facts = TPortalFileFacts::Of(Path);
    if (!Facts || Facts->Device != Device || Facts->Inode != Inode ||
        Facts->Folder + u'/' + Facts->Name != Path ||
        !PortalMadeFile(*Facts, TPortalFilePlaces::Current(), RequestStart))
        return;
    ::unlink(QFile::encodeName(Path).constData());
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
    Facts.Device = static_cast<unsigned long long>(Status.st_dev);
    Facts.Inode = static_cast<unsigned long long>(Status.st_ino);
    return Facts;
}

// The rule for removing the portal's file. Backends write the screenshot either to a
// temporary file (the wlr backend to /tmp/out.png every time, others to a fresh name in
// /tmp or $XDG_RUNTIME_DIR) or save it among the user's pictures as if the user had taken
// it (GNOME, Plasma). Removed is only a file that is
//   - a regular file itself (a link is never followed, nor removed), owned by this user,
//     with no other name (a hard link elsewhere would be the user's data),
//   - directly inside a temporary folder (/tmp, $XDG_RUNTIME_DIR or Qt's temporary folder)
//     or the pictures folder or its Screenshots folder, not in a folder below one, which
//     belongs to some program or person,
//   - named as the portals name screenshots there, ending in .png,
//   - modified after this request started (less a little slack for coarse time stamps): a
//     fresh file, so never a screenshot or a file the user had before.
// The caller adds that it is the PNG just decoded. Everything else stays, wherever the
// portal says it wrote.
bool PortalMadeFile(const TPortalFileFacts &File, const TPortalFilePlaces &Places,
                    std::chrono::system_clock::time_point RequestStart)
{
    if (!File.RegularFile || !File.OwnedByUser || File.Links != 1 || File.Folder.isEmpty() ||
        File.Modified < RequestStart - TimeStampSlack)
        return false;
    if (Places.TemporaryFolders.contains(File.Folder))
        return PortalFileName(File.Name, true);
    return Places.PictureFolders.contains(File.Folder) && PortalFileName(File.Name, false);
}

std::optional<QString> LocalPathOfUri(const QString &Uri, std::string &Problem)
{
    if (Uri.isEmpty()) {
        Problem = "the desktop portal named no file.";
        return std::nullopt;
    }
    QString Rest;
    if (Uri.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
        Rest = Uri.mid(7);
    else if (Uri.startsWith(QLatin1String("file://localhost/"), Qt::CaseInsensitive))
        Rest = Uri.mid(16);
    else {
        Problem = "the desktop portal named no local file, but \"" + OneLine(Uri) + "\".";
        return std::nullopt;
    }
    const QByteArray Encoded = Rest.toUtf8();
    QByteArray Path;
    Path.reserve(Encoded.size());
    for (qsizetype Index = 0; Index < Encoded.size(); ++Index) {
        const char Character = Encoded[Index];
        if (Character == '%') {
            const int High = Index + 2 < Encoded.size() ? HexDigit(Encoded[Index + 1]) : -1;
            const int Low = High >= 0 ? HexDigit(Encoded[Index + 2]) : -1;
            if (Low < 0) {
                Problem = "the desktop portal named a file with a broken escape: \"" + OneLine(Uri) + "\".";
                return std::nullopt;
            }
            Path.append(static_cast<char>(High << 4 | Low));
            Index += 2;
        } else if (Character == '?' || Character == '#') {
            Problem = "the desktop portal named no plain file, but \"" + OneLine(Uri) + "\".";
            return std::nullopt;
        } else {
            Path.append(Character);
        }
    }
    for (const char Character : Path) {
        if (static_cast<unsigned char>(Character) < 0x20 || Character == 0x7F) {
            Problem = "the desktop portal named a file with a control character or NUL in its name: \"" +
                      OneLine(Uri) + "\".";
            return std::nullopt;
        }
    }
    // Every segment a real name: "..", "." and empty ones would lead somewhere else than
    // the name says.
    const QList<QByteArray> Segments = Path.mid(1).split('/');
    for (const QByteArray &Segment : Segments) {
        if (Segment.isEmpty() || Segment == "." || Segment == "..") {
            Problem = "the desktop portal named a path with \".\", \"..\" or an empty part: \"" +
                      OneLine(Uri) + "\".";
            return std::nullopt;
        }
    }
    const QString Decoded = QFile::decodeName(Path);
    if (QFile::encodeName(Decoded) != Path) {
        Problem = "the desktop portal named a file whose name cannot be read: \"" + OneLine(Uri) + "\".";
        return std::nullopt;
    }
    return Decoded;
}

OS::TScreenImage ReadPortalImage(const QString &Uri, std::chrono::system_clock::time_point RequestStart,
                                 const std::vector<TRect> &Outputs)
{
    std::string Problem;
    const std::optional<QString> Path = LocalPathOfUri(Uri, Problem);
    if (!Path)
        return Unreadable(Problem);
    TReadFile Read = ReadImageFile(*Path, Outputs);
    if (!Read.Shot.Image.isNull() && Read.Png)
        RemoveIfPortalMade(*Path, Read.Device, Read.Inode, RequestStart);
    return std::move(Read.Shot);
}

void RemoveUnusedPortalImage(const QString &Uri, std::chrono::system_clock::time_point RequestStart)
{
    std::string Problem;
    const std::optional<QString> Path = LocalPathOfUri(Uri, Problem);
    if (!Path)
        return;
    const TDescriptor File{
        ::open(QFile::encodeName(*Path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat Status
    {
    };
    if (File.Value < 0 || ::fstat(File.Value, &Status) != 0 || !S_ISREG(Status.st_mode))
        return;
    QFile Device;
    if (!Device.open(File.Value, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return;
    QImageReader Reader(&Device);
    if (Reader.format() != "png" || !Reader.size().isValid())
        return;
    RemoveIfPortalMade(*Path, static_cast<unsigned long long>(Status.st_dev),
                       static_cast<unsigned long long>(Status.st_ino), RequestStart);
}

} // namespace OSWayland::Portal
