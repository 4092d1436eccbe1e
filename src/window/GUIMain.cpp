// The main window's construction, lifetime and keyboard aid.
#include "window/GUIMain.h"

#include "base/Error.h"
#include "lang/GUILang.h"
#include "list/ColorListModel.h"
#include "os/PointerWatcher.h"
#include "os/ShortCut.h"
#include "settings/DontAskAgain.h"
#include "window/FrozenScreenKeys.h"
#include "window/GUIColorListController.h"
#include "window/GUIListDialogs.h"
#include "window/GUIMagnifier.h"
#include "window/GUIMainLowerPanel.h"
#include "window/GUIMixerController.h"
#include "window/GUIPaintBox.h"
#include "window/GUIPickLoop.h"
#include "window/GUISurfacePicking.h"
#include "window/GUIWindowLayer.h"
#include "window/MainLayout.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The identifier under which the close question's "Don't ask me again" is kept.
constexpr const char *CloseQuestionId = "{46FF719E-48AA-4FCC-80F9-B376FBF72F6F}";

} // namespace

TfmZozezIruved::TfmZozezIruved(OS::TPlatform &Platform, QWidget *Parent)
    : TfmZozezIruved(Platform, TSettingsPlace::OfThisProgram(), Parent)
{}

TfmZozezIruved::TfmZozezIruved(OS::TPlatform &Platform, TSettingsPlace Place, QWidget *Parent)
    : QMainWindow(Parent), FPlatform(Platform), FCapabilities(Platform.Capabilities()),
      FSettingsPlace(std::move(Place))
{
    CreateActions();
    CreateComponents();
    CreateMenus();
    FormCreate();
    CentreOnScreen();
}

TfmZozezIruved::~TfmZozezIruved()
{
    qApp->removeEventFilter(this);
    // No box may open while the window goes: a failure to save is told on standard error.
    FormDestroy(TTellFailure::OnStandardError);
}

TColorListModel &TfmZozezIruved::ColorList()
{
    return FColorListController->Model();
}

TComments &TfmZozezIruved::Comments()
{
    return FColorListController->Comments();
}

void TfmZozezIruved::CentreOnScreen()
{
    // Where the user left the window, as far as the screens present now show it.
    if (FSavedPlace) {
        std::vector<TRect> Areas;
        for (const QScreen *Each : QGuiApplication::screens()) {
            const QRect Area = Each->availableGeometry();
            Areas.push_back(
                {Area.left(), Area.top(), Area.left() + Area.width(), Area.top() + Area.height()});
        }
        const int Width = std::max(FSavedPlace->Width, minimumWidth());
        const TRect Saved{FSavedPlace->Left, FSavedPlace->Top, FSavedPlace->Left + Width,
                          FSavedPlace->Top + height()};
        if (const std::optional<TRect> Place = MainLayout::PlaceOnScreens(Saved, Areas)) {
            resize(std::max(Place->Width(), minimumWidth()), height());
            move(Place->Left, Place->Top);
            return;
        }
    }
    const QScreen *Screen = screen();
    if (!Screen)
        return;
    const QRect Area = Screen->availableGeometry();
    move(Area.left() + (Area.width() - width()) / 2, Area.top() + (Area.height() - height()) / 2);
}

