// A stand-in for the desktop portal (xdg-desktop-portal) on a test's private session bus:
// it owns org.freedesktop.portal.Desktop and serves Screenshot (with PickColor and its
// version property) and GlobalShortcuts, behaving as its options say.
//
// From a test (the helper does all of this):
//   - In CMake: hueloft_uses_fake_portal(MyTest), which builds this program first and
//     tells the test where it is (HUELOFT_FAKE_PORTAL).
//   - In the test: a private session bus first (TestSupport::TPrivateSessionBus, before
//     anything in the process touches the session bus), then
//         TestSupport::TFakePortal Portal({"--image=" + Fixture, "--screenshot=refuse-noninteractive"});
//         ASSERT_TRUE(Portal.Running());
//     which starts this program and waits until it owns its name; the object ends it and
//     waits until the name is free again, so the next test may start another one.
//     A program the test starts inherits DBUS_SESSION_BUS_ADDRESS and finds it too.
//   - Portal.Activate("capture-colour") emits Activated for the last session's shortcut;
//     Portal.ChangeTrigger(Id, Text) emits ShortcutsChanged; Portal.Log() lists the calls
//     it served ("Get org.freedesktop.portal.Screenshot" for a property, "Screenshot interactive=false",
//     "File /tmp/Screenshot-Ab12Cd.png" for the copy it answered with, "BindShortcuts
//     capture-colour=CTRL+ALT+c", "Session token=T shortcuts=capture-colour=ALT+x" for
//     the session a CreateSession made, "Close /org/freedesktop/portal/desktop/request/...").
//
// Options:
//   --image=FILE          Screenshot answers with a copy of FILE in a new file directly in
//                         the temporary folder, named Screenshot-XXXXXX.png as a portal
//                         backend names its files there.
//   --image-folder=DIR    ... the copy goes into DIR instead, named Screenshot-XXXXXX.png.
//   --uri=URI             Screenshot answers with URI as it is.
//   --screenshot=MODE     answer (default), refuse, cancel, silent (never answers), or
//                         refuse-noninteractive (refuses unless interactive is true).
//   --pick=MODE           answer (default), refuse, cancel or silent for PickColor.
//   --pick-color=R,G,B    the colour PickColor gives (0..1 each; default 1,0.5,0).
//   --screenshot-version=N  the Screenshot interface's version property (default 2).
//   --without=INTERFACE   screenshot or shortcuts: the portal lacks that interface.
//   --shortcuts=MODE      answer (default), refuse, cancel or silent for BindShortcuts.
//   --session=MODE        answer (default) or refuse for CreateSession: a portal that names
//                         GlobalShortcuts without a backend that provides it.
//   --shortcuts-from=session  shortcuts are registered only from CreateSession's shortcuts
//                         option; BindShortcuts ignores its own and answers with those, as
//                         Plasma 5.27's portal does.
//   --trigger=ID=TEXT     the trigger description given for shortcut ID (default: its
//                         preferred trigger).
//   --answer-delay=MS     answers come MS milliseconds after the call (default 0), as from a
//                         desktop that takes its time.
//   --other-handle        request objects get a path other than the predicted one, as
//                         portals before version 0.9 did.
//   --silent-properties   properties are never answered, as by a portal still starting.
//
// Or, instead of the portal, a program that merely holds another's bus name:
//   --squat=NAME,MODE     owns NAME and answers every call on any object with an empty
//                         reply (MODE answer) or never (MODE silent).
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

constexpr const char *Service = "org.freedesktop.portal.Desktop";
constexpr const char *Root = "/org/freedesktop/portal/desktop";
constexpr const char *ScreenshotInterface = "org.freedesktop.portal.Screenshot";
constexpr const char *ShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char *RequestInterface = "org.freedesktop.portal.Request";
constexpr const char *TestInterface = "io.github.hueloft.FakePortal";

struct TShortcut
{
    QString Id;
    QVariantMap Details;
};

} // namespace

Q_DECLARE_METATYPE(TShortcut)

