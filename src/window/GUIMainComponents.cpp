// The window's components wired to what they do.
#include "window/GUIMain.h"

#include "base/DesignScale.h"
#include "os/ShortCut.h"
#include "window/GUIButtonPicture.h"
#include "window/GUIColorListView.h"
#include "window/GUIDisplayTypeBox.h"
#include "window/GUIEventHook.h"
#include "window/GUIMainLowerPanel.h"
#include "window/GUIPaintBox.h"
#include "window/GUIZoomVision.h"
#include "window/MainLayout.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {

// An eyedropper drawn in the button text's colour, so that it follows the desktop's theme
// and stays sharp at any scale.
QIcon PickPicture(const QWidget &Owner, int Side)
{
    const qreal Ratio = Owner.devicePixelRatioF();
    QPixmap Picture(QSize(Side, Side) * Ratio);
    Picture.setDevicePixelRatio(Ratio);
    Picture.fill(Qt::transparent);
    QPainter Canvas(&Picture);
    Canvas.setRenderHint(QPainter::Antialiasing);
    Canvas.scale(Side / 16.0, Side / 16.0);
    const QColor Ink = Owner.palette().color(QPalette::ButtonText);
    // The bulb, the collar across the barrel, the barrel and the drop at its tip.
    Canvas.setPen(QPen(Ink, 3.2, Qt::SolidLine, Qt::RoundCap));
    Canvas.drawLine(QPointF(10.5, 5.5), QPointF(13, 3));
    Canvas.setPen(QPen(Ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    Canvas.drawLine(QPointF(8, 4.5), QPointF(11.5, 8));
    Canvas.drawLine(QPointF(9.5, 6.5), QPointF(3.5, 12.5));
    Canvas.setPen(Qt::NoPen);
    Canvas.setBrush(Ink);
    Canvas.drawEllipse(QPointF(2.5, 13.5), 1.3, 1.3);
    Canvas.end();
    return QIcon(Picture);
}

} // namespace

// The images live in a static library, whose resources are registered only on request;
// outside any namespace, as the registration function is declared at global scope.
static void InitImageResources()
{
    Q_INIT_RESOURCE(Images);
}

int TfmZozezIruved::Scale(int DesignUnits) const
{
    return DesignScale(*this, DesignUnits);
}

void TfmZozezIruved::CreateComponents()
{
    InitImageResources();
    setObjectName(QStringLiteral("fmZozezIruved"));
    setWindowTitle(QStringLiteral("fmZozezIruved"));
    // The design's sizes were made for a 9-point font; dialogs and menus of the window
    // take it too.
    QFont WindowFont = font();
    WindowFont.setPointSize(9);
    setFont(WindowFont);
    setAttribute(Qt::WA_WindowPropagation);
    TMainForm::CreateComponents(*this);

    connect(pbColor, &TPaintBox::Paint, this, [this](QPainter &Canvas) { pbColorPaint(Canvas); });
    connect(pbZoom, &TPaintBox::Paint, this, [this](QPainter &Canvas) { pbZoomPaint(Canvas); });
    connect(pbZoom, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &Position) { FZoomVision->Popup(pbZoom->mapToGlobal(Position)); });
    connect(FZoomVision, &TZoomVisionMenu::Changed, this, [this] { pbZoom->update(); });
    connect(lbDraw, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &Position) { ShowColorOperations(Position); });
    // Only the user's choice runs the handler; settings set the index quietly.
    connect(cmbDisplayType, &QComboBox::activated, this, [this] { cmbDisplayTypeChange(); });

    // The whole hotkey hint is the tooltip only while the box shows the hint.
    connect(edCurrentColor, &QLineEdit::textChanged, this, [this](const QString &Text) {
        if (Text != FHotkeyHint)
            edCurrentColor->setToolTip(QString());
    });
    new TEventHook(edCurrentColor, [this](QEvent *Event) {
        if (Event->type() != QEvent::KeyPress)
            return;
        const auto *Key = static_cast<QKeyEvent *>(Event);
        edCurrentColorKeyDown(ShortCut::QtKeyToVirtualKey(Key->key(), Key->modifiers()), Key->modifiers());
    });

    // Pictures on buttons follow the desktop's convention; the style knows it.
    if (style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, bbCopy)) {
        const QPixmap Picture = ButtonPicture(QStringLiteral(":/images/COPY"), *this);
        bbCopy->setIcon(QIcon(Picture));
        bbCopy->setIconSize(Picture.deviceIndependentSize().toSize());
    }
    connect(bbCopy, &QPushButton::clicked, this, [this] { bbCopyClick(); });
    // The button shows the command: its picture, its tooltip, and its caption as the name
    // a screen reader says.
    acPick->setIcon(PickPicture(*this, Scale(16)));
    bbPick->setDefaultAction(acPick);
    bbPick->setIconSize(QSize(Scale(16), Scale(16)));
    connect(bbExpand, &QPushButton::clicked, this, [this] { bbExpandClick(); });
    connect(FLowerPanel->pbPickedColor, &TPaintBox::Paint, this,
            [this](QPainter &Canvas) { pbPickedColorPaint(Canvas); });

    connect(Timer, &QTimer::timeout, this, [this] { PickLoopTick(); });
    Timer->start();

    // The anchors follow the client area; labels and bbCopy also follow their captions,
    // whose changes reach the client area as a layout request.
    new TEventHook(FClient, [this](QEvent *Event) {
        const QEvent::Type Type = Event->type();
        if (Type == QEvent::Resize || Type == QEvent::LayoutRequest || Type == QEvent::Show) {
            const int Shift = FHintShift;
            ApplyAnchors();
            // A hint that needs another line at the new width makes the window taller.
            if (FHintShift != Shift)
                ApplyLayout();
        }
    });
    ApplyAnchors();
}
