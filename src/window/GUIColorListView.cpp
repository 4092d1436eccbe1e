#include "window/GUIColorListView.h"

#include "color/ColorModels.h"
#include "color/GUIQColor.h"
#include "list/ColorListModel.h"
#include "os/ShortCut.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace {

// The drag carries nothing a receiver could use: the rows move only inside this view,
// and only the view that started the drag accepts it.
constexpr const char *EntryMimeType = "application/x-hueloft-list-entry";

// The text starts this far in from the row's leading edge (the right one in a right-to-left
// language).
constexpr int TextIndent = 10;

class TColorListDelegate final : public QStyledItemDelegate
{
public:
    explicit TColorListDelegate(TColorListView &View) : QStyledItemDelegate(&View), FView(View) {}

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        Painter->save();
        lbDrawDrawItem(*Painter, Index, Option.rect, Option.direction);
        Painter->restore();
        if (Option.state & QStyle::State_Selected)
            DrawSelectionFrame(*Painter, Option.rect);
    }

    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &) const override
    {
        return {Option.rect.width(), FView.ItemHeight()};
    }

private:
    // The entry's colour fills the row; its text (colour and comment) stands on it in the
    // colour that contrasts best.
    static void lbDrawDrawItem(QPainter &Painter, const QModelIndex &Index, const QRect &Rect,
                               Qt::LayoutDirection Direction)
    {
        const TRGB RGB = SplitColor(static_cast<TColor>(Index.data(TColorListModel::ColorRole).toUInt()));
        Painter.fillRect(Rect, ToQColor(RGB));
        Painter.setPen(ToQColor(ContrastColor(RGB)));
        Painter.setBrush(Qt::NoBrush);
        // Left alignment means the right edge in a right-to-left language: the indent goes
        // there too, or the end of the text would lie beyond the row.
        const QRect TextRect = Direction == Qt::RightToLeft ? Rect.adjusted(0, 0, -TextIndent, 0)
                                                            : Rect.adjusted(TextIndent, 0, 0, 0);
        Painter.drawText(TextRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         Index.data(Qt::DisplayRole).toString());
    }

    // The row painting fills the whole row with its colour, which hides the usual
    // highlight; a dotted black line on a white one shows on every colour. It is drawn on
    // whole device pixels so that it stays one pixel thin at any scale.
    static void DrawSelectionFrame(QPainter &Painter, const QRect &Rect)
    {
        const qreal Ratio = Painter.device() ? Painter.device()->devicePixelRatioF() : 1.0;
        Painter.save();
        Painter.setRenderHint(QPainter::Antialiasing, false);
        Painter.setTransform(QTransform::fromScale(1 / Ratio, 1 / Ratio), true);
        const int Left = static_cast<int>(std::lround(Rect.left() * Ratio));
        const int Top = static_cast<int>(std::lround(Rect.top() * Ratio));
        const int Right = static_cast<int>(std::lround((Rect.right() + 1) * Ratio)) - 1;
        const int Bottom = static_cast<int>(std::lround((Rect.bottom() + 1) * Ratio)) - 1;
        const QRect Frame(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1));
        Painter.setBrush(Qt::NoBrush);
        Painter.setPen(QPen(Qt::white, 0));
        Painter.drawRect(Frame);
        Painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
        Painter.drawRect(Frame);
        Painter.restore();
    }

    TColorListView &FView;
};

} // namespace