QDBusArgument &operator<<(QDBusArgument &Argument, const TShortcut &Shortcut)
{
    Argument.beginStructure();
    Argument << Shortcut.Id << Shortcut.Details;
    Argument.endStructure();
    return Argument;
}

const QDBusArgument &operator>>(const QDBusArgument &Argument, TShortcut &Shortcut)
{
    Argument.beginStructure();
    Argument >> Shortcut.Id >> Shortcut.Details;
    Argument.endStructure();
    return Argument;
}

namespace {

struct TOptions
{
    QString Image;
    QString ImageFolder;
    QString Uri;
    QString Screenshot = QStringLiteral("answer");
    QString Pick = QStringLiteral("answer");
    double PickColor[3] = {1.0, 0.5, 0.0};
    uint ScreenshotVersion = 2;
    bool WithScreenshot = true;
    bool WithShortcuts = true;
    QString Shortcuts = QStringLiteral("answer");
    QString Session = QStringLiteral("answer");
    bool ShortcutsFromSession = false;
    QMap<QString, QString> Triggers;
    bool OtherHandle = false;
    bool SilentProperties = false;
    int AnswerDelay = 0;
    QString SquatName;
    bool SquatSilent = false;
};

TOptions ParseOptions(const QStringList &Arguments)
{
    TOptions Options;
    for (const QString &Argument : Arguments.mid(1)) {
        const QString Name = Argument.section(u'=', 0, 0);
        const QString Value = Argument.section(u'=', 1);
        if (Name == QLatin1String("--image"))
            Options.Image = Value;
        else if (Name == QLatin1String("--image-folder"))
            Options.ImageFolder = Value;
        else if (Name == QLatin1String("--uri"))
            Options.Uri = Value;
        else if (Name == QLatin1String("--screenshot"))
            Options.Screenshot = Value;
        else if (Name == QLatin1String("--pick"))
            Options.Pick = Value;
        else if (Name == QLatin1String("--pick-color")) {
            const QStringList Parts = Value.split(u',');
            for (int I = 0; I < 3 && I < Parts.size(); ++I)
                Options.PickColor[I] = Parts[I].toDouble();
        } else if (Name == QLatin1String("--screenshot-version"))
            Options.ScreenshotVersion = Value.toUInt();
        else if (Name == QLatin1String("--without")) {
            if (Value == QLatin1String("screenshot"))
                Options.WithScreenshot = false;
            if (Value == QLatin1String("shortcuts"))
                Options.WithShortcuts = false;
        } else if (Name == QLatin1String("--shortcuts"))
            Options.Shortcuts = Value;
        else if (Name == QLatin1String("--session"))
            Options.Session = Value;
        else if (Name == QLatin1String("--shortcuts-from"))
            Options.ShortcutsFromSession = Value == QLatin1String("session");
        else if (Name == QLatin1String("--trigger"))
            Options.Triggers.insert(Value.section(u'=', 0, 0), Value.section(u'=', 1));
        else if (Name == QLatin1String("--squat")) {
            Options.SquatName = Value.section(u',', 0, 0);
            Options.SquatSilent = Value.section(u',', 1) == QLatin1String("silent");
        } else if (Name == QLatin1String("--answer-delay"))
            Options.AnswerDelay = Value.toInt();
        else if (Name == QLatin1String("--other-handle"))
            Options.OtherHandle = true;
        else if (Name == QLatin1String("--silent-properties"))
            Options.SilentProperties = true;
        else
            std::fprintf(stderr, "fake portal: unknown option %s\n", qPrintable(Argument));
    }
    return Options;
}

class TFakePortal final : public QDBusVirtualObject
{
public:
    explicit TFakePortal(TOptions Options) : FOptions(std::move(Options)) {}

    QString introspect(const QString &Path) const override
    {
        if (Path != QLatin1String(Root))
            return {};
        QString Xml;
        if (FOptions.WithScreenshot)
            Xml += QStringLiteral("<interface name=\"%1\"/>").arg(QLatin1String(ScreenshotInterface));
        if (FOptions.WithShortcuts)
            Xml += QStringLiteral("<interface name=\"%1\"/>").arg(QLatin1String(ShortcutsInterface));
        return Xml;
    }

