/*
 * Drives a sway desktop by running command-line tools and turning what they print into colours,
 * windows and text. The constructor reads the session's description from the environment; Prepare
 * then changes this process's own environment, which later child processes inherit, so it has to
 * come before StartPicker or RunPicker. Colours read from the screen pass from grim's PPM output
 * through ColourText, and window queries pass from sway's JSON tree through CollectWindows.
 * PortalScreenshot goes another way: it talks D-Bus itself and turns a local event loop until the
 * answer or a time limit comes.
 */
#include "support/WaylandDesktop.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace TestSupport {

namespace {

// An unset variable and an empty one look the same to the callers. The value is copied, so a later
// setenv cannot change it under them.
std::string Variable(const char *Name)
{
    const char *Value = std::getenv(Name);
    return Value ? Value : "";
}

// Strips every line end at the back and nothing else: "abc\r\n" becomes "abc", while spaces and
// inner line breaks stay.
std::string TrimmedLine(std::string Text)
{
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r'))
        Text.pop_back();
    return Text;
}

// The desktop's tools answer quickly; one that does not is a fault of the session.
TRunOptions ToolOptions()
{
    TRunOptions Options;
    Options.Timeout = std::chrono::seconds(30);
    return Options;
}

// A missing rectangle or member reads as 0, the default of QJsonValue::toInt, so an incomplete
// node gives a zero rectangle rather than an error.
TLayoutRect RectOf(const QJsonObject &Node)
{
    const QJsonObject Rect = Node.value(QStringLiteral("rect")).toObject();
    return {Rect.value(QStringLiteral("x")).toInt(), Rect.value(QStringLiteral("y")).toInt(),
            Rect.value(QStringLiteral("width")).toInt(), Rect.value(QStringLiteral("height")).toInt()};
}

// Walks sway's tree: outputs hold workspaces, which hold tiled and floating windows.
void CollectWindows(const QJsonObject &Node, const std::string &Output, bool Floating,
                    std::vector<TDesktopWindow> &Windows)
{
    const std::string Type = Node.value(QStringLiteral("type")).toString().toStdString();
    // An output's name is handed down to everything below it; nodes above the outputs carry the
    // empty name the walk began with.
    const std::string Here =
        Type == "output" ? Node.value(QStringLiteral("name")).toString().toStdString() : Output;
    // A window is a node with a pid and no tiled children. Other nodes are not recorded, but the
    // walk still goes down through them.
    if (Node.contains(QStringLiteral("pid")) && Node.value(QStringLiteral("nodes")).toArray().isEmpty()) {
        TDesktopWindow Window;
        Window.AppId = Node.value(QStringLiteral("app_id")).toString().toStdString();
        Window.Title = Node.value(QStringLiteral("name")).toString().toStdString();
        Window.Output = Here;
        Window.Rect = RectOf(Node);
        Window.Focused = Node.value(QStringLiteral("focused")).toBool();
        Window.Fullscreen = Node.value(QStringLiteral("fullscreen_mode")).toInt() != 0;
        Window.Floating = Floating;
        Windows.push_back(Window);
    }
    // Tiled children keep the caller's Floating, so a window nested inside a floating container
    // still counts as floating.
    for (const QJsonValue Child : Node.value(QStringLiteral("nodes")).toArray())
        CollectWindows(Child.toObject(), Here, Floating, Windows);
    for (const QJsonValue Child : Node.value(QStringLiteral("floating_nodes")).toArray())
        CollectWindows(Child.toObject(), Here, true, Windows);
}

// Waits for the portal's answer to one request.
class TPortalResponse : public QObject
{
    Q_OBJECT

public:
    bool Answered = false;
    // Starts at a value other than 0, the portal's code for success, so a request without an
    // answer cannot pass for a granted one.
    uint Code = 2;
    QVariantMap Results;

signals:
    void Arrived();

public slots:
    // The name and parameter types must match the SLOT text given to connect, which is looked up
    // at run time. The fields are filled before Arrived is emitted, because that signal ends the
    // wait and the waiting code then reads them.
    void Response(uint ResponseCode, const QVariantMap &ResponseResults)
    {
        Answered = true;
        Code = ResponseCode;
        Results = ResponseResults;
        emit Arrived();
    }
};

} // namespace

