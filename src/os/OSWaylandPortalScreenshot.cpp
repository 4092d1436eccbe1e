/*
 * Asks the desktop portal for a screen image or a picked colour and turns the reply into an answer
 * for the caller. A screen request goes through Ask, first without a dialog and, when that is
 * refused without the user having been asked, once more with one. A successful reply names a file,
 * which ReadInBackground decodes on a pool thread before the answer goes back through the event
 * loop. A colour request is a single call, whose reply PickedColor checks and ColorFromPortal
 * packs into one number.
 */
#include "os/OSWaylandPortalScreenshot.h"

#include "os/OSWaylandPortalImage.h"
#include "os/OSWaylandPortalRequest.h"
#include "os/ScreenLayout.h"

#include <QDBusArgument>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace OSWayland::Portal {

namespace {

// PickColor came with version 2 of the interface.
constexpr unsigned PickColorVersion = 2;

using TClock = std::chrono::system_clock;

// For a refusal of the interactive attempt where the reply does not say that the user was asked;
// UserRefusedMessage covers the other case.
std::string RefusedMessage()
{
    return "The desktop refused to give Hueloft an image of the screen.";
}

std::string CancelledMessage()
{
    return "The screenshot was cancelled.";
}

// The desktop asked the user (GNOME does once), and the answer was no. The permission store
// keeps that answer, so asking again would only be refused again.
std::string UserRefusedMessage()
{
    return "The desktop refused Hueloft screenshots. To allow them, turn on Screenshots for Hueloft in "
           "GNOME Settings > Apps, or run: flatpak permission-set screenshot screenshot \"\" yes";
}

// Decoding a whole screen takes tens of milliseconds (more on large desktops): done on a
// worker thread, answered on the event loop while Context lives.
void ReadInBackground(const QString &Uri, TClock::time_point Start, const QObject &Context,
                      std::function<void(const OS::TScreenImage &)> Answer)
{
    // QPointer takes only a non-const pointer, hence the cast; the object is merely tested for
    // life, never changed. If Context is destroyed during the decoding, the pointer becomes null
    // and the answer is dropped.
    const QPointer<QObject> Guard(const_cast<QObject *>(&Context));
    // The screens are the GUI thread's to read; the image must have their shape.
    std::vector<TRect> Outputs = OS::TLayoutImageMap::ScreenOutputs();
    // The lambda is mutable so that Answer can be moved on into the queued call; in a const lambda
    // the move would quietly become a copy.
    QThreadPool::globalInstance()->start(
        [Uri, Start, Guard, Outputs = std::move(Outputs), Answer = std::move(Answer)]() mutable {
            OS::TScreenImage Shot = ReadPortalImage(Uri, Start, Outputs);
            // The application waits for the pool's threads before it goes.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [Guard, Answer = std::move(Answer), Shot = std::move(Shot)] {
                    // Tested in the queued call and not on the worker: there the object could go
                    // between the test and the answer.
                    if (Guard)
                        Answer(Shot);
                },
                Qt::QueuedConnection);
        });
}

OS::TPickedColor PickedColor(const QVariant &Value)
{
    const std::string Invalid = "The desktop's colour picker gave no valid colour.";
    // A D-Bus structure arrives still packed in a QDBusArgument, so a missing value or a plain
    // number or string ends here.
    if (!Value.canConvert<QDBusArgument>())
        return {std::nullopt, Invalid};
    const QDBusArgument Argument = Value.value<QDBusArgument>();
    // The signature is compared before anything is read, because the extraction below relies on
    // finding exactly three doubles in one structure.
    if (Argument.currentSignature() != QLatin1String("(ddd)"))
        return {std::nullopt, Invalid};
    double Red = 0, Green = 0, Blue = 0;
    Argument.beginStructure();
    Argument >> Red >> Green >> Blue;
    Argument.endStructure();
    // Empty when a component is not a number; the message is then filled in, so a result has
    // either a colour or a problem, never both.
    const std::optional<TColor> Color = ColorFromPortal(Red, Green, Blue);
    return {Color, Color ? std::string() : Invalid};
}

class TScreenCapture final : public OS::TScreenCapture
{
public:
    void RequestScreenImage(const QObject &Context,
                            std::function<void(const OS::TScreenImage &)> Answer) override
    {
        // The time is taken before the request goes out, so a file the desktop writes for it
        // should not be older than Start.
        Ask(false, TClock::now(), Context, std::move(Answer), OnDesktopAsks);
    }

