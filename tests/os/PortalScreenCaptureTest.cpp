// The screen image and the desktop's colour picker through a fake portal on a private
// session bus: answers, refusals, cancellations, missing pieces and a portal that never
// answers.
#include "os/OSWaylandPortal.h"
#include "os/OSWaylandPortalRequest.h"
#include "os/OSWaylandPortalScreenshot.h"

#include "support/FakePortal.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QUrl>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using OSWayland::Portal::TTimeLimits;
using TestSupport::RunEventsUntil;
using TestSupport::TFakePortal;

// The images must have the shape of the layout's screens: one offscreen screen.
[[maybe_unused]] testing::Environment *const Bus = testing::AddGlobalTestEnvironment(
    new TestSupport::TPortalTestBus(TestSupport::TPortalTestApplication::OffscreenScreen));

// The CRC-32 that PNG chunks use, computed bit by bit but without the final inversion, which the
// caller adds with "~". For the four bytes "IEND" the inverted result is 0xAE426082.
quint32 Crc32(const QByteArray &Bytes)
{
    quint32 Value = 0xFFFFFFFFu;
    for (const char Byte : Bytes) {
        // The cast matters where char is signed: a byte of 0xFF would otherwise widen to
        // 0xFFFFFFFF and disturb the upper 24 bits as well.
        Value ^= static_cast<unsigned char>(Byte);
        for (int Bit = 0; Bit < 8; ++Bit)
            Value = Value & 1 ? 0xEDB88320u ^ (Value >> 1) : Value >> 1;
    }
    return Value;
}

bool Contains(const std::string &Text, const std::string &Part)
{
    return Text.find(Part) != std::string::npos;
}

// Searching backwards from position 0 can match at the start of the line only. The prefix
// "Screenshot" therefore counts quiet and interactive calls together, while "Screenshot
// interactive=true" counts the dialogs alone.
int Count(const std::vector<std::string> &Lines, const std::string &Prefix)
{
    return static_cast<int>(std::count_if(
        Lines.begin(), Lines.end(), [&](const std::string &Line) { return Line.rfind(Prefix, 0) == 0; }));
}

// A test starts a fake portal with the behaviour it needs, sends one request through a new capture
// object and then compares the answer with the portal's log. The fake is a local variable, so it
// has to stay in scope until the answer has come and the log has been read.
class PortalScreenCapture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FFolder.isValid());
        // The 4 x 3 shape has to fit the offscreen screen, or the image would be refused as not
        // matching the layout. One pixel differs from the rest so that a shifted or mirrored image
        // is noticed.
        QImage Image(4, 3, QImage::Format_RGB32);
        Image.fill(qRgb(0, 128, 255));
        Image.setPixel(3, 1, qRgb(250, 5, 7));
        FImage = FFolder.filePath(QStringLiteral("screen.png")).toStdString();
        ASSERT_TRUE(Image.save(QString::fromStdString(FImage), "PNG"));
    }
    // The limits are set for the whole process. They are put back here because this also runs
    // after a failed ASSERT, so a shortened limit cannot leak into the next test.
    void TearDown() override { OSWayland::Portal::SetTimeLimits(TTimeLimits()); }

    /// The answer to one screen image request, waited for; what the capture told of a
    /// question to the user goes to Asks.
    std::optional<OS::TScreenImage> RequestImage(std::vector<bool> *Asks = nullptr)
    {
        // Stays empty when no answer came at all, which callers can tell apart from an answer that
        // carries a problem.
        std::optional<OS::TScreenImage> Result;
        int Answers = 0;
        const std::unique_ptr<OS::TScreenCapture> Capture = OSWayland::CreatePortalScreenCapture();
        // Set before the request is sent, so that the first notice cannot be missed.
        if (Asks)
            Capture->OnDesktopAsks = [Asks](bool Asking) { Asks->push_back(Asking); };
        Capture->RequestScreenImage(FContext, [&](const OS::TScreenImage &Shot) {
            Result = Shot;
            ++Answers;
        });
        RunEventsUntil([&] { return Answers > 0; });
        // Exactly once: a second answer would come from the event loop soon after.
        RunEventsUntil([] { return false; }, 50);
        // No answer at all passes here; the caller's check of the returned value reports that
        // case.
        EXPECT_LE(Answers, 1);
        return Result;
    }

    // Waits for the answer as a whole, not for a colour: a cancelled pick is an answer too, with
    // its colour left empty.
    std::optional<OS::TPickedColor> RequestColor()
    {
        std::optional<OS::TPickedColor> Result;
        const std::unique_ptr<OS::TScreenCapture> Capture = OSWayland::CreatePortalScreenCapture();
        Capture->RequestPickedColor(FContext, [&](const OS::TPickedColor &Picked) { Result = Picked; });
        RunEventsUntil([&] { return Result.has_value(); });
        return Result;
    }

    QTemporaryDir FFolder;
    std::string FImage;
    // The caller on whose behalf the requests are made. It lives as long as the test; the tests
    // about a caller that has gone use a context of their own.
    QObject FContext;
};

