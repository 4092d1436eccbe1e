#pragma once

#include <QDBusContext>
#include <QObject>

#include <functional>
#include <memory>
#include <string>

namespace OS {

/// What a later start, or `hueloft show|capture|freeze`, asks of the running instance.
enum class TRemoteCommand
{
    Activate,
    Capture,
    Freeze
};

/// The running instance's name, object and interface on the session bus.
inline constexpr const char *SessionBusName = "io.github.hueloft.Hueloft";
inline constexpr const char *SessionBusPath = "/io/github/hueloft/Hueloft";

/// Keeps one instance per session. On the session bus the running instance owns
/// SessionBusName (owning a name is atomic, so two starts at the same moment give one
/// owner) and answers the remote commands of callers of the same user. A lock file in
/// $XDG_RUNTIME_DIR (else the cache folder) keeps one instance where there is no bus, or
/// where another program holds the name: then nothing can reach the instance. The
/// instance on the bus holds the lock too, so that such a start still finds it.
class TSessionInstance final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.hueloft.Hueloft")

public:
    /// The instance of this process, or null when another one runs (it has been asked to
    /// come to the front). Needs the application object. Notice tells what the user should
    /// know on standard error: that there is no session bus, or why no instance could
    /// be claimed.
    static std::unique_ptr<TSessionInstance> Claim(std::string &Notice);
    ~TSessionInstance() override;
    TSessionInstance(const TSessionInstance &) = delete;
    TSessionInstance &operator=(const TSessionInstance &) = delete;

    /// Called from the event loop for each command a caller sends.
    std::function<void(TRemoteCommand)> OnCommand;

public slots:
    /// IdentityAnswer: how a caller tells a working Hueloft from another program that
    /// holds the name.
    Q_SCRIPTABLE QString Identify();
    Q_SCRIPTABLE void Activate();
    Q_SCRIPTABLE void Capture();
    Q_SCRIPTABLE void Freeze();

private:
    TSessionInstance() = default;
    void Run(TRemoteCommand Command);
    bool CallerIsThisUser();
    /// Takes the lock file; false, with Notice set, when another instance holds it.
    bool Lock(std::string &Notice);

    bool FOnBus = false;
    int FLockFile = -1;
};

/// What a running Hueloft answers to Identify.
inline constexpr const char *IdentityAnswer = "Hueloft";

/// Asks the running instance to do Command. False, with Error saying why, when no
/// instance runs, the session bus cannot be reached, or the name's owner is not a Hueloft
/// of this user that answers (within a few seconds).
bool SendRemoteCommand(TRemoteCommand Command, std::string &Error);

} // namespace OS