    bool handleMessage(const QDBusMessage &Message, const QDBusConnection &Connection) override
    {
        FBus = Connection;
        const QString Interface = Message.interface();
        const QString Member = Message.member();
        if (Interface == QLatin1String("org.freedesktop.DBus.Properties") && Member == QLatin1String("Get")) {
            Log(QStringLiteral("Get ") + Message.arguments().value(0).toString());
            return FOptions.SilentProperties || Reply(Message, GetProperty(Message));
        }
        if (Interface == QLatin1String(RequestInterface) && Member == QLatin1String("Close")) {
            Log(QStringLiteral("Close ") + Message.path());
            return Reply(Message, Message.createReply());
        }
        if (Interface == QLatin1String(TestInterface))
            return Reply(Message, TestMethod(Message));
        if ((Interface == QLatin1String(ScreenshotInterface) && !FOptions.WithScreenshot) ||
            (Interface == QLatin1String(ShortcutsInterface) && !FOptions.WithShortcuts))
            return Reply(Message,
                         Message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                                  QStringLiteral("No such interface “%1”").arg(Interface)));
        if (Interface == QLatin1String(ScreenshotInterface) && Member == QLatin1String("Screenshot"))
            return Screenshot(Message);
        if (Interface == QLatin1String(ScreenshotInterface) && Member == QLatin1String("PickColor"))
            return PickColor(Message);
        if (Interface == QLatin1String(ShortcutsInterface) && Member == QLatin1String("CreateSession"))
            return CreateSession(Message);
        if (Interface == QLatin1String(ShortcutsInterface) && Member == QLatin1String("BindShortcuts"))
            return BindShortcuts(Message);
        return false;
    }

private:
    bool Reply(const QDBusMessage &, const QDBusMessage &Answer)
    {
        FBus.send(Answer);
        return true;
    }

    void Log(const QString &Line) { FLog.append(Line); }

