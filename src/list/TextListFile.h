#pragma once

#include "color/ColorModels.h"
#include "list/CommentStore.h"

#include <string>
#include <string_view>
#include <vector>

/// Reads the bytes of a text list file: one entry per line, red, green and blue as two
/// hexadecimal digits each at bytes 1-2, 4-5 and 7-8 of the line's UTF-8 form (bytes 3 and
/// 6 may be anything), the comment from byte 9 on, trimmed of spaces and control
/// characters. A UTF-8 or UTF-16 byte-order mark and CR LF, LF or CR line ends are
/// accepted; lines shorter than 8 bytes are skipped. Each line's comment is merged into the
/// colour's comment. A pair that is not two hexadecimal digits fails the whole read with
/// THueloftError "\"$PAIR\" is an invalid integer".
TColorListData ReadTextList(std::string_view Bytes);

/// The text list file of Colors (top first): "RR GG BB" in upper-case hexadecimal, then a
/// space and the colour's comment when it has one, with the comment's line breaks written
/// as spaces. UTF-8 without a byte-order mark, CR LF after every line.
std::string WriteTextList(const std::vector<TColor> &Colors, const TComments &Comments);
