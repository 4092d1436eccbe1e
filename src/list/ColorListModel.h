#pragma once

#include "color/ColorModels.h"
#include "list/CommentStore.h"

#include <QAbstractListModel>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The colour list: entries top first (index 0 is the newest), each one colour value, with
/// duplicates allowed, and at most one selected entry. It paints nothing: a view's delegate
/// reads ColorRole and CommentRole and draws the row.
///
/// The model owns the comment store of its colours, so views learn of every comment edit
/// through dataChanged: deleting or clearing entries leaves the comments there, SetComment
/// changes one colour's, and only ReplaceAll, the open path, replaces them all. Entries hold 24-bit values:
/// the top byte of a colour given to the model is dropped, so an entry, its comment and its saved form always
/// agree.
///
/// The selection stays on the entry it marks while entries are inserted, moved or removed
/// around it; removing the selected entry, clearing or replacing the list selects none.
class TColorListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum TRole
    {
        /// The entry's colour, a TColor as unsigned int.
        ColorRole = Qt::UserRole + 1,
        /// The comment of the entry's colour as QString; empty when it has none.
        CommentRole,
    };

    explicit TColorListModel(QObject *Parent = nullptr);

    int rowCount(const QModelIndex &Parent = QModelIndex()) const override;
    /// DisplayRole: the entry as the list shows it (see EntryText; empty without a text
    /// function), ColorRole, CommentRole; nothing for other roles or invalid indexes.
    QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &Index) const override;

    /// Number of entries.
    int Count() const { return static_cast<int>(FColors.size()); }
    /// The colour of entry Index (0 = top); 0 for an index outside the list.
    TColor Color(int Index) const;
    /// Every entry's colour, top first: what the writers and the text sample window take.
    const std::vector<TColor> &Colors() const { return FColors; }
    /// The comments of the list's colours. Edit them through SetComment, which tells the
    /// views; writing to the store directly is for filling a list before it is shown.
    TComments &Comments() { return FComments; }
    const TComments &Comments() const { return FComments; }
    /// Replaces the comment of every entry of Color (empty clears it) and repaints them.
    void SetComment(TColor Color, std::string_view Text);

    /// Gives DisplayRole its colour text (the window's notation of the moment).
    void SetTextFunction(std::function<std::string(TColor)> TextFunction);
    /// The text of entry Index as the list shows it: the colour's text, then a space and
    /// the comment when there is one.
    std::string EntryText(int Index) const;

    /// Index of the selected entry, or -1 when none is.
    int SelectedIndex() const { return FSelectedIndex; }
    /// Selects entry Index; any index outside the list selects none.
    void SetSelectedIndex(int Index);

    /// Inserts Color as a new entry at the top; no duplicate check, no comment created.
    void AddCurrentColor(TColor Color);
    /// Gives entry Index a new colour in place (its comment is now its new colour's).
    void SetColor(int Index, TColor Color);
    /// Removes entry Index; an index outside the list does nothing.
    void Delete(int Index);
    /// Removes the selected entry; nothing when none is selected.
    void DeleteSelected();
    /// Removes every entry; the comment store is not touched.
    void Clear();
    /// Inserts Color as entry Index (0 = top; Count() = bottom), selects it and returns
    /// whether it went in: an index outside 0..Count() inserts nothing.
    bool Insert(int Index, TColor Color);
    /// Replaces every entry and leaves the comment store as it is; none is selected.
    void ReplaceColors(std::vector<TColor> Colors);

    /// The drop of a drag inside the list. DragIndex is the entry under the pointer where
    /// the drag began, DropIndex the entry under the drop point; -1 (no entry there, such
    /// as a drop below the last entry) or an index outside the list does nothing. Otherwise
    /// the dragged entry is removed and inserted at DropIndex counted after the removal:
    /// dropped on an entry below, it lands just below it; above, just above it.
    /// Returns whether the order changed.
    bool MoveEntry(int DragIndex, int DropIndex);

    /// Replaces every entry and the whole comment store, as opening a file does.
    void ReplaceAll(std::vector<TColor> Colors, TComments Comments);

    /// Tells views that every entry's text changed (a new notation, an edited comment).
    void NotifyTextsChanged();

signals:
    void SelectedIndexChanged(int Index);

private:
    void ChangeSelection(int Index);

    TComments FComments;
    std::vector<TColor> FColors;
    int FSelectedIndex = -1;
    std::function<std::string(TColor)> FTextFunction;
};
