#include "os/OSWaylandPortalSession.h"

#include "os/OSWaylandPortalRequest.h"
#include "os/SessionInstance.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QList>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace OSWayland::Portal {

/// One shortcut as the portal takes and gives it: (sa{sv}), an identifier and its details.
struct TPortalShortcut
{
    QString Id;
    QVariantMap Details;
};

} // namespace OSWayland::Portal

Q_DECLARE_METATYPE(OSWayland::Portal::TPortalShortcut)

namespace OSWayland::Portal {

QDBusArgument &operator<<(QDBusArgument &Argument, const TPortalShortcut &Shortcut)
{
    Argument.beginStructure();
    Argument << Shortcut.Id << Shortcut.Details;
    Argument.endStructure();
    return Argument;
}

const QDBusArgument &operator>>(const QDBusArgument &Argument, TPortalShortcut &Shortcut)
{
    Argument.beginStructure();
    Argument >> Shortcut.Id >> Shortcut.Details;
    Argument.endStructure();
    return Argument;
}

namespace {

using TPortalShortcuts = QList<TPortalShortcut>;

void RegisterTypes()
{
    static const bool Registered = [] {
        qDBusRegisterMetaType<TPortalShortcut>();
        qDBusRegisterMetaType<TPortalShortcuts>();
        return true;
    }();
    (void)Registered;
}

// A list of shortcuts in a response or a signal; empty for anything else.
TPortalShortcuts ShortcutList(const QVariant &Value)
{
    if (!Value.canConvert<QDBusArgument>())
        return {};
    const QDBusArgument Argument = Value.value<QDBusArgument>();
    if (Argument.currentSignature() != QLatin1String("a(sa{sv})"))
        return {};
    return qdbus_cast<TPortalShortcuts>(Argument);
}

// A handle the portal gives as an object path or, in some versions, as a string.
QString HandleText(const QVariant &Value)
{
    if (Value.canConvert<QDBusObjectPath>() && Value.userType() == qMetaTypeId<QDBusObjectPath>())
        return Value.value<QDBusObjectPath>().path();
    return Value.toString();
}

std::string TriggerOf(const TPortalShortcut &Shortcut)
{
    return OneLine(Shortcut.Details.value(QStringLiteral("trigger_description")).toString());
}

} // namespace

QString SessionToken()
{
    // Plasma names the shortcuts' group after the token and keeps the keys the user gives
    // them there: a token of its own each run would lose them at every start.
    return QString::fromLatin1(OS::SessionBusName).replace(u'.', u'_');
}

std::shared_ptr<TShortcutSession> TShortcutSession::Shared()
{
    static std::weak_ptr<TShortcutSession> Current;
    std::shared_ptr<TShortcutSession> Session = Current.lock();
    if (!Session) {
        Session.reset(new TShortcutSession);
        Current = Session;
    }
    return Session;
}

TShortcutSession::TShortcutSession() : FBus(Bus())
{
    RegisterTypes();
    FSoon.setSingleShot(true);
    FSoon.setInterval(0);
    connect(&FSoon, &QTimer::timeout, this, &TShortcutSession::Update);
    if (FBus.isConnected()) {
        FBus.connect(QString::fromLatin1(Service), QString::fromLatin1(ObjectPath),
                     QString::fromLatin1(ShortcutsInterface), QStringLiteral("Activated"), this,
                     SLOT(OnActivated(QDBusMessage)));
        FBus.connect(QString::fromLatin1(Service), QString::fromLatin1(ObjectPath),
                     QString::fromLatin1(ShortcutsInterface), QStringLiteral("ShortcutsChanged"), this,
                     SLOT(OnShortcutsChanged(QDBusMessage)));
    }
}

TShortcutSession::~TShortcutSession()
{
    if (!FBus.isConnected())
        return;
    FBus.disconnect(QString::fromLatin1(Service), QString::fromLatin1(ObjectPath),
                    QString::fromLatin1(ShortcutsInterface), QStringLiteral("Activated"), this,
                    SLOT(OnActivated(QDBusMessage)));
    FBus.disconnect(QString::fromLatin1(Service), QString::fromLatin1(ObjectPath),
                    QString::fromLatin1(ShortcutsInterface), QStringLiteral("ShortcutsChanged"), this,
                    SLOT(OnShortcutsChanged(QDBusMessage)));
    // The desktop lets go of the shortcuts with the session.
    CloseSession();
}

void TShortcutSession::CloseSession()
{
    if (!FHandle.isEmpty() && FBus.isConnected())
        FBus.send(QDBusMessage::createMethodCall(QString::fromLatin1(Service), FHandle,
                                                 QString::fromLatin1(SessionInterface),
                                                 QStringLiteral("Close")));
    FHandle.clear();
}

void TShortcutSession::Join(TSessionMember &Member)
{
    FMembers.push_back(&Member);
}

void TShortcutSession::Leave(TSessionMember &Member)
{
    std::erase(FMembers, &Member);
    // The desktop lets go of the member's keys when the others are bound without it.
    if (Member.WantsBinding())
        Changed();
}

void TShortcutSession::Changed()
{
    FSoon.start();
}

void TShortcutSession::Update()
{
    if (FState == TState::Creating || FBinding) {
        FChangedWhileBusy = true;
        return;
    }
    if (FState == TState::Ready) {
        Bind();
        return;
    }
    // Nothing was ever bound, so nothing needs unbinding either.
    for (const TSessionMember *Member : FMembers)
        if (Member->WantsBinding()) {
            CreateSession();
            return;
        }
}

void TShortcutSession::CreateSession()
{
    FState = TState::Creating;
    const QString Token = SessionToken();
    const QString Predicted = PredictedPath(FBus, QStringLiteral("session"), Token);
    // Plasma 5.27 registers only the shortcuts named here and ignores those of
    // BindShortcuts; the interface allows both, so both carry them.
    const QVariantMap Options{{QStringLiteral("session_handle_token"), Token},
                              {QStringLiteral("shortcuts"), QVariant::fromValue(WantedShortcuts(0))}};
    TRequest::Send(ShortcutsInterface, "CreateSession", {}, Options, TFeature::Shortcuts, TWait::Desktop,
                   *this, [this, Predicted](const TResponse &Response) { OnCreated(Response, Predicted); });
}

void TShortcutSession::OnCreated(const TResponse &Response, const QString &PredictedHandle)
{
    FChangedWhileBusy = false;
    switch (Response.Code) {
    case TResponseCode::Success: {
        const QString Handle = HandleText(Response.Results.value(QStringLiteral("session_handle")));
        FHandle = Handle.isEmpty() ? PredictedHandle : Handle;
        FState = TState::Ready;
        Bind();
        return;
    }
    // A portal that names the interface but has no backend for this desktop refuses the
    // session: the desktop gives no global shortcuts after all.
    case TResponseCode::Cancelled:
    case TResponseCode::Refused:
        FState = TState::None;
        FailPending("The desktop refused Hueloft a session for global shortcuts.", TFailure::NoSession);
        return;
    // An error or a portal that does not answer may pass: the next change tries again.
    case TResponseCode::Failed:
        FState = TState::None;
        FailPending(Response.Problem, TFailure::NotBound);
        return;
    }
}

TPortalShortcuts TShortcutSession::WantedShortcuts(unsigned BindNumber)
{
    TPortalShortcuts Shortcuts;
    for (TSessionMember *Member : FMembers) {
        if (!Member->WantsBinding())
            continue;
        if (BindNumber != 0)
            Member->PendingBind = BindNumber;
        QVariantMap Details{
            {QStringLiteral("description"), QString::fromUtf8(Member->ShortcutDescription())}};
        if (const std::string Trigger = Member->PreferredTrigger(); !Trigger.empty())
            Details.insert(QStringLiteral("preferred_trigger"), QString::fromStdString(Trigger));
        Shortcuts.append({QString::fromLatin1(Member->ShortcutId()), Details});
    }
    return Shortcuts;
}

void TShortcutSession::Bind()
{
    ++FBindNumber;
    const TPortalShortcuts Shortcuts = WantedShortcuts(FBindNumber);
    FBinding = true;
    const unsigned Number = FBindNumber;
    // The desktop may ask the user to confirm or choose the keys.
    TRequest::Send(ShortcutsInterface, "BindShortcuts",
                   {QVariant::fromValue(QDBusObjectPath(FHandle)), QVariant::fromValue(Shortcuts), QString()},
                   {}, TFeature::Shortcuts, TWait::User, *this,
                   [this, Number](const TResponse &Response) { OnBound(Response, Number); });
}

void TShortcutSession::OnBound(const TResponse &Response, unsigned BindNumber)
{
    FBinding = false;
    const TPortalShortcuts Shortcuts = ShortcutList(Response.Results.value(QStringLiteral("shortcuts")));
    const bool Listed = Response.Results.contains(QStringLiteral("shortcuts"));
    for (TSessionMember *Member : std::vector<TSessionMember *>(FMembers)) {
        if (Member->PendingBind != BindNumber)
            continue;
        Member->PendingBind = 0;
        switch (Response.Code) {
        case TResponseCode::Success: {
            const auto Found =
                std::find_if(Shortcuts.begin(), Shortcuts.end(), [Member](const TPortalShortcut &Each) {
                    return Each.Id == QLatin1String(Member->ShortcutId());
                });
            if (Found != Shortcuts.end())
                Member->Bound(TriggerOf(*Found));
            else if (!Listed)
                Member->Bound({});
            else
                Member->NotBound(std::string("The desktop did not bind the global shortcut \"") +
                                 Member->ShortcutDescription() + "\".");
            break;
        }
        case TResponseCode::Cancelled:
            Member->NotBound("The desktop's dialog for Hueloft's global shortcuts was cancelled.");
            break;
        case TResponseCode::Refused:
            Member->NotBound("The desktop refused to bind Hueloft's global shortcuts.");
            break;
        case TResponseCode::Failed:
            Member->NotBound(Response.Problem);
            break;
        }
    }
    if (Response.Code == TResponseCode::Failed) {
        // A session the portal no longer knows is made anew on the next change, under the
        // same token: the old one, should it live on, goes first.
        CloseSession();
        FState = TState::None;
    }
    if (std::exchange(FChangedWhileBusy, false))
        Update();
}

void TShortcutSession::FailPending(const std::string &Reason, TFailure Failure)
{
    for (TSessionMember *Member : std::vector<TSessionMember *>(FMembers))
        if (Member->WantsBinding()) {
            Member->PendingBind = 0;
            if (Failure == TFailure::NoSession)
                Member->NoSession(Reason);
            else
                Member->NotBound(Reason);
        }
}

TSessionMember *TShortcutSession::Member(const QString &Id) const
{
    for (TSessionMember *Each : FMembers)
        if (Id == QLatin1String(Each->ShortcutId()))
            return Each;
    return nullptr;
}

void TShortcutSession::OnActivated(const QDBusMessage &Message)
{
    const QVariantList Arguments = Message.arguments();
    if (FHandle.isEmpty() || Arguments.size() < 2 || HandleText(Arguments.at(0)) != FHandle)
        return;
    if (TSessionMember *Found = Member(Arguments.at(1).toString()))
        Found->Activated();
}

void TShortcutSession::OnShortcutsChanged(const QDBusMessage &Message)
{
    const QVariantList Arguments = Message.arguments();
    if (FHandle.isEmpty() || Arguments.size() < 2 || HandleText(Arguments.at(0)) != FHandle)
        return;
    for (const TPortalShortcut &Shortcut : ShortcutList(Arguments.at(1)))
        if (TSessionMember *Found = Member(Shortcut.Id))
            Found->TriggerChanged(TriggerOf(Shortcut));
}

} // namespace OSWayland::Portal
