// The main window's components, placed where the layout says, and the anchors that keep
// them in place as the window grows.
#include "window/GUIMain.h"

#include "window/GUIButtonPicture.h"
#include "window/GUIColorListView.h"
#include "window/GUIDisplayTypeBox.h"
#include "window/GUIMainLowerPanel.h"
#include "window/GUIPaintBox.h"
#include "window/GUIZoomVision.h"
#include "window/MainLayout.h"
#include "os/ShortCut.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr int ValueBoxLimit = 30;
constexpr int TimerInterval = 100;

// Calls Handler for every event that Watched receives; owned by Watched.
class TEventHook final : public QObject
{
public:
    TEventHook(QObject *Watched, std::function<void(QEvent *)> Handler)
        : QObject(Watched), FHandler(std::move(Handler))
    {
        Watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *Event) override
    {
        FHandler(Event);
        return false;
    }

private:
    std::function<void(QEvent *)> FHandler;
};

// Limits what the user types or pastes to ValueBoxLimit characters while the program may
// write longer texts (the hotkey hint): an edit of the user's that would make a text
// beyond the limit longer loses the end of what it inserted (a pasted text is cut, a
// typed character dropped), one that shortens it is kept. setText clears the modified
// flag before the text is validated, which tells the program's texts from the user's
// edits.
class TTypingLimit final : public QValidator
{
public:
    TTypingLimit(QLineEdit &Edit, int Limit)
        : QValidator(&Edit), FEdit(Edit), FLimit(Limit), FAccepted(Edit.text())
    {
        connect(&Edit, &QLineEdit::textChanged, this, [this](const QString &Text) { FAccepted = Text; });
    }

    State validate(QString &Text, int &Position) const override
    {
        if (Text.size() <= FLimit || !FEdit.isModified())
            return Acceptable;
        // What was inserted ends at the cursor.
        const qsizetype Excess = Text.size() - std::max<qsizetype>(FLimit, FAccepted.size());
        if (Excess <= 0)
            return Acceptable;
        if (Excess > Position)
            return Invalid;
        Text.remove(Position - Excess, Excess);
        Position -= static_cast<int>(Excess);
        return Acceptable;
    }

private:
    const QLineEdit &FEdit;
    int FLimit;
    QString FAccepted;
};

QLabel *NewLabel(QWidget *Parent, const char *Name, const char *Caption)
{
    auto *Label = new QLabel(QString::fromUtf8(Caption), Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->setTextFormat(Qt::PlainText);
    return Label;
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
    return MainLayout::Scale(DesignUnits, logicalDpiX());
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

    FClient = new QWidget(this);
    FClient->setObjectName(QStringLiteral("Client"));
    setCentralWidget(FClient);

    const auto NewPaintBox = [this](const char *Name) {
        auto *Box = new TPaintBox(FClient);
        Box->setObjectName(QString::fromLatin1(Name));
        return Box;
    };

    pbColor = NewPaintBox("pbColor");
    connect(pbColor, &TPaintBox::Paint, this, [this](QPainter &Canvas) { pbColorPaint(Canvas); });
    lbColor = NewLabel(FClient, "lbColor", "Color");
    lbOutsideSRGB = NewLabel(FClient, "lbOutsideSRGB", "\u26A0");
    lbOutsideSRGB->hide();
    lbPosition = NewLabel(FClient, "lbPosition", "Position");
    lbDist = NewLabel(FClient, "lbDist", "|0, 0|");
    pbZoom = NewPaintBox("pbZoom");
    connect(pbZoom, &TPaintBox::Paint, this, [this](QPainter &Canvas) { pbZoomPaint(Canvas); });
    FZoomVision = new TZoomVisionMenu(this);
    pbZoom->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pbZoom, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &Position) { FZoomVision->Popup(pbZoom->mapToGlobal(Position)); });
    connect(FZoomVision, &TZoomVisionMenu::Changed, this, [this] { pbZoom->update(); });

    lbDraw = new TColorListView(FClient);
    lbDraw->setObjectName(QStringLiteral("lbDraw"));
    lbDraw->SetItemHeight(Scale(20));
    lbDraw->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lbDraw, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &Position) { ShowColorOperations(Position); });

    cmbDisplayType = new TDisplayTypeBox(FClient);
    cmbDisplayType->setObjectName(QStringLiteral("cmbDisplayType"));
    for (const char *Name : DisplayTypeNames)
        cmbDisplayType->addItem(QString::fromUtf8(Name));
    cmbDisplayType->setMaxVisibleItems(20);
    cmbDisplayType->setCurrentIndex(0);
    // Only the user's choice runs the handler; settings set the index quietly.
    connect(cmbDisplayType, &QComboBox::activated, this, [this] { cmbDisplayTypeChange(); });

    edCurrentColor = new QLineEdit(FClient);
    edCurrentColor->setObjectName(QStringLiteral("edCurrentColor"));
    edCurrentColor->setValidator(new TTypingLimit(*edCurrentColor, ValueBoxLimit));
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

    bbCopy = new QPushButton(QStringLiteral("Copy Value"), FClient);
    bbCopy->setObjectName(QStringLiteral("bbCopy"));
    bbCopy->setAutoDefault(false);
    // A click must leave the focus, and with it the selection, in the value box: Copy
    // Value copies the selected part. The keyboard still reaches the button with Tab.
    bbCopy->setFocusPolicy(Qt::TabFocus);
    // Pictures on buttons follow the desktop's convention; the style knows it.
    if (style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, bbCopy)) {
        const QPixmap Picture = ButtonPicture(QStringLiteral(":/images/COPY"), *this);
        bbCopy->setIcon(QIcon(Picture));
        bbCopy->setIconSize(Picture.deviceIndependentSize().toSize());
    }
    connect(bbCopy, &QPushButton::clicked, this, [this] { bbCopyClick(); });

    bbExpand = new QPushButton(QStringLiteral(" "), FClient);
    bbExpand->setObjectName(QStringLiteral("bbExpand"));
    bbExpand->setAutoDefault(false);
    connect(bbExpand, &QPushButton::clicked, this, [this] { bbExpandClick(); });

    FLowerPanel = std::make_unique<TLowerPanel>(*FClient);
    connect(FLowerPanel->pbPickedColor, &TPaintBox::Paint, this,
            [this](QPainter &Canvas) { pbPickedColorPaint(Canvas); });

    for (QWidget *Control : FClient->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        Place(Control);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(TimerInterval);
    connect(Timer, &QTimer::timeout, this, [this] { PickLoopTick(); });
    Timer->start();

    setTabOrder(lbDraw, bbCopy);
    setTabOrder(bbCopy, cmbDisplayType);
    setTabOrder(cmbDisplayType, edCurrentColor);
    QWidget *Previous = edCurrentColor;
    const auto Buttons = FLowerPanel->rgMixingModeButtons->buttons();
    for (QAbstractButton *Button : Buttons) {
        setTabOrder(Previous, Button);
        Previous = Button;
    }
    for (QWidget *Next :
         {static_cast<QWidget *>(FLowerPanel->sbRValue), static_cast<QWidget *>(FLowerPanel->sbGValue),
          static_cast<QWidget *>(FLowerPanel->sbBValue), static_cast<QWidget *>(FLowerPanel->bbUseMixedColor),
          static_cast<QWidget *>(bbExpand)}) {
        setTabOrder(Previous, Next);
        Previous = Next;
    }

    // The anchors follow the client area; labels and bbCopy also follow their captions,
    // whose changes reach the client area as a layout request.
    new TEventHook(FClient, [this](QEvent *Event) {
        const QEvent::Type Type = Event->type();
        if (Type == QEvent::Resize || Type == QEvent::LayoutRequest || Type == QEvent::Show)
            ApplyAnchors();
    });

    resize(Scale(MainLayout::DesignClientWidth), Scale(MainLayout::DesignWindowHeight));
    FClient->resize(Scale(MainLayout::DesignClientWidth), Scale(MainLayout::DesignClientHeight));
    ApplyAnchors();
}

