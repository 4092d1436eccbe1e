// The display profiles that colour management publishes on the root window, one per
// output, watched through property-change events on Qt's connection.
#include "os/OSX11.h"

#include "color/ColorProfile.h"
#include "os/OSX11Shared.h"
#include "os/OSX11Xcb.h"

#include <QCoreApplication>

#include <algorithm>
#include <iostream>
#include <string>

namespace OSX11 {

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
    : FConnection(Connection), FRoot(Root), FOutputs(std::cerr)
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
    return Atom != XCB_ATOM_NONE &&
           std::find(FProperties.begin(), FProperties.end(), Atom) != FProperties.end();
}

void TDisplayProfiles::ReadOutputs()
{
    FOutputsStale = false;
    const std::vector<TRect> Areas = OutputAreas(FConnection);

    std::vector<OS::TOutputPlace> Places;
    for (std::size_t Index = 0; Index < Areas.size(); ++Index) {
        Places.push_back(
            {Areas[Index], Index == 0 ? "_ICC_PROFILE" : "_ICC_PROFILE_" + std::to_string(Index)});
        // An output that keeps its property keeps its atom.
        if (Index >= FProperties.size())
            FProperties.push_back(InternAtom(FConnection, Places.back().Name.c_str()));
    }
    FProperties.resize(Places.size());
    FOutputs.SetOutputs(std::move(Places));
    FProfilesStale = true;
}

void TDisplayProfiles::ReadProfiles()
{
    FProfilesStale = false;
    for (std::size_t Index = 0; Index < FProperties.size(); ++Index) {
        const xcb_atom_t Property = FProperties[Index];
        if (Property == XCB_ATOM_NONE)
            continue;
        // The length first: a property beyond any real profile is never transferred.
        TReply<xcb_get_property_reply_t> Size = GetProperty(FConnection, FRoot, Property, XCB_ATOM_ANY, 0);
        const std::uint32_t Length = Size ? Size->bytes_after : 0;
        if (Length > MaxColorProfileSize) {
            FOutputs.SetTooLarge(Index);
            continue;
        }
        std::vector<std::uint8_t> Bytes;
        if (Length > 0) {
            TReply<xcb_get_property_reply_t> Reply =
                GetProperty(FConnection, FRoot, Property, XCB_ATOM_ANY, (Length + 3) / 4);
            // A profile is a string of bytes: 16- or 32-bit items are someone's mistake,
            // and their bytes in the server's order no profile.
            if (Reply && Reply->format != 8) {
                FOutputs.SetUnusable(Index, "the property holds " + std::to_string(Reply->format) +
                                                "-bit items, not the profile's bytes");
                continue;
            }
            if (Reply) {
                const auto *Data = static_cast<const std::uint8_t *>(xcb_get_property_value(Reply.get()));
                Bytes.assign(Data, Data + xcb_get_property_value_length(Reply.get()));
            }
        }
        FOutputs.SetBytes(Index, std::move(Bytes));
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
    return FOutputs.ProfileAt(X, Y);
}

} // namespace OSX11
