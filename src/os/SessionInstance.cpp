#include "os/SessionInstance.h"

#include "base/UserFolders.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace OS {

namespace {

constexpr const char *Interface = "io.github.hueloft.Hueloft";
// A running instance answers at once; a hung one must not hang the caller.
constexpr int CallTimeoutMilliseconds = 5000;
// The instance's own connection, closed when the instance goes: Qt's shared session
// connection would outlive the application object and complain on the terminal.
constexpr const char *InstanceConnection = "hueloft-instance";

const char *MethodName(TRemoteCommand Command)
{
    switch (Command) {
    case TRemoteCommand::Activate:
        return "Activate";
    case TRemoteCommand::Capture:
        return "Capture";
    case TRemoteCommand::Freeze:
        return "Freeze";
    }
    return "Activate";
}

// The lock file that keeps one instance where there is no session bus.
QString LockFilePath()
{
    const QString Runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!Runtime.isEmpty() && QFileInfo(Runtime).isDir())
        return Runtime + QStringLiteral("/hueloft.lock");
    const QString Cache = UserFolders::CacheFolder();
    QDir().mkpath(Cache + QStringLiteral("/Hueloft"));
    return Cache + QStringLiteral("/Hueloft/instance.lock");
}

// Another process's text, fit for one line of a terminal.
std::string OneLine(const QString &Text)
{
    std::string Result;
    for (const char Character : Text.toStdString())
        Result += static_cast<unsigned char>(Character) < 0x20 || Character == 0x7F ? ' ' : Character;
    return Result;
}

// The bus's own thread may hand the first message over before Qt has registered the types
// it carries, and Qt then complains on the terminal: register them here, first.
void RegisterBusTypes()
{
    qRegisterMetaType<QDBusMessage>();
    qRegisterMetaType<QDBusError>();
    qRegisterMetaType<QDBusObjectPath>();
    qRegisterMetaType<QDBusSignature>();
    qRegisterMetaType<QDBusVariant>();
    qRegisterMetaType<QDBusUnixFileDescriptor>();
}

QDBusMessage InstanceCall(const char *Method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(SessionBusName),
                                          QString::fromLatin1(SessionBusPath), QString::fromLatin1(Interface),
                                          QString::fromLatin1(Method));
}