void TfmZozezIruved::Place(QWidget *Control)
{
    if (const MainLayout::TControlPlace *Design = MainLayout::FindPlace(Control->objectName().toStdString()))
        FPlaced.push_back({Control, Design});
}

void TfmZozezIruved::ApplyAnchors()
{
    if (!FClient || !FLowerPanel)
        return;
    const int Dpi = logicalDpiX();
    // The display-type box takes the room its longest entry needs, which the design's
    // width does not give every font; the value box beside it gives up that room.
    int TypeBoxOverrun = 0;
    if (const MainLayout::TControlPlace *TypeBox = MainLayout::FindPlace("cmbDisplayType"))
        TypeBoxOverrun =
            std::max(0, cmbDisplayType->sizeHint().width() - MainLayout::Scale(TypeBox->Width, Dpi));
    for (const TPlacedControl &Item : FPlaced) {
        // Only captions and labels need their own size; other controls are not asked.
        const bool NeedsHint =
            Item.Place->Sizing == MainLayout::TSizing::FitsCaption || Item.Place->Height == 0;
        const QSize Hint = NeedsHint ? Item.Control->sizeHint() : QSize();
        const TRect Rect =
            MainLayout::ControlRect(*Item.Place, Dpi, FClient->width(), Hint.width(), Hint.height());
        QRect Geometry(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
        if (Item.Control == cmbDisplayType)
            Geometry.setWidth(Geometry.width() + TypeBoxOverrun);
        else if (Item.Control == edCurrentColor)
            Geometry.setLeft(Geometry.left() + TypeBoxOverrun);
        if (Item.Control->geometry() != Geometry)
            Item.Control->setGeometry(Geometry);
    }
    // A readout of more than one line rises into the swatch above it, which gives up the
    // room: it ends where a readout of one line ends, and the labels below keep their places.
    if (lbColor->text().contains(QLatin1Char('\n'))) {
        const int Top = lbPosition->y() + 1 - lbColor->height();
        lbColor->move(lbColor->x(), Top);
        pbColor->resize(pbColor->width(), std::max(Scale(20), Top - Scale(4) - pbColor->y()));
    }
    // Beside the readout's text, wherever its length puts the end.
    if (lbOutsideSRGB) {
        lbOutsideSRGB->adjustSize();
        lbOutsideSRGB->move(lbColor->x() + lbColor->sizeHint().width() + Scale(4), lbColor->y());
    }
}
