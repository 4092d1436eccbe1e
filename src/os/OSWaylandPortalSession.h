#pragma once

// The one GlobalShortcuts session of the process, which every portal hotkey grabber
// shares: the desktop binds the program's shortcuts per session, all at once.
#include "os/OS.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class QDBusMessage;

namespace OSWayland::Portal {

struct TResponse;
struct TPortalShortcut;

/// The session_handle_token of the shortcut session: the same in every run, made from the
/// program's bus name.
QString SessionToken();

/// What the session asks of a grabber and tells it.
class TSessionMember
{
public:
    virtual ~TSessionMember() = default;
    virtual const char *ShortcutId() const = 0;
    virtual const char *ShortcutDescription() const = 0;
    /// True when the member's combination is to be bound; its preferred trigger then.
    virtual bool WantsBinding() const = 0;
    virtual std::string PreferredTrigger() const = 0;
    /// The desktop bound the shortcut to the keys it describes as Trigger (may be empty).
    virtual void Bound(const std::string &Trigger) = 0;
    /// The desktop did not bind it, for Reason (English).
    virtual void NotBound(const std::string &Reason) = 0;
    /// The desktop gave no session to bind in, for Reason (English).
    virtual void NoSession(const std::string &Reason) = 0;
    /// The desktop now describes the bound keys as Trigger.
    virtual void TriggerChanged(const std::string &Trigger) = 0;
    virtual void Activated() = 0;

    /// The bind that the member's present wish went out with; 0 while none has.
    unsigned PendingBind = 0;
};

class TShortcutSession final : public QObject
{
    Q_OBJECT

public:
    /// The session of the process, made when the first member asks.
    static std::shared_ptr<TShortcutSession> Shared();
    ~TShortcutSession() override;

    void Join(TSessionMember &Member);
    void Leave(TSessionMember &Member);
    /// A member's wish changed: binds the members' shortcuts again, soon, once for all the
    /// changes made meanwhile.
    void Changed();

private Q_SLOTS:
    void OnActivated(const QDBusMessage &Message);
    void OnShortcutsChanged(const QDBusMessage &Message);

private:
    TShortcutSession();
    void Update();
    void CreateSession();
    void OnCreated(const TResponse &Response, const QString &PredictedHandle);
    /// The shortcuts the members want bound; with BindNumber not 0, each of them now waits
    /// for that bind.
    QList<TPortalShortcut> WantedShortcuts(unsigned BindNumber);
    void Bind();
    void CloseSession();
    void OnBound(const TResponse &Response, unsigned BindNumber);
    enum class TFailure
    {
        /// The session failed this time.
        NotBound,
        /// The desktop gives no session at all.
        NoSession,
    };
    /// No session came: every member that wants a binding hears so.
    void FailPending(const std::string &Reason, TFailure Failure);
    TSessionMember *Member(const QString &Id) const;

    enum class TState
    {
        None,
        Creating,
        Ready,
    };
    QDBusConnection FBus;
    TState FState = TState::None;
    QString FHandle;
    bool FBinding = false;
    bool FChangedWhileBusy = false;
    unsigned FBindNumber = 0;
    QTimer FSoon;
    std::vector<TSessionMember *> FMembers;
};

} // namespace OSWayland::Portal
