/*
 * Tests undo and redo of changes to a colour list. Commands go through TColorListHistory, which
 * applies them to the TColorListModel it was given and records a step when something changed. The
 * tests take snapshots of the model before and after, then compare them with what Undo and Redo
 * bring back. Changing the model directly records no step, and the tests use that to set up a
 * starting list.
 */
#include "list/ColorListHistory.h"

#include "list/ColorListModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr TColor A = 0x0000AA;
constexpr TColor B = 0x0000BB;
constexpr TColor C = 0x0000CC;
constexpr TColor D = 0x0000DD;

// What a user sees of the list: the entries top first, their comments and the selection.
struct TListState
{
    std::vector<TColor> Colors;
    // Runs parallel to Colors, so entries of the same colour repeat the same comment.
    std::vector<std::string> Comments;
    int Selected;
    // Includes the selection. The tests that run through all the commands compare Colors and
    // Comments separately instead, so they make no demand on the selection.
    bool operator==(const TListState &) const = default;
};

// GoogleTest finds this by its name and argument type when it prints a failed comparison. The
// stream returns to decimal after each colour, so the selected index is not printed in hex.
void PrintTo(const TListState &State, std::ostream *Out)
{
    *Out << "{";
    for (std::size_t Index = 0; Index < State.Colors.size(); ++Index)
        *Out << std::hex << State.Colors[Index] << std::dec << " '" << State.Comments[Index] << "', ";
    *Out << "selected " << State.Selected << "}";
}

TListState StateOf(const TColorListModel &Model)
{
    TListState State{Model.Colors(), {}, Model.SelectedIndex()};
    for (const TColor Color : Model.Colors())
        State.Comments.push_back(Model.Comments().GetComment(Color));
    return State;
}

struct THistoryFixture
{
    TColorListModel Model;
    // Must stay below Model: members are built in order of declaration, and the history needs a
    // finished model.
    TColorListHistory History{Model};

    // [a 'sky', b, c, d], c selected, and no step recorded yet.
    THistoryFixture()
    {
        TComments Comments;
        Comments.SetComment(A, "sky", false);
        // Set on the model and not through the history, so CanUndo is false at the start of each
        // test.
        Model.ReplaceAll({A, B, C, D}, Comments);
        Model.SetSelectedIndex(2);
    }
};

struct TCommandCase
{
    const char *Name;
    std::function<void(TColorListHistory &)> Command;
};

// Indexes refer to the fixture's list [A, B, C, D], and each command must change it. For example,
// DragDown gives {B, C, D, A} and DragUp gives {A, D, B, C}.
const TCommandCase Commands[] = {
    {"Capture", [](TColorListHistory &H) { H.AddCurrentColor(D); }},
    {"EditColour", [](TColorListHistory &H) { H.SetColor(1, C); }},
    {"DeleteSelected", [](TColorListHistory &H) { H.Delete(2); }},
    {"DeleteTop", [](TColorListHistory &H) { H.Delete(0); }},
    {"Clear", [](TColorListHistory &H) { H.Clear(); }},
    {"DragDown", [](TColorListHistory &H) { H.MoveEntry(0, 3); }},
    {"DragUp", [](TColorListHistory &H) { H.MoveEntry(3, 1); }},
    {"Comment", [](TColorListHistory &H) { H.SetComment(A, "sea"); }},
    {"CommentNew", [](TColorListHistory &H) { H.SetComment(B, "grass"); }},
    {"CommentCleared", [](TColorListHistory &H) { H.SetComment(A, ""); }},
    {"Open",
     [](TColorListHistory &H) {
         TComments Comments;
         Comments.SetComment(B, "opened", false);
         H.ReplaceAll({B, 0xFF00000B}, Comments);
     }},
};

TEST(ColorListHistory, UndoBringsBackTheListAndRedoTheChangeForEveryCommand)
{
    for (const TCommandCase &Row : Commands) {
        SCOPED_TRACE(Row.Name);
        // A new fixture for each row, so that no command sees the list or the steps of the one
        // before.
        THistoryFixture F;
        const TListState Before = StateOf(F.Model);
        Row.Command(F.History);
        const TListState After = StateOf(F.Model);
        // Guards the table: a command without effect would make the comparisons below pass for
        // nothing.
        ASSERT_NE(After.Colors == Before.Colors && After.Comments == Before.Comments, true)
            << "the command changed nothing";
        ASSERT_TRUE(F.History.CanUndo());
        ASSERT_FALSE(F.History.CanRedo());

        ASSERT_TRUE(F.History.Undo());
        const TListState Undone = StateOf(F.Model);
        EXPECT_EQ(Undone.Colors, Before.Colors);
        EXPECT_EQ(Undone.Comments, Before.Comments);
        // One undo empties the history, so each command counts as exactly one step.
        EXPECT_FALSE(F.History.CanUndo());
        ASSERT_TRUE(F.History.Redo());
        const TListState Redone = StateOf(F.Model);
        EXPECT_EQ(Redone.Colors, After.Colors);
        EXPECT_EQ(Redone.Comments, After.Comments);
        EXPECT_FALSE(F.History.Redo());
    }
}