TEST_F(PortalScreenCapture, TheImageArrivesWithItsPixelsAndThePortalsTemporaryFileIsRemoved)
{
    TFakePortal Portal({"--image=" + FImage});
    ASSERT_TRUE(Portal.Running());
    const std::optional<OS::TScreenImage> Shot = RequestImage();
    ASSERT_TRUE(Shot);
    ASSERT_EQ(Shot->Problem, "");
    EXPECT_EQ(Shot->Image.size(), QSize(4, 3));
    EXPECT_EQ(Shot->Image.pixel(0, 0), qRgb(0, 128, 255));
    EXPECT_EQ(Shot->Image.pixel(3, 1), qRgb(250, 5, 7));
    const std::vector<std::string> Log = Portal.Log();
    ASSERT_EQ(Count(Log, "Screenshot interactive=false"), 1);
    ASSERT_EQ(Count(Log, "File "), 1);
    // The search cannot come up empty, as the count above was asserted to be 1.
    const std::string Written = *std::find_if(
        Log.begin(), Log.end(), [](const std::string &Line) { return Line.rfind("File ", 0) == 0; });
    // The path follows the five characters of "File ".
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Written.substr(5))));
}

TEST_F(PortalScreenCapture, AFileThePortalWroteOutsideTheTemporaryFoldersStays)
{
    // The folder given to the portal lies below the temporary folder and is not one of the places
    // cleaned up, so the portal's file must survive being read.
    TFakePortal Portal({"--image=" + FImage, "--image-folder=" + FFolder.path().toStdString()});
    ASSERT_TRUE(Portal.Running());
    const std::optional<OS::TScreenImage> Shot = RequestImage();
    ASSERT_TRUE(Shot);
    EXPECT_FALSE(Shot->Image.isNull()) << Shot->Problem;
    // The pattern leaves out the source picture "screen.png", which is in the same folder.
    EXPECT_EQ(QDir(FFolder.path()).entryList({QStringLiteral("Screenshot-*.png")}, QDir::Files).size(), 1);
}

// A file of the user's directly in the temporary folder, made just now, as the portal's
// own would be.
class TUserFile
{
public:
    // NewOnly makes the opening fail if the name is taken, so a file that is already in the shared
    // temporary folder is not overwritten.
    TUserFile(const QString &Name, const QByteArray &Bytes) : FPath(QDir::temp().filePath(Name))
    {
        QFile File(FPath);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << FPath.toStdString();
        File.write(Bytes);
    }
    // Runs also when an ASSERT leaves the test early, so the shared folder is left as it was
    // found.
    ~TUserFile() { QFile::remove(FPath); }
    const QString &Path() const { return FPath; }

private:
    QString FPath;
};

// The process number keeps test programs that run side by side apart, the random number keeps
// names within one run apart. The pattern needs both "%1" and "%2".
QString UniqueName(const char *Pattern)
{
    return QString::fromLatin1(Pattern).arg(QCoreApplication::applicationPid()).arg(std::rand());
}