    QDBusMessage GetProperty(const QDBusMessage &Message)
    {
        const QString Interface = Message.arguments().value(0).toString();
        const QString Name = Message.arguments().value(1).toString();
        if (Interface == QLatin1String(ScreenshotInterface) && FOptions.WithScreenshot &&
            Name == QLatin1String("version"))
            return Message.createReply(QVariant::fromValue(QDBusVariant(FOptions.ScreenshotVersion)));
        if (Interface == QLatin1String(ShortcutsInterface) && FOptions.WithShortcuts &&
            Name == QLatin1String("version"))
            return Message.createReply(QVariant::fromValue(QDBusVariant(1u)));
        // As GLib answers for an interface the object lacks.
        return Message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                        QStringLiteral("No such interface “%1”").arg(Interface));
    }

    QDBusMessage TestMethod(const QDBusMessage &Message)
    {
        const QString Member = Message.member();
        if (Member == QLatin1String("Log"))
            return Message.createReply(FLog);
        if (Member == QLatin1String("Activate")) {
            QDBusMessage Signal = QDBusMessage::createSignal(
                QLatin1String(Root), QLatin1String(ShortcutsInterface), QStringLiteral("Activated"));
            Signal << QVariant::fromValue(QDBusObjectPath(FSession))
                   << Message.arguments().value(0).toString() << qulonglong(0) << QVariantMap();
            FBus.send(Signal);
            return Message.createReply();
        }
        if (Member == QLatin1String("ChangeTrigger")) {
            QDBusMessage Signal = QDBusMessage::createSignal(
                QLatin1String(Root), QLatin1String(ShortcutsInterface), QStringLiteral("ShortcutsChanged"));
            const QList<TShortcut> Shortcuts{
                {Message.arguments().value(0).toString(),
                 {{QStringLiteral("trigger_description"), Message.arguments().value(1).toString()}}}};
            Signal << QVariant::fromValue(QDBusObjectPath(FSession)) << QVariant::fromValue(Shortcuts);
            FBus.send(Signal);
            return Message.createReply();
        }
        return Message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), Member);
    }

    // The request object's path, as the portal makes it from the caller and its token.
    QString RequestPath(const QDBusMessage &Message, const QString &Kind, const QString &TokenKey)
    {
        QString Sender = Message.service();
        Sender.remove(0, 1);
        Sender.replace(u'.', u'_');
        const QVariantMap Options = qdbus_cast<QVariantMap>(Message.arguments().constLast());
        QString Token = Options.value(TokenKey).toString();
        if (FOptions.OtherHandle && Kind == QLatin1String("request"))
            Token = QStringLiteral("elsewhere_%1").arg(++FCount);
        return QStringLiteral("%1/%2/%3/%4").arg(QLatin1String(Root), Kind, Sender, Token);
    }

    // Answers the call with the request's path, then the request with its response. A
    // request whose path the caller could not predict is answered once it had time to
    // listen there.
    bool Respond(const QDBusMessage &Message, const QString &Mode, QVariantMap Results)
    {
        const QString Path = RequestPath(Message, QStringLiteral("request"), QStringLiteral("handle_token"));
        FBus.send(Message.createReply(QVariant::fromValue(QDBusObjectPath(Path))));
        if (Mode == QLatin1String("silent"))
            return true;
        const uint Code = Mode == QLatin1String("cancel") ? 1 : Mode == QLatin1String("answer") ? 0 : 2;
        if (Code != 0)
            Results.clear();
        QTimer::singleShot(FOptions.OtherHandle ? 300 : FOptions.AnswerDelay, [this, Path, Code, Results] {
            QDBusMessage Signal =
                QDBusMessage::createSignal(Path, QLatin1String(RequestInterface), QStringLiteral("Response"));
            Signal << Code << Results;
            FBus.send(Signal);
        });
        return true;
    }

    bool Screenshot(const QDBusMessage &Message)
    {
        const QVariantMap Options = qdbus_cast<QVariantMap>(Message.arguments().constLast());
        const bool Interactive = Options.value(QStringLiteral("interactive")).toBool();
        Log(QStringLiteral("Screenshot interactive=%1")
                .arg(Interactive ? QLatin1String("true") : QLatin1String("false")));
        QString Mode = FOptions.Screenshot;
        if (Mode == QLatin1String("refuse-noninteractive"))
            Mode = Interactive ? QStringLiteral("answer") : QStringLiteral("refuse");
        QVariantMap Results;
        if (Mode == QLatin1String("answer"))
            Results.insert(QStringLiteral("uri"), FOptions.Uri.isEmpty() ? CopyImage() : FOptions.Uri);
        return Respond(Message, Mode, Results);
    }

    QString CopyImage()
    {
        const bool Elsewhere = !FOptions.ImageFolder.isEmpty();
        QTemporaryFile Copy(Elsewhere ? FOptions.ImageFolder + QStringLiteral("/Screenshot-XXXXXX.png")
                                      : QDir::tempPath() + QStringLiteral("/Screenshot-XXXXXX.png"));
        Copy.setAutoRemove(false);
        QFile Source(FOptions.Image);
        if (!Copy.open() || !Source.open(QIODevice::ReadOnly))
            return {};
        Copy.write(Source.readAll());
        Copy.close();
        Log(QStringLiteral("File ") + Copy.fileName());
        return QUrl::fromLocalFile(Copy.fileName()).toString();
    }

    bool PickColor(const QDBusMessage &Message)
    {
        Log(QStringLiteral("PickColor"));
        QDBusArgument Color;
        Color.beginStructure();
        Color << FOptions.PickColor[0] << FOptions.PickColor[1] << FOptions.PickColor[2];
        Color.endStructure();
        return Respond(Message, FOptions.Pick, {{QStringLiteral("color"), QVariant::fromValue(Color)}});
    }

    bool CreateSession(const QDBusMessage &Message)
    {
        Log(QStringLiteral("CreateSession"));
        FSession = RequestPath(Message, QStringLiteral("session"), QStringLiteral("session_handle_token"));
        const QVariantMap Options = qdbus_cast<QVariantMap>(Message.arguments().constLast());
        FSessionShortcuts = Bound(qdbus_cast<QList<TShortcut>>(Options.value(QStringLiteral("shortcuts"))));
        Log(QStringLiteral("Session token=%1 shortcuts=%2")
                .arg(Options.value(QStringLiteral("session_handle_token")).toString(),
                     Listed(FSessionShortcuts)));
        // The portal gives the session's handle as a string.
        return Respond(Message, FOptions.Session, {{QStringLiteral("session_handle"), FSession}});
    }

    bool BindShortcuts(const QDBusMessage &Message)
    {
        const QList<TShortcut> Wanted = Bound(qdbus_cast<QList<TShortcut>>(Message.arguments().value(1)));
        Log(QStringLiteral("BindShortcuts ") + Listed(Wanted));
        const QList<TShortcut> Answer = FOptions.ShortcutsFromSession ? FSessionShortcuts : Wanted;
        return Respond(Message, FOptions.Shortcuts,
                       {{QStringLiteral("shortcuts"), QVariant::fromValue(Answer)}});
    }

    // The shortcuts as the desktop binds them: with the trigger it chose.
    QList<TShortcut> Bound(const QList<TShortcut> &Wanted) const
    {
        QList<TShortcut> Result;
        for (const TShortcut &Shortcut : Wanted) {
            const QString Preferred = Shortcut.Details.value(QStringLiteral("preferred_trigger")).toString();
            Result.append(
                {Shortcut.Id,
                 {{QStringLiteral("description"), Shortcut.Details.value(QStringLiteral("description"))},
                  {QStringLiteral("preferred_trigger"), Preferred},
                  {QStringLiteral("trigger_description"), FOptions.Triggers.value(Shortcut.Id, Preferred)}}});
        }
        return Result;
    }

    static QString Listed(const QList<TShortcut> &Shortcuts)
    {
        QStringList Line;
        for (const TShortcut &Shortcut : Shortcuts)
            Line.append(Shortcut.Id + u'=' +
                        Shortcut.Details.value(QStringLiteral("preferred_trigger")).toString());
        return Line.join(u' ');
    }

    TOptions FOptions;
    QDBusConnection FBus{QString()};
    QStringList FLog;
    QString FSession;
    QList<TShortcut> FSessionShortcuts;
    int FCount = 0;
};

} // namespace

