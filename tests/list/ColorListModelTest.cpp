/*
 * Tests the list model behind the colour list view: entries from the top down, one selected index
 * and a store of comments. Comments are looked up by colour, so they are shared between equal
 * entries and outlive the entries themselves. The tests change the model through its methods, then
 * read it back through its accessors or Qt's data roles, and count Qt signals where views depend
 * on them. An index outside the list is treated as no entry.
 */
#include "list/ColorListModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Four distinct colours named after their places in the list [a, b, c, d].
constexpr TColor A = 0x0000AA;
constexpr TColor B = 0x0000BB;
constexpr TColor C = 0x0000CC;
constexpr TColor D = 0x0000DD;

struct TModelFixture
{
    TColorListModel Model;
    // A reference to the store inside Model, so it must be declared after it. It keeps showing the
    // current comments even after ReplaceAll.
    TComments &Comments = Model.Comments();

    // AddCurrentColor puts each colour on top, so add from the bottom up.
    void Fill(const std::vector<TColor> &TopFirst)
    {
        for (auto It = TopFirst.rbegin(); It != TopFirst.rend(); ++It) {
            Model.AddCurrentColor(*It);
        }
    }
};

// A new entry goes to index 0 and pushes the others down. Adding A a second time makes a second
// entry and does not move the first.
TEST(ColorListModel, AddedColoursGoOnTopAndDuplicatesStay)
{
    TModelFixture F;
    F.Model.AddCurrentColor(A);
    F.Model.AddCurrentColor(B);
    F.Model.AddCurrentColor(A);
    EXPECT_EQ(F.Model.Colors(), (std::vector<TColor>{A, B, A}));
    EXPECT_EQ(F.Model.rowCount(), 3);
    EXPECT_EQ(F.Comments.Count(), 0u) << "adding creates no comment";
}

// The top byte is cut off, so clNone and 0xFFFFFFFF both become plain white, 0xFFFFFF.
TEST(ColorListModel, EntriesHoldTheLowThreeBytes)
{
    TModelFixture F;
    F.Model.AddCurrentColor(clNone);
    F.Model.AddCurrentColor(0xFFFFFFFF);
    EXPECT_EQ(F.Model.Colors(), (std::vector<TColor>{0xFFFFFF, 0xFFFFFF}));
}

TEST(ColorListModel, EntriesOfOneColourShareTheirComment)
{
    TModelFixture F;
    F.Fill({A, B, A});
    // Set once, yet rows 0 and 2 both show it, because the comment is looked up by the entry's
    // colour.
    F.Comments.SetComment(A, "sky", false);
    EXPECT_EQ(F.Model.data(F.Model.index(0), TColorListModel::CommentRole).toString(), "sky");
    EXPECT_EQ(F.Model.data(F.Model.index(2), TColorListModel::CommentRole).toString(), "sky");
    EXPECT_EQ(F.Model.data(F.Model.index(1), TColorListModel::CommentRole).toString(), "");
    EXPECT_EQ(F.Model.data(F.Model.index(1), TColorListModel::ColorRole).toUInt(), B);
}

TEST(ColorListModel, DisplayTextIsTheColourTextThenTheComment)
{
    TModelFixture F;
    F.Fill({A, B});
    F.Comments.SetComment(A, "sky", false);
    F.Comments.SetComment(B, "", false);
    EXPECT_EQ(F.Model.EntryText(0), "") << "no text without a text function";
    // The model does not format colours itself. A is 0x0000AA with red in the low byte, so its
    // HTML text is "AA0000", and the comment follows after a space.
    F.Model.SetTextFunction([](TColor Color) { return FormatColor(Color, TDisplayType::HTML, false); });
    EXPECT_EQ(F.Model.data(F.Model.index(0), Qt::DisplayRole).toString(), "AA0000 sky");
    // An empty comment adds no space at the end.
    EXPECT_EQ(F.Model.EntryText(1), "BB0000");
    // Row 2 lies beyond the two entries, so data returns an invalid value instead of reading past
    // the list.
    EXPECT_FALSE(F.Model.data(F.Model.index(2), Qt::DisplayRole).isValid());
}

