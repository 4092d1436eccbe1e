// The main window's components and where they stand: the design's places and sizes,
// scaled to the screen, and the anchors that keep them in place as the window grows.
#include "main/GUIMain.h"

#include "main/GUIButtonPicture.h"
#include "main/GUIColorListView.h"
#include "main/GUIPaintBox.h"
#include "os/ShortCut.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Design of the client area at 120 pixels per inch.
constexpr int DesignClientWidth = 500;
// The lowest control, pbHarmonicColors, ends at 416 + 50 = 466, which leaves ten design units
// below it. A control placed lower needs this height and DesignWindowHeight raised with it.
constexpr int DesignClientHeight = 476;
constexpr int DesignWindowHeight = 500;
constexpr int DesignDpi = 120;

constexpr int ValueBoxLimit = 30;
// In milliseconds, so TimerTimer is due about ten times a second.
constexpr int TimerInterval = 100;

// Calls Handler for every event that Watched receives; owned by Watched.
class TEventHook final : public QObject
{
public:
    // Being a child of Watched, the hook is deleted with it, so callers create it with new and
    // keep no pointer. Whatever Handler captures must live as long as Watched does.
    TEventHook(QObject *Watched, std::function<void(QEvent *)> Handler)
        : QObject(Watched), FHandler(std::move(Handler))
    {
        Watched->installEventFilter(this);
    }

protected:
    // A filter sees the event before the watched object does, so on a key press the handler still
    // finds the old text in the box. Returning false passes the event on; true would swallow it,
    // and the box would no longer take any typing.
    bool eventFilter(QObject *, QEvent *Event) override
    {
        FHandler(Event);
        return false;
    }

private:
    std::function<void(QEvent *)> FHandler;
};

// Limits what the user types to ValueBoxLimit characters while the program may write
// longer texts (the hotkey hint): an edit of the user's that makes a text beyond the
// limit longer is refused, one that shortens it is not. setText clears the modified flag
// before the text is validated, which tells the program's texts from the user's edits.
class TTypingLimit final : public QValidator
{
public:
    TTypingLimit(QLineEdit &Edit, int Limit)
        : QValidator(&Edit), FEdit(Edit), FLimit(Limit), FAccepted(Edit.text())
    {
        // textChanged comes after a text has been accepted, whether typed or set by the program,
        // so FAccepted is the text that validate compares the next edit with.
        connect(&Edit, &QLineEdit::textChanged, this, [this](const QString &Text) { FAccepted = Text; });
    }

    // With the limit of 30, a typed 31st character is refused, since 31 is more than the accepted
    // 30. If the program has set a text of 40 characters, typing one more gives 41 and is refused,
    // while deleting one gives 39 and passes although it is still over the limit. Invalid makes
    // the line edit take the edit back.
    State validate(QString &Text, int &) const override
    {
        if (Text.size() <= FLimit || !FEdit.isModified())
            return Acceptable;
        return Text.size() > FAccepted.size() ? Invalid : Acceptable;
    }

private:
    const QLineEdit &FEdit;
    int FLimit;
    QString FAccepted;
};

