#include "color/ColorProfile.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Little CMS reports its own reasons through the context's error handler: the last one is
// kept here and joins the message of a refused profile.
struct TContextErrors
{
    std::string Last;
};

void KeepError(cmsContext Context, cmsUInt32Number, const char *Text)
{
    auto *Errors = static_cast<TContextErrors *>(cmsGetContextUserData(Context));
    if (Errors && Text)
        Errors->Last = Text;
}

// The 32-bit big-endian number at Offset of an ICC header.
std::uint32_t BigEndian32(std::span<const std::uint8_t> Data, std::size_t Offset)
{
    return std::uint32_t(Data[Offset]) << 24 | std::uint32_t(Data[Offset + 1]) << 16 |
           std::uint32_t(Data[Offset + 2]) << 8 | std::uint32_t(Data[Offset + 3]);
}

// Profile texts reach the terminal and the window: printable ASCII only.
std::string PrintableText(const char *Text)
{
    constexpr std::size_t MaxLength = 200;
    std::string Result;
    for (const char *Character = Text; *Character && Result.size() < MaxLength; ++Character) {
        const auto Code = static_cast<unsigned char>(*Character);
        Result += Code >= 0x20 && Code < 0x7F ? *Character : Code >= 0x80 ? '?' : ' ';
    }
    const std::size_t Last = Result.find_last_not_of(' ');
    Result.erase(Last == std::string::npos ? 0 : Last + 1);
    return Result;
}

std::string WithReason(std::string Message, const TContextErrors &Errors)
{
    if (!Errors.Last.empty())
        Message += " (" + PrintableText(Errors.Last.c_str()) + ")";
    return Message;
}

// An 8-bit channel from a converted value; outside 0..255 once rounded means outside sRGB.
std::uint32_t ClippedChannel(double Value, bool &Outside)
{
    const double Scaled = std::round(Value * 255.0);
    if (!(Scaled >= 0)) { // also NaN, which no sound profile gives
        Outside = true;
        return 0;
    }
    if (Scaled > 255) {
        Outside = true;
        return 255;
    }
    return static_cast<std::uint32_t>(Scaled);
}

// How far outside 0..255 the farthest channel lies, in 8-bit steps.
double Overflow(const std::array<double, 3> &Channels)
{
    double Farthest = 0;
    for (const double Value : Channels)
        Farthest = std::max({Farthest, -Value * 255.0, (Value - 1.0) * 255.0});
    return Farthest;
}

// Half a device step moves an sRGB channel by a few steps at most: the largest swing, a
// bright device channel feeding a dark sRGB one through a wide-gamut matrix, stays under
// twenty. Beyond this a colour is outside sRGB whatever its rounding.
constexpr double NeighbourReach = 32;

} // namespace

TColorProfile::~TColorProfile()
{
    if (FTransform)
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(FTransform));
    if (FSRGB)
        cmsCloseProfile(static_cast<cmsHPROFILE>(FSRGB));
    if (FProfile)
        cmsCloseProfile(static_cast<cmsHPROFILE>(FProfile));
    if (FContext) {
        delete static_cast<TContextErrors *>(cmsGetContextUserData(static_cast<cmsContext>(FContext)));
        cmsDeleteContext(static_cast<cmsContext>(FContext));
    }
}