// Removing entries leaves the store alone, so a colour that is added again gets its old comment
// back.
TEST(ColorListModel, DeletingOrClearingKeepsTheComments)
{
    TModelFixture F;
    F.Fill({A, B});
    F.Comments.SetComment(A, "sky", false);
    F.Model.Delete(0);
    EXPECT_EQ(F.Model.Colors(), (std::vector<TColor>{B}));
    F.Model.Clear();
    EXPECT_EQ(F.Model.Count(), 0);
    F.Model.AddCurrentColor(A);
    EXPECT_EQ(F.Model.data(F.Model.index(0), TColorListModel::CommentRole).toString(), "sky");
}

// The comment shown follows the new colour, because it is looked up and not kept with the entry.
TEST(ColorListModel, EditingAColourKeepsItsPlaceAndShowsTheNewColoursComment)
{
    TModelFixture F;
    F.Fill({A, B, C});
    F.Comments.SetComment(D, "dark", false);
    F.Model.SetColor(1, D);
    EXPECT_EQ(F.Model.Colors(), (std::vector<TColor>{A, D, C}));
    EXPECT_EQ(F.Model.data(F.Model.index(1), TColorListModel::CommentRole).toString(), "dark");
    // Index 5 is outside the three entries, so the call is ignored.
    F.Model.SetColor(5, A);
    EXPECT_EQ(F.Model.Colors(), (std::vector<TColor>{A, D, C}));
}

TEST(ColorListModel, SelectionFollowsItsEntry)
{
    TModelFixture F;
    std::vector<int> Signalled;
    QObject::connect(&F.Model, &TColorListModel::SelectedIndexChanged,
                     [&Signalled](int Index) { Signalled.push_back(Index); });
    // Filling emits no selection signal, since nothing is selected while the entries are inserted.
    F.Fill({A, B, C});
    EXPECT_EQ(F.Model.SelectedIndex(), -1);
    F.Model.SetSelectedIndex(1);
    F.Model.AddCurrentColor(D);
    EXPECT_EQ(F.Model.SelectedIndex(), 2) << "the selected entry moved down with the insertion";
    EXPECT_EQ(F.Model.Color(F.Model.SelectedIndex()), B);
    F.Model.Delete(0);
    EXPECT_EQ(F.Model.SelectedIndex(), 1);
    // Removes C, which is below the selected B. The index stays 1 and no signal is sent.
    F.Model.Delete(2);
    EXPECT_EQ(F.Model.SelectedIndex(), 1) << "removing an entry below keeps the selection";
    F.Model.DeleteSelected();
    EXPECT_EQ(F.Model.SelectedIndex(), -1);
    EXPECT_EQ(F.Model.Colors(), (std::vector<TColor>{A}));
    // One signal for each real change of the index: 1 when selected, 2 after the insertion, 1
    // after the top entry goes and -1 when the selected entry is deleted.
    EXPECT_EQ(Signalled, (std::vector<int>{1, 2, 1, -1}));
}

TEST(ColorListModel, SelectingOutsideTheListSelectsNone)
{
    TModelFixture F;
    F.Fill({A, B});
    F.Model.SetSelectedIndex(1);
    // Index 2 is one past the end. It clears the selection and does not keep the earlier index 1.
    F.Model.SetSelectedIndex(2);
    EXPECT_EQ(F.Model.SelectedIndex(), -1);
    F.Model.SetSelectedIndex(0);
    F.Model.SetSelectedIndex(-5);
    EXPECT_EQ(F.Model.SelectedIndex(), -1);
}