QLabel *NewLabel(QWidget *Parent, const char *Caption)
{
    auto *Label = new QLabel(QString::fromUtf8(Caption), Parent);
    // Without this, QLabel guesses the format, and a caption that looks like markup would be
    // rendered instead of shown as it stands.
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

// Turns design units into pixels at the window's logical resolution. At 120 dpi the number stays
// as it is; at 96 dpi the factor is 0.8, so 143 becomes 114.4 and then 114. The cast to double
// keeps the fraction until the rounding; integer division would cut it off.
int TfmZozezIruved::Scale(int DesignUnits) const
{
    return static_cast<int>(RoundHalfEven(static_cast<double>(DesignUnits) * logicalDpiX() / DesignDpi));
}

void TfmZozezIruved::CreateComponents()
{
    // Has to come before the first use of a ":/images/" path, which in this method is the picture
    // of bbCopy.
    InitImageResources();
    setObjectName(QStringLiteral("fmZozezIruved"));
    setWindowTitle(QStringLiteral("fmZozezIruved"));
    // The design's sizes were made for a 9-point font; dialogs and menus of the window
    // take it too.
    QFont WindowFont = font();
    WindowFont.setPointSize(9);
    setFont(WindowFont);
    // Qt does not hand a widget's font down to child windows unless this attribute is set.
    setAttribute(Qt::WA_WindowPropagation);

    FClient = new QWidget(this);
    FClient->setObjectName(QStringLiteral("Client"));
    setCentralWidget(FClient);
    // The width from which ApplyAnchors measures growth. It is scaled once here, as are the places
    // stored by AddAnchored, so both refer to the same resolution.
    FDesignClientWidth = Scale(DesignClientWidth);

    const auto NewPaintBox = [this](const char *Name) {
        auto *Box = new TPaintBox(FClient);
        Box->setObjectName(QString::fromLatin1(Name));
        return Box;
    };

    pbColor = NewPaintBox("pbColor");
    pbColor->OnPaint = [this](QPainter &Canvas) { pbColorPaint(Canvas); };
    AddAnchored(pbColor, 8, 6, 120, 63, TAnchor::Left);

    lbColor = NewLabel(FClient, "Color");
    // Width and height of 0 leave both to the label's size hint when ApplyAnchors runs.
    AddAnchored(lbColor, 8, 73, 0, 0, TAnchor::Left, TSizing::FitsCaption);
    lbPosition = NewLabel(FClient, "Position");
    AddAnchored(lbPosition, 8, 93, 0, 0, TAnchor::Left, TSizing::FitsCaption);
    lbDist = NewLabel(FClient, "|0, 0|");
    AddAnchored(lbDist, 8, 114, 0, 0, TAnchor::Left, TSizing::FitsCaption);

    pbZoom = NewPaintBox("pbZoom");
    pbZoom->OnPaint = [this](QPainter &Canvas) { pbZoomPaint(Canvas); };
    AddAnchored(pbZoom, 136, 6, 126, 126, TAnchor::Left);

    lbDraw = new TColorListView(FClient);
    lbDraw->setObjectName(QStringLiteral("lbDraw"));
    lbDraw->SetItemHeight(Scale(20));
    lbDraw->OnDrawItem = [this](QPainter &Canvas, int Index, const QRect &Rect) {
        lbDrawDrawItem(Canvas, Index, Rect);
    };
    lbDraw->OnKeyDown = [this](int Key) { lbDrawKeyDown(Key); };
    lbDraw->OnStartDrag = [this](int Index) { lbDrawStartDrag(Index); };
    lbDraw->OnDragDrop = [this](int Index) { lbDrawDragDrop(Index); };
    connect(lbDraw, &QAbstractItemView::clicked, this, [this] { lbDrawClick(); });
    connect(lbDraw, &QAbstractItemView::doubleClicked, this, [this] { lbDrawDblClick(); });
    lbDraw->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lbDraw, &QWidget::customContextMenuRequested, this, [this](const QPoint &Position) {
        if (!pmColorOperations)
            return;
        // The enabled states are refreshed before the menu shows, so copy, comment and delete
        // match the current selection. The position is in the viewport's coordinates, hence the
        // mapping through the viewport and not through lbDraw.
        UpdateActions();
        pmColorOperations->popup(lbDraw->viewport()->mapToGlobal(Position));
    });
    AddAnchored(lbDraw, 272, 6, 220, 126, TAnchor::LeftAndRight);

    cmbDisplayType = new QComboBox(FClient);
    cmbDisplayType->setObjectName(QStringLiteral("cmbDisplayType"));
    // The order of the entries matters: acSaveExecute turns the current index into a display type
    // with DisplayTypeFromIndex.
    for (const char *Name : DisplayTypeNames)
        cmbDisplayType->addItem(QString::fromUtf8(Name));
    cmbDisplayType->setMaxVisibleItems(20);
    cmbDisplayType->setCurrentIndex(0);
    // Only the user's choice runs the handler; settings set the index quietly.
    connect(cmbDisplayType, &QComboBox::activated, this, [this] { cmbDisplayTypeChange(); });
    AddAnchored(cmbDisplayType, 8, 143, 120, 25, TAnchor::Left);

    edCurrentColor = new QLineEdit(FClient);
    edCurrentColor->setObjectName(QStringLiteral("edCurrentColor"));
    edCurrentColor->setValidator(new TTypingLimit(*edCurrentColor, ValueBoxLimit));
    new TEventHook(edCurrentColor, [this](QEvent *Event) {
        if (Event->type() != QEvent::KeyPress)
            return;
        const auto *Key = static_cast<QKeyEvent *>(Event);
        edCurrentColorKeyDown(ShortCut::QtKeyToVirtualKey(Key->key(), Key->modifiers()), Key->modifiers());
    });
    AddAnchored(edCurrentColor, 136, 143, 126, 25, TAnchor::Left);

    bbCopy = new QPushButton(QStringLiteral("Copy Value"), FClient);
    bbCopy->setObjectName(QStringLiteral("bbCopy"));
    bbCopy->setAutoDefault(false);
    // Pictures on buttons follow the desktop's convention; the style knows it.
    if (style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, bbCopy)) {
        const QPixmap Picture = ButtonPicture(QStringLiteral(":/images/COPY"), *this);
        bbCopy->setIcon(QIcon(Picture));
        // The size is in device-independent pixels: a picture 32 pixels wide with a ratio of 2
        // gives an icon size of 16. Using the raw pixel size would double the icon on such a
        // screen.
        bbCopy->setIconSize(Picture.deviceIndependentSize().toSize());
    }
    connect(bbCopy, &QPushButton::clicked, this, [this] { bbCopyClick(); });
    // 160 is the least width; a longer caption widens the button to the right. By design it ends
    // at 432, 30 units before bbExpand, and TranslateCaptions widens the window when a caption
    // needs more.
    AddAnchored(bbCopy, 272, 143, 160, 27, TAnchor::Left, TSizing::FitsCaption);

    bbExpand = new QPushButton(QStringLiteral(" "), FClient);
    bbExpand->setObjectName(QStringLiteral("bbExpand"));
    bbExpand->setAutoDefault(false);
    connect(bbExpand, &QPushButton::clicked, this, [this] { bbExpandClick(); });
    AddAnchored(bbExpand, 462, 143, 30, 27, TAnchor::Right);

    // Must run before the tab order is set below, which uses the mixing mode buttons and the three
    // sliders made there.
    CreateLowerPanel(FClient);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(TimerInterval);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    // Timeouts arrive through the event loop, so TimerTimer does not run while the rest of this
    // method is still building the window.
    Timer->start();

    setTabOrder(lbDraw, bbCopy);
    setTabOrder(bbCopy, cmbDisplayType);
    setTabOrder(cmbDisplayType, edCurrentColor);
    QWidget *Previous = edCurrentColor;
    const auto Buttons = rgMixingModeButtons->buttons();
    for (QAbstractButton *Button : Buttons) {
        setTabOrder(Previous, Button);
        Previous = Button;
    }
    // The casts give the list one element type; scroll bars and a push button would not deduce to
    // a common one.
    for (QWidget *Next : {static_cast<QWidget *>(sbRValue), static_cast<QWidget *>(sbGValue),
                          static_cast<QWidget *>(sbBValue), static_cast<QWidget *>(bbExpand)}) {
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

    resize(Scale(DesignClientWidth), Scale(DesignWindowHeight));
    // The window is not laid out before it is shown, so the client area gets its design width by
    // hand. ApplyAnchors then finds a growth of 0 and puts the controls at their design places.
    FClient->resize(Scale(DesignClientWidth), Scale(DesignClientHeight));
    ApplyAnchors();
}

