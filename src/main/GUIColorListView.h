#pragma once

#include <QListView>

#include <functional>

class QPainter;
class QRect;

/// The colour list's view: rows of one fixed height painted by the owner's handler, one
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

    /// Paints row Index into Rect (view coordinates).
    std::function<void(QPainter &Canvas, int Index, const QRect &Rect)> OnDrawItem;
    /// A key press while the view has the focus, as a virtual-key number.
    std::function<void(int Key)> OnKeyDown;
    /// A drag begins; Index is the row under the point where the button went down, or -1.
    std::function<void(int Index)> OnStartDrag;
    /// A drag from this view ends over it; Index is the row under the drop point, or -1.
    std::function<void(int Index)> OnDragDrop;
    /// The selected row changed, by the user or by the program; -1 for none.
    std::function<void(int Row)> OnSelectionChanged;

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

private:
    void RunDrag();

    int FItemHeight = 20;
    bool FPressed = false;
    QPoint FPressPosition;
    int FPressRow = -1;
};
