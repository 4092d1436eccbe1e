#pragma once

#include "list/CommentStore.h"

#include <cstddef>
#include <string>
#include <string_view>

/// The ACO swatch format: big-endian 16-bit words in sections of a version (1, or 2 with
/// UTF-16 names), a record count and the records (colour space, four components).
class TACOReadWrite
{
public:
    /// The most colours, and the most UTF-16 units of a name, the 16-bit fields can hold.
    static constexpr std::size_t MaxColors = 65535;
    static constexpr std::size_t MaxNameUnits = 65534;

    /// Reads every section of an ACO file's bytes; only the last section's pairs count.
    /// RGB, HSB, CMYK and grayscale records are converted to colours; within a section a
    /// name given to a colour first seen without one joins that pair instead of adding one.
    /// Unpaired UTF-16 surrogates in names become U+FFFD. Empty bytes give an empty list.
    /// Throws THueloftError "Unsupported version: %u", "Unsupported color space: %u", or
    /// "Stream read error" when the bytes end inside a word or a record.
    static TNamedColorList ReadColors(std::string_view Bytes);

    /// The bytes of a version 1 section and then a version 2 section of List, RGB records.
    /// A name longer than MaxNameUnits UTF-16 units is cut at a character boundary.
    /// Throws THueloftError when List holds more than MaxColors pairs.
    static std::string WriteColors(const TNamedColorList &List);
};