void TfmZozezIruved::CreateLowerPanel(QWidget *Client)
{
    blSplitter = new QFrame(Client);
    blSplitter->setObjectName(QStringLiteral("blSplitter"));
    blSplitter->setFrameShape(QFrame::HLine);
    blSplitter->setFrameShadow(QFrame::Sunken);
    AddAnchored(blSplitter, 9, 183, 483, 3, TAnchor::LeftAndRight);

    pbPickedColor = new TPaintBox(Client);
    pbPickedColor->setObjectName(QStringLiteral("pbPickedColor"));
    pbPickedColor->OnPaint = [this](QPainter &Canvas) { pbPickedColorPaint(Canvas); };
    AddAnchored(pbPickedColor, 8, 199, 120, 67, TAnchor::Left);

    rgMixingMode = new QGroupBox(Client);
    rgMixingMode->setObjectName(QStringLiteral("rgMixingMode"));
    rgMixingModeButtons = new QButtonGroup(rgMixingMode);
    auto *Columns = new QHBoxLayout(rgMixingMode);
    int Id = 0;
    for (const char *Mode : {"RGB", "HSV", "HSL"}) {
        auto *Button = new QRadioButton(QString::fromLatin1(Mode), rgMixingMode);
        // The ids follow the list: 0 for RGB, 1 for HSV, 2 for HSL. Reordering the captions
        // changes what an id means.
        rgMixingModeButtons->addButton(Button, Id++);
        Columns->addWidget(Button, 1);
    }
    AddAnchored(rgMixingMode, 136, 199, 356, 67, TAnchor::Left);

    const auto NewSlider = [Client](const char *Name) {
        auto *Slider = new QScrollBar(Qt::Horizontal, Client);
        Slider->setObjectName(QString::fromLatin1(Name));
        Slider->setRange(0, 255);
        // A scroll bar's thumb is sized by its page step, so 0 gives the shortest thumb the style
        // allows.
        Slider->setPageStep(0);
        // Scroll bars take no keyboard focus by default; without this the tab order set in
        // CreateComponents would skip the sliders.
        Slider->setFocusPolicy(Qt::StrongFocus);
        return Slider;
    };
    // QLabel does no formatting, so the pattern itself shows until another text is set.
    lbRValue = NewLabel(Client, "R: %u");
    AddAnchored(lbRValue, 8, 281, 0, 0, TAnchor::Left, TSizing::FitsCaption);
    lbGValue = NewLabel(Client, "G: %u");
    AddAnchored(lbGValue, 8, 302, 0, 0, TAnchor::Left, TSizing::FitsCaption);
    lbBValue = NewLabel(Client, "B: %u");
    AddAnchored(lbBValue, 8, 323, 0, 0, TAnchor::Left, TSizing::FitsCaption);
    sbRValue = NewSlider("sbRValue");
    AddAnchored(sbRValue, 136, 284, 356, 13, TAnchor::LeftAndRight);
    sbGValue = NewSlider("sbGValue");
    AddAnchored(sbGValue, 136, 305, 356, 13, TAnchor::LeftAndRight);
    sbBValue = NewSlider("sbBValue");
    AddAnchored(sbBValue, 136, 326, 356, 13, TAnchor::LeftAndRight);

    pbGradient = new TPaintBox(Client);
    pbGradient->setObjectName(QStringLiteral("pbGradient"));
    AddAnchored(pbGradient, 8, 352, 484, 50, TAnchor::LeftAndRight);
    pbHarmonicColors = new TPaintBox(Client);
    pbHarmonicColors->setObjectName(QStringLiteral("pbHarmonicColors"));
    AddAnchored(pbHarmonicColors, 8, 416, 484, 50, TAnchor::LeftAndRight);
}

