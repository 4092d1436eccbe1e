#pragma once

// Platform services for window tests: a screen whose colours come from a function, a
// pointer the test moves, and grabbers and a freezer that record what the window asks of
// them. The window owns the objects it creates; what the test reads lives in the
// platform's shared record, which outlives them.
#include "base/Error.h"
#include "os/OS.h"
#include "os/PointerWatcher.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

class TFakeHotkeyGrabber;
class TFakePointerWatcher;
class TFakeScreenFreezer;

/// HOME and XDG_CONFIG_HOME in a fresh temporary folder for as long as the object
/// lives, so that a test never reads or writes a real user's files.
class TTemporaryHome
{
public:
    /// What the home holds: a settings file that names English, as after any first start,
    /// or nothing (a window made there asks for a language once the event loop runs).
    enum class TStart
    {
        LanguageChosen,
        First
    };

    explicit TTemporaryHome(TStart Start = TStart::LanguageChosen)
        : FOldHome(qgetenv("HOME")), FOldConfig(qgetenv("XDG_CONFIG_HOME")),
          FHadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", FFolder.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", ConfigPath().toUtf8());
        if (Start == TStart::LanguageChosen && QDir().mkpath(ConfigPath() + QStringLiteral("/Hueloft"))) {
            QFile Settings(SettingsPath());
            if (Settings.open(QIODevice::WriteOnly))
                Settings.write("[Main]\r\nLanguage=English\r\n");
        }
    }
    ~TTemporaryHome()
    {
        qputenv("HOME", FOldHome);
        if (FHadConfig)
            qputenv("XDG_CONFIG_HOME", FOldConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    TTemporaryHome(const TTemporaryHome &) = delete;
    TTemporaryHome &operator=(const TTemporaryHome &) = delete;

    bool Valid() const { return FFolder.isValid(); }
    QString Path() const { return FFolder.path(); }
    QString ConfigPath() const { return FFolder.path() + QStringLiteral("/config"); }
    /// The per-user settings file.
    QString SettingsPath() const { return ConfigPath() + QStringLiteral("/Hueloft/Hueloft.cfg"); }

private:
    QTemporaryDir FFolder;
    QByteArray FOldHome;
    QByteArray FOldConfig;
    bool FHadConfig;
};

/// What the fakes saw, in the order they saw it.
struct TFakeRecord
{
    // The screen: the colour for (X, Y, Size).
    std::function<TColor(int X, int Y, int Size)> ScreenColor = [](int X, int Y, int Size) {
        return static_cast<TColor>((X & 0xFF) | (Y & 0xFF) << 8 | (Size & 0xFF) << 16);
    };
    int SampleCalls = 0;
    int LastSampleSize = 0;
    // Copies of the screen (the magnifier's snapshots), whether asked for or drawn.
    int ScreenCopies = 0;
    // Requests for a colour or a snapshot wait in PendingAnswers, as a desktop that must be
    // asked first answers them, until the test runs them.
    bool DeferAnswers = false;
    std::vector<std::function<void()>> PendingAnswers;
    // The colour management the sampler reports while its option is on.
    bool ColorManaged = true;
    OS::TSampleProfile Profile;

    // The pointer; nothing makes the desktop unable to report it.
    std::optional<OS::TScreenPoint> Pointer = OS::TScreenPoint{0, 0};
    int PointerQueries = 0;
    std::vector<OS::TScreenPoint> PointerMoves;
    std::vector<bool> StayOnTopRequests;
    // The pointer watcher while it exists, and every position it was rearmed at.
    TFakePointerWatcher *PointerWatcher = nullptr;
    std::vector<OS::TScreenPoint> Rearms;

    // The grabbers in the order the window created them, while they exist.
    std::vector<TFakeHotkeyGrabber *> Grabbers;
    // Every registration asked of a grabber: its creation number (0 for the first) and
    // the code. Codes in RefusedCodes fail as the X server refuses a request; codes in
    // TakenCodes are held by another program. A code another grabber holds is taken by
    // this program.
    std::vector<std::pair<int, std::uint16_t>> Registrations;
    std::vector<std::uint16_t> RefusedCodes;
    std::vector<std::uint16_t> TakenCodes;
    // The desktop names global hotkeys but provides none: every registration says so.
    bool HotkeysUnavailable = false;
    // The desktop chooses the keys and answers later (DesktopAnswers), as a portal does.
    bool DesktopAssignsKeys = false;
    TFakeScreenFreezer *Freezer = nullptr;
    int FreezeCalls = 0;
    int UnfreezeCalls = 0;

    // "Sampler", "Desktop", "Freezer", "Grabber <code>" as each is freed.
    std::vector<std::string> Freed;
};

class TFakeColorSampler final : public OS::TColorSampler
{
public:
    explicit TFakeColorSampler(TFakeRecord &Record) : FRecord(Record) {}
    ~TFakeColorSampler() override { FRecord.Freed.push_back("Sampler"); }

    TColor GetColor(int X, int Y, int Size) override
    {
        ++FRecord.SampleCalls;
        FRecord.LastSampleSize = Size;
        return FRecord.ScreenColor(X, Y, Size);
    }

    void RequestColor(int X, int Y, int Size, const QObject &Context,
                      std::function<void(const OS::TColorAnswer &)> Answer) override
    {
        if (!FRecord.DeferAnswers) {
            OS::TColorSampler::RequestColor(X, Y, Size, Context, std::move(Answer));
            return;
        }
        const OS::TColorAnswer Value{GetColor(X, Y, Size), LastSampleProfile(), {}};
        FRecord.PendingAnswers.push_back(
            [Guard = QPointer<const QObject>(&Context), Answer = std::move(Answer), Value] {
                if (Guard)
                    Answer(Value);
            });
    }

    void RequestSnapshot(const TRect &Area, const QObject &Context,
                         std::function<void(const QImage &)> Answer) override
    {
        if (!FRecord.DeferAnswers) {
            OS::TColorSampler::RequestSnapshot(Area, Context, std::move(Answer));
            return;
        }
        QImage Value;
        OS::TColorSampler::RequestSnapshot(Area, Context, [&Value](const QImage &Image) { Value = Image; });
        FRecord.PendingAnswers.push_back(
            [Guard = QPointer<const QObject>(&Context), Answer = std::move(Answer), Value] {
                if (Guard)
                    Answer(Value);
            });
    }

    void SetColorManaged(bool ColorManaged) override { FRecord.ColorManaged = ColorManaged; }
    OS::TSampleProfile LastSampleProfile() const override
    {
        return FRecord.ColorManaged ? FRecord.Profile : OS::TSampleProfile();
    }

    void CopyScreenRect(const TRect &Source, const TRect &Dest, QPainter &Canvas) override
    {
        ++FRecord.ScreenCopies;
        if (Source.Width() <= 0 || Source.Height() <= 0)
            return;
        const double CellWidth = double(Dest.Width()) / Source.Width();
        const double CellHeight = double(Dest.Height()) / Source.Height();
        for (int Y = Source.Top; Y < Source.Bottom; ++Y)
            for (int X = Source.Left; X < Source.Right; ++X) {
                const TColor Color = FRecord.ScreenColor(X, Y, 1);
                Canvas.fillRect(QRectF(Dest.Left + (X - Source.Left) * CellWidth,
                                       Dest.Top + (Y - Source.Top) * CellHeight, CellWidth, CellHeight),
                                QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF));
            }
    }

private:
    TFakeRecord &FRecord;
};