// With nothing selected, or with an index just past the end, the list stays as it is.
TEST(ColorListModel, DeletingWithoutSelectionDoesNothing)
{
    TModelFixture F;
    F.Fill({A, B});
    F.Model.DeleteSelected();
    F.Model.Delete(2);
    EXPECT_EQ(F.Model.Colors(), (std::vector<TColor>{A, B}));
}

// The old index could still be valid for the new entries, but it would point to an unrelated
// colour, so it is dropped.
TEST(ColorListModel, ClearingOrReplacingSelectsNone)
{
    TModelFixture F;
    F.Fill({A, B});
    F.Model.SetSelectedIndex(0);
    F.Model.Clear();
    EXPECT_EQ(F.Model.SelectedIndex(), -1);

    F.Fill({A, B});
    F.Model.SetSelectedIndex(1);
    F.Model.ReplaceAll({C}, TComments());
    EXPECT_EQ(F.Model.SelectedIndex(), -1);
}

TEST(ColorListModel, ReplacingSwapsEntriesAndTheWholeCommentStore)
{
    TModelFixture F;
    F.Fill({A, B});
    F.Comments.SetComment(A, "old", false);
    TComments Opened;
    Opened.SetComment(C, "new", false);
    int Resets = 0;
    QObject::connect(&F.Model, &QAbstractItemModel::modelReset, [&Resets] { ++Resets; });
    F.Model.ReplaceAll({C, D, C}, Opened);
    // A single reset covers both entries and comments, so a view reloads once.
    EXPECT_EQ(Resets, 1);
    EXPECT_EQ(F.Model.Colors(), (std::vector<TColor>{C, D, C}));
    // The reference taken before the replacement still leads to the model's store, now with the
    // new content.
    EXPECT_EQ(F.Comments.GetComment(A), "") << "the window's store itself was replaced";
    EXPECT_EQ(F.Comments.GetComment(C), "new");
}

struct TMoveCase
{
    const char *Name;
    int DragIndex;
    int DropIndex;
    std::vector<TColor> After;
};

// The dragged entry ends up at DropIndex, counted after it has been taken out. For 1 to 3,
// removing B leaves {A, C, D}, and inserting at 3 gives {A, C, D, B}. For 2 to 1, removing C
// leaves {A, B, D}, and inserting at 1 gives {A, C, B, D}.
const TMoveCase MoveCases[] = {
    {"TopOntoBottomGoesBelowIt", 0, 3, {B, C, D, A}},
    {"BottomOntoTopGoesAboveIt", 3, 0, {D, A, B, C}},
    {"OntoTheNextEntryBelowSwaps", 0, 1, {B, A, C, D}},
    {"OntoTheEntryAboveGoesAboveIt", 2, 1, {A, C, B, D}},
    {"MiddleOntoBottom", 1, 3, {A, C, D, B}},
    {"OntoItselfStays", 2, 2, {A, B, C, D}},
    {"DropBelowTheLastEntryDoesNothing", 1, -1, {A, B, C, D}},
    {"DragBegunBelowTheEntriesDoesNothing", -1, 2, {A, B, C, D}},
    {"StaleDragIndexDoesNothing", 4, 0, {A, B, C, D}},
    {"DropIndexOutsideDoesNothing", 0, 4, {A, B, C, D}},
};

TEST(ColorListModel, DragAndDropMovesOneEntry)
{
    for (const TMoveCase &Row : MoveCases) {
        SCOPED_TRACE(Row.Name);
        TModelFixture F;
        F.Fill({A, B, C, D});
        const bool Moved = F.Model.MoveEntry(Row.DragIndex, Row.DropIndex);
        EXPECT_EQ(F.Model.Colors(), Row.After);
        // The return value tells whether the order changed, so dropping an entry on itself gives
        // false just as a bad index does. The four colours differ, so no real move can go
        // unnoticed.
        EXPECT_EQ(Moved, Row.After != (std::vector<TColor>{A, B, C, D}));
    }
}

