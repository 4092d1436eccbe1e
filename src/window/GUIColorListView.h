#pragma once

#include <QListView>

class QProgressBar;

/// The colour list's view: rows of one fixed height painted from the model's colour and
/// text (TColorListModel's ColorRole and DisplayRole), one
/// selected row at most that a click can move but never clear, and reordering by drag and
/// drop inside the view, reported to the owner instead of moving rows itself.
class TColorListView : public QListView
{
    Q_OBJECT

public:
    explicit TColorListView(QWidget *Parent = nullptr);

    /// Height of every row in logical pixels.
    void SetItemHeight(int Height);
    int ItemHeight() const { return FItemHeight; }

    /// The selected row, or -1.
    int SelectedRow() const;
    /// Selects Row and makes it current; -1 or a row outside the model selects none.
    void SelectRow(int Row);

    /// Shows a busy bar across the foot of the list while a file is read into it.
    void SetBusy(bool Busy);
    /// The busy bar, or nullptr before the first read.
    QProgressBar *BusyBar() const { return FBusyBar; }

signals:
    /// A key press while the view has the focus, as a virtual-key number.
    void KeyDown(int Key);
    /// A drag begins; Index is the row under the point where the button went down, or -1.
    void StartDrag(int Index);
    /// A drag from this view ends over it; Index is the row under the drop point, or -1.
    void DragDrop(int Index);
    /// The user or the program changed the selected row; -1 for none.
    void SelectedRowChanged(int Row);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &Index,
                                                         const QEvent *Event = nullptr) const override;
    void selectionChanged(const QItemSelection &Selected, const QItemSelection &Deselected) override;
    void rowsAboutToBeRemoved(const QModelIndex &Parent, int Start, int End) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dragMoveEvent(QDragMoveEvent *Event) override;
    void dragLeaveEvent(QDragLeaveEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    void RunDrag();
    void PlaceBusyBar();

    int FItemHeight = 20;
    bool FPressed = false;
    QPoint FPressPosition;
    int FPressRow = -1;
    QProgressBar *FBusyBar = nullptr;
};