// Gives an empty array when the file cannot be opened.
QByteArray FileBytes(const std::string &Path)
{
    QFile File(QString::fromStdString(Path));
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

TEST_F(PortalScreenCapture, FilesThePortalNamesThatAreNotItsScreenshotStay)
{
    const QDir Temporary = QDir::temp();
    // This folder has to exist: the system resolves "folder/.." only through a real folder. With
    // it, the paths below would truly reach the user's picture if they were followed.
    const QString Folder = UniqueName("hueloft-test-%1-%2");
    ASSERT_TRUE(Temporary.mkdir(Folder));
    const TUserFile Notes(UniqueName("notes-%1-%2.txt"), "the user's notes\n");
    // A real image, just made, with a screenshot's name and directly in the temporary folder: by
    // its facts alone it would count as the portal's. Only the refusal of the path protects it.
    const TUserFile Picture(UniqueName("Screenshot-victim-%1-%2.png"), FileBytes(FImage));
    const TUserFile Report(UniqueName("Screenshot-report-%1-%2.odt"), "a report");
    const QString TemporaryUri = QUrl::fromLocalFile(Temporary.canonicalPath()).toString();
    const QString PictureName = QFileInfo(Picture.Path()).fileName();
    struct TCase
    {
        const char *Name;
        QString Uri;
        // A reference into one of the user files above, which are declared first and so outlive
        // the table.
        const QString &Kept;
        const char *Says;
    };
    // The text file has an acceptable path and fails at decoding. The other three have to fail
    // earlier, at the path, which the expected words ".." and "NUL" show.
    const TCase Cases[] = {
        {"TextFile", QUrl::fromLocalFile(Notes.Path()).toString(), Notes.Path(),
         "no image that can be decoded"},
        {"DotDot", TemporaryUri + u'/' + Folder + QStringLiteral("/../") + PictureName, Picture.Path(),
         "\"..\""},
        {"EscapedDotDot", TemporaryUri + u'/' + Folder + QStringLiteral("/%2e%2e/") + PictureName,
         Picture.Path(), "\"..\""},
        {"EscapedNul", QUrl::fromLocalFile(Report.Path()).toString() + QStringLiteral("%00.png"),
         Report.Path(), "NUL"},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TFakePortal Portal({"--uri=" + Case.Uri.toStdString()});
        ASSERT_TRUE(Portal.Running());
        const std::optional<OS::TScreenImage> Shot = RequestImage();
        ASSERT_TRUE(Shot);
        EXPECT_TRUE(Contains(Shot->Problem, Case.Says)) << Shot->Problem;
        EXPECT_TRUE(QFile::exists(Case.Kept));
    }
    // Removes the folder only if it is empty, which it is, as the paths merely pass through it.
    Temporary.rmdir(Folder);
}

TEST_F(PortalScreenCapture, AnImageThatCannotBeTheLayoutsIsRefusedBeforeItIsDecoded)
{
    // A PNG of 11000 pixels a side by its header, half as high as the screen's shape
    // would have it: decoding it would take hundreds of megabytes.
    const QRect Screen = QGuiApplication::primaryScreen()->geometry();
    // On a screen of 800 x 600, for example, the matching height would be 8250, and half of that
    // is 4125. Multiplying before dividing keeps the rounding small.
    const quint32 Height = static_cast<quint32>(11000LL * Screen.height() / Screen.width() / 2);
    // One row at one bit per pixel keeps the file tiny while the encoder writes the true width;
    // only the height has to be forged afterwards.
    QImage Wide(11000, 1, QImage::Format_Mono);
    Wide.fill(0);
    QByteArray Bytes;
    {
        // The block ends the buffer's use of the array before its bytes are changed.
        QBuffer Buffer(&Bytes);
        ASSERT_TRUE(Buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(Wide.save(&Buffer, "PNG"));
    }
    // The height in the header (bytes 20-23) and its checksum.
    for (int Byte = 0; Byte < 4; ++Byte)
        Bytes[20 + Byte] = static_cast<char>(Height >> (24 - 8 * Byte) & 0xFF);
    // The checksum covers the chunk's type and data: 4 + 13 = 17 bytes, starting after the 8-byte
    // signature and the 4-byte length. It has to be computed after the height is changed, or the
    // file would be refused as damaged instead of for its shape.
    const quint32 Crc = ~Crc32(Bytes.mid(12, 17));
    // Stored with the highest byte first, in bytes 29 to 32, directly after the 17 bytes covered.
    for (int Byte = 0; Byte < 4; ++Byte)
        Bytes[29 + Byte] = static_cast<char>(Crc >> (24 - 8 * Byte) & 0xFF);
    const QString Large = FFolder.filePath(QStringLiteral("large.png"));
    QFile File(Large);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
    File.close();

    TFakePortal Portal({"--image=" + Large.toStdString()});
    ASSERT_TRUE(Portal.Running());
    const std::optional<OS::TScreenImage> Shot = RequestImage();
    ASSERT_TRUE(Shot);
    EXPECT_TRUE(Shot->Image.isNull());
    // The message must quote the forged height, which shows that the size was taken from the
    // header: the file holds a single row of pixels.
    EXPECT_TRUE(Contains(Shot->Problem, "does not match the layout of its screens (the image is 11000 x " +
                                            std::to_string(Height)))
        << Shot->Problem;
}

TEST_F(PortalScreenCapture, AScreenshotThatArrivesAfterItsCallerWentIsRemoved)
{
    TFakePortal Portal({"--image=" + FImage, "--answer-delay=200"});
    ASSERT_TRUE(Portal.Running());
    int Answers = 0;
    auto Context = std::make_unique<QObject>();
    const std::unique_ptr<OS::TScreenCapture> Capture = OSWayland::CreatePortalScreenCapture();
    Capture->RequestScreenImage(*Context, [&](const OS::TScreenImage &) { ++Answers; });
    // The portal logs its file before it sends the delayed answer. Dropping the caller in that gap
    // gives an answer that nobody wants but whose file exists.
    RunEventsUntil([&] { return Count(Portal.Log(), "File ") == 1; });
    Context.reset();
    // Lets the late answer come in, since it brings the name of the file to remove. The caller's
    // function must still not run.
    OSWayland::Portal::TRequest::WaitForUnwantedAnswers(std::chrono::seconds(5));
    EXPECT_EQ(Answers, 0);
    const std::vector<std::string> Log = Portal.Log();
    const auto Written = std::find_if(Log.begin(), Log.end(),
                                      [](const std::string &Line) { return Line.rfind("File ", 0) == 0; });
    ASSERT_NE(Written, Log.end());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Written->substr(5))));
}

