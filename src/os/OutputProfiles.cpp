/*
 * Keeps one slot per desktop output and finds the profile that applies at a point. SetOutputs must
 * create the slots first; SetBytes, SetTooLarge and SetUnusable then replace what a slot holds,
 * and ProfileAt reads the result. Each slot remembers its last state, which is how a repeated
 * publication is told from a new one.
 */
#include "os/OutputProfiles.h"

#include "color/ColorProfile.h"

#include <ostream>
#include <utility>

namespace OS {

TOutputProfiles::TOutputProfiles(std::ostream &Report) : FReport(Report) {}

TOutputProfiles::~TOutputProfiles() = default;

void TOutputProfiles::SetOutputs(std::vector<TOutputPlace> Places)
{
    // Slots past the new count are dropped with their bytes, so an output that returns later
    // starts empty.
    std::vector<TOutput> Outputs(Places.size());
    for (std::size_t Index = 0; Index < Places.size(); ++Index) {
        TOutput &Output = Outputs[Index];
        Output.Place = std::move(Places[Index]);
        if (Index < FOutputs.size()) {
            Output.Bytes = std::move(FOutputs[Index].Bytes);
            Output.TooLarge = FOutputs[Index].TooLarge;
            Output.Unusable = std::move(FOutputs[Index].Unusable);
            Output.Profile = std::move(FOutputs[Index].Profile);
        }
    }
    FOutputs = std::move(Outputs);
}

void TOutputProfiles::SetTooLarge(std::size_t Index)
{
    if (Index >= FOutputs.size())
        return;
    TOutput &Output = FOutputs[Index];
    if (!Output.TooLarge)
        FReport << "hueloft: the colour profile in " << Output.Place.Name
                << " is ignored: the profile is larger than 4 MB\n";
    Output.TooLarge = true;
    Output.Unusable.clear();
    // With the bytes gone, a later SetBytes with the earlier profile no longer compares equal and
    // loads it again.
    Output.Bytes.clear();
    Output.Profile.reset();
}

void TOutputProfiles::SetUnusable(std::size_t Index, const std::string &Reason)
{
    if (Index >= FOutputs.size())
        return;
    TOutput &Output = FOutputs[Index];
    if (Output.Unusable != Reason)
        FReport << "hueloft: the colour profile in " << Output.Place.Name << " is ignored: " << Reason
                << '\n';
    Output.Unusable = Reason;
    Output.TooLarge = false;
    Output.Bytes.clear();
    Output.Profile.reset();
}

void TOutputProfiles::SetBytes(std::size_t Index, std::vector<std::uint8_t> Bytes)
{
    if (Index >= FOutputs.size())
        return;
    TOutput &Output = FOutputs[Index];
    Output.TooLarge = false;
    Output.Unusable.clear();
    // Equal bytes keep the profile, or the lack of one after a failed load, so bad bytes are not
    // parsed again.
    if (Bytes == Output.Bytes)
        return;
    Output.Bytes = std::move(Bytes);
    Output.Profile.reset();
    if (Output.Bytes.empty())
        return;
    // Outputs that publish the same profile share one transform.
    for (const TOutput &Other : FOutputs)
        if (&Other != &Output && Other.Profile && Other.Bytes == Output.Bytes)
            Output.Profile = Other.Profile;
    // Only slots with a loaded profile match above, so bytes that failed for one output are loaded
    // and reported again under another's name.
    if (Output.Profile)
        return;
    TColorProfileLoad Load = TColorProfile::Load(Output.Bytes);
    if (!Load.Profile)
        FReport << "hueloft: the colour profile in " << Output.Place.Name << " is ignored: " << Load.Error
                << '\n';
    Output.Profile = std::move(Load.Profile);
}

const TColorProfile *TOutputProfiles::ProfileAt(int X, int Y) const
{
    for (const TOutput &Output : FOutputs) {
        const TRect &Area = Output.Place.Area;
        // Right and Bottom are exclusive: with areas 0 to 1920 and 1920 to 3840, X = 1920 belongs
        // to the second. Where areas overlap, the first slot wins, even without a profile.
        if (X >= Area.Left && X < Area.Right && Y >= Area.Top && Y < Area.Bottom)
            return Output.Profile.get();
    }
    return nullptr;
}

} // namespace OS
