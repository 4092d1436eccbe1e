// The clear windows that hide the pointer while the desktop takes its screenshot.
#include "surface/GUIPointerVeil.h"

#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QInputDevice>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// A session without a mouse or touchpad has no pointer to draw.
bool SessionHasPointer()
{
    const QList<const QInputDevice *> Devices = QInputDevice::devices();
    return std::ranges::any_of(Devices, [](const QInputDevice *Device) {
        return Device->type() == QInputDevice::DeviceType::Mouse ||
               Device->type() == QInputDevice::DeviceType::TouchPad;
    });
}

} // namespace

TPointerVeil::TPointerVeil(QObject *Parent) : QObject(Parent)
{
    FPointerWait.setSingleShot(true);
    FPointerWait.setInterval(PointerWaitMs);
    connect(&FPointerWait, &QTimer::timeout, this, &TPointerVeil::MakeReady);
    FLongest.setSingleShot(true);
    FLongest.setInterval(LongestMs);
    connect(&FLongest, &QTimer::timeout, this, [this] {
        Close();
        MakeReady();
    });
}

TPointerVeil::~TPointerVeil()
{
    Close();
}

void TPointerVeil::Show()
{
    if (!SessionHasPointer()) {
        // Queued, as the answer of a shown veil is.
        QTimer::singleShot(0, this, &TPointerVeil::MakeReady);
        return;
    }
    for (QScreen *Screen : QGuiApplication::screens()) {
        auto Window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        Window->setAttribute(Qt::WA_TranslucentBackground);
        // A pointer of clear pixels: some desktops keep drawing the last pointer when a
        // window asks for none (Qt's blank pointer) instead.
        QPixmap Clear(16, 16);
        Clear.fill(Qt::transparent);
        Window->setCursor(QCursor(Clear));
        Window->setWindowTitle(QStringLiteral("Hueloft"));
        // Made now, so that it can be put on its screen before it shows.
        Window->winId();
        Window->windowHandle()->setScreen(Screen);
        // A window of fixed size is one that a tiling desktop floats rather than fits in
        // among the others, which would move them before the screenshot.
        Window->setFixedSize(Screen->geometry().size());
        Window->move(Screen->geometry().topLeft());
        Window->windowHandle()->installEventFilter(this);
        Window->show();
        FWindows.push_back(std::move(Window));
    }
    FPointerWait.start();
    FLongest.start();
    if (FWindows.empty())
        MakeReady();
}

bool TPointerVeil::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::Enter) {
        // The window set its empty pointer as the desktop told it the pointer came.
        FPointerHidden = true;
        const auto *Window = qobject_cast<const QWindow *>(Watched);
        if (Window && Window->screen())
            FPointerAt = Window->screen()->geometry().topLeft() +
                         static_cast<const QEnterEvent *>(Event)->position().toPoint();
        MakeReady();
    }
    return QObject::eventFilter(Watched, Event);
}

void TPointerVeil::MakeReady()
{
    FPointerWait.stop();
    if (FReady)
        return;
    FReady = true;
    emit Ready();
}

void TPointerVeil::Close()
{
    FPointerWait.stop();
    FLongest.stop();
    for (std::unique_ptr<QWidget> &Window : FWindows) {
        Window->windowHandle()->removeEventFilter(this);
        Window->hide();
        // Later: the veil may go from inside one of its windows' events.
        Window.release()->deleteLater();
    }
    FWindows.clear();
}
