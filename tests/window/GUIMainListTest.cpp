// The colour list's commands at the main window: copying, commenting, editing an entry's
// colour, deleting, clearing and reordering by drag and drop, with the dialogs answered
// by the tests.
#include "window/GUIMain.h"

#include "lang/GUILang.h"
#include "list/ColorListModel.h"
#include "list/CommentStore.h"
#include "support/MainWindowFixture.h"
#include "window/GUIColorListView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using TestSupport::Child;

// Shorthands for driving the colour list. Selecting and reading go through the model,
// Window->ColorList(), while drags go through the view, so the tests also cover how the two stay
// in step. SetEntries, Entries, Comment and Dialogs come from the base fixture. A test sets the
// answer of a dialog in Dialogs before it triggers the command that opens it.
class ColorListCommands : public TestSupport::TMainWindowTest
{
protected:
    // An index of -1 leaves nothing selected, and Selected() reports the same value for no
    // selection.
    void Select(int Index) { Window->ColorList().SetSelectedIndex(Index); }
    int Selected() { return Window->ColorList().SelectedIndex(); }
    // The entry's text as the list shows it, in the notation selected now.
    std::string Shown(int Index) { return Window->ColorList().EntryText(Index); }

    // Calls the two halves of a drag directly, without mouse events. StartDrag has to come first,
    // because DragDrop is given only the target and relies on the entry noted at the start. Either
    // index may be -1, for a place without an entry.
    void Drag(int From, int To)
    {
        Child<TColorListView>(*Window, "lbDraw")->StartDrag(From);
        Child<TColorListView>(*Window, "lbDraw")->DragDrop(To);
    }

    // Needed where a test sends real mouse or key events: rows have a usable place on screen, and
    // the list can take the focus, only in a shown window.
    void ShowWindow()
    {
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }
};

// Entries a, b, c, d stand for four different colours.
constexpr TColor A = 0x0000AA, B = 0x0000BB, C = 0x0000CC, D = 0x0000DD;

// One drag on the list A, B, C, D, with the complete order expected after it.
struct TDragCase
{
    const char *Name;
    int DragIndex; // the entry under the pointer where the drag began, -1 for none
    int DropIndex; // the entry under the drop point, -1 below the last one
    std::vector<TColor> Expected;
};

TEST_F(ColorListCommands, DragAndDropMovesTheDraggedEntryOntoTheDropTarget)
{
    // The moved entry ends up at the index of its target, whichever way it travels. Dragging 0
    // onto 3 takes A out and puts it back at 3, giving B, C, D, A; dragging 3 onto 0 gives D, A,
    // B, C.
    const TDragCase Cases[] = {
        {"TopOntoLastGoesBelowIt", 0, 3, {B, C, D, A}},
        {"LastOntoTopGoesAboveIt", 3, 0, {D, A, B, C}},
        {"DownOntoTheNextEntry", 1, 2, {A, C, B, D}},
        {"UpOntoTheEntryAbove", 2, 1, {A, C, B, D}},
        {"OntoItselfStays", 2, 2, {A, B, C, D}},
        {"BelowTheLastEntryDoesNothing", 0, -1, {A, B, C, D}},
        {"DragFromTheEmptyAreaDoesNothing", -1, 1, {A, B, C, D}},
    };
    for (const TDragCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // Filled anew for each row, since the row before may have left another order.
        SetEntries({A, B, C, D}, {{A, "first"}});
        Drag(Row.DragIndex, Row.DropIndex);
        EXPECT_EQ(Entries(), Row.Expected);
        // Comments belong to colours, so they travel with the moved entry.
        const std::vector<TColor> Now = Entries();
        // Finds where A went, so the comment is checked at its new place and not at a fixed index.
        const auto Moved = std::find(Now.begin(), Now.end(), A) - Now.begin();
        // The lowest byte of a TColor is red and the HTML notation writes red first, so 0x0000AA
        // reads AA0000.
        EXPECT_EQ(Shown(static_cast<int>(Moved)), "AA0000 first");
    }
}

TEST_F(ColorListCommands, ADragThatBeganOnTheEmptyAreaForgetsTheEarlierDrag)
{
    SetEntries({A, B, C, D});
    Drag(0, 3);
    // Ends the test if the first drag did not take A to the bottom, because the last check
    // compares with this order.
    ASSERT_EQ(Entries(), (std::vector<TColor>{B, C, D, A}));
    Drag(-1, 0);
    EXPECT_EQ(Entries(), (std::vector<TColor>{B, C, D, A}));
}

