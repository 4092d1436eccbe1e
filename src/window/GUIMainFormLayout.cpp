// The main window's components, placed where the layout says, and the anchors that keep
// them in place as the window grows.
#include "window/GUIMainForm.h"

#include "base/DesignScale.h"
#include "color/DisplayType.h"
#include "window/GUIColorListView.h"
#include "window/GUIDisplayTypeBox.h"
#include "window/GUIMainLowerPanel.h"
#include "window/GUIPaintBox.h"
#include "window/GUITypingLimit.h"
#include "window/GUIZoomVision.h"
#include "window/MainLayout.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int ValueBoxLimit = 30;
constexpr int TimerInterval = 100;

QLabel *NewLabel(QWidget *Parent, const char *Name, const char *Caption)
{
    auto *Label = new QLabel(QString::fromUtf8(Caption), Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->setTextFormat(Qt::PlainText);
    return Label;
}

} // namespace

void TMainForm::CreateComponents(QMainWindow &Window)
{
    const int Dpi = Window.logicalDpiX();
    FClient = new QWidget(&Window);
    FClient->setObjectName(QStringLiteral("Client"));
    Window.setCentralWidget(FClient);

    const auto NewPaintBox = [this](const char *Name) {
        auto *Box = new TPaintBox(FClient);
        Box->setObjectName(QString::fromLatin1(Name));
        return Box;
    };

    pbColor = NewPaintBox("pbColor");
    lbColor = NewLabel(FClient, "lbColor", "Color");
    lbOutsideSRGB = NewLabel(FClient, "lbOutsideSRGB", "\u26A0");
    lbOutsideSRGB->hide();
    lbPosition = NewLabel(FClient, "lbPosition", "Position");
    // A position may be copied, for `hueloft pick X Y` among others.
    lbPosition->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbDist = NewLabel(FClient, "lbDist", "|0, 0|");
    pbZoom = NewPaintBox("pbZoom");
    FZoomVision = new TZoomVisionMenu(&Window);
    pbZoom->setContextMenuPolicy(Qt::CustomContextMenu);

    lbDraw = new TColorListView(FClient);
    lbDraw->setObjectName(QStringLiteral("lbDraw"));
    lbDraw->SetItemHeight(DesignScale(20, Dpi));
    lbDraw->setContextMenuPolicy(Qt::CustomContextMenu);

    cmbDisplayType = new TDisplayTypeBox(FClient);
    cmbDisplayType->setObjectName(QStringLiteral("cmbDisplayType"));
    for (const char *Name : DisplayTypeNames)
        cmbDisplayType->addItem(QString::fromUtf8(Name));
    cmbDisplayType->setMaxVisibleItems(20);
    cmbDisplayType->setCurrentIndex(0);

    edCurrentColor = new QLineEdit(FClient);
    edCurrentColor->setObjectName(QStringLiteral("edCurrentColor"));
    edCurrentColor->setValidator(new TTypingLimit(*edCurrentColor, ValueBoxLimit));

    bbCopy = new QPushButton(QStringLiteral("Copy Value"), FClient);
    bbCopy->setObjectName(QStringLiteral("bbCopy"));
    bbCopy->setAutoDefault(false);
    // A click must leave the focus, and with it the selection, in the value box: Copy
    // Value copies the selected part. The keyboard still reaches the button with Tab.
    bbCopy->setFocusPolicy(Qt::TabFocus);

    lbHint = NewLabel(FClient, "lbHint", "");
    lbHint->setWordWrap(true);
    // The commands it names may be copied into the desktop's settings.
    lbHint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbHint->hide();

    bbExpand = new QPushButton(QStringLiteral(" "), FClient);
    bbExpand->setObjectName(QStringLiteral("bbExpand"));
    bbExpand->setAutoDefault(false);

    FLowerPanel = std::make_unique<TLowerPanel>(*FClient);

    // Made last, so that the keyboard starts where it always has, at the list.
    bbPick = new QToolButton(FClient);
    bbPick->setObjectName(QStringLiteral("bbPick"));
    bbPick->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // As Copy Value: a click leaves the focus in the value box.
    bbPick->setFocusPolicy(Qt::TabFocus);

    for (QWidget *Control : FClient->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (const MainLayout::TControlPlace *Design =
                MainLayout::FindPlace(Control->objectName().toStdString()))
            FPlaced.push_back({Control, Design});

    Timer = new QTimer(&Window);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(TimerInterval);

    QWidget::setTabOrder(lbDraw, bbCopy);
    QWidget::setTabOrder(bbCopy, cmbDisplayType);
    QWidget::setTabOrder(cmbDisplayType, edCurrentColor);
    QWidget *Previous = edCurrentColor;
    const auto Buttons = FLowerPanel->rgMixingModeButtons->buttons();
    for (QAbstractButton *Button : Buttons) {
        QWidget::setTabOrder(Previous, Button);
        Previous = Button;
    }
    for (QWidget *Next :
         {static_cast<QWidget *>(FLowerPanel->sbRValue), static_cast<QWidget *>(FLowerPanel->sbGValue),
          static_cast<QWidget *>(FLowerPanel->sbBValue), static_cast<QWidget *>(FLowerPanel->bbUseMixedColor),
          static_cast<QWidget *>(bbExpand), static_cast<QWidget *>(bbPick)}) {
        QWidget::setTabOrder(Previous, Next);
        Previous = Next;
    }

    Window.resize(DesignScale(MainLayout::DesignClientWidth, Dpi),
                  DesignScale(MainLayout::DesignWindowHeight, Dpi));
    FClient->resize(DesignScale(MainLayout::DesignClientWidth, Dpi),
                    DesignScale(MainLayout::DesignClientHeight, Dpi));
}

void TMainForm::ApplyAnchors()
{
    if (!FClient || !FLowerPanel)
        return;
    const int Dpi = FClient->logicalDpiX();
    // The display-type box takes the room its longest entry needs, which the design's
    // width does not give every font; the value box beside it gives up that room.
    int TypeBoxOverrun = 0;
    if (const MainLayout::TControlPlace *TypeBox = MainLayout::FindPlace("cmbDisplayType"))
        TypeBoxOverrun = std::max(0, cmbDisplayType->sizeHint().width() - DesignScale(TypeBox->Width, Dpi));
    // The hint line takes the height its text needs at the width it gets, wrapped; the
    // lower panel below it, and the window's end, move down by as much and by the gap above
    // it, which the hint keeps below it too.
    FHintShift = 0;
    int HintHeight = 0;
    if (const MainLayout::TControlPlace *Hint = MainLayout::FindPlace("lbHint");
        Hint && !lbHint->isHidden()) {
        HintHeight =
            lbHint->heightForWidth(MainLayout::ControlRect(*Hint, Dpi, FClient->width(), 0, 0).Width());
        FHintShift = HintHeight + DesignScale(MainLayout::HintGap, Dpi);
    }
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
        else if (Item.Control == lbHint)
            Geometry.setHeight(HintHeight);
        if (Item.Place->LowerPanel)
            Geometry.translate(0, FHintShift);
        if (Item.Control->geometry() != Geometry)
            Item.Control->setGeometry(Geometry);
    }
    // A readout of more than one line rises into the swatch above it, which gives up the
    // room: it ends where a readout of one line ends, and the labels below keep their places.
    if (lbColor->text().contains(QLatin1Char('\n'))) {
        const int Top = lbPosition->y() + 1 - lbColor->height();
        lbColor->move(lbColor->x(), Top);
        pbColor->resize(pbColor->width(),
                        std::max(DesignScale(20, Dpi), Top - DesignScale(4, Dpi) - pbColor->y()));
        bbPick->resize(bbPick->width(), pbColor->height());
    }
    // Beside the readout's text, wherever its length puts the end.
    if (lbOutsideSRGB) {
        lbOutsideSRGB->adjustSize();
        lbOutsideSRGB->move(lbColor->x() + lbColor->sizeHint().width() + DesignScale(4, Dpi), lbColor->y());
    }
}
