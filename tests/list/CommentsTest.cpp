/*
 * Checks the per-colour comment store: how SetComment merges or replaces text, how GetComment,
 * Count, Clear and equality treat empty text, and how CommentOnOneLine flattens line breaks. The
 * third argument of SetComment picks the mode: true merges the text into what is stored, false
 * overwrites it. The tests build their own TComments, so no state passes between them. Two tables
 * drive the merge and line break rules; the remaining tests cover sequences of calls and the byte
 * bound on merged comments.
 */
#include "list/CommentStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Red sits in the low byte and blue in the high one. These tests use the colours purely as keys,
// so two distinct values are enough.
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;

// One merge into a fresh store. With Stored false, Before is not used; with Stored true and an
// empty Before, the store holds an entry whose text is empty, which Count tells apart from no
// entry.
struct TMergeCase
{
    const char *Name;
    bool Stored;        // whether the colour has an entry before the merge
    const char *Before; // the stored comment
    const char *Text;   // the text merged in
    const char *After;
};

// Parts are the pieces between semicolons, compared without letter case and without blanks or
// controls at their ends. So "b" is found in "A; B", while "Blue" is not found in "Blue sky",
// whose one part is longer. Trimming serves the comparison alone: merging " A" into "A" finds no
// match for the untrimmed text and appends it as it stands, giving "A;  A" with two spaces.
constexpr TMergeCase MergeCases[] = {
    {"NoEntryTakesTheText", false, "", "A", "A"},
    {"NoEntryAndAnEmptyTextStoreNothing", false, "", "", ""},
    {"EmptyStoredCommentReadsAsNone", true, "", "A", "A"},
    {"DifferentTextIsAppended", true, "A", "B", "A; B"},
    {"EmptyTextChangesNothing", true, "A", "", "A"},
    {"SameTextChangesNothing", true, "Sky", "Sky", "Sky"},
    {"LetterCaseIsIgnored", true, "Sky", "sKY", "Sky"},
    {"NonAsciiLetterCaseIsIgnored", true, "Ärger Grün", "äRGER GRÜN", "Ärger Grün"},
    {"AnExistingPartChangesNothing", true, "A; B", "b", "A; B"},
    {"PartsAreTrimmedOfSpacesAndControls", true, "A ;\t B \t", "B", "A ;\t B \t"},
    {"TheWholeCombinedCommentChangesNothing", true, "A; B", "a; b", "A; B"},
    {"APartOfAPartIsNew", true, "Blue sky", "Blue", "Blue sky; Blue"},
    {"NewTextIsNotTrimmed", true, "A", " A", "A;  A"},
    {"EmptyPartsAreNoMatchForText", true, "A;;B", "C", "A;;B; C"},
};

TEST(Comments, MergeFollowsTheRule)
{
    for (const TMergeCase &Row : MergeCases) {
        SCOPED_TRACE(Row.Name);
        TComments Comments;
        if (Row.Stored) {
            Comments.SetComment(Red, Row.Before, false);
        }
        Comments.SetComment(Red, Row.Text, true);
        EXPECT_EQ(Comments.GetComment(Red), Row.After);
        // Merging an empty text must not create an entry, but an entry stored earlier stays even
        // when its text is empty. That makes the count 0 for NoEntryAndAnEmptyTextStoreNothing and
        // 1 for all other rows.
        EXPECT_EQ(Comments.Count(), Row.Stored || *Row.Text != '\0' ? 1u : 0u);
    }
}

TEST(Comments, ReplacingOverwritesAndKeepsAnEmptyText)
{
    TComments Comments;
    Comments.SetComment(Red, "A; B", false);
    Comments.SetComment(Red, "C", false);
    EXPECT_EQ(Comments.GetComment(Red), "C");
    // Replacing with an empty text keeps the entry, so the count below stays 1 rather than
    // dropping to 0.
    Comments.SetComment(Red, "", false);
    EXPECT_EQ(Comments.GetComment(Red), "");
    EXPECT_EQ(Comments.Count(), 1u);
}

TEST(Comments, ColoursWithoutEntryReadEmptyAndClearRemovesAll)
{
    TComments Comments;
    EXPECT_EQ(Comments.GetComment(Blue), "");
    Comments.SetComment(Red, "A", false);
    Comments.SetComment(Blue, "B", false);
    EXPECT_EQ(Comments.GetComment(Blue), "B");
    Comments.Clear();
    EXPECT_EQ(Comments.Count(), 0u);
    EXPECT_EQ(Comments.GetComment(Red), "");
}

// Equality compares what GetComment would return, not the stored entries: a colour with an empty
// comment equals a colour without entry. Both operand orders are checked, since a comparison that
// walks the entries of one side could miss an entry found only on the other.
TEST(Comments, AnEmptyCommentEqualsNone)
{
    TComments WithEmpty;
    WithEmpty.SetComment(Red, "", false);
    WithEmpty.SetComment(Blue, "B", false);
    TComments Without;
    Without.SetComment(Blue, "B", false);
    EXPECT_TRUE(WithEmpty == Without);
    EXPECT_TRUE(Without == WithEmpty);
    Without.SetComment(Red, "R", false);
    EXPECT_FALSE(WithEmpty == Without);
    EXPECT_FALSE(Without == WithEmpty);
}

