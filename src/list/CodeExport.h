#pragma once

#include "list/CommentStore.h"

#include <string>
#include <vector>

// The colour list as code: CSS custom properties, SCSS variables and (in DesignTokens)
// W3C design tokens. Each colour gets a name made from its comment.
namespace CodeExport {

/// One name per pair, in order: the name's comment in lower case with every run of other
/// characters than a-z and 0-9 as one hyphen (none at either end), "color-" in front when
/// it starts with a digit, "color-N" (N counted from 1) without a usable comment; a name
/// already given is made unique with "-2", "-3", ...
std::vector<std::string> VariableNames(const TNamedColorList &List);

/// Text for a comment of code: control characters as spaces, so that it stays on its
/// line, "*/" as "* /", so that it cannot close a CSS comment, and "</" as "<\/", so that
/// the sheet stays whole inside an HTML style element.
std::string CommentText(std::string_view Text);

/// ":root {", one "  --NAME: #rrggbb;" line per pair with its name as a CSS comment after
/// it, "}". UTF-8, CR LF after every line.
std::string WriteCSS(const TNamedColorList &List);

/// One "$NAME: #rrggbb;" line per pair with its name as a line comment after it. UTF-8,
/// CR LF after every line.
std::string WriteSCSS(const TNamedColorList &List);

} // namespace CodeExport
