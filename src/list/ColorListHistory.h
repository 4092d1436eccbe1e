#pragma once

#include "color/ColorModels.h"
#include "list/CommentStore.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class TColorListModel;

/// Undo and redo for a colour list. Every change of the list's entries or comments goes
/// through here, so that each recorded step can be taken back exactly: a step that was
/// not recorded would shift the entries under the ones that were. A new change forgets
/// the steps that were undone; beyond Limit steps the oldest is forgotten.
///
/// Steps that replace the whole list (Clear, ReplaceAll) keep the entries they replaced,
/// so memory grows with the list size times the number of such steps kept.
class TColorListHistory
{
public:
    static constexpr std::size_t DefaultLimit = 100;

    /// Model must outlive the history.
    explicit TColorListHistory(TColorListModel &Model, std::size_t Limit = DefaultLimit);

    /// A new entry on top (a capture, a typed or pasted value).
    void AddCurrentColor(TColor Color);
    /// Entry Index takes a new colour; an index outside the list records nothing.
    void SetColor(int Index, TColor Color);
    /// Removes entry Index; an index outside the list records nothing.
    void Delete(int Index);
    /// Removes every entry; an empty list records nothing.
    void Clear();
    /// The drop of a drag (see TColorListModel::MoveEntry); a move that changes nothing
    /// records nothing.
    void MoveEntry(int DragIndex, int DropIndex);
    /// Replaces the comment of Color; the same text again records nothing.
    void SetComment(TColor Color, std::string_view Text);
    /// Replaces the entries and the comments, as opening a file does.
    void ReplaceAll(std::vector<TColor> Colors, TComments Comments);

    bool CanUndo() const { return !FUndo.empty(); }
    bool CanRedo() const { return !FRedo.empty(); }
    /// Takes back the latest step that is not undone yet; false when there is none.
    bool Undo();
    /// Does again the latest undone step; false when there is none.
    bool Redo();
    /// Forgets every step (the list a program starts with is not a step of the user's).
    void Forget();

private:
    struct TAdded
    {
        TColor Color;
    };
    struct TRecoloured
    {
        int Index;
        TColor Before;
        TColor After;
    };
    struct TDeleted
    {
        int Index;
        TColor Color;
    };
    struct TCleared
    {
        std::vector<TColor> Colors;
    };
    struct TMoved
    {
        int DragIndex;
        int DropIndex;
    };
    struct TCommented
    {
        TColor Color;
        std::string Before;
        std::string After;
    };
    struct TReplaced
    {
        std::vector<TColor> ColorsBefore;
        TComments CommentsBefore;
        std::vector<TColor> ColorsAfter;
        TComments CommentsAfter;
    };
    using TStep = std::variant<TAdded, TRecoloured, TDeleted, TCleared, TMoved, TCommented, TReplaced>;

    void Record(TStep Step);
    void Apply(const TStep &Step);
    void Revert(const TStep &Step);

    TColorListModel &FModel;
    std::size_t FLimit;
    std::deque<TStep> FUndo;
    std::vector<TStep> FRedo;
};