TEST(Comments, TwoNamesOfOneColourMergeOnceAndRereadingAddsNothing)
{
    TComments Comments;
    // The first two names build "A; B". The next two match one part each, and the last matches the
    // whole comment, which is what happens when a saved list is read back.
    for (const char *Name : {"A", "B", "A", "B", "A; B"}) {
        Comments.SetComment(Red, Name, true);
    }
    EXPECT_EQ(Comments.GetComment(Red), "A; B");
}

TEST(Comments, ManyNamesOfOneColourStayWithinTheBound)
{
    // Without a bound, 100000 different names would make one comment of more than a megabyte. The
    // earliest names are the ones kept, so the start of the comment does not depend on how many
    // follow.
    TComments Comments;
    for (int Index = 0; Index < 100000; ++Index) {
        Comments.SetComment(Red, "Name " + std::to_string(Index), true);
    }
    const std::string &Comment = Comments.GetComment(Red);
    EXPECT_LE(Comment.size(), TComments::MaxMergedCommentBytes);
    EXPECT_TRUE(Comment.starts_with("Name 0; Name 1; Name 2; ")) << Comment;
}

TEST(Comments, ATextThatNoLongerFitsIsLeftOutWholeAndAnEarlierPartStillMatches)
{
    TComments Comments;
    // Ten bytes stay free. "twelve bytes" needs 14 with its "; " and is left out whole, not cut;
    // "tiny" needs 6 and still goes in, so one text that does not fit does not close the comment
    // to shorter ones.
    const std::string Long(TComments::MaxMergedCommentBytes - 10, 'a');
    Comments.SetComment(Red, Long, true);
    Comments.SetComment(Red, "twelve bytes", true);
    EXPECT_EQ(Comments.GetComment(Red), Long);
    Comments.SetComment(Red, "tiny", true);
    EXPECT_EQ(Comments.GetComment(Red), Long + "; tiny");
    Comments.SetComment(Red, "TINY", true);
    EXPECT_EQ(Comments.GetComment(Red), Long + "; tiny");
}

TEST(Comments, AnOverlongFirstTextIsCutAtACharacter)
{
    TComments Comments;
    std::string Text;
    // Stops at the first multiple of three above the bound, so the text is too long by at most one
    // character.
    while (Text.size() <= TComments::MaxMergedCommentBytes) {
        Text += "\xE2\x82\xAC"; // three bytes, so the bound falls inside a character
    }
    Comments.SetComment(Red, Text, true);
    const std::string &Comment = Comments.GetComment(Red);
    EXPECT_LE(Comment.size(), TComments::MaxMergedCommentBytes);
    // A length divisible by three means that no character was split, and the prefix check below
    // rules out changed bytes.
    EXPECT_EQ(Comment.size() % 3, 0u);
    EXPECT_TRUE(Text.starts_with(Comment));
}

TEST(Comments, ACutNeverEndsInBlanks)
{
    TComments Comments;
    // The text is two bytes over the bound, and a plain cut at the bound would keep the first of
    // the two spaces. The expected comment drops that space too and ends one byte short of the
    // bound.
    const std::string Text = std::string(TComments::MaxMergedCommentBytes - 1, 'a') + "  b";
    Comments.SetComment(Red, Text, true);
    EXPECT_EQ(Comments.GetComment(Red), std::string(TComments::MaxMergedCommentBytes - 1, 'a'));
}

TEST(Comments, ReplacingAfterMergingStartsTheMergeAfresh)
{
    TComments Comments;
    Comments.SetComment(Red, "A", true);
    Comments.SetComment(Red, "B", false);
    // "A" was overwritten by "B", so "a" matches nothing and is appended. A merge that remembered
    // earlier parts would wrongly skip it.
    Comments.SetComment(Red, "a", true);
    EXPECT_EQ(Comments.GetComment(Red), "B; a");
}

struct TLineBreakCase
{
    const char *Name;
    const char *Text;
    const char *OneLine;
};

// A CR followed by LF counts as one break, but LF followed by CR is two breaks and gives two
// spaces. Tabs and other controls pass through unchanged.
constexpr TLineBreakCase LineBreakCases[] = {
    {"NoBreak", "plain text", "plain text"}, {"CRLFIsOneSpace", "a\r\nb", "a b"},
    {"LFIsOneSpace", "a\nb", "a b"},         {"CRIsOneSpace", "a\rb", "a b"},
    {"LFCRIsTwoBreaks", "a\n\rb", "a  b"},   {"BreaksAtTheEnds", "\r\na\r", " a "},
    {"OtherControlsStay", "a\tb", "a\tb"},
};

TEST(Comments, LineBreaksBecomeSpacesOnOneLine)
{
    for (const TLineBreakCase &Row : LineBreakCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(CommentOnOneLine(Row.Text), Row.OneLine);
    }
}

} // namespace