TEST_F(PortalScreenCapture, ADesktopThatRefusesAQuietScreenshotIsAskedOnceWithItsDialog)
{
    TFakePortal Portal({"--image=" + FImage, "--screenshot=refuse-noninteractive"});
    ASSERT_TRUE(Portal.Running());
    const std::optional<OS::TScreenImage> Shot = RequestImage();
    ASSERT_TRUE(Shot);
    EXPECT_FALSE(Shot->Image.isNull()) << Shot->Problem;
    const std::vector<std::string> Log = Portal.Log();
    // One call of each kind: the quiet attempt comes first, and its refusal leads to a single
    // attempt with the dialog.
    EXPECT_EQ(Count(Log, "Screenshot interactive=false"), 1);
    EXPECT_EQ(Count(Log, "Screenshot interactive=true"), 1);
}

TEST_F(PortalScreenCapture, RefusalAndCancellationAreRefusedWithTheirOwnMessage)
{
    struct TCase
    {
        const char *Mode;
        const char *Message;
        // A quick refusal is tried again with the dialog, which makes 2 calls. A cancellation is
        // the user's own decision and ends the matter after 1.
        int Calls;
    };
    for (const TCase &Case :
         {TCase{"refuse", "The desktop refused to give Hueloft an image of the screen.", 2},
          TCase{"cancel", "The screenshot was cancelled.", 1}}) {
        SCOPED_TRACE(Case.Mode);
        TFakePortal Portal({"--image=" + FImage, std::string("--screenshot=") + Case.Mode});
        ASSERT_TRUE(Portal.Running());
        const std::optional<OS::TScreenImage> Shot = RequestImage();
        ASSERT_TRUE(Shot);
        EXPECT_TRUE(Shot->Image.isNull());
        EXPECT_TRUE(Shot->Refused);
        EXPECT_EQ(Shot->Problem, Case.Message);
        EXPECT_EQ(Count(Portal.Log(), "Screenshot"), Case.Calls);
    }
}

