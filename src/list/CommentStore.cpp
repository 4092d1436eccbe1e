#include "list/CommentStore.h"

#include "base/AsciiText.h"
#include "base/Error.h"
#include "base/Format.h"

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

// Letter case is ignored for every script, not only ASCII: a comment typed in any
// language must merge the same way. ASCII texts, by far the most common, skip Qt.
std::string FoldedText(std::string_view Text)
{
    if (IsAscii(Text)) {
        std::string Folded(Text);
        for (char &C : Folded) {
            C = AsciiText::FoldCase(C);
        }
        return Folded;
    }
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())).toCaseFolded().toStdString();
}

// Simple case folding maps one code point to one, and a code point takes one to four
// bytes, so two texts whose lengths differ more than fourfold can never be equal.
bool MayBeEqualIgnoringCase(std::string_view A, std::string_view B)
{
    return A.size() <= 4 * B.size() && B.size() <= 4 * A.size();
}

// Text cut to at most MaxBytes at a character boundary. A cut never ends in blanks, which
// a text list file would not give back.
std::string_view CutAtCharacter(std::string_view Text, std::size_t MaxBytes)
{
    if (Text.size() <= MaxBytes) {
        return Text;
    }
    std::size_t End = MaxBytes;
    while (End > 0 && (static_cast<unsigned char>(Text[End]) & 0xC0) == 0x80) {
        --End;
    }
    std::string_view Cut = Text.substr(0, End);
    while (!Cut.empty() && AsciiText::IsBlank(Cut.back())) {
        Cut.remove_suffix(1);
    }
    return Cut;
}

} // namespace

const std::string &TComments::GetComment(TColor Color) const
{
    static const std::string NoComment;
    const auto It = FComments.find(Color);
    return It == FComments.end() ? NoComment : It->second;
}

void TComments::AddFoldedParts(TColor Color, std::string_view Text)
{
    std::unordered_set<std::string> &Parts = FFoldedParts[Color];
    std::size_t Start = 0;
    while (true) {
        const std::size_t End = Text.find(';', Start);
        const std::string_view Part =
            Text.substr(Start, End == std::string_view::npos ? std::string_view::npos : End - Start);
        Parts.insert(FoldedText(AsciiText::TrimBlanks(Part)));
        if (End == std::string_view::npos) {
            return;
        }
        Start = End + 1;
    }
}

void TComments::SetComment(TColor Color, std::string_view Text, bool Merge)
{
    auto It = FComments.find(Color);
    if (!Merge) {
        FFoldedParts.erase(Color);
        if (It == FComments.end()) {
            FComments.emplace(Color, std::string(Text));
        } else {
            It->second.assign(Text);
        }
        return;
    }
    // An empty stored comment counts as none, so a later name fills it instead of
    // producing a comment that starts with "; ".
    if (It == FComments.end() || It->second.empty()) {
        if (Text.empty()) {
            return;
        }
        const std::string_view Kept = CutAtCharacter(Text, MaxMergedCommentBytes);
        if (It == FComments.end()) {
            FComments.emplace(Color, std::string(Kept));
        } else {
            It->second.assign(Kept);
        }
        FFoldedParts.erase(Color);
        return;
    }
    if (Text.empty()) {
        return;
    }
    std::string &Comment = It->second;
    if (!FFoldedParts.contains(Color)) {
        AddFoldedParts(Color, Comment);
    }
    // Only the new text is folded and looked up, so merging N texts into one colour
    // costs the length of the texts, not N times the length of the comment.
    if (FFoldedParts[Color].contains(FoldedText(Text)) ||
        (MayBeEqualIgnoringCase(Comment, Text) && FoldedText(Comment) == FoldedText(Text))) {
        return;
    }
    if (Comment.size() + 2 + Text.size() > MaxMergedCommentBytes) {
        return;
    }
    Comment.append("; ").append(Text);
    AddFoldedParts(Color, Text);
}

bool TComments::operator==(const TComments &Other) const
{
    const auto Within = [](const TComments &Some, const TComments &Others) {
        for (const auto &[Color, Text] : Some.FComments) {
            if (Others.GetComment(Color) != Text) {
                return false;
            }
        }
        return true;
    };
    return Within(*this, Other) && Within(Other, *this);
}

void TComments::Clear()
{
    FComments.clear();
    FFoldedParts.clear();
}

std::string CommentOnOneLine(std::string_view Text)
{
    std::string Result;
    Result.reserve(Text.size());
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        if (C == '\r') {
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

void CheckRoomForEntry(std::size_t Entries)
{
    if (Entries >= MaxListEntries) {
        throw THueloftError(Format::Format("A colour list holds at most %u colours; this file has more",
                                           {static_cast<unsigned>(MaxListEntries)}));
    }
}

void TNameBudget::Spend(std::size_t Bytes)
{
    if (Bytes > FLeft) {
        throw THueloftError("The colour names in this file are too long");
    }
    FLeft -= Bytes;
}
