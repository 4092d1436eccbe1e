// The portal's screenshot file: read within bounds, removed only when the portal made it.
#include "os/OSWaylandPortalImage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace {

using OSWayland::Portal::PortalMadeFile;
using OSWayland::Portal::ReadPortalImage;
using OSWayland::Portal::TPortalFileFacts;
using OSWayland::Portal::TPortalFilePlaces;
using TClock = std::chrono::system_clock;

// A fixed request time, 500000 hours after the clock's epoch, so the ages in the table below do
// not depend on when the test runs.
const TClock::time_point Start = TClock::time_point(std::chrono::hours(500000));

// One file that a portal might name, with the verdict expected for it. The facts are plain values,
// so a row needs no real file, user or folder.
struct TDeletionCase
{
    const char *Name;
    const char *Folder;
    const char *FileName;
    bool RegularFile;
    bool OwnedByUser;
    // The number of hard links. With 2, the same file also has a name somewhere else.
    unsigned long Links;
    // Relative to Start: -3600 is a file changed an hour before the request, 0 one changed at that
    // very moment, which still counts as fresh.
    int SecondsAfterStart;
    bool Removed;
};

// In the temporary folders both "out.png" and a screenshot name are accepted; in the picture
// folders a screenshot name is needed. Rows expected to stay break such a case in one respect, for
// example age, ending, owner or link count, so a failing row points at the condition that was
// lost.
constexpr TDeletionCase DeletionCases[] = {
    {"FixedNameInTmp", "/tmp", "out.png", true, true, 1, 0, true},
    {"OldFileInTmp", "/tmp", "out.png", true, true, 1, -3600, false},
    {"FileInRuntimeFolder", "/run/user/1000", "screenshot-1.png", true, true, 1, 1, true},
    {"TextFileInTmp", "/tmp", "notes.txt", true, true, 1, 1, false},
    {"PictureOfAnotherNameInTmp", "/tmp", "holiday.png", true, true, 1, 1, false},
    {"CompositorConfigurationInRuntimeFolder", "/run/user/1000", "config", true, true, 1, 1, false},
    {"FreshScreenshotInPictures", "/home/u/Pictures", "Screenshot from 2026-12-16 12-00-00.png", true, true,
     1, 1, true},
    {"FreshScreenshotInScreenshotsFolder", "/home/u/Pictures/Screenshots", "Screenshot_20261216.png", true,
     true, 1, 0, true},
    {"OlderScreenshotInPictures", "/home/u/Pictures", "Screenshot.png", true, true, 1, -60, false},
    {"FreshPictureOfAnotherName", "/home/u/Pictures", "Holiday.png", true, true, 1, 1, false},
    {"FreshScreenshotNotPng", "/home/u/Pictures", "Screenshot.jpg", true, true, 1, 1, false},
    {"FolderBelowTmp", "/tmp/project", "out.png", true, true, 1, 1, false},
    {"HomeFolder", "/home/u", "Screenshot.png", true, true, 1, 1, false},
    {"LinkInTmp", "/tmp", "out.png", false, true, 1, 1, false},
    {"OtherUsersFileInTmp", "/tmp", "out.png", true, false, 1, 1, false},
    {"FileWithAnotherNameElsewhere", "/tmp", "out.png", true, true, 2, 1, false},
};

TEST(PortalImage, OnlyFilesThePortalMadeForTheRequestAreRemoved)
{
    TPortalFilePlaces Places;
    // Folders match exactly, not as prefixes: "/tmp/project" is refused although "/tmp" is listed.
    // That is why "Screenshots" has its own entry beside "Pictures".
    Places.TemporaryFolders = {QStringLiteral("/tmp"), QStringLiteral("/run/user/1000")};
    Places.PictureFolders = {QStringLiteral("/home/u/Pictures"),
                             QStringLiteral("/home/u/Pictures/Screenshots")};
    for (const TDeletionCase &Case : DeletionCases) {
        SCOPED_TRACE(Case.Name);
        TPortalFileFacts File;
        File.Folder = QString::fromUtf8(Case.Folder);
        File.Name = QString::fromUtf8(Case.FileName);
        File.RegularFile = Case.RegularFile;
        File.OwnedByUser = Case.OwnedByUser;
        File.Links = Case.Links;
        // For "OlderScreenshotInPictures" this gives a minute before Start, so the file existed
        // before the request and has to stay.
        File.Modified = Start + std::chrono::seconds(Case.SecondsAfterStart);
        EXPECT_EQ(PortalMadeFile(File, Places, Start), Case.Removed);
    }
}