// Holds a name that is not its own, answering everything alike.
class TSquatter final : public QDBusVirtualObject
{
public:
    explicit TSquatter(bool Silent) : FSilent(Silent) {}

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &Message, const QDBusConnection &Connection) override
    {
        if (!FSilent)
            QDBusConnection(Connection).send(Message.createReply());
        return true;
    }

private:
    bool FSilent;
};

int main(int argc, char **argv)
{
    QCoreApplication Application(argc, argv);
    qDBusRegisterMetaType<TShortcut>();
    qDBusRegisterMetaType<QList<TShortcut>>();
    const TOptions Options = ParseOptions(Application.arguments());
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Options.SquatName.isEmpty()) {
        TSquatter Squatter(Options.SquatSilent);
        if (!Bus.registerVirtualObject(QStringLiteral("/"), &Squatter, QDBusConnection::SubPath) ||
            !Bus.registerService(Options.SquatName)) {
            std::fprintf(stderr, "fake portal: cannot hold %s on the session bus\n",
                         qPrintable(Options.SquatName));
            return 1;
        }
        return Application.exec();
    }
    TFakePortal Portal(Options);
    if (!Bus.registerVirtualObject(QLatin1String(Root), &Portal, QDBusConnection::SubPath) ||
        !Bus.registerService(QLatin1String(Service))) {
        std::fprintf(stderr, "fake portal: cannot serve %s on the session bus\n", Service);
        return 1;
    }
    return Application.exec();
}