// GNOME asks once whether the program may take screenshots: the request waits for the person.
TEST_F(PortalScreenCapture, AQuestionToTheUserIsWaitedForPastTheDesktopsLimit)
{
    TTimeLimits Short;
    Short.Desktop = std::chrono::milliseconds(300);
    // The answer takes 900 ms. After 50 ms the request counts as a question to the user, and from
    // then on the limit of 300 ms must no longer end it.
    Short.Asking = std::chrono::milliseconds(50);
    OSWayland::Portal::SetTimeLimits(Short);
    TFakePortal Portal({"--image=" + FImage, "--answer-delay=900"});
    ASSERT_TRUE(Portal.Running());
    std::vector<bool> Asks;
    const std::optional<OS::TScreenImage> Shot = RequestImage(&Asks);
    ASSERT_TRUE(Shot);
    EXPECT_FALSE(Shot->Image.isNull()) << Shot->Problem;
    // The notice is raised once and withdrawn once, so a hint shown to the user would not stay
    // behind.
    EXPECT_EQ(Asks, (std::vector<bool>{true, false}));
}

TEST_F(PortalScreenCapture, ARefusalAfterTheQuestionSaysHowToAllowScreenshotsAndAsksNoMore)
{
    TTimeLimits Short;
    // The 400 ms delay is well past this limit, so the refusal is taken as the user's reply to a
    // question. A refusal that comes at once is handled differently: it leads to a second call
    // with the dialog.
    Short.Asking = std::chrono::milliseconds(50);
    OSWayland::Portal::SetTimeLimits(Short);
    for (const char *Mode : {"refuse", "cancel"}) {
        SCOPED_TRACE(Mode);
        TFakePortal Portal({"--image=" + FImage, std::string("--screenshot=") + Mode, "--answer-delay=400"});
        ASSERT_TRUE(Portal.Running());
        std::vector<bool> Asks;
        const std::optional<OS::TScreenImage> Shot = RequestImage(&Asks);
        ASSERT_TRUE(Shot);
        EXPECT_TRUE(Shot->Image.isNull());
        EXPECT_TRUE(Shot->Refused);
        EXPECT_TRUE(Contains(Shot->Problem, "The desktop refused Hueloft screenshots.")) << Shot->Problem;
        EXPECT_TRUE(Contains(Shot->Problem, "flatpak permission-set screenshot screenshot \"\" yes"))
            << Shot->Problem;
        // Nothing is missing on this desktop, so advice to install something would mislead.
        EXPECT_FALSE(Contains(Shot->Problem, "Install")) << Shot->Problem;
        EXPECT_EQ(Count(Portal.Log(), "Screenshot"), 1) << "no dialog after the user said no";
        EXPECT_EQ(Asks, (std::vector<bool>{true, false}));
    }
}

// A portal that never takes the call still ends within the desktop's limit.
TEST_F(PortalScreenCapture, APortalThatNeverTakesTheCallEndsInTheDesktopsLimit)
{
    TTimeLimits Short;
    Short.Desktop = std::chrono::milliseconds(200);
    // Shorter than the desktop's limit on purpose: waiting 50 ms must not count as a question to
    // the user while the portal has not even accepted the call. The empty list of notices below
    // checks this.
    Short.Asking = std::chrono::milliseconds(50);
    OSWayland::Portal::SetTimeLimits(Short);
    // Takes the portal's name on the bus without replying, so the call is delivered but gets no
    // reply.
    TFakePortal Squatter({"--squat=org.freedesktop.portal.Desktop,silent"});
    ASSERT_TRUE(Squatter.Running());
    std::vector<bool> Asks;
    const std::optional<OS::TScreenImage> Shot = RequestImage(&Asks);
    ASSERT_TRUE(Shot);
    EXPECT_TRUE(Shot->Image.isNull());
    EXPECT_FALSE(Shot->Refused);
    EXPECT_TRUE(Asks.empty());
}

