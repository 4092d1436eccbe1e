/*
 * Checks the export of a colour list as CSS custom properties and SCSS variables. Comments supply
 * the variable names and are also written behind the declarations, so the tests check both that
 * names are valid and unique and that no comment text can break out of its place.
 */
#include "list/CodeExport.h"

#include "ListFixtures.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

using namespace ListFixtures;

TEST(CodeExport, NamesComeFromCommentsAndStayUnique)
{
    const TNamedColorList List = {
        {"Sky Blue", Blue}, {"  sky -- BLUE!! ", Blue}, {"", Red},          {"Ünïcode", Red},
        {"500", Orange},    {"color-3", Black},         {"Sky Blue", Blue},
    };
    // Other characters than ASCII letters and digits become single dashes, trimmed at the ends. An
    // unnamed third entry is called color-3, so the later comment "color-3" has to become
    // color-3-2. "500" gets a prefix because a name may not start with a digit.
    const std::vector<std::string> Expected = {"sky-blue",  "sky-blue-2", "color-3",   "n-code",
                                               "color-500", "color-3-2",  "sky-blue-3"};
    EXPECT_EQ(CodeExport::VariableNames(List), Expected);
}

TEST(CodeExport, WritesCSSAndSCSS)
{
    const TNamedColorList List = {{"Warm */ orange", Orange}, {"", Blue}};
    EXPECT_EQ(CodeExport::WriteCSS(List), ":root {\r\n"
                                          "  --warm-orange: #ff8000; /* Warm * / orange */\r\n"
                                          "  --color-2: #0000ff;\r\n"
                                          "}\r\n");
    EXPECT_EQ(CodeExport::WriteSCSS(List), "$warm-orange: #ff8000; // Warm * / orange\r\n"
                                           "$color-2: #0000ff;\r\n");
}

// Every line of the output is one well-formed declaration (with an optional comment that
// closes on its line), whatever the comments hold.
TEST(CodeExport, EveryDeclarationIsWellFormedWhateverTheComment)
{
    const TNamedColorList List = {{"a\r\nb */ c /* d", Red},
                                  {"line\fbreak\x01", Blue},
                                  {"*/", Black},
                                  {"ends with *", White},
                                  {"\xF0\x9F\x98\x80", Orange}};
    const std::regex CSSLine(R"(  --[a-z][a-z0-9-]*: #[0-9a-f]{6};( /\* ([^*]|\*+[^*/])*\*? \*/)?)");
    // A line comment ends at a line break, so CR, LF and form feed are excluded.
    const std::regex SCSSLine(R"(\$[a-z][a-z0-9-]*: #[0-9a-f]{6};( // [^\r\n\f]*)?)");
    std::istringstream CSS(CodeExport::WriteCSS(List));
    std::string Line;
    std::getline(CSS, Line);
    EXPECT_EQ(Line, ":root {\r");
    for (std::size_t Index = 0; Index < List.size(); ++Index) {
        // One line is expected for each entry; a line break let through from a comment would shift
        // the lines after it and fail the match.
        std::getline(CSS, Line);
        ASSERT_FALSE(Line.empty());
        Line.pop_back(); // the CR
        EXPECT_TRUE(std::regex_match(Line, CSSLine)) << Line;
    }
    std::getline(CSS, Line);
    EXPECT_EQ(Line, "}\r");
    std::istringstream SCSS(CodeExport::WriteSCSS(List));
    std::size_t Count = 0;
    while (std::getline(SCSS, Line)) {
        Line.pop_back();
        EXPECT_TRUE(std::regex_match(Line, SCSSLine)) << Line;
        ++Count;
    }
    // The count shows that no entry was split or lost.
    EXPECT_EQ(Count, List.size());
}

TEST(CodeExport, ACommentCannotEndAStyleElementAroundTheSheet)
{
    const TNamedColorList List = {{"x</style><script>alert(1)</script>", Red}, {"</STYLE >", Blue}};
    const std::string CSS = CodeExport::WriteCSS(List);
    // Looking for "</" alone covers any tag in any letter case, including "</STYLE >".
    EXPECT_EQ(CSS.find("</"), std::string::npos) << CSS;
    // The backslash goes between "<" and "/", while the opening tag stays as it was.
    EXPECT_NE(CSS.find("/* x<\\/style><script>alert(1)<\\/script> */"), std::string::npos) << CSS;
}

} // namespace
