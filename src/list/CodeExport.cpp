/*
 * Turns a colour list into CSS or SCSS text. Both writers first ask VariableNames for one
 * identifier per pair and then walk the list and the names by the same index, so the two must stay
 * equally long and in the same order. A pair's own name goes through CommentText before it is set
 * behind its line, where it must not end the comment early.
 */
#include "list/CodeExport.h"

#include "base/AsciiText.h"
#include "list/PaletteText.h"

#include <unordered_map>
#include <unordered_set>

std::vector<std::string> CodeExport::VariableNames(const TNamedColorList &List)
{
    std::vector<std::string> Names;
    Names.reserve(List.size());
    std::unordered_set<std::string> Taken;
    // The next suffix to try per base name, so that many equal comments stay linear.
    std::unordered_map<std::string, unsigned> NextSuffix;
    for (std::size_t Index = 0; Index < List.size(); ++Index) {
        std::string Base;
        bool Hyphen = false;
        for (const char Character : List[Index].Name) {
            const char Folded = AsciiText::FoldCase(Character);
            if ((Folded >= 'a' && Folded <= 'z') || (Folded >= '0' && Folded <= '9')) {
                // A hyphen is only noted when met and is written before the next kept character,
                // so "Sky -- Blue!" becomes "sky-blue" with none at either end.
                if (Hyphen && !Base.empty()) {
                    Base.push_back('-');
                }
                Hyphen = false;
                Base.push_back(Folded);
            } else {
                Hyphen = true;
            }
        }
        if (Base.empty()) {
            Base = "color-" + std::to_string(Index + 1);
        } else if (Base.front() >= '0' && Base.front() <= '9') {
            // CSS idents after "--" may start with a digit, Sass variables may not.
            Base = "color-" + Base;
        }
        std::string Name = Base;
        if (!Taken.insert(Name).second) {
            // Suffixes start at 2 and the loop skips those already taken: "Red 2", "Red", "Red"
            // give red-2, red and red-3.
            unsigned &Suffix = NextSuffix.try_emplace(Base, 2).first->second;
            do {
                Name = Base + "-" + std::to_string(Suffix++);
            } while (!Taken.insert(Name).second);
        }
        Names.push_back(std::move(Name));
    }
    return Names;
}

std::string CodeExport::CommentText(std::string_view Text)
{
    std::string Result;
    Result.reserve(Text.size());
    for (const char Character : Text) {
        const auto Code = static_cast<unsigned char>(Character);
        // The test looks at what was written last, not at the input, so once the space is in, the
        // "<" test below cannot also match.
        if (Character == '/' && !Result.empty() && Result.back() == '*') {
            Result.push_back(' ');
        }
        // "</" would end a style element holding the sheet (an HTML parser ends it at
        // "</style"), whatever the CSS comment around it says.
        if (Character == '/' && !Result.empty() && Result.back() == '<') {
            Result.push_back('\\');
        }
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
        Result.push_back(Code < 0x20 || Code == 0x7F ? ' ' : Character);
    }
    return Result;
}

std::string CodeExport::WriteCSS(const TNamedColorList &List)
{
    const std::vector<std::string> Names = VariableNames(List);
    std::string Text = ":root {\r\n";
    for (std::size_t Index = 0; Index < List.size(); ++Index) {
        Text += "  --" + Names[Index] + ": #" + PaletteText::LowerHexRGB(List[Index].Color) + ";";
        if (!List[Index].Name.empty()) {
            Text += " /* " + CommentText(List[Index].Name) + " */";
        }
        Text += "\r\n";
    }
    Text += "}\r\n";
    return Text;
}

std::string CodeExport::WriteSCSS(const TNamedColorList &List)
{
    const std::vector<std::string> Names = VariableNames(List);
    std::string Text;
    for (std::size_t Index = 0; Index < List.size(); ++Index) {
        Text += "$" + Names[Index] + ": #" + PaletteText::LowerHexRGB(List[Index].Color) + ";";
        if (!List[Index].Name.empty()) {
            // A line comment ends at the line break, so a CR or LF left in the name would turn its
            // rest into code; CommentText makes them spaces.
            Text += " // " + CommentText(List[Index].Name);
        }
        Text += "\r\n";
    }
    return Text;
}
