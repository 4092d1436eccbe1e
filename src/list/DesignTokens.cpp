/*
 * Turns a parsed JSON document into a flat list of named colours, and writes such a list back as
 * JSON. Reading takes two passes: a recursive walk collects the colour tokens with pointers to
 * their values, then each collected value is resolved to a colour, following references by path.
 * The second pass must wait for the first, because a reference may name a token that stands later
 * in the document. The tokens point into the document instead of copying it, so the parsed tree
 * has to stay alive and unchanged until the list is built.
 */
#include "list/DesignTokens.h"

#include "base/AsciiText.h"
#include "base/Error.h"
#include "base/TextFile.h"
#include "color/ColorRounding.h"
#include "list/CodeExport.h"
#include "list/JSONText.h"
#include "list/PaletteText.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

using JSONText::TValue;
using TKind = JSONText::TValue::TKind;

// A colour token found in the document, before references are followed.
struct TToken
{
    // The dotted path from the root, such as "brand.primary"; references are looked up by it and
    // error messages quote it.
    std::string Path;
    std::string Name;
    // Points into the parsed document and is not owned; it dangles once that document is
    // destroyed.
    const TValue *Value = nullptr;
};

// A reference may lead to another; a chain longer than this is a loop.
constexpr int MaxReferenceSteps = 32;

// Null covers both a missing member and one of another kind, so callers treat a number under "hex"
// or "$type" as if it were absent.
const std::string *StringMember(const TValue &Object, std::string_view Name)
{
    const TValue *Member = Object.Member(Name);
    return Member && Member->Kind == TKind::String ? &Member->String : nullptr;
}

// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa"; alpha is dropped.
std::optional<TColor> HexColor(std::string_view Text)
{
    if (Text.empty() || Text.front() != '#') {
        return std::nullopt;
    }
    Text.remove_prefix(1);
    if (Text.size() == 4 || Text.size() == 8) {
        // The alpha digits are about to be cut off, so ParseHexRGB would not see them; without
        // this check "#1a2b3czz" would pass as 1a2b3c.
        if (!AsciiText::HexDigitValue(Text.back()) || !AsciiText::HexDigitValue(Text[Text.size() - 2])) {
            return std::nullopt;
        }
        Text.remove_suffix(Text.size() == 4 ? 1 : 2);
    }
    // Doubles each digit: "#f80" becomes "ff8800". A "#f80c" arrives here as "f80" after losing
    // its alpha.
    if (Text.size() == 3) {
        const std::string Long = {Text[0], Text[0], Text[1], Text[1], Text[2], Text[2]};
        return PaletteText::ParseHexRGB(Long);
    }
    return PaletteText::ParseHexRGB(Text);
}

// Reads the object form of a value. A "hex" string decides alone: when it is malformed the result
// is empty, even if usable components stand beside it.
std::optional<TColor> ComponentsColor(const TValue &Value)
{
    if (const std::string *Hex = StringMember(Value, "hex")) {
        return HexColor(*Hex);
    }
    const std::string *Space = StringMember(Value, "colorSpace");
    const TValue *Components = Value.Member("components");
    if (!Space || *Space != "srgb" || !Components || Components->Kind != TKind::Array ||
        Components->Elements.size() != 3) {
        return std::nullopt;
    }
    std::uint8_t Channels[3];
    for (int Index = 0; Index < 3; ++Index) {
        const TValue &Component = Components->Elements[static_cast<std::size_t>(Index)];
        if (Component.Kind != TKind::Number) {
            return std::nullopt;
        }
        // Clamping first keeps the product within 0 to 255: 1.2 gives 255 and -0.1 gives 0. It
        // also catches an infinity, which the JSON reader yields for a number too large for a
        // double.
        Channels[Index] = ColorRounding::RoundToByte(std::clamp(Component.Number, 0.0, 1.0) * 255.0);
    }
    return JoinColor(MakeRGB(Channels[0], Channels[1], Channels[2]));
}

// A token's type: its own, else the nearest group's.
std::string_view TokenType(const TValue &Token, std::string_view GroupType)
{
    if (const std::string *Type = StringMember(Token, "$type")) {
        return *Type;
    }
    if (const std::string *Type = StringMember(Token, "type")) {
        return *Type;
    }
    return GroupType;
}

// Serves a single Read: the tokens, the index and the spent budget add up in the object and are
// not reset.
class TTokenReader
{
public:
    explicit TTokenReader(std::size_t FileBytes) : FBudget(FileBytes) {}