// Any program may take the name first: only one of this user that answers Identify as
// Hueloft does is the running Hueloft. Error says what holds the name otherwise.
bool IsWorkingHueloft(const QDBusConnection &Bus, std::string &Error)
{
    const QString Name = QString::fromLatin1(SessionBusName);
    QDBusConnectionInterface *const Daemon = Bus.interface();
    const QDBusReply<bool> Owned = Daemon ? Daemon->isServiceRegistered(Name) : QDBusReply<bool>();
    if (Owned.isValid() && !Owned.value()) {
        Error = "no Hueloft is running";
        return false;
    }
    const QDBusReply<uint> Owner = Daemon ? Daemon->serviceUid(Name) : QDBusReply<uint>();
    if (!Owner.isValid()) {
        Error = "no Hueloft is running";
        return false;
    }
    const std::string Holder = "the session bus name " + std::string(SessionBusName) + " is held by ";
    if (Owner.value() != getuid()) {
        Error = Holder + "a program of another user, not by a Hueloft of yours";
        return false;
    }
    const QDBusMessage Reply = Bus.call(InstanceCall("Identify"), QDBus::Block, CallTimeoutMilliseconds);
    if (Reply.type() == QDBusMessage::ErrorMessage) {
        const QDBusError Problem(Reply);
        const bool Silent = Problem.type() == QDBusError::NoReply || Problem.type() == QDBusError::Timeout ||
                            Problem.type() == QDBusError::TimedOut;
        Error = Holder +
                (Silent ? "a program that does not answer"
                        : "a program that is not a working Hueloft (" + OneLine(Problem.message()) + ")");
        return false;
    }
    if (Reply.type() != QDBusMessage::ReplyMessage || Reply.arguments().size() != 1 ||
        Reply.arguments().constFirst().toString() != QLatin1String(IdentityAnswer)) {
        Error = Holder + "a program that is not a working Hueloft";
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<TSessionInstance> TSessionInstance::Claim(std::string &Notice)
{
    RegisterBusTypes();
    std::unique_ptr<TSessionInstance> Instance(new TSessionInstance);
    QDBusConnection Bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QString::fromLatin1(InstanceConnection));
    if (Bus.isConnected()) {
        // The object first, so that whoever finds the name finds its methods too.
        Bus.registerObject(QString::fromLatin1(SessionBusPath), Instance.get(),
                           QDBusConnection::ExportScriptableSlots);
        if (Bus.registerService(QString::fromLatin1(SessionBusName))) {
            Instance->FOnBus = true;
            // Also the lock, for a later start that finds the name held by someone else.
            std::string Ignored;
            Instance->Lock(Ignored);
            return Instance;
        }
        Bus.unregisterObject(QString::fromLatin1(SessionBusPath));
        QDBusConnection::disconnectFromBus(QString::fromLatin1(InstanceConnection));
        std::string Error;
        if (SendRemoteCommand(TRemoteCommand::Activate, Error))
            return nullptr;
        // Whatever holds the name is no working Hueloft of this user: a second picker is
        // better than none, and the lock file still keeps it the only one.
        Notice = "hueloft: " + Error +
                 "; this Hueloft starts anyway, and `hueloft show`, `capture` and "
                 "`freeze` cannot reach it";
        std::string Locked;
        if (!Instance->Lock(Locked)) {
            Notice += "\n" + Locked;
            return nullptr;
        }
        return Instance;
    }

    QDBusConnection::disconnectFromBus(QString::fromLatin1(InstanceConnection));
    Notice = "hueloft: there is no session bus, so `hueloft show`, `capture` and `freeze` cannot reach this "
             "instance; the lock file " +
             OneLine(LockFilePath()) + " keeps it the only one";
    std::string Locked;
    if (!Instance->Lock(Locked)) {
        Notice = Locked;
        return nullptr;
    }
    return Instance;
}

bool TSessionInstance::Lock(std::string &Notice)
{
    const QString Path = LockFilePath();
    const int File =
        open(QFile::encodeName(Path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (File < 0)
        return true; // Nothing to lock with: run, rather than refuse to start.
    if (flock(File, LOCK_EX | LOCK_NB) != 0) {
        close(File);
        Notice = "hueloft: Hueloft already runs (its lock file is " + OneLine(Path) + ")";
        return false;
    }
    FLockFile = File;
    return true;
}

TSessionInstance::~TSessionInstance()
{
    if (FOnBus) {
        QDBusConnection Bus(QString::fromLatin1(InstanceConnection));
        Bus.unregisterObject(QString::fromLatin1(SessionBusPath));
        Bus.unregisterService(QString::fromLatin1(SessionBusName));
        QDBusConnection::disconnectFromBus(QString::fromLatin1(InstanceConnection));
    }
    if (FLockFile >= 0)
        close(FLockFile);
}

bool TSessionInstance::CallerIsThisUser()
{
    if (!calledFromDBus())
        return true;
    // The session bus is the user's own, but its policy is not ours to trust: a command
    // that takes the screen's colours answers only to the same user.
    const QDBusReply<uint> Caller = connection().interface()->serviceUid(message().service());
    if (Caller.isValid() && Caller.value() == getuid())
        return true;
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Hueloft answers only its own user."));
    return false;
}

void TSessionInstance::Run(TRemoteCommand Command)
{
    if (!CallerIsThisUser())
        return;
    // The caller gets its answer now; the window acts from the event loop.
    QMetaObject::invokeMethod(
        this,
        [this, Command] {
            if (OnCommand)
                OnCommand(Command);
        },
        Qt::QueuedConnection);
}

QString TSessionInstance::Identify()
{
    return QString::fromLatin1(IdentityAnswer);
}

void TSessionInstance::Activate()
{
    Run(TRemoteCommand::Activate);
}

void TSessionInstance::Capture()
{
    Run(TRemoteCommand::Capture);
}

void TSessionInstance::Freeze()
{
    Run(TRemoteCommand::Freeze);
}

bool SendRemoteCommand(TRemoteCommand Command, std::string &Error)
{
    // The bus needs an application object; a command-line call has none yet. It stays
    // until the process ends: the bus's own thread may still look at it while the call
    // winds down.
    if (!QCoreApplication::instance()) {
        static int Argc = 1;
        static char Name[] = "hueloft";
        static char *Argv[] = {Name, nullptr};
        static const QCoreApplication *const Application = new QCoreApplication(Argc, Argv);
        (void)Application;
    }
    RegisterBusTypes();
    const QString Name = QStringLiteral("hueloft-remote-command");
    QDBusConnection Bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, Name);
    if (!Bus.isConnected()) {
        Error = "there is no session bus, so no running Hueloft can be reached";
        return false;
    }
    if (!IsWorkingHueloft(Bus, Error))
        return false;
    const QDBusMessage Reply =
        Bus.call(InstanceCall(MethodName(Command)), QDBus::Block, CallTimeoutMilliseconds);
    if (Reply.type() != QDBusMessage::ErrorMessage)
        return true;
    // It may have ended between the two calls.
    if (Reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown") ||
        Reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"))
        Error = "no Hueloft is running";
    else
        Error = "the running Hueloft did not do it: " + OneLine(Reply.errorMessage());
    return false;
}

} // namespace OS
