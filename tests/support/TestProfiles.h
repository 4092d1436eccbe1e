#pragma once

// ICC profiles for tests: the colord-data profiles that Debian ships, and profiles made
// here with Little CMS (a Display P3 display, and ones that must be refused).
#include <lcms2.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace TestSupport {

using TBytes = std::vector<std::uint8_t>;

inline const std::string ColordProfiles = "/usr/share/color/icc/colord/";

/// The bytes of File, empty when it cannot be read.
inline TBytes ReadBytes(const std::string &File)
{
    std::ifstream Stream(File, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}

inline TBytes SavedProfile(cmsHPROFILE Profile)
{
    TBytes Bytes;
    cmsUInt32Number Size = 0;
    if (Profile && cmsSaveProfileToMem(Profile, nullptr, &Size) && Size > 0) {
        Bytes.resize(Size);
        cmsSaveProfileToMem(Profile, Bytes.data(), &Size);
    }
    if (Profile)
        cmsCloseProfile(Profile);
    return Bytes;
}

/// A display profile with the Display P3 primaries, the D65 white and the sRGB curve.
inline TBytes DisplayP3Profile()
{
    cmsCIExyY White = {0.3127, 0.3290, 1.0};
    cmsCIExyYTRIPLE Primaries = {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    const cmsFloat64Number Parameters[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve *Curve = cmsBuildParametricToneCurve(nullptr, 4, Parameters);
    cmsToneCurve *Curves[3] = {Curve, Curve, Curve};
    cmsHPROFILE Profile = cmsCreateRGBProfile(&White, &Primaries, Curves);
    cmsFreeToneCurve(Curve);
    cmsMLU *Description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(Description, "en", "US", "Test Display P3");
    cmsWriteTag(Profile, cmsSigProfileDescriptionTag, Description);
    cmsMLUfree(Description);
    return SavedProfile(Profile);
}

/// A grey display profile: valid, but not RGB.
inline TBytes GrayProfile()
{
    cmsToneCurve *Curve = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE Profile = cmsCreateGrayProfile(cmsD50_xyY(), Curve);
    cmsFreeToneCurve(Curve);
    return SavedProfile(Profile);
}

/// An RGB display profile that holds only a description: no colorants, no curves, no
/// tables, so nothing can be converted with it.
inline TBytes ProfileWithoutColorants()
{
    cmsHPROFILE Profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(Profile, 4.3);
    cmsSetDeviceClass(Profile, cmsSigDisplayClass);
    cmsSetColorSpace(Profile, cmsSigRgbData);
    cmsSetPCS(Profile, cmsSigXYZData);
    cmsMLU *Description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(Description, "en", "US", "Empty");
    cmsWriteTag(Profile, cmsSigProfileDescriptionTag, Description);
    cmsMLUfree(Description);
    return SavedProfile(Profile);
}

/// An RGB to RGB device link: RGB, but no device's own profile.
inline TBytes DeviceLinkProfile()
{
    cmsToneCurve *Curve = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve *Curves[3] = {Curve, Curve, Curve};
    cmsHPROFILE Profile = cmsCreateLinearizationDeviceLink(cmsSigRgbData, Curves);
    cmsFreeToneCurve(Curve);
    return SavedProfile(Profile);
}

} // namespace TestSupport