TColorListView::TColorListView(QWidget *Parent) : QListView(Parent)
{
    setItemDelegate(new TColorListDelegate(*this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Dragging is done here, not by Qt's internal move, whose rules for the target row
    // differ from the list's.
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TColorListView::SetBusy(bool Busy)
{
    if (!FBusyBar) {
        if (!Busy)
            return;
        FBusyBar = new QProgressBar(this);
        FBusyBar->setObjectName(QStringLiteral("pbListReading"));
        // A file's size says little about how long its reader takes, so the bar only shows
        // that the list is being read.
        FBusyBar->setRange(0, 0);
        FBusyBar->setTextVisible(false);
    }
    PlaceBusyBar();
    FBusyBar->setVisible(Busy);
}

void TColorListView::PlaceBusyBar()
{
    if (!FBusyBar)
        return;
    const QRect Area = viewport()->geometry();
    const int Height = std::min(Area.height(), std::max(FItemHeight / 2, 6));
    FBusyBar->setGeometry(Area.left(), Area.bottom() + 1 - Height, Area.width(), Height);
}

void TColorListView::resizeEvent(QResizeEvent *Event)
{
    QListView::resizeEvent(Event);
    PlaceBusyBar();
}

void TColorListView::SetItemHeight(int Height)
{
    if (Height == FItemHeight)
        return;
    FItemHeight = Height;
    // Uniform sizes are cached from the first row: make the view ask again.
    doItemsLayout();
}

int TColorListView::SelectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList Selected = selectionModel()->selectedIndexes();
    return Selected.isEmpty() ? -1 : Selected.first().row();
}

void TColorListView::SelectRow(int Row)
{
    if (!model() || !selectionModel())
        return;
    if (Row < 0 || Row >= model()->rowCount(rootIndex()))
        Row = -1;
    if (Row == SelectedRow())
        return;
    if (Row < 0) {
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(model()->index(Row, 0, rootIndex()),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QItemSelectionModel::SelectionFlags TColorListView::selectionCommand(const QModelIndex &Index,
                                                                     const QEvent *Event) const
{
    // One entry stays selected once there is a selection: neither a click on the empty
    // area nor Ctrl with a click or Space takes it away.
    if (!Index.isValid())
        return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags Flags = QListView::selectionCommand(Index, Event);
    if (Flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return Flags;
}

void TColorListView::selectionChanged(const QItemSelection &Selected, const QItemSelection &Deselected)
{
    QListView::selectionChanged(Selected, Deselected);
    emit SelectedRowChanged(SelectedRow());
}

void TColorListView::rowsAboutToBeRemoved(const QModelIndex &Parent, int Start, int End)
{
    // Qt moves a single selection to a neighbour when the selected row goes; in this list
    // removing the selected entry selects none, so the commands that need one grey out.
    const QModelIndex Current = currentIndex();
    if (Current.isValid() && Current.parent() == Parent && Current.row() >= Start && Current.row() <= End)
        selectionModel()->clear();
    QListView::rowsAboutToBeRemoved(Parent, Start, End);
}

void TColorListView::keyPressEvent(QKeyEvent *Event)
{
    const int Key = ShortCut::QtKeyToVirtualKey(Event->key(), Event->modifiers());
    if (Key != 0)
        emit KeyDown(Key);
    const int Before = SelectedRow();
    QListView::keyPressEvent(Event);
    // Choosing an entry with the keyboard is a click on it, as in a list box: the owner
    // hears of it the same way.
    const int After = SelectedRow();
    if (After >= 0 && After != Before)
        emit clicked(model()->index(After, 0));
}

void TColorListView::mousePressEvent(QMouseEvent *Event)
{
    FPressed = Event->button() == Qt::LeftButton;
    FPressPosition = Event->position().toPoint();
    const QModelIndex Index = indexAt(FPressPosition);
    FPressRow = Index.isValid() ? Index.row() : -1;
    QListView::mousePressEvent(Event);
}

void TColorListView::mouseMoveEvent(QMouseEvent *Event)
{
    if (FPressed && (Event->buttons() & Qt::LeftButton) &&
        (Event->position().toPoint() - FPressPosition).manhattanLength() >=
            QApplication::startDragDistance()) {
        FPressed = false;
        RunDrag();
        return;
    }
    QListView::mouseMoveEvent(Event);
}

void TColorListView::mouseReleaseEvent(QMouseEvent *Event)
{
    FPressed = false;
    QListView::mouseReleaseEvent(Event);
}

void TColorListView::RunDrag()
{
    emit StartDrag(FPressRow);
    auto *Drag = new QDrag(this);
    auto *Data = new QMimeData;
    Data->setData(QString::fromLatin1(EntryMimeType), QByteArray());
    Drag->setMimeData(Data);
    Drag->exec(Qt::MoveAction, Qt::MoveAction);
    // The drag took the button release: leave the pressed state as a release would.
    setState(NoState);
    stopAutoScroll();
}

void TColorListView::dragEnterEvent(QDragEnterEvent *Event)
{
    if (Event->source() == this) {
        Event->setDropAction(Qt::MoveAction);
        Event->accept();
    } else {
        Event->ignore();
    }
}

void TColorListView::dragMoveEvent(QDragMoveEvent *Event)
{
    if (Event->source() == this) {
        Event->setDropAction(Qt::MoveAction);
        Event->accept();
    } else {
        Event->ignore();
    }
}

void TColorListView::dragLeaveEvent(QDragLeaveEvent *Event)
{
    Event->accept();
}

void TColorListView::dropEvent(QDropEvent *Event)
{
    if (Event->source() != this) {
        Event->ignore();
        return;
    }
    Event->setDropAction(Qt::MoveAction);
    Event->accept();
    const QModelIndex Target = indexAt(Event->position().toPoint());
    emit DragDrop(Target.isValid() ? Target.row() : -1);
}