TEST_F(ColorListCommands, TheDraggedEntryStaysSelected)
{
    SetEntries({A, B, C, D});
    Select(0);
    Drag(0, 3);
    // The selection follows the entry, not the index: A was selected at 0 and is still selected at
    // 3. The view is checked as well, since it has to show the same row as the model.
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(Child<TColorListView>(*Window, "lbDraw")->SelectedRow(), 3);
}

TEST_F(ColorListCommands, CommentingSetsTheTextSharedByEveryEntryOfTheColour)
{
    SetEntries({Red, Green, Red}, {{Red, "Warm"}});
    // Picks the second of the two red entries, so that a change in entry 0 can only come from the
    // shared colour.
    Select(2);
    QString Caption, Preset;
    // Receives the dialog's caption and the text it opens with, and returns the user's answer. An
    // optional without a value means Cancel.
    Dialogs.OnInputText = [&](const QString &DialogCaption, const QString &Text) {
        Caption = DialogCaption;
        Preset = Text;
        return std::optional<QString>(QStringLiteral("Signal red"));
    };
    // The dialog is answered before trigger() returns, so the captured values can be checked right
    // away.
    Child<QAction>(*Window, "acComment")->trigger();

    EXPECT_EQ(Caption, Child<QAction>(*Window, "acComment")->text());
    EXPECT_EQ(Caption, QStringLiteral("Comment Colour"));
    EXPECT_EQ(Preset, QStringLiteral("Warm"));
    // The new text replaces the old one; it is not merged into it.
    EXPECT_EQ(Comment(Red), "Signal red");
    EXPECT_EQ(Shown(0), "FF0000 Signal red");
    EXPECT_EQ(Shown(2), "FF0000 Signal red");
    EXPECT_EQ(Shown(1), "00FF00");
}

TEST_F(ColorListCommands, AnEmptyCommentClearsItFromEveryEntryOfTheColour)
{
    SetEntries({Red, Red}, {{Red, "Warm"}});
    Select(0);
    // An optional that holds an empty string is OK with no text, which clears the comment. It
    // differs from the empty optional of the next test, which is Cancel.
    Dialogs.OnInputText = [](const QString &, const QString &) { return std::optional<QString>(QString()); };
    Child<QAction>(*Window, "acComment")->trigger();
    EXPECT_EQ(Comment(Red), "");
    EXPECT_EQ(Shown(0), "FF0000");
    EXPECT_EQ(Shown(1), "FF0000");
}

TEST_F(ColorListCommands, CancellingTheCommentDialogChangesNothing)
{
    SetEntries({Red}, {{Red, "Warm"}});
    Select(0);
    // No value at all stands for Cancel, so the old comment has to survive.
    Dialogs.OnInputText = [](const QString &, const QString &) { return std::optional<QString>(); };
    Child<QAction>(*Window, "acComment")->trigger();
    EXPECT_EQ(Comment(Red), "Warm");
}

TEST_F(ColorListCommands, TheCommentDialogIsTitledInTheCurrentLanguage)
{
    // Changing the language is followed by TranslateCaptions(), which brings the captions of the
    // existing window up to date.
    Language().SetLanguage("German");
    Window->TranslateCaptions();
    SetEntries({Red});
    Select(0);
    QString Caption;
    Dialogs.OnInputText = [&](const QString &DialogCaption, const QString &) {
        Caption = DialogCaption;
        // Cancels, because only the caption matters here.
        return std::optional<QString>();
    };
    Child<QAction>(*Window, "acComment")->trigger();
    EXPECT_EQ(Caption, QStringLiteral("Farbe kommentieren"));
}