TEST(ColorListHistory, StepsComeBackInReverseOrderThroughEveryKindOfChange)
{
    THistoryFixture F;
    std::vector<TListState> States{StateOf(F.Model)};
    // The whole stores are kept because StateOf shows comments of listed colours only. After Clear
    // the list is empty, yet the three comment commands still change the store and count as steps.
    std::vector<TComments> Stores{F.Model.Comments()};
    // Run in a row, some commands find nothing to change (a delete after the clear):
    // those are no steps.
    for (const TCommandCase &Row : Commands) {
        Row.Command(F.History);
        const TListState State = StateOf(F.Model);
        if (State.Colors != States.back().Colors || Stores.back() != F.Model.Comments()) {
            States.push_back(State);
            Stores.push_back(F.Model.Comments());
        }
    }
    // Run in a row, the commands give ten states: the start, five up to Clear, three comment
    // changes and the opened list. The two drags find an empty list.
    ASSERT_GT(States.size(), 6u);
    // The last state is the current one, so the walk back starts one before it, and each earlier
    // state takes one Undo.
    for (auto State = States.rbegin() + 1; State != States.rend(); ++State) {
        ASSERT_TRUE(F.History.Undo());
        EXPECT_EQ(StateOf(F.Model).Colors, State->Colors);
        EXPECT_EQ(StateOf(F.Model).Comments, State->Comments);
    }
    EXPECT_FALSE(F.History.Undo());
    for (auto State = States.begin() + 1; State != States.end(); ++State) {
        ASSERT_TRUE(F.History.Redo());
        EXPECT_EQ(StateOf(F.Model).Colors, State->Colors);
        EXPECT_EQ(StateOf(F.Model).Comments, State->Comments);
    }
}

// The deleted entry C was selected. Undo has to restore its place, index 2, and the selection too,
// so here the full state is compared.
TEST(ColorListHistory, AnUndoneDeleteComesBackSelectedWhereItWas)
{
    THistoryFixture F;
    F.History.Delete(F.Model.SelectedIndex());
    EXPECT_EQ(F.Model.SelectedIndex(), -1);
    F.History.Undo();
    EXPECT_EQ(StateOf(F.Model), (TListState{{A, B, C, D}, {"sky", "", "", ""}, 2}));
}

TEST(ColorListHistory, ACaptureAfterADeleteIsUndoneFirst)
{
    // A capture moves every entry down by one: undoing it first keeps the deleted entry's
    // place right.
    THistoryFixture F;
    // The list goes from {A, C, D} to {D, A, C, D}. The first undo removes the top D, and the
    // second puts B back at index 1.
    F.History.Delete(1);
    F.History.AddCurrentColor(D);
    F.History.Undo();
    F.History.Undo();
    EXPECT_EQ(F.Model.Colors(), (std::vector<TColor>{A, B, C, D}));
}

TEST(ColorListHistory, ANewChangeForgetsTheUndoneSteps)
{
    THistoryFixture F;
    F.History.Delete(0);
    F.History.Undo();
    ASSERT_TRUE(F.History.CanRedo());
    // The undone delete of index 0 no longer fits the list after this change, so it must be
    // dropped from the redo steps.
    F.History.Delete(3);
    EXPECT_FALSE(F.History.CanRedo());
    EXPECT_FALSE(F.History.Redo());
    EXPECT_EQ(F.Model.Colors(), (std::vector<TColor>{A, B, C}));
}

TEST(ColorListHistory, ChangesThatChangeNothingAreNoSteps)
{
    TColorListModel Model;
    TColorListHistory History(Model);
    History.Clear();
    History.Delete(0);
    History.SetColor(0, A);
    History.AddCurrentColor(A);
    // Takes back the one command so far that did change something, which leaves no step to undo.
    History.Undo();
    // Added directly to the model, so the two entries exist for the calls below without being
    // steps.
    Model.AddCurrentColor(A);
    Model.AddCurrentColor(B);
    History.MoveEntry(0, 0);
    History.MoveEntry(0, -1);
    History.SetComment(A, "");
    EXPECT_FALSE(History.CanUndo());
}

// Of 150 captures, the oldest 50 steps are dropped. Undoing the other 100 leaves colours 0 to 49,
// with 49 on top.
TEST(ColorListHistory, KeepsTheLastHundredSteps)
{
    TColorListModel Model;
    TColorListHistory History(Model);
    for (TColor Color = 0; Color < 150; ++Color)
        History.AddCurrentColor(Color);
    int Undone = 0;
    while (History.Undo())
        ++Undone;
    EXPECT_EQ(Undone, 100);
    EXPECT_EQ(Model.Count(), 50);
    EXPECT_EQ(Model.Color(0), TColor(49));
}

TEST(ColorListHistory, ForgetLeavesTheListAndNothingToUndo)
{
    THistoryFixture F;
    F.History.Clear();
    // Leaves a step to redo, so that Forget has something to clear on that side.
    F.History.Undo();
    F.History.Forget();
    EXPECT_FALSE(F.History.CanUndo());
    EXPECT_FALSE(F.History.CanRedo());
    EXPECT_EQ(F.Model.Colors(), (std::vector<TColor>{A, B, C, D}));
}

} // namespace