// The comment needs no move of its own: it belongs to the colour and shows up wherever that entry
// lands.
TEST(ColorListModel, CommentsMoveWithTheirColours)
{
    TModelFixture F;
    F.Fill({A, B, C, D});
    F.Comments.SetComment(A, "first", false);
    F.Model.MoveEntry(0, 3);
    EXPECT_EQ(F.Model.data(F.Model.index(3), TColorListModel::CommentRole).toString(), "first");
    EXPECT_EQ(F.Model.data(F.Model.index(0), TColorListModel::CommentRole).toString(), "");
}

// Selected and SelectedAfter are indexes before and after the move, with -1 for none.
struct TMoveSelectionCase
{
    const char *Name;
    int Selected;
    int DragIndex;
    int DropIndex;
    int SelectedAfter;
};

// Entries between the two ends shift by one towards the gap. Moving 0 to 3 takes index 2 to 1, and
// moving 3 to 0 takes index 1 to 2. An index outside the range, such as 3 in a move from 0 to 2,
// is untouched.
constexpr TMoveSelectionCase MoveSelectionCases[] = {
    {"DraggedEntryStaysSelected", 0, 0, 3, 3}, {"EntryBetweenMovesUp", 2, 0, 3, 1},
    {"EntryBetweenMovesDown", 1, 3, 0, 2},     {"EntryOutsideTheRangeStays", 3, 0, 2, 3},
    {"NoSelectionStaysNone", -1, 0, 3, -1},
};

TEST(ColorListModel, SelectionFollowsItsEntryThroughAMove)
{
    for (const TMoveSelectionCase &Row : MoveSelectionCases) {
        SCOPED_TRACE(Row.Name);
        TModelFixture F;
        F.Fill({A, B, C, D});
        F.Model.SetSelectedIndex(Row.Selected);
        // Read before the move, to prove afterwards that the selection still marks the same
        // colour. For the row without a selection the value is not compared.
        const TColor SelectedColor = F.Model.Color(Row.Selected);
        F.Model.MoveEntry(Row.DragIndex, Row.DropIndex);
        EXPECT_EQ(F.Model.SelectedIndex(), Row.SelectedAfter);
        if (Row.SelectedAfter >= 0) {
            EXPECT_EQ(F.Model.Color(Row.SelectedAfter), SelectedColor);
        }
    }
}

// Moves are announced with rowsMoved. The second call reverses the first, and the third drops an
// entry on itself and must stay silent, so two signals are counted.
TEST(ColorListModel, MovesReportThemselvesToViews)
{
    TModelFixture F;
    F.Fill({A, B, C, D});
    int Moves = 0;
    QObject::connect(&F.Model, &QAbstractItemModel::rowsMoved, [&Moves] { ++Moves; });
    F.Model.MoveEntry(0, 3);
    F.Model.MoveEntry(3, 0);
    F.Model.MoveEntry(1, 1);
    EXPECT_EQ(Moves, 2);
    EXPECT_EQ(F.Model.Colors(), (std::vector<TColor>{A, B, C, D}));
}

} // namespace

TEST(ColorListModel, EditingACommentRepaintsEveryEntryOfThatColourOnly)
{
    TModelFixture F;
    F.Fill({A, B, A});
    std::vector<int> Changed;
    QObject::connect(&F.Model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &First, const QModelIndex &Last) {
                         // Ranges are expanded into rows, so the model may signal row by row or in
                         // blocks. One block from 0 to 2 would still fail, as it includes row 1
                         // with the other colour.
                         for (int Row = First.row(); Row <= Last.row(); ++Row) {
                             Changed.push_back(Row);
                         }
                     });
    // The extra high byte must be dropped before the lookup, or neither entry of A would match.
    F.Model.SetComment(A | 0x01000000, "sky");
    EXPECT_EQ(Changed, (std::vector<int>{0, 2}));
    EXPECT_EQ(F.Model.data(F.Model.index(2), TColorListModel::CommentRole).toString(), "sky");
    EXPECT_EQ(F.Comments.GetComment(A), "sky");
}