std::string ColourText(const QImage &Image, int X, int Y)
{
    // A null image has no valid point, so a failed grim run also ends here as an empty text.
    if (!Image.valid(X, Y))
        return {};
    char Text[8];
    // The mask drops the alpha byte: 0xFFFF8000 becomes "ff8000". Six digits and the terminator
    // fit in the eight bytes; with alpha there would be eight digits and the last would be cut
    // off.
    std::snprintf(Text, sizeof(Text), "%06x", Image.pixel(X, Y) & 0xFFFFFFu);
    return Text;
}

TWaylandDesktop::TWaylandDesktop()
{
    FRunning = !Variable("WAYLAND_DISPLAY").empty() && !Variable("SWAYSOCK").empty();
    FBackground = Variable("HUELOFT_WAYLAND_BACKGROUND");
    const std::string Scale = Variable("HUELOFT_WAYLAND_SCALE");
    // Not atof: it follows the C locale, which Qt sets from the user's ("1.5" reads as 1
    // where the decimal mark is a comma).
    std::from_chars(Scale.data(), Scale.data() + Scale.size(), FScale);
    // Text such as "1920x1080" fills both fields. When the variable is empty nothing is written
    // and both sizes stay 0, just as an empty scale leaves FScale at 1.
    std::sscanf(Variable("HUELOFT_WAYLAND_SIZE").c_str(), "%dx%d", &FPhysicalWidth, &FPhysicalHeight);
}

int TWaylandDesktop::Width() const
{
    // Rounds to the nearest layout pixel: 1920 at scale 1.5 gives 1280, and 1366 gives 911 (from
    // 910.67).
    return static_cast<int>(std::lround(FPhysicalWidth / FScale));
}

int TWaylandDesktop::Height() const
{
    return static_cast<int>(std::lround(FPhysicalHeight / FScale));
}