void TfmZozezIruved::FormCreate()
{
    setMinimumWidth(width());
    // Qt paints every widget double-buffered; the sliders need nothing of their own.
    setWindowTitle(QString::fromUtf8(WindowTitle));
    ApplyApplicationIcon();
    std::unique_ptr<OS::TColorSampler> Sampler = FPlatform.CreateColorSampler();
    FDesktop = FPlatform.CreateDesktop();
    FWindowLayer = std::make_unique<TWindowLayer>(*this, FCapabilities.StayOnTop ? FDesktop.get() : nullptr);
    // The current colour starts as clNone, the gradient white to black.
    FPickLoop = std::make_unique<TPickLoop>(std::move(Sampler), FDesktop.get());
    FMagnifier = std::make_unique<TMagnifier>(*pbZoom, *FPickLoop);
    FPointerWatcher = FPlatform.CreatePointerWatcher();
    ConnectPickLoop();
    FMixer = std::make_unique<TMixerController>(*FLowerPanel, *FPickLoop, *acUseMixedColor);
    FListDialogs = std::make_unique<TQtListDialogs>(*this);
    FColorListController = std::make_unique<TColorListController>(*FPickLoop, *FListDialogs);
    ConnectColorList();
    LoadSettings();
    TranslateCaptions();
    CreateHotkeyGrabbers();
    acStayOnTop->setVisible(FCapabilities.StayOnTop);
    // A readout that no pointer will ever fill shows nothing rather than its placeholders.
    if (!FCapabilities.TrackPointer) {
        lbColor->clear();
        lbPosition->clear();
    }
    // A freezer that cannot hold the screen still would only pretend to.
    if (FCapabilities.Freeze)
        FFreezer = FPlatform.CreateScreenFreezer();
    if (FFreezer && FCapabilities.GrabKeys && FCapabilities.MovePointer)
        FFrozenScreenKeys = std::make_unique<TFrozenScreenKeys>(
            FPlatform, [this](int Dx, int Dy) { MovePointerBy(Dx, Dy); }, [this] { ThawFromEscape(); });
    if (FCapabilities.PickSurface)
        CreateSurfacePicking();
    // The Pick command stands where there is a way to pick; the hint says how.
    acPick->setVisible(CanPick());
    bbPick->setVisible(CanPick());
    RefreshHotkeyHint();
    ApplyLayout();
    UpdateExpandGlyph();
    qApp->installEventFilter(this);
}

void TfmZozezIruved::FormDestroy(TTellFailure Tell)
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    SaveSettings(Tell);
    Timer->stop();
    FPointerWatcher.reset();
    FFrozenScreenKeys.reset();
    FFreezer.reset();
    FSurfacePicking.reset();
    FHotkeys.reset();
    FPickLoop->ReleaseSampler();
    // The comment store goes last, with the window object and the list controller that
    // keeps it, so that a closed window that still exists never reads a freed store.
}

bool TfmZozezIruved::FormCloseQuery()
{
    bool CanClose = true;
    try {
        if (DontAskAgain::IsSet(FSettingsPlace, CloseQuestionId))
            return true;
        const QString Text = TranslatedText("Are you sure you want to close Hueloft? All picked "
                                            "colors will be lost unless you saved the color "
                                            "history.");
        QMessageBox Box(QMessageBox::NoIcon, QString(), Text, QMessageBox::Ok | QMessageBox::Cancel, this);
        Box.setDefaultButton(QMessageBox::Ok);
        Box.setEscapeButton(QMessageBox::Cancel);
        auto *DontAsk = new QCheckBox(TranslatedText("Don't ask me again"), &Box);
        Box.setCheckBox(DontAsk);
        CanClose = Box.exec() == QMessageBox::Ok;
        if (CanClose && DontAsk->isChecked())
            DontAskAgain::Set(FSettingsPlace, CloseQuestionId);
    } catch (...) {
        // Asking must never keep the window open: whatever failed, it closes.
        CanClose = true;
    }
    return CanClose;
}

void TfmZozezIruved::closeEvent(QCloseEvent *Event)
{
    if (!FDestroyed) {
        // An end asked for from outside has saved already and asks nothing.
        if (!FEndFromOutside && !FormCloseQuery()) {
            Event->ignore();
            return;
        }
        FormDestroy(FEndFromOutside ? TTellFailure::OnStandardError : TTellFailure::InMessageBox);
    }
    Event->accept();
}

bool TfmZozezIruved::event(QEvent *Event)
{
    if (Event->type() == WM_CAPTURECOLOR) {
        if (!FDestroyed) {
            // Another program's warp shows only at the watcher's next slow check: a resting
            // loop looks where the pointer is before it captures.
            if (FPointerWatcher) {
                FPickLoop->PointerMoved();
                WakePickLoop();
            }
            FPickLoop->WMCaptureColor();
        }
        return true;
    }
    // Moves made while the window was minimised show once it is back.
    if (Event->type() == QEvent::WindowStateChange)
        WakePickLoop();
    if (Event->type() == WM_SELECTLANGUAGE) {
        if (!FDestroyed && !FEndFromOutside)
            WMSelectLanguage();
        return true;
    }
    return QMainWindow::event(Event);
}

