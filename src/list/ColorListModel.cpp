/*
 * Holds the entries, their comments and the selection, and reports changes through Qt's model
 * signals. Edits that add, remove, move or replace rows wrap the vector change in the matching
 * begin and end calls, then correct the selection last, so a slot on SelectedIndexChanged finds
 * the list already finished. Comments are looked up by colour, not by row, so equal entries share
 * one.
 */
#include "list/ColorListModel.h"

#include <utility>

namespace {

constexpr TColor ColorMask = 0xFFFFFF;

} // namespace

TColorListModel::TColorListModel(QObject *Parent) : QAbstractListModel(Parent) {}

int TColorListModel::rowCount(const QModelIndex &Parent) const
{
    // The list is flat: only the invisible root has rows, an entry has no children.
    return Parent.isValid() ? 0 : Count();
}

QVariant TColorListModel::data(const QModelIndex &Index, int Role) const
{
    if (!Index.isValid() || Index.row() < 0 || Index.row() >= Count()) {
        return {};
    }
    const TColor Entry = FColors[static_cast<std::size_t>(Index.row())];
    switch (Role) {
    case Qt::DisplayRole:
        return QString::fromStdString(EntryText(Index.row()));
    case ColorRole:
        return QVariant::fromValue(static_cast<unsigned int>(Entry));
    case CommentRole:
        return QString::fromStdString(FComments.GetComment(Entry));
    default:
        return {};
    }
}