void TWaylandDesktop::Prepare()
{
    // A failed ASSERT only returns from Prepare; the calling SetUp goes on unless it checks for
    // the fatal failure itself.
    ASSERT_TRUE(FRunning) << "not inside tests/support/wayland-session";
    ASSERT_TRUE(FHome.isValid());
    const std::string Path = FHome.path().toStdString();
    setenv("HOME", Path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (Path + "/config").c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("XDG_SESSION_TYPE", "wayland", 1);
    unsetenv("DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("HUELOFT_PLATFORM");
    // The folder must exist first, since ofstream creates no directories. Each temporary stream
    // below is closed at the end of its statement, so both files are complete before any program
    // starts.
    std::filesystem::create_directories(Path + "/config/Hueloft");
    std::ofstream(Path + "/config/Hueloft/dialogs.ini")
        << "[DontShowAgain]\r\n{46FF719E-48AA-4FCC-80F9-B376FBF72F6F}=1\r\n";
    // A language chosen, as after the first start, so that no language question waits.
    std::ofstream(Path + "/config/Hueloft/Hueloft.cfg") << "[Main]\r\nLanguage=English\r\n";
}

std::string TWaylandDesktop::ShowColour(const std::string &Colour, TLayoutRect Where,
                                        const std::vector<std::string> &Command) const
{
    std::vector<std::string> Args = {Colour, std::to_string(Where.X), std::to_string(Where.Y),
                                     std::to_string(Where.Width), std::to_string(Where.Height)};
    if (!Command.empty()) {
        // Separates the five fixed arguments from the command, so that the command's own options
        // are not read as the tool's.
        Args.push_back("--");
        Args.insert(Args.end(), Command.begin(), Command.end());
    }
    const TRunResult Result = RunProgram(HUELOFT_SUPPORT_DIR "/wayland-show-colour", Args, ToolOptions());
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; the
    // caller gets the empty id and goes on.
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    return Result.Status == 0 ? TrimmedLine(Result.Out) : std::string();
}

void TWaylandDesktop::CloseWindow(const std::string &AppId) const
{
    // sway matches app_id as a regular expression. The anchors make "foo" leave "foobar" alone,
    // but special characters inside AppId keep their pattern meaning. The call does not wait for
    // the windows to disappear.
    Sway("[app_id=\"^" + AppId + "$\"] kill");
}

std::vector<TDesktopWindow> TWaylandDesktop::Windows() const
{
    const TRunResult Tree = RunProgram("/usr/bin/swaymsg", {"-r", "-t", "get_tree"}, ToolOptions());
    std::vector<TDesktopWindow> Result;
    // Output that is not JSON parses to an empty object, so a failed swaymsg gives an empty list,
    // the same as a desktop without windows.
    CollectWindows(QJsonDocument::fromJson(QByteArray::fromStdString(Tree.Out)).object(), "", false, Result);
    return Result;
}

std::optional<TDesktopWindow> TWaylandDesktop::FocusedWindow() const
{
    // Asks sway afresh on each call, so two calls in a row may name different windows.
    for (const TDesktopWindow &Window : Windows())
        if (Window.Focused)
            return Window;
    return std::nullopt;
}

std::string TWaylandDesktop::PixelAt(int X, int Y) const
{
    const TRunResult Shot = RunProgram(
        "/usr/bin/grim", {"-g", std::to_string(X) + "," + std::to_string(Y) + " 1x1", "-t", "ppm", "-"},
        ToolOptions());
    // At a scale above 1 the 1x1 layout area can cover several physical pixels; the top left one
    // is taken.
    return ColourText(QImage::fromData(QByteArray::fromStdString(Shot.Out), "PPM"), 0, 0);
}

QImage TWaylandDesktop::Screen() const
{
    const TRunResult Shot = RunProgram("/usr/bin/grim", {"-t", "ppm", "-"}, ToolOptions());
    return QImage::fromData(QByteArray::fromStdString(Shot.Out), "PPM");
}

std::string TWaylandDesktop::PhysicalPixelAt(int X, int Y) const
{
    // Takes a whole screenshot for one pixel; to compare several pixels of the same moment, call
    // Screen once and use ColourText. At scale 2, physical (20, 20) is what PixelAt calls (10,
    // 10).
    return ColourText(Screen(), X, Y);
}

std::string TWaylandDesktop::Clipboard() const
{
    // Without the option wl-paste may add a line end that the clipboard does not hold. The exit
    // status is not checked, so a failed run reads as empty text.
    return RunProgram("/usr/bin/wl-paste", {"--no-newline"}, ToolOptions()).Out;
}

// wtype's keyboard is new to sway each time, and a key sent at once with its key map is
// lost now and then: it waits a tenth of a second before the first.
void TWaylandDesktop::Type(const std::string &Text) const
{
    EXPECT_EQ(RunProgram("/usr/bin/wtype", {"-s", "100", Text}, ToolOptions()).Status, 0);
}

void TWaylandDesktop::PressKey(const std::string &Key, const std::vector<std::string> &Modifiers) const
{
    // The order of the options is the order of the key events: "a" with ctrl becomes "-s 100 -M
    // ctrl -k a -m ctrl". Each modifier pressed must be released again after the key.
    std::vector<std::string> Args = {"-s", "100"};
    for (const std::string &Modifier : Modifiers)
        Args.insert(Args.end(), {"-M", Modifier});
    Args.insert(Args.end(), {"-k", Key});
    for (const std::string &Modifier : Modifiers)
        Args.insert(Args.end(), {"-m", Modifier});
    EXPECT_EQ(RunProgram("/usr/bin/wtype", Args, ToolOptions()).Status, 0);
}

TChildProcess TWaylandDesktop::RestPointer(int X, int Y) const
{
    // Must be read before the pointer exists, as the wait below looks for a change from this
    // colour. Anything else that repaints the pixel meanwhile would end the wait too.
    const std::string Before = PixelAt(X, Y);
    TChildProcess Pointer({HUELOFT_VIRTUAL_POINTER, std::to_string(Width()), std::to_string(Height()), "move",
                           std::to_string(X), std::to_string(Y), "stay"},
                          "");
    // The desktop draws its pointer over the pixel at the pointer's tip.
    EXPECT_TRUE(WaitUntil([&] { return PixelAt(X, Y) != Before; }))
        << "the desktop drew no pointer at " << X << "," << Y;
    // The caller must keep the returned object: its destructor ends the process, and the pointer
    // goes with it.
    return Pointer;
}

void TWaylandDesktop::Click() const
{
    const TRunResult Result = RunProgram(
        HUELOFT_VIRTUAL_POINTER, {std::to_string(Width()), std::to_string(Height()), "click"}, ToolOptions());
    EXPECT_EQ(Result.Status, 0) << Result.Err;
}

std::string TWaylandDesktop::Sway(const std::string &Command) const
{
    // Only the reply is handed back; the exit status is not checked, so a caller that depends on
    // the command has to look at the reply or the desktop.
    return RunProgram("/usr/bin/swaymsg", {Command}, ToolOptions()).Out;
}

TChildProcess TWaylandDesktop::StartPicker(const std::vector<std::string> &Args) const
{
    std::vector<std::string> Command = {HUELOFT_BINARY};
    Command.insert(Command.end(), Args.begin(), Args.end());
    // The empty display makes TChildProcess pass no DISPLAY on. The call returns right after the
    // start, before any window need be up, and the process ends with the returned object.
    return TChildProcess(Command, "");
}

TRunResult TWaylandDesktop::RunPicker(const std::vector<std::string> &Args) const
{
    return RunProgram(HUELOFT_BINARY, Args);
}

QImage TWaylandDesktop::PortalScreenshot(std::string *Uri) const
{
    if (!QCoreApplication::instance()) {
        ADD_FAILURE() << "a portal's answer needs a QCoreApplication";
        return {};
    }
    // The request's object path is known before the call (from the token), so the answer
    // cannot come before we listen for it.
    static int Requests = 0;
    // A new token for each request keeps a late answer to an earlier one from being taken for this
    // one.
    const QString Token = QStringLiteral("hueloft_test_%1").arg(++Requests);
    QDBusConnection Bus = QDBusConnection::sessionBus();
    // The portal builds the request path from the caller's unique bus name without its colon and
    // with dots as underscores: ":1.42" gives "1_42", so the first path ends in
    // "/1_42/hueloft_test_1".
    const QString Sender = Bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString Path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(Sender, Token);
    TPortalResponse Response;
    const QString Interface = QStringLiteral("org.freedesktop.portal.Request");
    const QString Name = QStringLiteral("Response");
    Bus.connect({}, Path, Interface, Name, &Response, SLOT(Response(uint, QVariantMap)));

    QDBusMessage Call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
    Call << QString()
         << QVariantMap{{QStringLiteral("handle_token"), Token}, {QStringLiteral("interactive"), false}};
    // This reply only says that the request was accepted; the picture's address comes later in the
    // Response signal. The two waits have separate limits of 10 s.
    const QDBusMessage Reply = Bus.call(Call, QDBus::Block, 10000);
    if (Reply.type() != QDBusMessage::ReplyMessage) {
        ADD_FAILURE() << "the Screenshot portal refused the call: " << Reply.errorMessage().toStdString();
        return {};
    }
    QEventLoop Loop;
    QTimer Limit;
    Limit.setSingleShot(true);
    QObject::connect(&Limit, &QTimer::timeout, &Loop, &QEventLoop::quit);
    QObject::connect(&Response, &TPortalResponse::Arrived, &Loop, &QEventLoop::quit);
    // An answer that is already here must skip the loop: its Arrived has passed, and exec would
    // then sit until the timer ran out.
    if (!Response.Answered) {
        Limit.start(10000);
        Loop.exec();
    }
    Bus.disconnect({}, Path, Interface, Name, &Response, SLOT(Response(uint, QVariantMap)));
    if (!Response.Answered) {
        ADD_FAILURE() << "the Screenshot portal did not answer within 10 s";
        return {};
    }
    if (Response.Code != 0) {
        ADD_FAILURE() << "the Screenshot portal answered " << Response.Code;
        return {};
    }
    const QUrl File(Response.Results.value(QStringLiteral("uri")).toString());
    // Set before the picture is loaded, so the caller learns the file's name even when it cannot
    // be read.
    if (Uri)
        *Uri = File.toString().toStdString();
    QImage Image(File.toLocalFile());
    EXPECT_FALSE(Image.isNull()) << "cannot read " << File.toString().toStdString();
    return Image;
}

} // namespace TestSupport

#include "WaylandDesktop.moc"