TColorProfileLoad TColorProfile::Load(std::span<const std::uint8_t> Data)
{
    TColorProfileLoad Result;
    constexpr std::size_t HeaderSize = 128;
    if (Data.empty()) {
        Result.Error = "the profile is empty";
        return Result;
    }
    if (Data.size() > MaxColorProfileSize) {
        Result.Error = "the profile is larger than 4 MB";
        return Result;
    }
    // Little CMS reads a profile shorter than its header says up to where it ends; such a
    // profile lost its tail on the way and is not what the desktop meant to publish.
    if (Data.size() < HeaderSize + 4 || BigEndian32(Data, 0) > Data.size()) {
        Result.Error = "the profile is truncated";
        return Result;
    }

    std::shared_ptr<TColorProfile> Profile(new TColorProfile);
    auto *Errors = new TContextErrors;
    cmsContext Context = cmsCreateContext(nullptr, Errors);
    if (!Context) {
        delete Errors;
        Result.Error = "Little CMS cannot start";
        return Result;
    }
    Profile->FContext = Context;
    cmsSetLogErrorHandlerTHR(Context, KeepError);

    cmsHPROFILE Display =
        cmsOpenProfileFromMemTHR(Context, Data.data(), static_cast<cmsUInt32Number>(Data.size()));
    if (!Display) {
        Result.Error = WithReason("the profile is not a readable ICC profile", *Errors);
        return Result;
    }
    Profile->FProfile = Display;
    if (cmsGetColorSpace(Display) != cmsSigRgbData) {
        Result.Error = "the profile is not an RGB profile";
        return Result;
    }
    const cmsProfileClassSignature Class = cmsGetDeviceClass(Display);
    if (Class != cmsSigDisplayClass && Class != cmsSigInputClass && Class != cmsSigOutputClass &&
        Class != cmsSigColorSpaceClass) {
        Result.Error = "the profile does not describe a device";
        return Result;
    }
    Profile->FSRGB = cmsCreate_sRGBProfileTHR(Context);
    // Doubles in and out: the transform stays unbounded, so a colour outside sRGB comes out
    // below 0 or above 1 and can be marked, instead of clipped silently inside Little CMS.
    if (Profile->FSRGB)
        Profile->FTransform =
            cmsCreateTransformTHR(Context, Display, TYPE_RGB_DBL, Profile->FSRGB, TYPE_RGB_DBL,
                                  INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    if (!Profile->FTransform) {
        Result.Error = WithReason("Little CMS refuses the profile", *Errors);
        return Result;
    }
    // A profile whose tags parse but hold nonsense would give wrong colours for every pick:
    // the primaries, black and white must come out as numbers, and white as white.
    constexpr std::array<std::array<double, 3>, 5> Probes = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}}};
    for (const std::array<double, 3> &Probe : Probes) {
        std::array<double, 3> Out{};
        cmsDoTransform(static_cast<cmsHTRANSFORM>(Profile->FTransform), Probe.data(), Out.data(), 1);
        for (const double Value : Out) {
            if (!std::isfinite(Value) || std::abs(Value) > 100) {
                Result.Error = "the profile gives colours that are not numbers";
                return Result;
            }
        }
        if (&Probe == &Probes.back() &&
            (std::abs(Out[0] - 1) > 0.05 || std::abs(Out[1] - 1) > 0.05 || std::abs(Out[2] - 1) > 0.05)) {
            Result.Error = "the profile's white is not white";
            return Result;
        }
    }

    std::array<char, 512> Description{};
    if (cmsGetProfileInfoASCII(Display, cmsInfoDescription, "en", "US", Description.data(),
                               static_cast<cmsUInt32Number>(Description.size())) > 0) {
        Description.back() = '\0';
        Profile->FDescription = PrintableText(Description.data());
    }
    Result.Profile = std::move(Profile);
    return Result;
}

TManagedColor TColorProfile::ToSRGB(TColor Device) const
{
    if (Device > 0xFFFFFF)
        return {Device, false};
    const auto Transform = static_cast<cmsHTRANSFORM>(FTransform);
    const std::array<double, 3> In = {(Device & 0xFF) / 255.0, ((Device >> 8) & 0xFF) / 255.0,
                                      ((Device >> 16) & 0xFF) / 255.0};
    std::array<double, 3> Out{};
    cmsDoTransform(Transform, In.data(), Out.data(), 1);
    TManagedColor Result;
    const std::uint32_t Red = ClippedChannel(Out[0], Result.OutsideSRGB);
    const std::uint32_t Green = ClippedChannel(Out[1], Result.OutsideSRGB);
    const std::uint32_t Blue = ClippedChannel(Out[2], Result.OutsideSRGB);
    Result.Color = Red | Green << 8 | Blue << 16;
    if (Result.OutsideSRGB && Overflow(Out) < NeighbourReach) {
        // An 8-bit device value stands for every colour within half a step of it, and half
        // a device step can move sRGB by several steps: the pixel that a panel shows for an
        // sRGB colour at the gamut's edge (CSS red on a wide-gamut panel) converts to just
        // outside. A colour that close is marked only when some channel stays outside for
        // every colour within half a device step, which three nudged conversions bound (the
        // transform is smooth at that scale). A colour farther out is outside whatever the
        // rounding and pays for its one conversion only.
        constexpr double HalfStep = 0.5 / 255.0;
        std::array<std::array<double, 3>, 3> Nudged{};
        for (std::size_t Channel = 0; Channel < 3; ++Channel) {
            Nudged[Channel] = In;
            Nudged[Channel][Channel] += In[Channel] + HalfStep <= 1.0 ? HalfStep : -HalfStep;
        }
        std::array<std::array<double, 3>, 3> Moved{};
        cmsDoTransform(Transform, Nudged.data(), Moved.data(), 3);
        Result.OutsideSRGB = false;
        for (std::size_t Output = 0; Output < 3; ++Output) {
            double Reach = 0;
            for (std::size_t Channel = 0; Channel < 3; ++Channel)
                Reach += std::abs(Moved[Channel][Output] - Out[Output]);
            const double Scaled = std::round(Out[Output] * 255.0);
            if (Scaled < 0 && std::round((Out[Output] + Reach) * 255.0) < 0)
                Result.OutsideSRGB = true;
            if (Scaled > 255 && std::round((Out[Output] - Reach) * 255.0) > 255)
                Result.OutsideSRGB = true;
        }
    }
    return Result;
}
