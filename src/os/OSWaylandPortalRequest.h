#pragma once

// The desktop portal's request pattern: a method call that returns at once with the path of
// a request object, whose Response signal carries the answer later. Shared by the
// screenshot, the colour picker and the global shortcuts.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class QDBusError;
class QDBusMessage;
class QDBusPendingCallWatcher;

namespace OSWayland::Portal {

inline constexpr const char *Service = "org.freedesktop.portal.Desktop";
inline constexpr const char *ObjectPath = "/org/freedesktop/portal/desktop";
inline constexpr const char *ScreenshotInterface = "org.freedesktop.portal.Screenshot";
inline constexpr const char *ShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
inline constexpr const char *RequestInterface = "org.freedesktop.portal.Request";
inline constexpr const char *SessionInterface = "org.freedesktop.portal.Session";

/// How long a request may take before it is closed with a message.
struct TTimeLimits
{
    /// Requests the desktop answers by itself (a non-interactive screenshot, a session).
    std::chrono::milliseconds Desktop{10000};
    /// Requests that wait for the user (a dialog, the desktop's colour picker): long enough
    /// for a person, still bounded.
    std::chrono::milliseconds User{120000};
    /// Reading a property while the caller waits (CanPickColor and the like).
    std::chrono::milliseconds Property{1000};
    /// How long a request the desktop accepted may stay unanswered before it is taken as a
    /// question to the user (GNOME asks once whether a program may take screenshots).
    std::chrono::milliseconds Asking{1500};
};

/// The limits in force; tests shorten them so that a silent portal costs milliseconds.
TTimeLimits TimeLimits();
void SetTimeLimits(const TTimeLimits &Limits);

/// What a request is for, so that messages say what is missing.
enum class TFeature
{
    Screenshot,
    PickColor,
    Shortcuts,
};

/// Who answers a request: the desktop by itself, or the user in a dialog.
enum class TWait
{
    Desktop,
    User,
    /// The desktop by itself, or the user where the desktop asks first: the desktop's limit
    /// until the portal has accepted the request, the user's from then on.
    DesktopOrUser,
};

/// The portal's response codes, and Failed for a request that got none.
enum class TResponseCode
{
    Success,
    Cancelled,
    Refused,
    Failed,
};

struct TResponse
{
    TResponseCode Code = TResponseCode::Failed;
    QVariantMap Results;
    /// Why there was no response (English, whole sentences); set only for Failed.
    std::string Problem;
    /// The request stayed unanswered long enough to be a question to the user.
    bool AskedUser = false;
};

/// The messages, English, whole sentences.
std::string NoBusMessage();
std::string NoPortalMessage(TFeature Feature);
std::string MissingInterfaceMessage(TFeature Feature);
std::string TimeoutMessage(std::chrono::milliseconds Limit);
/// The message for a question to the user that went unanswered for Limit.
std::string UnansweredQuestionMessage(std::chrono::milliseconds Limit);
/// The message for a failed call: no portal, a missing interface, no answer, or the
/// portal's own error told on one line.
std::string CallErrorMessage(const QDBusError &Error, TFeature Feature);

/// Text from outside (a portal's error, a path) fit for one line of a message: at most 200
/// characters, control characters escaped.
std::string OneLine(const QString &Text);

/// The session bus connection every portal call goes through.
QDBusConnection Bus();

/// A token of our own for handle_token and session_handle_token: letters, digits and '_'.
QString NewToken();

/// The path the portal gives an object of Kind ("request", "session") made for Token.
QString PredictedPath(const QDBusConnection &Connection, const QString &Kind, const QString &Token);

/// An interface's version property, as far as the portal told it.
struct TVersion
{
    /// Nothing when there is no bus, no portal or no such interface, or no answer in time.
    std::optional<unsigned> Number;
    /// False when the portal did not answer in time: a portal that is just starting may
    /// answer the next time.
    bool Known = true;
    /// Why there is no number (English, whole sentences).
    std::string Problem;
};

/// Reads the version property of Interface, waiting at most TimeLimits().Property.
TVersion ReadVersion(const char *Interface, TFeature Feature);

/// An interface's version asked of the portal once and kept. A portal that does not answer
/// in time may be starting and is asked again, but only a few times in all: the caller
/// waits each time, and a portal that hangs must not slow every later call.
class TKeptVersion
{
public:
    TKeptVersion(const char *Interface, TFeature Feature) : FInterface(Interface), FFeature(Feature) {}

    /// The version; nothing when the portal lacks the interface or did not answer.
    std::optional<unsigned> Get();
    /// Asks again next time.
    void Forget();

private:
    static constexpr int MaxUnanswered = 3;
    const char *FInterface;
    TFeature FFeature;
    bool FKnown = false;
    std::optional<unsigned> FVersion;
    int FUnanswered = 0;
};

/// One request: Start sends Method of Interface with Arguments followed by Options (with a
/// handle_token added) and calls Answer exactly once from the event loop, within the time
/// limit of Wait, never once Context is gone. The object deletes itself when done.
///
/// A request the desktop answers by itself may leave something behind that nobody then
/// clears away (the screenshot's file): with Unwanted given, such a request goes on once
/// Context is gone, and a successful answer goes to Unwanted instead.
class TRequest final : public QObject
{
    Q_OBJECT

public:
    using TAnswer = std::function<void(const TResponse &)>;
    /// Told with true when a DesktopOrUser request turns out to wait for the user, and with
    /// false when it ends after that.
    using TAsking = std::function<void(bool Asking)>;

    static void Send(const char *Interface, const char *Method, QVariantList Arguments, QVariantMap Options,
                     TFeature Feature, TWait Wait, const QObject &Context, TAnswer Answer,
                     TAnswer Unwanted = nullptr, TAsking Asking = nullptr);

    /// Runs the event loop until every request whose caller went has its answer, at most
    /// Limit: for the program's end.
    static void WaitForUnwantedAnswers(std::chrono::milliseconds Limit);

private Q_SLOTS:
    void OnResponse(const QDBusMessage &Message);

private:
    TRequest(TFeature Feature, TWait Wait, const QObject &Context, TAnswer Answer, TAnswer Unwanted,
             TAsking Asking);
    void OnAskingTime();
    bool WaitsForUser() const { return FWait == TWait::User || FAsked; }
    void Start(const char *Interface, const char *Method, QVariantList Arguments, QVariantMap Options);
    void CallerGone();
    void OnCallFinished(QDBusPendingCallWatcher *Watcher);
    void OnTimeLimit();
    bool Subscribe(const QString &Path);
    void Unsubscribe();
    void Finish(TResponse Response);
    void FinishLater(std::string Problem);

    QDBusConnection FBus;
    TFeature FFeature;
    TWait FWait;
    TAnswer FAnswer;
    TAnswer FUnwanted;
    TAsking FAsking;
    bool FAsked = false;
    QTimer FAskingTimer;
    bool FCallerGone = false;
    QString FPath;
    bool FSubscribed = false;
    bool FFinished = false;
    std::chrono::milliseconds FLimit{0};
    QTimer FTimer;
};

} // namespace OSWayland::Portal