    TNamedColorList Read(const TValue &Root)
    {
        if (Root.Kind != TKind::Object) {
            throw THueloftError("The file is not a JSON object of design tokens");
        }
        Walk(Root, "", "");
        TNamedColorList List;
        List.reserve(FTokens.size());
        for (const TToken &Token : FTokens) {
            List.push_back({Token.Name, Resolve(Token)});
        }
        return List;
    }

private:
    // Collects the colour tokens below Group in depth-first document order. GroupType is the
    // inherited type and views text inside the document. The recursion goes no deeper than the
    // nesting the JSON parser accepted.
    void Walk(const TValue &Group, const std::string &Path, std::string_view GroupType)
    {
        if (const std::string *Type = StringMember(Group, "$type")) {
            GroupType = *Type;
        }
        for (const auto &[Key, Member] : Group.Members) {
            // Keys starting with "$" hold properties of the group itself, such as "$type", so they
            // are neither tokens nor subgroups.
            if (Key.empty() || Key.front() == '$' || Member.Kind != TKind::Object) {
                continue;
            }
            const std::string MemberPath = Path.empty() ? Key : Path + "." + Key;
            const TValue *Value = Member.Member("$value");
            // An object under "value" is taken as a nested token or group that happens to have
            // that name, so Member is then walked as a group.
            if (!Value && Member.Member("value") && Member.Member("value")->Kind != TKind::Object) {
                Value = Member.Member("value");
            }
            if (!Value) {
                Walk(Member, MemberPath, GroupType);
                continue;
            }
            const std::string_view Type = TokenType(Member, GroupType);
            // A typed token must be "color", whatever its value looks like. An untyped one counts
            // only when its value is a hex string, so an untyped "{brand.primary}" is skipped.
            if (!Type.empty() ? Type != "color"
                              : !(Value->Kind == TKind::String && HexColor(Value->String))) {
                continue;
            }
            std::string Name = MemberPath;
            for (const char *Field : {"$description", "description", "comment"}) {
                if (const std::string *Description = StringMember(Member, Field)) {
                    Name = *Description;
                    break;
                }
            }
            // The path is kept twice (for references and messages) and may be the name too.
            FBudget.Spend(2 * MemberPath.size() + Name.size());
            CheckRoomForEntry(FTokens.size());
            // With duplicate paths try_emplace keeps the first index, so references lead to the
            // first token, while both still appear in the list. The index must be taken before the
            // push_back below.
            FIndex.try_emplace(MemberPath, FTokens.size());
            FTokens.push_back({MemberPath, std::move(Name), Value});
        }
    }

    // Follows references from Token until a colour is found. The step limit ends loops such as a
    // to b to a, which then fall through to the final error.
    TColor Resolve(const TToken &Token) const
    {
        const TValue *Value = Token.Value;
        for (int Step = 0; Step <= MaxReferenceSteps; ++Step) {
            if (Value->Kind == TKind::Object) {
                if (const std::optional<TColor> Color = ComponentsColor(*Value)) {
                    return *Color;
                }
                break;
            }
            if (Value->Kind != TKind::String) {
                break;
            }
            const std::string &Text = Value->String;
            if (const std::optional<TColor> Color = HexColor(Text)) {
                return *Color;
            }
            if (Text.size() < 3 || Text.front() != '{' || Text.back() != '}') {
                break;
            }
            // Strips the braces, so "{brand.primary}" looks up "brand.primary". The index holds
            // colour tokens alone, so a reference to a spacing token fails just like one to an
            // unknown path.
            const auto Found = FIndex.find(Text.substr(1, Text.size() - 2));
            if (Found == FIndex.end()) {
                throw THueloftError("The colour token " + Token.Path + " refers to " + Text +
                                    ", which is no colour token");
            }
            Value = FTokens[Found->second].Value;
        }
        throw THueloftError("The colour token " + Token.Path + " has no colour value that can be read");
    }

    std::vector<TToken> FTokens;
    // Path to position in FTokens; positions stay valid when the vector grows, where pointers
    // would not.
    std::unordered_map<std::string, std::size_t> FIndex;
    TNameBudget FBudget;
};

} // namespace

TNamedColorList TDesignTokens::ReadColors(std::string_view Bytes)
{
    // The parsed document is a temporary that lives to the end of this full expression, which is
    // long enough for the token pointers used inside Read.
    return TTokenReader(Bytes.size()).Read(JSONText::Parse(TextFile::DecodeText(Bytes)));
}

std::string TDesignTokens::WriteColors(const TNamedColorList &List)
{
    const std::vector<std::string> Names = CodeExport::VariableNames(List);
    std::string Text = "{\r\n";
    for (std::size_t Index = 0; Index < List.size(); ++Index) {
        Text += "  " + JSONText::Quoted(Names[Index]) + ": {\r\n";
        Text += "    \"$type\": \"color\",\r\n";
        Text += "    \"$value\": \"#" + PaletteText::LowerHexRGB(List[Index].Color) + "\",\r\n";
        Text += "    \"$description\": " + JSONText::Quoted(List[Index].Name) + "\r\n";
        // JSON allows no comma after the last member, so the final token closes without one.
        Text += Index + 1 < List.size() ? "  },\r\n" : "  }\r\n";
    }
    Text += "}\r\n";
    return Text;
}