class TFakeDesktop final : public OS::TDesktop
{
public:
    explicit TFakeDesktop(TFakeRecord &Record) : FRecord(Record) {}
    ~TFakeDesktop() override { FRecord.Freed.push_back("Desktop"); }

    std::optional<OS::TScreenPoint> CursorPos() override
    {
        ++FRecord.PointerQueries;
        return FRecord.Pointer;
    }
    void SetCursorPos(OS::TScreenPoint Position) override
    {
        FRecord.PointerMoves.push_back(Position);
        FRecord.Pointer = Position;
    }
    void SetStayOnTop(QWidget &, bool StayOnTop) override { FRecord.StayOnTopRequests.push_back(StayOnTop); }

private:
    TFakeRecord &FRecord;
};

class TFakeHotkeyGrabber final : public OS::THotkeyGrabber
{
public:
    explicit TFakeHotkeyGrabber(TFakeRecord &Record, int Number) : FRecord(Record), FNumber(Number)
    {
        FRecord.Grabbers.push_back(this);
    }
    ~TFakeHotkeyGrabber() override
    {
        FRecord.Freed.push_back("Grabber " + std::to_string(ShortCut()));
        std::erase(FRecord.Grabbers, this);
    }

    bool Registered() const override { return FRegistered; }
    std::string DesktopTrigger() const override { return FTrigger; }
    bool DesktopAssignsKeys() const override { return FRecord.DesktopAssignsKeys; }

