// Changes of the screen under a resting pointer through the DAMAGE extension.
#include "os/OSX11ScreenWatch.h"

#include "os/OSX11.h"

#include <QRect>

#include <xcb/damage.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <vector>

namespace OSX11 {

namespace {

// A region of more parts is kept as its bounding box: a changing screen cannot make it
// grow without bound, and a larger region only wakes the reader once more.
constexpr int MaxDamagedParts = 64;

// The bit of a damage report's level that says that more parts of the same report follow.
constexpr std::uint8_t MoreBit = 0x80;

QRect ToQRect(const TRect &Rect)
{
    return {Rect.Left, Rect.Top, Rect.Width(), Rect.Height()};
}

bool Present(xcb_connection_t *Connection, xcb_extension_t *Extension)
{
    const xcb_query_extension_reply_t *Data = xcb_get_extension_data(Connection, Extension);
    return Data && Data->present;
}

} // namespace

TScreenWatch::TScreenWatch(xcb_connection_t *Connection, xcb_window_t Root, std::function<void()> Changed)
    : FConnection(Connection), FChanged(std::move(Changed)), FRoot(Root)
{
    FReport.setSingleShot(true);
    QObject::connect(&FReport, &QTimer::timeout, [this] { Report(); });
    if (!FConnection || !Present(FConnection, &xcb_damage_id) || !Present(FConnection, &xcb_xfixes_id))
        return;
    // The server keeps one version per client and Qt shares this connection: ask for the
    // newest this library knows, never less than Qt may have asked for.
    const TReply<xcb_xfixes_query_version_reply_t> Fixes =
        WaitReply(FConnection, xcb_xfixes_query_version_reply,
                  xcb_xfixes_query_version(FConnection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION));
    const TReply<xcb_damage_query_version_reply_t> Damage =
        WaitReply(FConnection, xcb_damage_query_version_reply,
                  xcb_damage_query_version(FConnection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION));
    // Regions came with XFixes 2.
    if (!Fixes || Fixes->major_version < 2 || !Damage)
        return;
    FNotifyEvent =
        std::uint8_t(xcb_get_extension_data(FConnection, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY);
    FRegion = xcb_generate_id(FConnection);
    xcb_xfixes_create_region(FConnection, FRegion, 0, nullptr);
    // The root's damage holds every window's drawing on the screen. Delta rectangles tell
    // only what is new to the region, so a part that stays damaged is told once.
    FDamage = xcb_generate_id(FConnection);
    xcb_damage_create(FConnection, FDamage, Root, XCB_DAMAGE_REPORT_LEVEL_DELTA_RECTANGLES);
    // The server reports the whole screen as damaged when the damage is made, which says
    // nothing of a change: that report, which comes before the next request's number, is
    // passed over, and what it put in the region is taken out again.
    FCreated = std::uint16_t(xcb_damage_subtract(FConnection, FDamage, XCB_NONE, XCB_NONE).sequence);
    xcb_flush(FConnection);
    TScreenReads::Instance().SetListener(this);
}

TScreenWatch::~TScreenWatch()
{
    if (TScreenReads::Instance().Listener() == this)
        TScreenReads::Instance().SetListener(nullptr);
    if (!Available() || QtConnection() != FConnection)
        return;
    xcb_damage_destroy(FConnection, FDamage);
    xcb_xfixes_destroy_region(FConnection, FRegion);
    xcb_flush(FConnection);
}

void TScreenWatch::WatchAround(OS::TScreenPoint Position)
{
    if (!Available() || FPosition == Position)
        return;
    FPosition = Position;
    FOwn = QRegion();
    for (const TRect &Own : OwnPaintedAreas(FConnection, FRoot))
        FOwn += ToQRect(Own);
    QRegion Region;
    for (const TRect &Area : TScreenReads::Instance().Holding(Position))
        Region += ToQRect(Area);
    Watch(Region - FOwn);
}

void TScreenWatch::Stop()
{
    if (!Available() || !FPosition)
        return;
    FPosition.reset();
    FWatched = QRegion();
    FReport.stop();
    // Everything counts as unchanged from here: the damage the server tells from now on is
    // what changes while the pointer moves.
    xcb_damage_subtract(FConnection, FDamage, XCB_NONE, XCB_NONE);
    xcb_flush(FConnection);
    FDamaged = QRegion();
}

void TScreenWatch::AreaRead(const TRect &Area)
{
    // What was read is current: only a change after it is news.
    FDamaged -= ToQRect(Area);
    // A read at the resting pointer beyond what is watched (a larger magnifier) widens the
    // watch; the same reads again, as after each change, cost nothing.
    if (!FPosition || FPosition->X < Area.Left || FPosition->X >= Area.Right || FPosition->Y < Area.Top ||
        FPosition->Y >= Area.Bottom)
        return;
    const QRegion Grown = FWatched + (QRegion(ToQRect(Area)) - FOwn);
    if (Grown != FWatched)
        Watch(Grown);
}

void TScreenWatch::Watch(const QRegion &Region)
{
    const bool Changed = FDamaged.intersects(Region);
    FWatched = Region;
    std::vector<xcb_rectangle_t> Rectangles;
    for (const QRect &Part : Region)
        Rectangles.push_back({std::int16_t(Part.x()), std::int16_t(Part.y()), std::uint16_t(Part.width()),
                              std::uint16_t(Part.height())});
    xcb_xfixes_set_region(FConnection, FRegion, std::uint32_t(Rectangles.size()), Rectangles.data());
    // Taken from the server's region, the watched parts are told again at their next change.
    xcb_damage_subtract(FConnection, FDamage, FRegion, XCB_NONE);
    xcb_flush(FConnection);
    FDamaged -= Region;
    if (Changed)
        Schedule();
}

bool TScreenWatch::XcbEvent(xcb_generic_event_t *Event)
{
    if (FNotifyEvent == 0 || (Event->response_type & 0x7F) != FNotifyEvent)
        return false;
    const auto *Notify = reinterpret_cast<const xcb_damage_notify_event_t *>(Event);
    if (Notify->damage != FDamage)
        return false;
    if (!FCreationPassed && std::int16_t(std::uint16_t(Notify->sequence - FCreated)) < 0) {
        // The last part of the creation's report has the "more" bit clear.
        FCreationPassed = !(Notify->level & MoreBit);
        return true;
    }
    FCreationPassed = true;
    const QRect Area(Notify->area.x, Notify->area.y, Notify->area.width, Notify->area.height);
    FDamaged += Area;
    if (FDamaged.rectCount() > MaxDamagedParts)
        FDamaged = FDamaged.boundingRect();
    if (FPosition && FWatched.intersects(Area))
        Schedule();
    // Qt asked for no damage; the events are this watch's alone.
    return true;
}

void TScreenWatch::Schedule()
{
    if (FReport.isActive())
        return;
    // The first change after a quiet spell is told at once, the next no sooner than
    // MinInterval after it: a video under the pointer is read ten times a second.
    const qint64 Since = FSinceReport.isValid() ? FSinceReport.elapsed() : MinInterval.count();
    FReport.start(int(std::clamp<qint64>(MinInterval.count() - Since, 0, MinInterval.count())));
}

void TScreenWatch::Report()
{
    if (!FPosition)
        return;
    // Taken before the reader reads again, so that a change after its read is told anew.
    xcb_damage_subtract(FConnection, FDamage, FRegion, XCB_NONE);
    xcb_flush(FConnection);
    FDamaged -= FWatched;
    FSinceReport.start();
    FChanged();
}

} // namespace OSX11