TEST_F(ColorListCommands, DoubleClickEditsTheEntryColourInPlace)
{
    ShowWindow();
    SetEntries({Red, Green, Blue}, {{Green, "Leaf"}, {Orange, "Juice"}});
    // A copy by value, so it keeps the state before the edit for the comparison at the end.
    const TComments CommentsBefore = Window->Comments();
    std::optional<TColor> Preset;
    Dialogs.OnChooseColor = [&](TColor Initial) {
        Preset = Initial;
        return std::optional<TColor>(Orange);
    };
    // visualRect() gives coordinates within the viewport, which is why the mouse events below go
    // to the viewport and not to the list itself.
    const QRect Row = Child<TColorListView>(*Window, "lbDraw")->visualRect(Window->ColorList().index(1));
    // A double click as the desktop delivers it: a click, then a second press that comes
    // as the double-click event, then its release.
    QTest::mouseClick(Child<TColorListView>(*Window, "lbDraw")->viewport(), Qt::LeftButton, {}, Row.center());
    QTest::mouseDClick(Child<TColorListView>(*Window, "lbDraw")->viewport(), Qt::LeftButton, {},
                       Row.center());
    QTest::mouseRelease(Child<TColorListView>(*Window, "lbDraw")->viewport(), Qt::LeftButton, {},
                        Row.center());

    // The dialog has to open with the colour the entry had before the edit.
    EXPECT_EQ(Preset, Green);
    EXPECT_EQ(Entries(), (std::vector<TColor>{Red, Orange, Blue}));
    EXPECT_EQ(Selected(), 1);
    // The comments stay with the colours: the entry now shows its new colour's comment.
    EXPECT_TRUE(Window->Comments() == CommentsBefore);
    // "Juice" was stored for orange before any entry had that colour. Once the entry turns orange
    // it shows that comment, and "Leaf" stays with green.
    EXPECT_EQ(Shown(1), "FF8000 Juice");
}

TEST_F(ColorListCommands, CancellingTheColourDialogChangesNothing)
{
    SetEntries({Red, Green});
    Select(1);
    Dialogs.OnChooseColor = [](TColor) { return std::optional<TColor>(); };
    // The signal is emitted directly, so the window need not be shown for this test.
    emit Child<TColorListView>(*Window, "lbDraw")->doubleClicked(Window->ColorList().index(1));
    EXPECT_EQ(Entries(), (std::vector<TColor>{Red, Green}));
}

TEST_F(ColorListCommands, DoubleClickWithoutASelectionOpensNoDialog)
{
    SetEntries({Red, Green});
    // The fixture's colour dialog fails the test if it opens.
    emit Child<TColorListView>(*Window, "lbDraw")->doubleClicked(QModelIndex());
    EXPECT_EQ(Entries(), (std::vector<TColor>{Red, Green}));
}

TEST_F(ColorListCommands, TheDeleteKeyDeletesTheSelectedEntryOnly)
{
    ShowWindow();
    SetEntries({Red, Green, Blue}, {{Green, "Leaf"}});
    Select(1);
    Child<TColorListView>(*Window, "lbDraw")->setFocus();
    // A neighbouring key comes first, to show that deleting is bound to Delete alone.
    QTest::keyClick(Child<TColorListView>(*Window, "lbDraw"), Qt::Key_Backspace);
    EXPECT_EQ(Entries(), (std::vector<TColor>{Red, Green, Blue}));

    QTest::keyClick(Child<TColorListView>(*Window, "lbDraw"), Qt::Key_Delete);
    EXPECT_EQ(Entries(), (std::vector<TColor>{Red, Blue}));
    // The selection is dropped and does not pass to the entry that moves up, so a second press
    // cannot delete another colour.
    EXPECT_EQ(Selected(), -1);
    // Deleting removes the entry only; the comment remains stored for the colour.
    EXPECT_EQ(Comment(Green), "Leaf");

    // With nothing selected the key does nothing.
    QTest::keyClick(Child<TColorListView>(*Window, "lbDraw"), Qt::Key_Delete);
    EXPECT_EQ(Entries(), (std::vector<TColor>{Red, Blue}));
}

TEST_F(ColorListCommands, ADeletedColourCapturedAgainShowsItsEarlierComment)
{
    SetEntries({Red, Green}, {{Green, "Leaf"}});
    Select(1);
    Child<QAction>(*Window, "acDelete")->trigger();
    ASSERT_EQ(Entries(), (std::vector<TColor>{Red}));
    // Called with true, this puts the colour into the list at the top, as a capture would: Green
    // lands at 0, before Red.
    Window->PickLoop().SetCurrentColor(Green, true);
    EXPECT_EQ(Entries(), (std::vector<TColor>{Green, Red}));
    EXPECT_EQ(Shown(0), "00FF00 Leaf");
}

TEST_F(ColorListCommands, ClearingKeepsTheComments)
{
    SetEntries({Red, Green}, {{Red, "Warm"}, {Green, "Leaf"}});
    Select(0);
    Child<QAction>(*Window, "acClear")->trigger();
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(Comment(Red), "Warm");
    EXPECT_EQ(Comment(Green), "Leaf");
    // The list is empty but the comment is still stored, so adding the colour again brings "Warm"
    // back.
    Window->PickLoop().SetCurrentColor(Red, true);
    EXPECT_EQ(Shown(0), "FF0000 Warm");
}