    /// Where the desktop assigns the keys: its late answer, bound to Trigger or not bound.
    void DesktopAnswers(bool Bound, const std::string &Trigger = {})
    {
        FRegistered = Bound;
        FTrigger = Bound ? Trigger : std::string();
        ReportLateResult(Bound ? OS::THotkeyResult{}
                               : OS::THotkeyResult{OS::THotkeyStatus::Failed, "The desktop bound nothing."});
    }

    /// The desktop reports the combination.
    void Press() { DoHotkey(); }

protected:
    OS::THotkeyResult ApplyHotkey() override
    {
        FRecord.Registrations.emplace_back(FNumber, ShortCut());
        FRegistered = false;
        if (!WantsRegistration())
            return {};
        if (FRecord.HotkeysUnavailable)
            return {OS::THotkeyStatus::Unavailable, "The desktop refused a session for global shortcuts."};
        if (FRecord.DesktopAssignsKeys)
            return {};
        if (std::ranges::find(FRecord.RefusedCodes, ShortCut()) != FRecord.RefusedCodes.end())
            return {OS::THotkeyStatus::Failed,
                    "The X server refused the hotkey " + std::to_string(ShortCut()) + "."};
        if (std::ranges::find(FRecord.TakenCodes, ShortCut()) != FRecord.TakenCodes.end())
            return {OS::THotkeyStatus::TakenByOtherProgram, {}};
        for (const TFakeHotkeyGrabber *Other : FRecord.Grabbers)
            if (Other != this && Other->Registered() && Other->ShortCut() == ShortCut())
                return {OS::THotkeyStatus::TakenByThisProgram, {}};
        FRegistered = true;
        return {};
    }

public:
    /// The keyboard's layout changed: the grabber registers its code again by itself.
    void LayoutChanged() { Reregister(); }

private:
    TFakeRecord &FRecord;
    int FNumber;
    bool FRegistered = false;
    std::string FTrigger;
};

class TFakeScreenFreezer final : public OS::TScreenFreezer
{
public:
    explicit TFakeScreenFreezer(TFakeRecord &Record) : FRecord(Record) { FRecord.Freezer = this; }
    ~TFakeScreenFreezer() override
    {
        FRecord.Freed.push_back("Freezer");
        FRecord.Freezer = nullptr;
    }

protected:
    void DoFreeze() override { ++FRecord.FreezeCalls; }
    void DoUnfreeze() override { ++FRecord.UnfreezeCalls; }

private:
    TFakeRecord &FRecord;
};

/// Reports the pointer's moves when the test says so and records where the window
/// rearms it.
class TFakePointerWatcher final : public OS::TPointerWatcher
{
public:
    explicit TFakePointerWatcher(TFakeRecord &Record) : FRecord(Record) { FRecord.PointerWatcher = this; }
    ~TFakePointerWatcher() override
    {
        FRecord.Freed.push_back("PointerWatcher");
        FRecord.PointerWatcher = nullptr;
    }

    /// The desktop saw the pointer move; the report reaches the window from the event loop.
    void Move() { ReportMove(); }
    /// The screen under the resting pointer changed; the report comes as Move's does.
    void ChangeScreen() { ReportScreenChange(); }

protected:
    void DoRearm(OS::TScreenPoint Position) override { FRecord.Rearms.push_back(Position); }

private:
    TFakeRecord &FRecord;
};