TEST_F(PortalScreenCapture, WhatIsMissingIsNamedWithWhatToInstall)
{
    {
        // No fake portal is started here, so nobody on the private bus provides the service.
        SCOPED_TRACE("NoPortal");
        const std::optional<OS::TScreenImage> Shot = RequestImage();
        ASSERT_TRUE(Shot);
        EXPECT_FALSE(Shot->Refused);
        EXPECT_TRUE(Contains(Shot->Problem, "Install xdg-desktop-portal")) << Shot->Problem;
    }
    {
        SCOPED_TRACE("NoScreenshotInterface");
        TFakePortal Portal({"--without=screenshot"});
        ASSERT_TRUE(Portal.Running());
        const std::optional<OS::TScreenImage> Shot = RequestImage();
        ASSERT_TRUE(Shot);
        EXPECT_TRUE(Contains(Shot->Problem, "org.freedesktop.portal.Screenshot")) << Shot->Problem;
        EXPECT_TRUE(Contains(Shot->Problem, "xdg-desktop-portal-gnome")) << Shot->Problem;
        // The colour picker belongs to the same interface, so it must not be offered either.
        EXPECT_FALSE(OSWayland::CreatePortalScreenCapture()->CanPickColor());
    }
    {
        SCOPED_TRACE("NotALocalFile");
        TFakePortal Portal({"--uri=https://example.com/screen.png"});
        ASSERT_TRUE(Portal.Running());
        const std::optional<OS::TScreenImage> Shot = RequestImage();
        ASSERT_TRUE(Shot);
        EXPECT_TRUE(Contains(Shot->Problem, "no local file")) << Shot->Problem;
    }
}

TEST_F(PortalScreenCapture, ASilentPortalEndsInTheTimeLimitAndTheRequestIsClosed)
{
    TTimeLimits Short;
    // These 100 ms reappear in the expected message as "0.1 seconds".
    Short.Desktop = std::chrono::milliseconds(100);
    OSWayland::Portal::SetTimeLimits(Short);
    TFakePortal Portal({"--screenshot=silent"});
    ASSERT_TRUE(Portal.Running());
    const std::optional<OS::TScreenImage> Shot = RequestImage();
    ASSERT_TRUE(Shot);
    EXPECT_TRUE(Shot->Image.isNull());
    EXPECT_FALSE(Shot->Refused);
    EXPECT_TRUE(Contains(Shot->Problem, "did not answer within 0.1 seconds")) << Shot->Problem;
    // Giving up has to be told to the portal too, otherwise its request would stay open after the
    // caller got its error.
    EXPECT_EQ(Count(Portal.Log(), "Close /org/freedesktop/portal/desktop/request/"), 1);
}

TEST_F(PortalScreenCapture, ACallerThatIsGoneGetsNoAnswer)
{
    TTimeLimits Short;
    Short.Desktop = std::chrono::milliseconds(100);
    OSWayland::Portal::SetTimeLimits(Short);
    TFakePortal Portal({"--screenshot=silent"});
    ASSERT_TRUE(Portal.Running());
    int Answers = 0;
    auto Context = std::make_unique<QObject>();
    const std::unique_ptr<OS::TScreenCapture> Capture = OSWayland::CreatePortalScreenCapture();
    Capture->RequestScreenImage(*Context, [&](const OS::TScreenImage &) { ++Answers; });
    // The caller may go only after the portal has logged the call; before that there would be no
    // request to close.
    RunEventsUntil([&] { return Count(Portal.Log(), "Screenshot") == 1; });
    Context.reset();
    // Three times the limit of 100 ms, so a time-out answer sent to the departed caller would have
    // turned up by now.
    RunEventsUntil([] { return false; }, 300);
    EXPECT_EQ(Answers, 0);
    // The portal need not go on for a caller that is gone.
    EXPECT_EQ(Count(Portal.Log(), "Close /org/freedesktop/portal/desktop/request/"), 1);
}