// Each test gets its own folder, deleted with its contents when the test ends. It lies below the
// system's temporary folder, not directly in it, so its files are outside the places where a
// portal's temporary file is removed.
class PortalImageFile : public testing::Test
{
protected:
    // The file need not exist, which the "Missing" case relies on.
    QString Uri(const QString &Name) const { return QUrl::fromLocalFile(FFolder.filePath(Name)).toString(); }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; a failed save
    // is recorded and the path is still returned.
    QString Write(const QString &Name, const QImage &Image) const
    {
        const QString Path = FFolder.filePath(Name);
        EXPECT_TRUE(Image.save(Path, "PNG"));
        return Path;
    }

    QTemporaryDir FFolder;
};

TEST_F(PortalImageFile, AnImageIsReadWithItsPixelsAndAFileOutsideTheTemporaryFoldersStays)
{
    QImage Image(3, 2, QImage::Format_RGB32);
    Image.fill(qRgb(10, 20, 30));
    // The odd pixel sits in the last column and last row and has three different channels, so
    // swapped axes or swapped red and blue would show.
    Image.setPixel(2, 1, qRgb(200, 100, 50));
    const QString Path = Write(QStringLiteral("Screenshot.png"), Image);
    const OS::TScreenImage Shot = ReadPortalImage(Uri(QStringLiteral("Screenshot.png")), TClock::now());
    ASSERT_TRUE(Shot.Problem.empty()) << Shot.Problem;
    EXPECT_EQ(Shot.Image.size(), QSize(3, 2));
    EXPECT_EQ(Shot.Image.pixel(2, 1), qRgb(200, 100, 50));
    EXPECT_TRUE(QFile::exists(Path));
}

