// The display profiles that colour management publishes on the root window, one per
// output, watched through property-change events on Qt's connection.
#include "os/OSX11.h"

#include "color/ColorProfile.h"
#include "os/OSX11Xcb.h"

#include <QCoreApplication>

#include <xcb/xinerama.h>

#include <algorithm>
#include <iostream>
#include <string>

namespace OSX11 {

struct TDisplayProfiles::TOutput
{
    TRect Area;
    std::string PropertyName;
    xcb_atom_t Property = XCB_ATOM_NONE;
    // The property's bytes as last read, so that an unchanged property keeps its
    // transform and a bad one is reported once, not at every read.
    std::vector<std::uint8_t> Bytes;
    bool TooLarge = false;
    std::shared_ptr<const TColorProfile> Profile;
};

// Marks the profiles stale when one of their properties changes on the root window.
class TDisplayProfiles::TEventFilter final : public TXcbEventFilter
{
public:
    explicit TEventFilter(TDisplayProfiles &Profiles) : FProfiles(Profiles) {}

protected:
    bool XcbEvent(xcb_generic_event_t *Event) override
    {
        if ((Event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *Notify = reinterpret_cast<const xcb_property_notify_event_t *>(Event);
        if (Notify->window == FProfiles.FRoot && FProfiles.IsProfileProperty(Notify->atom))
            FProfiles.MarkProfilesStale();
        // Qt and other filters see the event too.
        return false;
    }

private:
    TDisplayProfiles &FProfiles;
};

TDisplayProfiles::TDisplayProfiles(xcb_connection_t *Connection, std::uint32_t Root)
    : FConnection(Connection), FRoot(Root)
{
    if (!FConnection || !QCoreApplication::instance())
        return;
    // Property changes on the root reach this client only with the root's property-change
    // mask among its own; Qt selects it already, but the mask is kept whatever it holds.
    TReply<xcb_get_window_attributes_reply_t> Attributes = WaitReply(
        FConnection, xcb_get_window_attributes_reply, xcb_get_window_attributes(FConnection, FRoot));
    if (Attributes && !(Attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        const std::uint32_t Mask = Attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(FConnection, FRoot, XCB_CW_EVENT_MASK, &Mask);
    }
    FEventFilter = std::make_unique<TEventFilter>(*this);
    // Read now, so that a sample costs its one image request unless a profile or the
    // outputs change later.
    ReadOutputs();
    ReadProfiles();
}

TDisplayProfiles::~TDisplayProfiles() = default;

bool TDisplayProfiles::IsProfileProperty(std::uint32_t Atom) const
{
    return std::any_of(FOutputs.begin(), FOutputs.end(),
                       [Atom](const TOutput &Output) { return Output.Property == Atom; });
}

void TDisplayProfiles::ReadOutputs()
{
    FOutputsStale = false;
    std::vector<TRect> Areas;
    const xcb_query_extension_reply_t *Xinerama = xcb_get_extension_data(FConnection, &xcb_xinerama_id);
    if (Xinerama && Xinerama->present) {
        TReply<xcb_xinerama_is_active_reply_t> Active =
            WaitReply(FConnection, xcb_xinerama_is_active_reply, xcb_xinerama_is_active(FConnection));
        TReply<xcb_xinerama_query_screens_reply_t> Screens =
            Active && Active->state ? WaitReply(FConnection, xcb_xinerama_query_screens_reply,
                                                xcb_xinerama_query_screens(FConnection))
                                    : nullptr;
        if (Screens) {
            const xcb_xinerama_screen_info_t *Info = xcb_xinerama_query_screens_screen_info(Screens.get());
            const int Count = xcb_xinerama_query_screens_screen_info_length(Screens.get());
            for (int Index = 0; Index < Count; ++Index)
                Areas.push_back({Info[Index].x_org, Info[Index].y_org, Info[Index].x_org + Info[Index].width,
                                 Info[Index].y_org + Info[Index].height});
        }
    }
    if (Areas.empty()) {
        const xcb_screen_t *Screen = DefaultScreen(FConnection);
        Areas.push_back({0, 0, Screen ? Screen->width_in_pixels : 0, Screen ? Screen->height_in_pixels : 0});
    }

    std::vector<TOutput> Outputs(Areas.size());
    for (std::size_t Index = 0; Index < Areas.size(); ++Index) {
        TOutput &Output = Outputs[Index];
        Output.Area = Areas[Index];
        Output.PropertyName = Index == 0 ? "_ICC_PROFILE" : "_ICC_PROFILE_" + std::to_string(Index);
        // An output that keeps its property keeps its profile and what was reported.
        if (Index < FOutputs.size()) {
            Output.Property = FOutputs[Index].Property;
            Output.Bytes = std::move(FOutputs[Index].Bytes);
            Output.TooLarge = FOutputs[Index].TooLarge;
            Output.Profile = std::move(FOutputs[Index].Profile);
        } else {
            Output.Property = InternAtom(FConnection, Output.PropertyName.c_str());
        }
    }
    FOutputs = std::move(Outputs);
    FProfilesStale = true;
}

void TDisplayProfiles::ReadProfiles()
{
    FProfilesStale = false;
    for (TOutput &Output : FOutputs) {
        if (Output.Property == XCB_ATOM_NONE)
            continue;
        // The length first: a property beyond any real profile is never transferred.
        TReply<xcb_get_property_reply_t> Size =
            GetProperty(FConnection, FRoot, Output.Property, XCB_ATOM_ANY, 0);
        const std::uint32_t Length = Size ? Size->bytes_after : 0;
        if (Length > MaxColorProfileSize) {
            if (!Output.TooLarge)
                std::cerr << "hueloft: the colour profile in " << Output.PropertyName
                          << " is ignored: the profile is larger than 4 MB\n";
            Output.TooLarge = true;
            Output.Bytes.clear();
            Output.Profile.reset();
            continue;
        }
        Output.TooLarge = false;
        std::vector<std::uint8_t> Bytes;
        if (Length > 0) {
            TReply<xcb_get_property_reply_t> Reply =
                GetProperty(FConnection, FRoot, Output.Property, XCB_ATOM_ANY, (Length + 3) / 4);
            if (Reply && Reply->format == 8) {
                const auto *Data = static_cast<const std::uint8_t *>(xcb_get_property_value(Reply.get()));
                Bytes.assign(Data, Data + xcb_get_property_value_length(Reply.get()));
            }
        }
        if (Bytes == Output.Bytes)
            continue;
        Output.Bytes = std::move(Bytes);
        Output.Profile.reset();
        if (Output.Bytes.empty())
            continue;
        // Outputs that publish the same profile share one transform.
        for (const TOutput &Other : FOutputs)
            if (&Other != &Output && Other.Profile && Other.Bytes == Output.Bytes)
                Output.Profile = Other.Profile;
        if (Output.Profile)
            continue;
        TColorProfileLoad Load = TColorProfile::Load(Output.Bytes);
        if (!Load.Profile)
            std::cerr << "hueloft: the colour profile in " << Output.PropertyName
                      << " is ignored: " << Load.Error << '\n';
        Output.Profile = std::move(Load.Profile);
    }
}

const TColorProfile *TDisplayProfiles::ProfileAt(int X, int Y)
{
    if (!FConnection)
        return nullptr;
    if (FOutputsStale)
        ReadOutputs();
    if (FProfilesStale)
        ReadProfiles();
    for (const TOutput &Output : FOutputs)
        if (X >= Output.Area.Left && X < Output.Area.Right && Y >= Output.Area.Top && Y < Output.Area.Bottom)
            return Output.Profile.get();
    return nullptr;
}

} // namespace OSX11