TEST_F(PortalScreenCapture, AnAnswerOnAPathThePortalChoseIsHeard)
{
    // The portal answers on a request path other than the one the program expects, so listening on
    // the expected path alone would miss the answer.
    TFakePortal Portal({"--image=" + FImage, "--other-handle"});
    ASSERT_TRUE(Portal.Running());
    const std::optional<OS::TScreenImage> Shot = RequestImage();
    ASSERT_TRUE(Shot);
    EXPECT_FALSE(Shot->Image.isNull()) << Shot->Problem;
}

TEST_F(PortalScreenCapture, PickColorGivesTheColourOrNothingWhenCancelled)
{
    {
        SCOPED_TRACE("Picked");
        TFakePortal Portal({"--pick-color=1,0.5,0.2"});
        ASSERT_TRUE(Portal.Running());
        EXPECT_TRUE(OSWayland::CreatePortalScreenCapture()->CanPickColor());
        const std::optional<OS::TPickedColor> Picked = RequestColor();
        ASSERT_TRUE(Picked);
        // Red is the low byte: 1 gives 0xFF, 0.5 * 255 = 127.5 rounds up to 0x80, and 0.2 * 255 =
        // 51 is 0x33, together 0x3380FF.
        EXPECT_EQ(Picked->Color, std::optional<TColor>(0x3380FF)) << Picked->Problem;
        EXPECT_EQ(Picked->Problem, "");
    }
    {
        SCOPED_TRACE("Cancelled");
        TFakePortal Portal({"--pick=cancel"});
        ASSERT_TRUE(Portal.Running());
        const std::optional<OS::TPickedColor> Picked = RequestColor();
        ASSERT_TRUE(Picked);
        EXPECT_FALSE(Picked->Color);
        // Cancelling is no error: neither a colour nor a message, so there is nothing to show the
        // user.
        EXPECT_EQ(Picked->Problem, "");
    }
    {
        SCOPED_TRACE("Refused");
        TFakePortal Portal({"--pick=refuse"});
        ASSERT_TRUE(Portal.Running());
        const std::optional<OS::TPickedColor> Picked = RequestColor();
        ASSERT_TRUE(Picked);
        EXPECT_FALSE(Picked->Color);
        EXPECT_EQ(Picked->Problem, "The desktop refused to let Hueloft pick a colour.");
    }
    {
        SCOPED_TRACE("VersionOne");
        // Picking a colour came with version 2 of the portal's screenshot interface, so version 1
        // must not offer it although the interface is there.
        TFakePortal Portal({"--screenshot-version=1"});
        ASSERT_TRUE(Portal.Running());
        EXPECT_FALSE(OSWayland::CreatePortalScreenCapture()->CanPickColor());
    }
}

TEST(PortalColor, ComponentsRoundToTheNearestByteAndStayInRange)
{
    struct TCase
    {
        const char *Name;
        double Red, Green, Blue;
        std::optional<TColor> Color;
    };
    // Comparisons with this value are false, so limiting to a range does not reliably catch it; it
    // has to give no colour at all.
    const double NotANumber = std::numeric_limits<double>::quiet_NaN();
    // The halves are written as byte values divided by 255: 127.5 must become 0x80 and 127.4 must
    // become 0x7F. Out of range, 1.5 counts as 1 and -0.25 as 0, which gives pure red, 0x0000FF.
    const TCase Cases[] = {
        {"Primaries", 1.0, 0.0, 0.0, 0x0000FF},
        {"BlueIsHighByte", 0.0, 0.0, 1.0, 0xFF0000},
        {"HalfRoundsUp", 127.5 / 255, 0.0, 0.0, 0x000080},
        {"JustBelowHalfRoundsDown", 127.4 / 255, 0.0, 0.0, 0x00007F},
        {"OutOfRangeIsClamped", 1.5, -0.25, 0.0, 0x0000FF},
        {"NotANumberIsNoColour", NotANumber, 0.0, 0.0, std::nullopt},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(OSWayland::Portal::ColorFromPortal(Case.Red, Case.Green, Case.Blue), Case.Color);
    }
}

} // namespace