Qt::ItemFlags TColorListModel::flags(const QModelIndex &Index) const
{
    if (!Index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

TColor TColorListModel::Color(int Index) const
{
    // 0 is also the value of a black entry, so a caller that must tell the two apart checks the
    // index first.
    return Index >= 0 && Index < Count() ? FColors[static_cast<std::size_t>(Index)] : 0;
}

void TColorListModel::SetTextFunction(std::function<std::string(TColor)> TextFunction)
{
    FTextFunction = std::move(TextFunction);
    // Sent after the new function is stored, because views may ask for the texts at once.
    NotifyTextsChanged();
}

std::string TColorListModel::EntryText(int Index) const
{
    // Without a text function the result is empty even when the entry has a comment.
    if (Index < 0 || Index >= Count() || !FTextFunction) {
        return {};
    }
    const TColor Entry = FColors[static_cast<std::size_t>(Index)];
    std::string Text = FTextFunction(Entry);
    const std::string &Comment = FComments.GetComment(Entry);
    if (!Comment.empty()) {
        Text.append(" ").append(Comment);
    }
    return Text;
}

void TColorListModel::SetSelectedIndex(int Index)
{
    ChangeSelection(Index >= 0 && Index < Count() ? Index : -1);
}

void TColorListModel::ChangeSelection(int Index)
{
    // Ends the round trip when a view and the model pass the same selection to each other.
    if (Index == FSelectedIndex) {
        return;
    }
    FSelectedIndex = Index;
    emit SelectedIndexChanged(Index);
}

void TColorListModel::AddCurrentColor(TColor Color)
{
    beginInsertRows(QModelIndex(), 0, 0);
    FColors.insert(FColors.begin(), Color & ColorMask);
    endInsertRows();
    // The new row pushes the others down, so selected entry 2 becomes 3; the check keeps -1 from
    // turning into 0.
    if (FSelectedIndex >= 0) {
        ChangeSelection(FSelectedIndex + 1);
    }
}

void TColorListModel::SetColor(int Index, TColor Color)
{
    if (Index < 0 || Index >= Count()) {
        return;
    }
    FColors[static_cast<std::size_t>(Index)] = Color & ColorMask;
    const QModelIndex Changed = index(Index);
    // No roles are listed, which tells views that all of them changed: text, colour and comment
    // all follow the colour.
    emit dataChanged(Changed, Changed);
}

void TColorListModel::Delete(int Index)
{
    if (Index < 0 || Index >= Count()) {
        return;
    }
    beginRemoveRows(QModelIndex(), Index, Index);
    FColors.erase(FColors.begin() + Index);
    endRemoveRows();
    // With entry 3 selected, deleting entry 1 makes it 2. With none selected, -1 matches neither
    // case.
    if (Index == FSelectedIndex) {
        ChangeSelection(-1);
    } else if (Index < FSelectedIndex) {
        ChangeSelection(FSelectedIndex - 1);
    }
}

void TColorListModel::DeleteSelected()
{
    // With no selection this passes -1, which Delete ignores.
    Delete(FSelectedIndex);
}

void TColorListModel::Clear()
{
    beginResetModel();
    FColors.clear();
    endResetModel();
    ChangeSelection(-1);
}

bool TColorListModel::Insert(int Index, TColor Color)
{
    if (Index < 0 || Index > Count()) {
        return false;
    }
    beginInsertRows(QModelIndex(), Index, Index);
    FColors.insert(FColors.begin() + Index, Color & ColorMask);
    endInsertRows();
    // Shifted without a signal first: with 2 selected and an insert at 2, the old entry is now 3,
    // so ChangeSelection(2) sees a difference and reports that another entry is marked.
    if (FSelectedIndex >= Index) {
        ++FSelectedIndex;
    }
    ChangeSelection(Index);
    return true;
}

void TColorListModel::ReplaceColors(std::vector<TColor> Colors)
{
    // The current store is handed over as the new one, and ReplaceAll puts it back into FComments.
    ReplaceAll(std::move(Colors), std::move(FComments));
}

bool TColorListModel::MoveEntry(int DragIndex, int DropIndex)
{
    const int Size = Count();
    if (DragIndex < 0 || DragIndex >= Size || DropIndex < 0 || DropIndex >= Size || DragIndex == DropIndex) {
        return false;
    }
    // Qt names the destination by the row before which the entry goes in the list as it
    // was before the move.
    const int Destination = DropIndex > DragIndex ? DropIndex + 1 : DropIndex;
    // Moving 1 to 3 gives Destination 4, moving 3 to 1 gives 1. Qt refuses a destination equal to
    // the source row or the one after it, which can't occur here as the indexes differ.
    beginMoveRows(QModelIndex(), DragIndex, DragIndex, QModelIndex(), Destination);
    const TColor Moved = FColors[static_cast<std::size_t>(DragIndex)];
    FColors.erase(FColors.begin() + DragIndex);
    FColors.insert(FColors.begin() + DropIndex, Moved);
    endMoveRows();

    // Follows the same removal and insertion as the entries, so the second test needs the already
    // lowered value. Moving 1 to 3 with 2 selected: 2 drops to 1, which is below 3, so the
    // selection ends at 1.
    int Selected = FSelectedIndex;
    if (Selected == DragIndex) {
        Selected = DropIndex;
    } else if (Selected >= 0) {
        if (Selected > DragIndex) {
            --Selected;
        }
        if (Selected >= DropIndex) {
            ++Selected;
        }
    }
    ChangeSelection(Selected);
    return true;
}

void TColorListModel::ReplaceAll(std::vector<TColor> Colors, TComments Comments)
{
    for (TColor &Entry : Colors) {
        Entry &= ColorMask;
    }
    // Entries and comments change within one reset, so views don't read new entries with old
    // comments after it.
    beginResetModel();
    FColors = std::move(Colors);
    FComments = std::move(Comments);
    endResetModel();
    ChangeSelection(-1);
}

void TColorListModel::SetComment(TColor Color, std::string_view Text)
{
    // Entries are stored masked, so the key must be too, or neither the lookup nor the comparison
    // below would match.
    Color &= ColorMask;
    FComments.SetComment(Color, Text, false);
    // Goes through the whole list because duplicates share the comment; a colour not in the list
    // still gets its comment stored.
    for (int Row = 0; Row < Count(); ++Row) {
        if (FColors[static_cast<std::size_t>(Row)] == Color) {
            emit dataChanged(index(Row), index(Row), {Qt::DisplayRole, CommentRole});
        }
    }
}

void TColorListModel::NotifyTextsChanged()
{
    // An empty list has no first or last row to name in the signal.
    if (FColors.empty()) {
        return;
    }
    emit dataChanged(index(0), index(Count() - 1), {Qt::DisplayRole, CommentRole});
}
