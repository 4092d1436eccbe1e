/*
 * Keeps the comment of each colour and decides, when a comment is merged, whether the new text is
 * already there. That comparison ignores letter case and looks at the whole comment as well as its
 * ';'-separated parts. Two text helpers stand beside the store: one flattens line breaks and the
 * other trims blanks, which the part comparison relies on.
 */
#include "list/GUITypes.h"

#include <QString>

namespace {

bool IsAscii(std::string_view Text)
{
    for (const char C : Text) {
        if (static_cast<unsigned char>(C) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Changes A to Z and nothing else, independent of the locale.
char AsciiLower(char C)
{
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

// Letter case is ignored for every script, not only ASCII: a comment typed in any
// language must merge the same way. ASCII texts, by far the most common, skip Qt.
bool SameTextIgnoringCase(std::string_view A, std::string_view B)
{
    // Both texts must be ASCII for the length shortcut to hold. Elsewhere, texts that match
    // without case can differ in byte length: the Kelvin sign takes three bytes, the "k" it folds
    // to takes one.
    if (IsAscii(A) && IsAscii(B)) {
        if (A.size() != B.size()) {
            return false;
        }
        for (std::size_t I = 0; I < A.size(); ++I) {
            if (AsciiLower(A[I]) != AsciiLower(B[I])) {
                return false;
            }
        }
        return true;
    }
    const QString QA = QString::fromUtf8(A.data(), static_cast<qsizetype>(A.size()));
    const QString QB = QString::fromUtf8(B.data(), static_cast<qsizetype>(B.size()));
    return QA.compare(QB, Qt::CaseInsensitive) == 0;
}

// Tries the whole comment first, because a Text that itself contains ';' can never equal a single
// part. Parts are trimmed before comparing, but Text is compared as passed.
bool CommentHolds(std::string_view Comment, std::string_view Text)
{
    if (SameTextIgnoringCase(Comment, Text)) {
        return true;
    }
    std::size_t Start = 0;
    while (true) {
        const std::size_t End = Comment.find(';', Start);
        const std::string_view Part =
            Comment.substr(Start, End == std::string_view::npos ? std::string_view::npos : End - Start);
        if (SameTextIgnoringCase(TrimControls(Part), Text)) {
            return true;
        }
        if (End == std::string_view::npos) {
            return false;
        }
        // After a trailing ';' Start equals the length, which substr accepts, giving an empty last
        // part.
        Start = End + 1;
    }
}

} // namespace

const std::string &TComments::GetComment(TColor Color) const
{
    // Static, so the returned reference stays valid after the call. A reference to a stored
    // comment instead changes with the next SetComment for that colour and ends with Clear.
    static const std::string NoComment;
    const auto It = FComments.find(Color);
    return It == FComments.end() ? NoComment : It->second;
}

void TComments::SetComment(TColor Color, std::string_view Text, bool Merge)
{
    auto It = FComments.find(Color);
    if (It == FComments.end()) {
        FComments.emplace(Color, std::string(Text));
        return;
    }
    // An empty stored comment counts as none, so a later name fills it instead of
    // producing a comment that starts with "; ".
    if (!Merge || It->second.empty()) {
        It->second.assign(Text);
        return;
    }
    // Merging "Blue" into "Red" gives "Red; Blue"; merging "BLUE" afterwards changes nothing.
    if (Text.empty() || CommentHolds(It->second, Text)) {
        return;
    }
    It->second.append("; ").append(Text);
}

void TComments::Clear()
{
    FComments.clear();
}

std::string CommentOnOneLine(std::string_view Text)
{
    std::string Result;
    Result.reserve(Text.size());
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        if (C == '\r') {
            // Skipping the LF makes CR LF a single space, so "a\r\nb" becomes "a b", while two LFs
            // in a row give two spaces.
            if (I + 1 < Text.size() && Text[I + 1] == '\n') {
                ++I;
            }
            Result.push_back(' ');
        } else if (C == '\n') {
            Result.push_back(' ');
        } else {
            Result.push_back(C);
        }
    }
    return Result;
}

std::string_view TrimControls(std::string_view Text)
{
    std::size_t Start = 0;
    std::size_t End = Text.size();
    // The unsigned cast matters where char is signed: bytes of non-ASCII UTF-8 characters would be
    // negative there and be trimmed away.
    while (Start < End && static_cast<unsigned char>(Text[Start]) <= 32) {
        ++Start;
    }
    while (End > Start && static_cast<unsigned char>(Text[End - 1]) <= 32) {
        --End;
    }
    return Text.substr(Start, End - Start);
}