/// What the fake desktop answers when asked for its screen image or for a colour from its
/// own picker; the answers come from the event loop, as a portal's do.
struct TFakeCaptureAnswers
{
    OS::TScreenImage Image;
    bool CanPickColor = false;
    OS::TPickedColor Picked;
    int ImageRequests = 0;
    int PickRequests = 0;
    /// The capture last made, to tell the window what the desktop does meanwhile.
    OS::TScreenCapture *Made = nullptr;
};

class TFakeScreenCapture final : public OS::TScreenCapture
{
public:
    explicit TFakeScreenCapture(TFakeCaptureAnswers &Answers) : FAnswers(Answers) { FAnswers.Made = this; }
    ~TFakeScreenCapture() override { FAnswers.Made = nullptr; }

    void RequestScreenImage(const QObject &Context,
                            std::function<void(const OS::TScreenImage &)> Answer) override
    {
        ++FAnswers.ImageRequests;
        QTimer::singleShot(0, &Context, [this, Answer = std::move(Answer)] { Answer(FAnswers.Image); });
    }
    bool CanPickColor() override { return FAnswers.CanPickColor; }
    void RequestPickedColor(const QObject &Context,
                            std::function<void(const OS::TPickedColor &)> Answer) override
    {
        ++FAnswers.PickRequests;
        QTimer::singleShot(0, &Context, [this, Answer = std::move(Answer)] { Answer(FAnswers.Picked); });
    }

private:
    TFakeCaptureAnswers &FAnswers;
};

/// Which optional services the fake desktop offers.
enum class TFakeServices
{
    All,
    SamplerAndDesktopOnly, // no hotkeys, no freezer: what a desktop without them gives
    AllWithPointerWatcher, // and a pointer watcher, so that the pick loop sleeps while it rests
};

class TFakePlatform final : public OS::TPlatform
{
public:
    explicit TFakePlatform(TFakeServices Services = TFakeServices::All) : FServices(Services) {}

    TFakeRecord Record;
    /// What the platform says it can do; the window reads it once, when it is made.
    OS::TCapabilities Offers = OS::TCapabilities::OpenDesktop();

    OS::TCapabilities Capabilities() const override { return Offers; }

    std::unique_ptr<OS::TColorSampler> CreateColorSampler() override
    {
        return std::make_unique<TFakeColorSampler>(Record);
    }
    std::unique_ptr<OS::TDesktop> CreateDesktop() override { return std::make_unique<TFakeDesktop>(Record); }
    std::unique_ptr<OS::TScreenFreezer> CreateScreenFreezer() override
    {
        if (FServices != TFakeServices::All)
            return nullptr;
        return std::make_unique<TFakeScreenFreezer>(Record);
    }
    std::unique_ptr<OS::THotkeyGrabber> CreateHotkeyGrabber(OS::THotkeyAction) override
    {
        if (FServices != TFakeServices::All)
            return nullptr;
        return std::make_unique<TFakeHotkeyGrabber>(Record, FGrabbersMade++);
    }
    /// Only where the platform offers the pick surface.
    TFakeCaptureAnswers Capture;
    std::unique_ptr<OS::TScreenCapture> CreateScreenCapture() override
    {
        if (!Offers.PickSurface)
            return nullptr;
        return std::make_unique<TFakeScreenCapture>(Capture);
    }
    std::unique_ptr<OS::TPointerWatcher> CreatePointerWatcher() override
    {
        if (FServices != TFakeServices::AllWithPointerWatcher)
            return nullptr;
        return std::make_unique<TFakePointerWatcher>(Record);
    }

private:
    TFakeServices FServices;
    int FGrabbersMade = 0;
};

} // namespace TestSupport

/// Shows a QString as its text in test failures.
inline void PrintTo(const QString &Text, std::ostream *Stream)
{
    *Stream << '"' << Text.toStdString() << '"';
}
