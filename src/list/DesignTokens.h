#pragma once

#include "list/CommentStore.h"

#include <string>
#include <string_view>

/// Colours as W3C design tokens in JSON: { "NAME": { "$type": "color", "$value":
/// "#rrggbb", "$description": "COMMENT" } }.
class TDesignTokens
{
public:
    /// The colour tokens of a JSON file in document order, groups flattened. A token is an
    /// object with "$value" (or, as older tools write, "value" and "type"); it is a colour
    /// when its own or an enclosing group's type is "color", or, without a type, when its
    /// value is one. Values: "#rgb", "#rrggbb" (either with alpha, which is ignored), an
    /// object with "hex" or sRGB "components" 0..1, or a reference "{group.token}" to
    /// another colour token. The name is "$description" (or "description" or "comment")
    /// when the token has one, else the token's dotted path. Other tokens are skipped.
    /// Throws THueloftError for text that is not JSON, a document that is not an object,
    /// or a colour token whose value cannot be read.
    static TNamedColorList ReadColors(std::string_view Bytes);

    /// One token per pair, in order, named as CodeExport::VariableNames names them, with
    /// the pair's name as "$description" (empty when it has none, so that reading the file
    /// back gives the same names). UTF-8, two-space indent, CR LF line ends.
    static std::string WriteColors(const TNamedColorList &List);
};