TEST_F(PortalImageFile, WhatIsNoReadableImageIsAClearError)
{
    // Wider than the limit of 32767 but a single row high, so the test needs only 160000 bytes of
    // pixels to reach the size check.
    QImage Wide(40000, 1, QImage::Format_RGB32);
    Wide.fill(Qt::black);
    Write(QStringLiteral("wide.png"), Wide);
    QFile Broken(FFolder.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(Broken.open(QIODevice::WriteOnly));
    // The eight bytes of the PNG signature make the file look like a PNG; what follows is no valid
    // chunk, so the failure has to come from decoding.
    Broken.write("\x89PNG\r\n\x1a\n not really");
    Broken.close();
    // Opening a pipe for plain reading blocks until somebody writes, and nobody does here: a
    // reader that did not guard against this would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(FFolder.filePath(QStringLiteral("fifo.png"))).constData(), 0600), 0);
    // The link leads to the image that is too wide. The expected "cannot be opened", instead of
    // the width message, shows that the link was not followed.
    ASSERT_TRUE(QFile::link(FFolder.filePath(QStringLiteral("wide.png")),
                            FFolder.filePath(QStringLiteral("link.png"))));

    struct TCase
    {
        const char *Name;
        QString Uri;
        // A part of the message found for this cause, checked apart from the opening words that
        // the cases share.
        const char *Says;
    };
    const TCase Cases[] = {
        {"NoUri", QString(), "named no file"},
        {"NotAFile", QStringLiteral("https://example.com/screen.png"), "no local file"},
        {"Missing", Uri(QStringLiteral("missing.png")), "cannot be opened"},
        {"TooWide", Uri(QStringLiteral("wide.png")), "more than 32767"},
        {"Corrupt", Uri(QStringLiteral("broken.png")), "cut short or damaged"},
        {"Fifo", Uri(QStringLiteral("fifo.png")), "not a regular file"},
        {"Link", Uri(QStringLiteral("link.png")), "cannot be opened"},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Our message alone: nothing of the decoder's reaches the terminal.
        testing::internal::CaptureStderr();
        const OS::TScreenImage Shot = ReadPortalImage(Case.Uri, TClock::now());
        // Reading the captured text also ends the capture. It comes before the other checks
        // because a second capture may not start while one is active.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(Shot.Image.isNull());
        // An unreadable file is a failure, not the desktop saying no.
        EXPECT_FALSE(Shot.Refused);
        EXPECT_NE(Shot.Problem.find("The desktop's screen image could not be read"), std::string::npos);
        EXPECT_NE(Shot.Problem.find(Case.Says), std::string::npos) << Shot.Problem;
    }
    EXPECT_TRUE(QFileInfo::exists(FFolder.filePath(QStringLiteral("wide.png"))));
}

// A doubtful path is refused, not tidied up: "/tmp/a/../notes.txt" must not quietly become
// "/tmp/notes.txt".
TEST(PortalImage, TheUriIsDecodedStrictly)
{
    struct TCase
    {
        const char *Name;
        const char *Uri;
        const char *Path; // nullptr: refused
    };
    // Segments have to be judged after decoding, since "%2e%2e" is ".." and "a%2f..%2fnotes.txt"
    // turns into "a/../notes.txt". An escaped NUL would end the path for the system's calls:
    // "Screenshot-report.odt%00.png" passes as a PNG by its ending but would open the ".odt" file.
    constexpr TCase Cases[] = {
        {"Plain", "file:///tmp/out.png", "/tmp/out.png"},
        {"Localhost", "file://localhost/tmp/out.png", "/tmp/out.png"},
        {"EscapedSpaceAndUtf8", "file:///home/u/Pictures/Screenshot%20from%20%C3%A9.png",
         "/home/u/Pictures/Screenshot from \xC3\xA9.png"},
        {"DotDot", "file:///tmp/a/../notes.txt", nullptr},
        {"EscapedDotDot", "file:///tmp/a/%2e%2e/notes.txt", nullptr},
        {"EscapedDotDotUpperCase", "file:///tmp/a/%2E%2E/notes.txt", nullptr},
        {"HalfEscapedDotDot", "file:///tmp/a/.%2e/notes.txt", nullptr},
        {"Dot", "file:///tmp/./out.png", nullptr},
        {"EmptySegment", "file:///tmp//out.png", nullptr},
        {"EscapedSlashDotDot", "file:///tmp/a%2f..%2fnotes.txt", nullptr},
        {"EscapedNul", "file:///tmp/Screenshot-report.odt%00.png", nullptr},
        {"EscapedNewline", "file:///tmp/Screenshot%0A.png", nullptr},
        {"BrokenEscape", "file:///tmp/out%2.png", nullptr},
        {"NotHexEscape", "file:///tmp/out%zz.png", nullptr},
        {"Query", "file:///tmp/out.png?x=1", nullptr},
        {"Fragment", "file:///tmp/out.png#x", nullptr},
        {"OtherHost", "file://example.com/tmp/out.png", nullptr},
        {"RelativePath", "file:tmp/out.png", nullptr},
        {"OtherScheme", "https://example.com/out.png", nullptr},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        std::string Problem;
        const std::optional<QString> Path =
            OSWayland::Portal::LocalPathOfUri(QString::fromUtf8(Case.Uri), Problem);
        // A refusal must also give a reason. The row ends here because there is no path to
        // compare.
        if (!Case.Path) {
            EXPECT_FALSE(Path) << Path->toStdString();
            EXPECT_FALSE(Problem.empty());
            continue;
        }
        ASSERT_TRUE(Path) << Problem;
        EXPECT_EQ(*Path, QString::fromUtf8(Case.Path));
    }
}

TEST_F(PortalImageFile, APngCutShortIsRefusedWithOurMessageAlone)
{
    QImage Image(64, 48, QImage::Format_RGB32);
    // The channels stay within a byte: at most 63 * 4 = 252 and 47 * 5 = 235, with the product
    // masked.
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            Image.setPixel(X, Y, qRgb(X * 4, Y * 5, (X * Y) & 0xFF));
    const QString Path = Write(QStringLiteral("whole.png"), Image);
    QFile Whole(Path);
    ASSERT_TRUE(Whole.open(QIODevice::ReadOnly));
    const QByteArray Bytes = Whole.readAll();
    QFile Cut(FFolder.filePath(QStringLiteral("cut.png")));
    ASSERT_TRUE(Cut.open(QIODevice::WriteOnly));
    // The last 30 bytes hold the 12-byte end chunk, the 4-byte checksum before it and 14 bytes of
    // pixel data. The header stays whole, so the damage shows up only while the pixels are
    // decoded.
    Cut.write(Bytes.left(Bytes.size() - 30));
    Cut.close();

    testing::internal::CaptureStderr();
    const OS::TScreenImage Shot = ReadPortalImage(Uri(QStringLiteral("cut.png")), TClock::now());
    // Fetched before the checks so that the capture has ended by the time one of them prints a
    // failure.
    const std::string Terminal = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Shot.Image.isNull());
    EXPECT_NE(Shot.Problem.find("cut short"), std::string::npos) << Shot.Problem;
    EXPECT_EQ(Terminal, "");
}

} // namespace