// Only records the control; nothing moves until ApplyAnchors runs. Position and size are rounded
// separately, so edges that align in the design can differ by a pixel: at 96 dpi lbDraw ends at
// 218 + 176 = 394, but pbGradient at 6 + 387 = 393. The list keeps plain pointers, so a control
// must not be deleted while ApplyAnchors can still run.
void TfmZozezIruved::AddAnchored(QWidget *Control, int Left, int Top, int Width, int Height, TAnchor Anchor,
                                 TSizing Sizing)
{
    FAnchored.push_back({Control, Scale(Left), Scale(Top), Scale(Width), Scale(Height), Anchor, Sizing});
}

// Places every recorded control afresh from its stored design geometry, so repeated calls do not
// add up. At 120 dpi a client area 560 wide gives a growth of 60: lbDraw widens from 220 to 280,
// bbExpand moves from 462 to 522, and left-anchored controls stay put.
void TfmZozezIruved::ApplyAnchors()
{
    if (!FClient)
        return;
    const int Growth = FClient->width() - FDesignClientWidth;
    for (const TAnchoredControl &Item : FAnchored) {
        int Left = Item.Left;
        int Width = Item.Width;
        int Height = Item.Height;
        if (Item.Sizing == TSizing::FitsCaption)
            Width = std::max(Width, Item.Control->sizeHint().width());
        if (Height == 0)
            Height = Item.Control->sizeHint().height();
        // Growth is negative when the client area is narrower than the design; the width then
        // stops at 0.
        if (Item.Anchor == TAnchor::LeftAndRight)
            Width = std::max(0, Width + Growth);
        else if (Item.Anchor == TAnchor::Right)
            Left += Growth;
        const QRect Geometry(Left, Item.Top, Width, Height);
        // This runs on every layout request, so controls already in place are left alone.
        if (Item.Control->geometry() != Geometry)
            Item.Control->setGeometry(Geometry);
    }
}
