/*
 * Carries out list edits on the model and keeps a step for those that change something, so they
 * can be taken back and done again. An edit first notes the old values the change would destroy,
 * calls the model, then hands the step to Record. Undo moves the last step from one stack to the
 * other after Revert, and Redo does the opposite through Apply. Both call the model directly, so
 * replaying records nothing. Steps name entries by index, so edits that bypass this class would
 * make them point at the wrong ones.
 */
#include "list/ColorListHistory.h"

#include "list/ColorListModel.h"

#include <utility>

namespace {

// Overload set for std::visit.
template <class... T>
struct TOverloaded : T...
{
    using T::operator()...;
};
// Lets TOverloaded{...} deduce its bases from the lambdas in the braces, so std::visit picks the
// lambda by the step's type; a step type without a lambda does not compile.
template <class... T>
TOverloaded(T...) -> TOverloaded<T...>;

} // namespace

// A limit of 0 becomes 1, as otherwise the loop in Record would drop the step just added.
TColorListHistory::TColorListHistory(TColorListModel &Model, std::size_t Limit)
    : FModel(Model), FLimit(Limit == 0 ? 1 : Limit)
{}

void TColorListHistory::Record(TStep Step)
{
    // Undone steps hold indexes into a list that the new change has just altered, so they can't be
    // replayed any more.
    FRedo.clear();
    FUndo.push_back(std::move(Step));
    while (FUndo.size() > FLimit) {
        FUndo.pop_front();
    }
}

void TColorListHistory::AddCurrentColor(TColor Color)
{
    FModel.AddCurrentColor(Color);
    // The colour is read back because the model drops the top byte: 0xFF112233 is recorded as
    // 0x112233.
    Record(TAdded{FModel.Color(0)});
}

void TColorListHistory::SetColor(int Index, TColor Color)
{
    if (Index < 0 || Index >= FModel.Count()) {
        return;
    }
    const TColor Before = FModel.Color(Index);
    FModel.SetColor(Index, Color);
    Record(TRecoloured{Index, Before, FModel.Color(Index)});
}

void TColorListHistory::Delete(int Index)
{
    if (Index < 0 || Index >= FModel.Count()) {
        return;
    }
    // Must be read before the removal; afterwards Index names the next entry or none.
    const TColor Color = FModel.Color(Index);
    FModel.Delete(Index);
    Record(TDeleted{Index, Color});
}

void TColorListHistory::Clear()
{
    if (FModel.Count() == 0) {
        return;
    }
    // Only the entries are kept, as the model's Clear leaves the comments alone.
    std::vector<TColor> Colors = FModel.Colors();
    FModel.Clear();
    Record(TCleared{std::move(Colors)});
}

void TColorListHistory::MoveEntry(int DragIndex, int DropIndex)
{
    if (FModel.MoveEntry(DragIndex, DropIndex)) {
        Record(TMoved{DragIndex, DropIndex});
    }
}

void TColorListHistory::SetComment(TColor Color, std::string_view Text)
{
    // A copy, because GetComment returns a reference into the store that SetComment is about to
    // overwrite.
    std::string Before = FModel.Comments().GetComment(Color);
    if (Before == Text) {
        return;
    }
    FModel.SetComment(Color, Text);
    Record(TCommented{Color, std::move(Before), std::string(Text)});
}

void TColorListHistory::ReplaceAll(std::vector<TColor> Colors, TComments Comments)
{
    TReplaced Step{FModel.Colors(), FModel.Comments(), {}, {}};
    FModel.ReplaceAll(std::move(Colors), std::move(Comments));
    // Kept as the model holds them (24-bit entries), so a redo gives the same list.
    Step.ColorsAfter = FModel.Colors();
    Step.CommentsAfter = FModel.Comments();
    Record(std::move(Step));
}

bool TColorListHistory::Undo()
{
    if (FUndo.empty()) {
        return false;
    }
    TStep Step = std::move(FUndo.back());
    FUndo.pop_back();
    Revert(Step);
    FRedo.push_back(std::move(Step));
    return true;
}

bool TColorListHistory::Redo()
{
    if (FRedo.empty()) {
        return false;
    }
    TStep Step = std::move(FRedo.back());
    FRedo.pop_back();
    Apply(Step);
    FUndo.push_back(std::move(Step));
    return true;
}

void TColorListHistory::Forget()
{
    FUndo.clear();
    FRedo.clear();
}

// The list is exactly as the step left it whenever a step is redone or undone, so the
// indexes recorded with it still name the same entries.
void TColorListHistory::Apply(const TStep &Step)
{
    std::visit(TOverloaded{
                   [&](const TAdded &Added) { FModel.AddCurrentColor(Added.Color); },
                   [&](const TRecoloured &Recoloured) {
                       FModel.SetColor(Recoloured.Index, Recoloured.After);
                       // SetColor leaves the selection alone, so the changed entry is selected
                       // here.
                       FModel.SetSelectedIndex(Recoloured.Index);
                   },
                   [&](const TDeleted &Deleted) { FModel.Delete(Deleted.Index); },
                   [&](const TCleared &) { FModel.Clear(); },
                   [&](const TMoved &Moved) { FModel.MoveEntry(Moved.DragIndex, Moved.DropIndex); },
                   [&](const TCommented &Commented) { FModel.SetComment(Commented.Color, Commented.After); },
                   [&](const TReplaced &Replaced) {
                       // Copies are passed, since the step must keep its lists for a later undo.
                       FModel.ReplaceAll(Replaced.ColorsAfter, Replaced.CommentsAfter);
                   },
               },
               Step);
}

// Each case is the inverse of the one in Apply. An added entry is always on top, hence Delete(0).
// Moving entry 1 to 3 turns A B C D into A C D B, and moving 3 to 1 restores it.
void TColorListHistory::Revert(const TStep &Step)
{
    std::visit(TOverloaded{
                   [&](const TAdded &) { FModel.Delete(0); },
                   [&](const TRecoloured &Recoloured) {
                       FModel.SetColor(Recoloured.Index, Recoloured.Before);
                       FModel.SetSelectedIndex(Recoloured.Index);
                   },
                   // The entry comes back where it was, selected as it was when deleted.
                   [&](const TDeleted &Deleted) { FModel.Insert(Deleted.Index, Deleted.Color); },
                   [&](const TCleared &Cleared) { FModel.ReplaceColors(Cleared.Colors); },
                   [&](const TMoved &Moved) {
                       // Moving the entry from where it landed back to where it began is the
                       // same rule run backwards.
                       FModel.MoveEntry(Moved.DropIndex, Moved.DragIndex);
                   },
                   [&](const TCommented &Commented) { FModel.SetComment(Commented.Color, Commented.Before); },
                   [&](const TReplaced &Replaced) {
                       FModel.ReplaceAll(Replaced.ColorsBefore, Replaced.CommentsBefore);
                   },
               },
               Step);
}