    bool CanPickColor() override
    {
        const std::optional<unsigned> Version = FVersion.Get();
        // An unknown version counts as no picker; the test for a value must come first, as the
        // comparison reads it.
        return Version && *Version >= PickColorVersion;
    }

    void RequestPickedColor(const QObject &Context,
                            std::function<void(const OS::TPickedColor &)> Answer) override
    {
        TRequest::Send(ScreenshotInterface, "PickColor", {QString()}, {}, TFeature::PickColor, TWait::User,
                       Context, [Answer = std::move(Answer)](const TResponse &Response) {
                           switch (Response.Code) {
                           case TResponseCode::Success:
                               Answer(PickedColor(Response.Results.value(QStringLiteral("color"))));
                               return;
                           case TResponseCode::Cancelled:
                               // Neither colour nor message: this is how the caller tells a user
                               // who backed out from a failure, which carries a text.
                               Answer({});
                               return;
                           case TResponseCode::Refused:
                               Answer({std::nullopt, "The desktop refused to let Hueloft pick a colour."});
                               return;
                           case TResponseCode::Failed:
                               Answer({std::nullopt, Response.Problem});
                               return;
                           }
                       });
    }

private:
    // Asks without a dialog first; a desktop that refuses that may still ask the user.
    static void Ask(bool Interactive, TClock::time_point Start, const QObject &Context,
                    std::function<void(const OS::TScreenImage &)> Answer, std::function<void(bool)> Asking)
    {
        const QVariantMap Options{{QStringLiteral("interactive"), Interactive},
                                  {QStringLiteral("modal"), true}};
        // The reply handler takes one of three ways: it reads the image, answers with an empty
        // image and a reason, or asks again. The quiet attempt waits as for a desktop that may
        // still turn to the user, the interactive one as for the user.
        TRequest::Send(
            ScreenshotInterface, "Screenshot", {QString()}, Options, TFeature::Screenshot,
            Interactive ? TWait::User : TWait::DesktopOrUser, Context,
            [Interactive, Start, &Context, Answer = std::move(Answer)](const TResponse &Response) {
                switch (Response.Code) {
                case TResponseCode::Success:
                    ReadInBackground(Response.Results.value(QStringLiteral("uri")).toString(), Start, Context,
                                     Answer);
                    return;
                case TResponseCode::Cancelled:
                    // The last field is true for a cancelled or refused request and false for one
                    // that failed.
                    Answer({QImage(), Response.AskedUser ? UserRefusedMessage() : CancelledMessage(), true});
                    return;
                case TResponseCode::Refused:
                    if (Response.AskedUser) {
                        Answer({QImage(), UserRefusedMessage(), true});
                        return;
                    }
                    // Only the quiet attempt leads to another, so there are at most two requests.
                    // The second keeps the first one's Start, and its own refusal falls through to
                    // the message below.
                    if (!Interactive) {
                        Ask(true, Start, Context, Answer, nullptr);
                        return;
                    }
                    Answer({QImage(), RefusedMessage(), true});
                    return;
                case TResponseCode::Failed:
                    Answer({QImage(), Response.Problem, false});
                    return;
                }
            },
            // The program may end while the desktop writes its file.
            [Start](const TResponse &Response) {
                RemoveUnusedPortalImage(Response.Results.value(QStringLiteral("uri")).toString(), Start);
            },
            Interactive ? nullptr : std::move(Asking));
    }

    TKeptVersion FVersion{ScreenshotInterface, TFeature::PickColor};
};

} // namespace

std::optional<TColor> ColorFromPortal(double Red, double Green, double Blue)
{
    // Comparisons with NaN are false, so clamp would let it through, and lround has no defined
    // result for it. Infinities need no test: they clamp to 0 or 1.
    if (std::isnan(Red) || std::isnan(Green) || std::isnan(Blue))
        return std::nullopt;
    const auto Channel = [](double Value) {
        // Clamping before scaling keeps the result within one byte. For 0.5 the product is 127.5,
        // which lround takes away from zero to 128.
        return static_cast<TColor>(std::lround(std::clamp(Value, 0.0, 1.0) * 255.0));
    };
    // Red is the lowest byte, blue the third: (1.0, 0.5, 0.0) gives 255, 128 and 0, packed as
    // 0x0080FF.
    return Channel(Red) | Channel(Green) << 8 | Channel(Blue) << 16;
}

std::unique_ptr<OS::TScreenCapture> CreateScreenCapture()
{
    return std::make_unique<TScreenCapture>();
}

} // namespace OSWayland::Portal