bool TfmZozezIruved::eventFilter(QObject *Watched, QEvent *Event)
{
    // The application-wide key hook: a key press travels from the focus widget up
    // through its parents, and each step passes here; act on the first only.
    if (Event->type() == QEvent::KeyPress && !FDestroyed) {
        QWidget *Receiver = QApplication::focusWidget();
        if (!Receiver)
            Receiver = QApplication::activeWindow();
        if (Watched == Receiver) {
            const auto *Key = static_cast<QKeyEvent *>(Event);
            AppKeyDown(ShortCut::QtKeyToVirtualKey(Key->key(), Key->modifiers()), Key->modifiers());
        }
    }
    // Every window of the program comes up in the main window's layer.
    if (Event->type() == QEvent::Show && Watched->isWidgetType() && !FDestroyed)
        FWindowLayer->WindowShown(*static_cast<QWidget *>(Watched));
    return QMainWindow::eventFilter(Watched, Event);
}

void TfmZozezIruved::AppKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    // Where the pointer cannot be moved the keys stay with the control that has the focus.
    if (!(Shift & Qt::ControlModifier) || !FDesktop || !FCapabilities.MovePointer ||
        !FCapabilities.TrackPointer)
        return;
    int Dx = 0;
    int Dy = 0;
    switch (Key) {
    case ShortCut::VirtualKey::Left:
        Dx = -1;
        break;
    case ShortCut::VirtualKey::Up:
        Dy = -1;
        break;
    case ShortCut::VirtualKey::Right:
        Dx = 1;
        break;
    case ShortCut::VirtualKey::Down:
        Dy = 1;
        break;
    default:
        return;
    }
    MovePointerBy(Dx, Dy);
}

void TfmZozezIruved::MovePointerBy(int Dx, int Dy)
{
    // A pointer the desktop cannot report cannot be moved by one pixel either.
    const std::optional<OS::TScreenPoint> Position = FDesktop->CursorPos();
    if (!Position)
        return;
    FDesktop->SetCursorPos({Position->X + Dx, Position->Y + Dy});
    // A warp makes no motion that the desktop reports.
    if (FPointerWatcher)
        FPointerWatcher->Warped();
}

void TfmZozezIruved::FreezerChanged()
{
    if (FFrozenScreenKeys && FFreezer)
        FFrozenScreenKeys->Follow(FFreezer->Frozen());
}

void TfmZozezIruved::CaptureHotkeyPressed()
{
    if (FSurfacePicking) {
        FSurfacePicking->Capture();
        return;
    }
    // Without a readable screen a capture would add white, a colour nobody picked.
    if (!FCapabilities.ReadScreen)
        return;
    QCoreApplication::postEvent(this, new QEvent(WM_CAPTURECOLOR));
}

void TfmZozezIruved::FreezeHotkeyPressed()
{
    if (FSurfacePicking) {
        FSurfacePicking->Freeze();
    } else if (FFreezer) {
        FFreezer->Toggle();
        FreezerChanged();
    }
}

void TfmZozezIruved::acPickExecute()
{
    if (CanPick())
        FreezeHotkeyPressed();
}

void TfmZozezIruved::ActivateFromOutside()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    // Under a window manager a window that asks for the focus itself may be refused.
    FDesktop->Activate(*this);
}

void TfmZozezIruved::RunRemoteCommand(OS::TRemoteCommand Command)
{
    switch (Command) {
    case OS::TRemoteCommand::Activate:
        ActivateFromOutside();
        break;
    case OS::TRemoteCommand::Capture:
        CaptureHotkeyPressed();
        break;
    case OS::TRemoteCommand::Freeze:
        FreezeHotkeyPressed();
        break;
    }
}