// DisplayType is an index into the display-type box. Css is the state given to acShowCss.
struct TCopyCase
{
    const char *Name;
    int DisplayType;
    bool Css;
    const char *Expected;
};

TEST_F(ColorListCommands, CopyPutsTheSelectedEntryOnTheClipboardInTheCurrentNotation)
{
    const TCopyCase Cases[] = {
        {"HtmlPlain", 0, false, "FF8000"},
        {"HtmlCss", 0, true, "#FF8000"},
        {"RgbPlain", 1, false, "255, 128, 0"},
        {"RgbCss", 1, true, "rgb(255, 128, 0)"},
        {"DelphiIsTheSameEitherWay", 12, true, "$0080FF"},
    };
    // Black stands on both sides of the selected entry, so copying a neighbour would give a
    // different text.
    SetEntries({Black, Orange, Black});
    Select(1);
    for (const TCopyCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // A known text is put there for each row, so a copy that did nothing shows up as
        // "untouched" and cannot pass on the text of an earlier row.
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        Child<QComboBox>(*Window, "cmbDisplayType")->setCurrentIndex(Row.DisplayType);
        Child<QAction>(*Window, "acShowCss")->setChecked(Row.Css);
        Child<QAction>(*Window, "acCopy")->trigger();
        // Orange is 255, 128, 0, in hexadecimal FF, 80, 00. HTML writes it in that order as
        // FF8000, the Delphi notation in reverse as $0080FF.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(Row.Expected));
    }
}

// Operations need a selected entry, History needs only a list that is not empty. That is why the
// second row has one without the other.
struct TEnablingCase
{
    const char *Name;
    std::vector<TColor> Colors;
    int Selection;
    bool Operations; // copy, comment, delete
    bool History;    // save, clear
};

TEST_F(ColorListCommands, CommandsFollowTheListAndItsSelection)
{
    const TEnablingCase Cases[] = {
        {"Empty", {}, -1, false, false},
        {"EntriesWithoutSelection", {Red, Green}, -1, false, true},
        {"SelectedEntry", {Red, Green}, 1, true, true},
    };
    for (const TEnablingCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        SetEntries(Row.Colors);
        Select(Row.Selection);
        // Refreshes the states explicitly, so this test covers the rule itself. The next one
        // covers the refresh that follows a command.
        Window->UpdateActions();
        EXPECT_EQ(Child<QAction>(*Window, "acCopy")->isEnabled(), Row.Operations);
        EXPECT_EQ(Child<QAction>(*Window, "acComment")->isEnabled(), Row.Operations);
        EXPECT_EQ(Child<QAction>(*Window, "acDelete")->isEnabled(), Row.Operations);
        EXPECT_EQ(Child<QAction>(*Window, "acSave")->isEnabled(), Row.History);
        EXPECT_EQ(Child<QAction>(*Window, "acClear")->isEnabled(), Row.History);
        // Open depends neither on the list nor on the selection, so it is enabled in every row.
        EXPECT_TRUE(Child<QAction>(*Window, "acOpen")->isEnabled());
    }
}

TEST_F(ColorListCommands, CommandsAreGreyedOutOnceTheirEntryIsGone)
{
    SetEntries({Red, Green});
    Select(0);
    // Establishes that the command was enabled, so that the later disabled state is a real change.
    ASSERT_TRUE(Child<QAction>(*Window, "acDelete")->isEnabled());
    Child<QAction>(*Window, "acDelete")->trigger();
    EXPECT_FALSE(Child<QAction>(*Window, "acCopy")->isEnabled());
    EXPECT_FALSE(Child<QAction>(*Window, "acComment")->isEnabled());
    EXPECT_FALSE(Child<QAction>(*Window, "acDelete")->isEnabled());
    // Green is still in the list, so clearing remains possible although nothing is selected.
    EXPECT_TRUE(Child<QAction>(*Window, "acClear")->isEnabled());

    // Selects the one entry left, so that clearing has both a selection and a list to take away.
    Select(0);
    Child<QAction>(*Window, "acClear")->trigger();
    EXPECT_FALSE(Child<QAction>(*Window, "acCopy")->isEnabled());
    EXPECT_FALSE(Child<QAction>(*Window, "acSave")->isEnabled());
    EXPECT_FALSE(Child<QAction>(*Window, "acClear")->isEnabled());
    EXPECT_TRUE(Child<QAction>(*Window, "acOpen")->isEnabled());
}

} // namespace
