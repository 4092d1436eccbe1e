/*
 * Sends one call to the desktop portal over the session bus and turns whatever follows (an answer,
 * an error, silence, a caller that goes away) into a single end. A request subscribes to the
 * Response signal before it makes its call, and from there each outcome leads to Finish, which
 * stops the timers, drops the subscription and hands the result on. Version reads take a separate
 * blocking path with a short limit, and their result is cached. The time limits and the count of
 * requests going on without a caller are shared by the whole process, and failures are put into
 * words by the message functions at the top.
 */
#include "os/OSWaylandPortalRequest.h"

#include "base/Unicode.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <utility>

namespace OSWayland::Portal {

namespace {

// The one copy of the limits, returned by reference so that SetTimeLimits can write through it.
// Callers read it when they start a timer or a call, so a change leaves those already running as
// they are.
TTimeLimits &Limits()
{
    static TTimeLimits Current;
    return Current;
}

constexpr const char *Backends = "xdg-desktop-portal-gnome, -kde, -wlr or -hyprland";
// The portal's own error text goes on one line of a message: bounded, without controls.
constexpr qsizetype MaxErrorText = 200;

// Completes the sentence "Hueloft cannot ask the desktop for ...", so the phrase carries its own
// article and no full stop. The switch has no default, which lets a compiler warn when a TFeature
// is added without a phrase.
const char *WhatIsAsked(TFeature Feature)
{
    switch (Feature) {
    case TFeature::Screenshot:
        return "an image of the screen";
    case TFeature::PickColor:
        return "a colour";
    case TFeature::Shortcuts:
        return "global shortcuts";
    }
    return "";
}

// Completes "The desktop portal offers ...", hence the "no" at the start of each phrase.
const char *WhatIsOffered(TFeature Feature)
{
    switch (Feature) {
    case TFeature::Screenshot:
        return "no screenshots (org.freedesktop.portal.Screenshot)";
    case TFeature::PickColor:
        return "no colour picker (PickColor of org.freedesktop.portal.Screenshot, version 2)";
    case TFeature::Shortcuts:
        return "no global shortcuts (org.freedesktop.portal.GlobalShortcuts)";
    }
    return "";
}

// Qt D-Bus takes its timeout as an int, so a longer limit is cut to the largest int instead of
// wrapping to a negative number.
int Milliseconds(std::chrono::milliseconds Limit)
{
    return static_cast<int>(std::min<long long>(Limit.count(), 0x7FFFFFFF));
}

} // namespace

std::string OneLine(const QString &Text)
{
    // The cut comes before the escaping, so the bound counts characters of the original text and
    // an escape sequence is not cut in half.
    return Unicode::EscapeControls(Text.left(MaxErrorText).toStdString());
}

TTimeLimits TimeLimits()
{
    return Limits();
}

void SetTimeLimits(const TTimeLimits &NewLimits)
{
    Limits() = NewLimits;
}

std::string NoBusMessage()
{
    return "There is no session bus, so Hueloft cannot reach the desktop portal. Start Hueloft from your "
           "desktop session, where the session bus runs.";
}

std::string NoPortalMessage(TFeature Feature)
{
    return std::string("The desktop portal (xdg-desktop-portal) is not running, so Hueloft cannot ask the "
                       "desktop for ") +
           WhatIsAsked(Feature) + ". Install xdg-desktop-portal and the portal backend of your desktop (" +
           Backends + ").";
}

std::string MissingInterfaceMessage(TFeature Feature)
{
    return std::string("The desktop portal offers ") + WhatIsOffered(Feature) +
           ". Install the portal backend of your desktop that provides it (" + Backends + ").";
}

std::string TimeoutMessage(std::chrono::milliseconds Limit)
{
    // Tenths are cut off, not rounded, and shown when the limit is not a whole number of seconds:
    // 10000 gives "10 seconds", 1500 gives "1.5 seconds", 1000 gives "1 second" and 1250 gives
    // "1.2 seconds".
    const long long Count = Limit.count();
    const std::string Time = Count % 1000 == 0
                                 ? std::to_string(Count / 1000)
                                 : std::to_string(Count / 1000) + "." + std::to_string(Count % 1000 / 100);
    return "The desktop portal did not answer within " + Time + (Count == 1000 ? " second" : " seconds") +
           ". Check that xdg-desktop-portal and the portal backend of your desktop (" + Backends +
           ") are installed and running.";
}

std::string UnansweredQuestionMessage(std::chrono::milliseconds Limit)
{
    return "The desktop asked whether Hueloft may take screenshots, and the question was not answered "
           "within " +
           std::to_string(Limit.count() / 1000) + " seconds.";
}

// Sorts by the error's type first, then by its name or text where the type says too little, and
// quotes the portal's own words last. A late reply is reported with the Desktop limit, which is
// the timeout Start gives its call; ReadVersion deals with its own late replies before coming
// here.
std::string CallErrorMessage(const QDBusError &Error, TFeature Feature)
{
    switch (Error.type()) {
    case QDBusError::Disconnected:
        return NoBusMessage();
    case QDBusError::ServiceUnknown:
        return NoPortalMessage(Feature);
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownProperty:
        return MissingInterfaceMessage(Feature);
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return TimeoutMessage(Limits().Desktop);
    default:
        break;
    }
    // A portal that cannot be started, or a property asked of an interface the portal lacks
    // (GLib answers that with InvalidArgs), reads as above.
    const QString Name = Error.name();
    // QDBusError has no type for these errors, so they are told by name; the prefix covers the
    // whole Spawn family.
    if (Name.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn.")) ||
        Name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return NoPortalMessage(Feature);
    // The text is checked as well because InvalidArgs also stands for arguments that are really
    // wrong, and those should reach the general message below.
    if (Error.type() == QDBusError::InvalidArgs && Error.message().contains(QLatin1String("interface")))
        return MissingInterfaceMessage(Feature);
    return "The desktop portal reported an error: " + OneLine(Name) + ": " + OneLine(Error.message());
}

QDBusConnection Bus()
{
    return QDBusConnection::sessionBus();
}

// The counter keeps tokens apart within this process, and the random part makes them hard to
// repeat across runs. It is padded to eight hex digits: a first call that draws 0xbeef gives
// "hueloft_1_0000beef".
QString NewToken()
{
    static std::atomic<unsigned> Counter{0};
    return QStringLiteral("hueloft_%1_%2")
        .arg(static_cast<qulonglong>(++Counter))
        .arg(static_cast<qulonglong>(QRandomGenerator::global()->generate()), 8, 16, QLatin1Char('0'));
}

// Rebuilds the path by the portal's own rule, so that a signal can be subscribed to before the
// object exists. The sender ":1.42" becomes "1_42", which with the kind "request" and the token
// "t" gives "/org/freedesktop/portal/desktop/request/1_42/t".
QString PredictedPath(const QDBusConnection &Connection, const QString &Kind, const QString &Token)
{
    QString Sender = Connection.baseService();
    if (Sender.startsWith(u':'))
        Sender.remove(0, 1);
    Sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/%1/%2/%3").arg(Kind, Sender, Token);
}

// Known is false just for a late reply. No bus, an error or an unusable value counts as a settled
// answer, which TKeptVersion then keeps without asking again.
TVersion ReadVersion(const char *Interface, TFeature Feature)
{
    QDBusConnection Connection = Bus();
    if (!Connection.isConnected())
        return {std::nullopt, true, NoBusMessage()};
    QDBusMessage Get = QDBusMessage::createMethodCall(
        QString::fromLatin1(Service), QString::fromLatin1(ObjectPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    Get << QString::fromLatin1(Interface) << QStringLiteral("version");
    // Bounded and short: the caller waits, and so does the event loop.
    const QDBusMessage Reply = Connection.call(Get, QDBus::Block, Milliseconds(Limits().Property));
    if (Reply.type() == QDBusMessage::ErrorMessage) {
        const QDBusError Error(Reply);
        const bool Late = Error.type() == QDBusError::NoReply || Error.type() == QDBusError::Timeout ||
                          Error.type() == QDBusError::TimedOut;
        return {std::nullopt, !Late,
                Late ? TimeoutMessage(Limits().Property) : CallErrorMessage(Error, Feature)};
    }
    bool Number = false;
    // The property comes wrapped in a D-Bus variant. A missing or differently typed argument
    // yields an invalid QVariant here, so Number stays false and no index check is needed.
    const unsigned Version = Reply.arguments().value(0).value<QDBusVariant>().variant().toUInt(&Number);
    if (Reply.type() != QDBusMessage::ReplyMessage || !Number)
        return {std::nullopt, true, MissingInterfaceMessage(Feature)};
    return {Version, true, {}};
}

std::optional<unsigned> TKeptVersion::Get()
{
    // With the default limit of one second, a silent portal costs about three seconds over three
    // calls; after that the empty version is returned at once, until Forget.
    if (FKnown || FUnanswered >= MaxUnanswered)
        return FVersion;
    const TVersion Version = ReadVersion(FInterface, FFeature);
    FVersion = Version.Number;
    FKnown = Version.Known;
    if (!Version.Known)
        ++FUnanswered;
    return FVersion;
}

void TKeptVersion::Forget()
{
    // The count of unanswered tries is cleared too; otherwise a portal that had used them up would
    // not be asked again.
    FKnown = false;
    FVersion.reset();
    FUnanswered = 0;
}

// ---- Request

namespace {

// Requests that go on for a caller that is gone, until their answer or time limit.
int &UnwantedRequests()
{
    // Raised in CallerGone and lowered in Finish, once each for a request that outlives its
    // caller. WaitForUnwantedAnswers relies on the two staying paired.
    static int Count = 0;
    return Count;
}

} // namespace

void TRequest::Send(const char *Interface, const char *Method, QVariantList Arguments, QVariantMap Options,
                    TFeature Feature, TWait Wait, const QObject &Context, TAnswer Answer, TAnswer Unwanted,
                    TAsking Asking)
{
    // No pointer is kept here: the application owns the object as its parent, and Finish schedules
    // its deletion.
    auto *Request =
        new TRequest(Feature, Wait, Context, std::move(Answer), std::move(Unwanted), std::move(Asking));
    Request->Start(Interface, Method, std::move(Arguments), std::move(Options));
}

void TRequest::WaitForUnwantedAnswers(std::chrono::milliseconds Limit)
{
    QElapsedTimer Waited;
    Waited.start();
    QEventLoop Loop;
    // Requests whose caller still exists are not counted, so they do not hold up the program's
    // end.
    while (UnwantedRequests() > 0 && Waited.elapsed() < Limit.count()) {
        // Wakes the loop when nothing else happens, so that the limit is seen.
        QTimer::singleShot(10, &Loop, [] {});
        Loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Owned by the application, so that a request still open when it ends goes with it.
TRequest::TRequest(TFeature Feature, TWait Wait, const QObject &Context, TAnswer Answer, TAnswer Unwanted,
                   TAsking Asking)
    : QObject(QCoreApplication::instance()), FBus(Bus()), FFeature(Feature), FWait(Wait),
      FAnswer(std::move(Answer)), FUnwanted(std::move(Unwanted)), FAsking(std::move(Asking))
{
    // The caller is watched through its destroyed signal, so Context must outlive this constructor
    // but may go at any moment after it.
    connect(&Context, &QObject::destroyed, this, &TRequest::CallerGone);
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &TRequest::OnTimeLimit);
    FAskingTimer.setSingleShot(true);
    connect(&FAskingTimer, &QTimer::timeout, this, &TRequest::OnAskingTime);
}

// Reached when a DesktopOrUser request has been accepted and is still silent. With the default
// limits, one accepted after 0.2 seconds counts as a question at 1.7 seconds and then has 120
// more, in place of what was left of the first 10.
void TRequest::OnAskingTime()
{
    if (FFinished)
        return;
    FAsked = true;
    // A person answers now: the user's limit, counted from here.
    FLimit = Limits().User;
    FTimer.start(FLimit);
    if (FAsking && !FCallerGone)
        FAsking(true);
}

void TRequest::CallerGone()
{
    // Both callbacks may refer to the caller that is being destroyed, so they go before anything
    // else. FUnwanted stays, since it is meant to run without the caller.
    FAnswer = nullptr;
    FAsking = nullptr;
    if (FFinished)
        return;
    // The desktop, working by itself, still writes what it was asked for: hear its answer
    // and clear that away. Closing the request would lose the answer, not the file.
    if (FUnwanted && FSubscribed && !WaitsForUser()) {
        // FTimer goes on running, so even a request that is never answered ends, and the count
        // comes down again.
        FCallerGone = true;
        ++UnwantedRequests();
        return;
    }
    // A caller that is gone gets no answer, and the portal need not go on asking the user.
    if (FSubscribed)
        FBus.send(QDBusMessage::createMethodCall(QString::fromLatin1(Service), FPath,
                                                 QString::fromLatin1(RequestInterface),
                                                 QStringLiteral("Close")));
    // FAnswer is empty by now, so this just cleans up and calls nobody.
    Finish({});
}

void TRequest::Start(const char *Interface, const char *Method, QVariantList Arguments, QVariantMap Options)
{
    if (!FBus.isConnected()) {
        // Reported from the event loop, not from inside Send, so a caller sees the same order of
        // events whether the request fails at once or later.
        FinishLater(NoBusMessage());
        return;
    }
    const QString Token = NewToken();
    // Subscribed before the call, so that a portal that answers at once is heard.
    if (!Subscribe(PredictedPath(FBus, QStringLiteral("request"), Token))) {
        FinishLater(NoBusMessage());
        return;
    }
    // This token makes the portal create the request at the path subscribed to above; the two must
    // be the same.
    Options.insert(QStringLiteral("handle_token"), Token);
    // Portal methods take their options as the last argument, so nothing may be appended after
    // this.
    Arguments.append(Options);
    QDBusMessage Call =
        QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(ObjectPath),
                                       QString::fromLatin1(Interface), QString::fromLatin1(Method));
    Call.setArguments(Arguments);
    // Kept in FLimit because OnTimeLimit names it in its message. DesktopOrUser starts with the
    // desktop's limit and gets the user's in OnAskingTime.
    FLimit = FWait == TWait::User ? Limits().User : Limits().Desktop;
    FTimer.start(FLimit);
    // The call itself has the desktop's limit even when a user must answer, because its reply just
    // names the request; the wait for the person is FTimer's.
    auto *Watcher = new QDBusPendingCallWatcher(FBus.asyncCall(Call, Milliseconds(Limits().Desktop)), this);
    connect(Watcher, &QDBusPendingCallWatcher::finished, this, &TRequest::OnCallFinished);
}

// The reply to the call, not the answer: success means that the portal took the request, and the
// result still comes through OnResponse. An error ends the request here, as no Response will
// follow.
void TRequest::OnCallFinished(QDBusPendingCallWatcher *Watcher)
{
    Watcher->deleteLater();
    // The Response can be handled before this reply, and the object lives on until its deferred
    // deletion.
    if (FFinished)
        return;
    const QDBusMessage Reply = Watcher->reply();
    if (Reply.type() == QDBusMessage::ErrorMessage) {
        Finish({TResponseCode::Failed, {}, CallErrorMessage(QDBusError(Reply), FFeature)});
        return;
    }
    if (Reply.arguments().isEmpty())
        return;
    // Portals before version 0.9 chose the path themselves: follow the one they name.
    const QString Handle = Reply.arguments().constFirst().value<QDBusObjectPath>().path();
    if (!Handle.isEmpty() && Handle != FPath) {
        // Must come before Subscribe, which overwrites the FPath that the old subscription is
        // removed by. Close calls then go to the new path too.
        Unsubscribe();
        Subscribe(Handle);
    }
    // The portal holds the request now; a desktop that asks the user first is still silent
    // after a moment, and then waits for a person, not for the desktop's limit.
    if (FWait == TWait::DesktopOrUser)
        FAskingTimer.start(Limits().Asking);
}

void TRequest::OnResponse(const QDBusMessage &Message)
{
    if (FFinished)
        return;
    const QVariantList Arguments = Message.arguments();
    // A malformed signal does not end the request; a proper one may still come before the time
    // limit.
    if (Arguments.size() < 2)
        return;
    bool Number = false;
    const unsigned Code = Arguments.at(0).toUInt(&Number);
    TResponse Response;
    // 0 is success and 1 a cancel by the user; any other code, such as 2, and a value that is no
    // number count as a refusal.
    Response.Code = !Number     ? TResponseCode::Refused
                    : Code == 0 ? TResponseCode::Success
                    : Code == 1 ? TResponseCode::Cancelled
                                : TResponseCode::Refused;
    // Qt delivers the nested map as an undecoded QDBusArgument, so a plain QVariant conversion
    // would not do; qdbus_cast unpacks it.
    Response.Results = qdbus_cast<QVariantMap>(Arguments.at(1));
    Response.AskedUser = FAsked;
    Finish(std::move(Response));
}

void TRequest::OnTimeLimit()
{
    if (FFinished)
        return;
    // The portal may still be asking the user: end that too.
    FBus.send(QDBusMessage::createMethodCall(QString::fromLatin1(Service), FPath,
                                             QString::fromLatin1(RequestInterface), QStringLiteral("Close")));
    // FLimit is the limit that ran out: 120 seconds after a question to the user under the
    // defaults, otherwise the one set in Start.
    Finish({TResponseCode::Failed,
            {},
            FAsked ? UnansweredQuestionMessage(FLimit) : TimeoutMessage(FLimit),
            FAsked});
}

bool TRequest::Subscribe(const QString &Path)
{
    // Set even when connecting fails; FSubscribed tells whether a signal is really heard on it.
    FPath = Path;
    // The slot is named by a string and looked up at run time, so renaming OnResponse or changing
    // its parameter must be matched here and in Unsubscribe.
    FSubscribed = FBus.connect(QString::fromLatin1(Service), Path, QString::fromLatin1(RequestInterface),
                               QStringLiteral("Response"), this, SLOT(OnResponse(QDBusMessage)));
    return FSubscribed;
}

void TRequest::Unsubscribe()
{
    if (FSubscribed)
        FBus.disconnect(QString::fromLatin1(Service), FPath, QString::fromLatin1(RequestInterface),
                        QStringLiteral("Response"), this, SLOT(OnResponse(QDBusMessage)));
    FSubscribed = false;
}

// The single way out for every outcome. The first call wins and later ones return at once, which
// is what keeps Answer to one call when a response, an error and a timer come close together.
void TRequest::Finish(TResponse Response)
{
    if (FFinished)
        return;
    FFinished = true;
    FTimer.stop();
    FAskingTimer.stop();
    // Sent before the answer, so the caller can take down its notice of a question before it
    // handles the result.
    if (FAsked && FAsking && !FCallerGone)
        FAsking(false);
    Unsubscribe();
    // The callbacks are moved to locals because they may destroy the caller. That runs CallerGone,
    // which clears FAnswer, and clearing a function while it runs would destroy it under its own
    // feet.
    TAnswer Answer = std::exchange(FAnswer, nullptr);
    TAnswer Unwanted = std::exchange(FUnwanted, nullptr);
    deleteLater();
    if (FCallerGone) {
        FCallerGone = false;
        --UnwantedRequests();
        // Other codes bring no result, so there is nothing to clear away.
        if (Unwanted && Response.Code == TResponseCode::Success)
            Unwanted(Response);
        return;
    }
    if (Answer)
        Answer(Response);
}

void TRequest::FinishLater(std::string Problem)
{
    // Tied to this object, so the queued call is dropped if the object is deleted first. If the
    // caller goes in the meantime, CallerGone finishes the request and the queued Finish does
    // nothing.
    QMetaObject::invokeMethod(
        this,
        [this, Problem = std::move(Problem)] {
            Finish({TResponseCode::Failed, {}, Problem});
        },
        Qt::QueuedConnection);
}

} // namespace OSWayland::Portal
