#pragma once

// The colour profiles of a desktop's outputs, whatever carries them to the program.
#include "base/Rect.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class TColorProfile;

namespace OS {

/// Where an output lies on the desktop (physical pixels) and the name its profile is
/// reported under.
struct TOutputPlace
{
    TRect Area;
    std::string Name;
};

/// Each output's place, the profile bytes it last published and the profile made of them.
/// Unchanged bytes keep their profile (and are not reported again); outputs that publish the
/// same bytes share one profile; a profile that cannot be used, or one larger than
/// MaxColorProfileSize, is reported once on the report stream and leaves its output with the
/// display's own values.
class TOutputProfiles
{
public:
    explicit TOutputProfiles(std::ostream &Report);
    ~TOutputProfiles();
    TOutputProfiles(const TOutputProfiles &) = delete;
    TOutputProfiles &operator=(const TOutputProfiles &) = delete;

    /// The outputs as they are now. An output at an index that was there before keeps its
    /// bytes, its profile and what was reported of it.
    void SetOutputs(std::vector<TOutputPlace> Places);
    std::size_t Count() const { return FOutputs.size(); }
    const std::string &Name(std::size_t Index) const { return FOutputs[Index].Place.Name; }

    /// What output Index publishes now: Bytes, empty for no profile. An index beyond Count
    /// is ignored, here and below.
    void SetBytes(std::size_t Index, std::vector<std::uint8_t> Bytes);
    /// Output Index publishes a profile larger than MaxColorProfileSize, which is not read.
    void SetTooLarge(std::size_t Index);
    /// Output Index publishes something that cannot be a profile's bytes (Reason, English,
    /// for the report), which is not read.
    void SetUnusable(std::size_t Index, const std::string &Reason);

    /// The profile of the output that holds (X, Y); null when that output has none or no
    /// output holds the point.
    const TColorProfile *ProfileAt(int X, int Y) const;

private:
    struct TOutput
    {
        TOutputPlace Place;
        std::vector<std::uint8_t> Bytes;
        bool TooLarge = false;
        /// Why what the output publishes is no profile's bytes, as last reported.
        std::string Unusable;
        std::shared_ptr<const TColorProfile> Profile;
    };

    std::ostream &FReport;
    std::vector<TOutput> FOutputs;
};

} // namespace OS
