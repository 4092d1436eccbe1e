#pragma once

#include "color/ColorModels.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// A display's ICC profile and the conversion of that display's values to sRGB, the values
// a page or an image asked for before the desktop's colour management changed them.

/// The largest profile that is read; a display profile is a few kilobytes, and no real one
/// comes near this.
inline constexpr std::size_t MaxColorProfileSize = 4 * 1024 * 1024;

/// An sRGB colour converted from a display's values.
struct TManagedColor
{
    TColor Color = 0;
    /// The display colour lies outside sRGB: Color is the nearest sRGB colour (each channel
    /// clipped to 0..255), not the same colour.
    bool OutsideSRGB = false;
};

class TColorProfile;

/// What loading a profile gave: the profile, or null and the reason it cannot be used.
struct TColorProfileLoad
{
    std::shared_ptr<const TColorProfile> Profile;
    std::string Error;
};

/// An RGB ICC profile with its transform to sRGB (relative colorimetric), made once when
/// the profile is loaded and used for every colour after.
class TColorProfile
{
public:
    ~TColorProfile();
    TColorProfile(const TColorProfile &) = delete;
    TColorProfile &operator=(const TColorProfile &) = delete;

    /// Reads the profile in Data. Empty, larger than MaxColorProfileSize, truncated,
    /// corrupt, not RGB, not a device or colour space profile, refused by Little CMS or
    /// giving colours that are not numbers: no profile, and Error says which.
    static TColorProfileLoad Load(std::span<const std::uint8_t> Data);

    /// The display colour Device (bits 0..23, red in the low byte) in sRGB, rounded to the
    /// nearest 8-bit value. A value above 0xFFFFFF (unreadable, none) comes back unchanged.
    TManagedColor ToSRGB(TColor Device) const;

    /// The profile's description tag in printable ASCII (control characters as spaces, at
    /// most 200 characters); empty when the profile has none.
    const std::string &Description() const { return FDescription; }

private:
    TColorProfile() = default;

    // Little CMS handles, kept opaque so that its header stays out of every includer.
    void *FContext = nullptr;
    void *FProfile = nullptr;
    void *FSRGB = nullptr;
    void *FTransform = nullptr;
    std::string FDescription;
};
