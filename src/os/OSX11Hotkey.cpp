// System-wide hotkeys as passive key grabs on the root window.
#include "os/OSX11.h"

#include "base/Error.h"
#include "os/OSX11Xcb.h"
#include "os/ShortCut.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QObject>

#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace OSX11 {

namespace {

// X keysyms of the keys whose modifier bits are looked up in the modifier mapping.
constexpr xcb_keysym_t KeysymNumLock = 0xFF7F;
constexpr xcb_keysym_t KeysymScrollLock = 0xFF14;
constexpr xcb_keysym_t KeysymAltLeft = 0xFFE9;

// The modifier bits of a key event's state; the rest are pointer buttons.
constexpr std::uint16_t ModifierBits = 0xFF;

// What every grabber of the process holds. The server lets a client grab a combination
// it already holds, so only this tells one grabber that another has it.
std::map<THotkeyGrabber::TGrab, const THotkeyGrabber *> &Registry()
{
    static std::map<THotkeyGrabber::TGrab, const THotkeyGrabber *> Grabs;
    return Grabs;
}

struct TFreeKeycodes
{
    void operator()(xcb_keycode_t *Keycodes) const { std::free(Keycodes); }
};

} // namespace

struct THotkeyGrabber::TKeySymbols
{
    explicit TKeySymbols(xcb_connection_t *Connection) : Symbols(xcb_key_symbols_alloc(Connection)) {}
    ~TKeySymbols()
    {
        if (Symbols)
            xcb_key_symbols_free(Symbols);
    }
    TKeySymbols(const TKeySymbols &) = delete;
    TKeySymbols &operator=(const TKeySymbols &) = delete;

    // Every keycode that produces Keysym, without repeats.
    std::set<xcb_keycode_t> Keycodes(xcb_keysym_t Keysym) const
    {
        std::set<xcb_keycode_t> Result;
        if (!Symbols || Keysym == 0)
            return Result;
        const std::unique_ptr<xcb_keycode_t, TFreeKeycodes> List(
            xcb_key_symbols_get_keycode(Symbols, Keysym));
        for (const xcb_keycode_t *Each = List.get(); Each && *Each != XCB_NO_SYMBOL; ++Each)
            Result.insert(*Each);
        return Result;
    }

    xcb_key_symbols_t *Symbols;
};

// Picks the grabbed key presses and the keyboard mapping changes out of Qt's X events.
class THotkeyGrabber::TEventFilter final : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit TEventFilter(THotkeyGrabber &Grabber) : FGrabber(Grabber)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~TEventFilter() override
    {
        if (QCoreApplication *Application = QCoreApplication::instance())
            Application->removeNativeEventFilter(this);
    }
    TEventFilter(const TEventFilter &) = delete;
    TEventFilter &operator=(const TEventFilter &) = delete;

    bool nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *) override
    {
        if (EventType != "xcb_generic_event_t" || !Message)
            return false;
        const auto *Event = static_cast<const xcb_generic_event_t *>(Message);
        switch (Event->response_type & 0x7F) {
        case XCB_KEY_PRESS: {
            const auto *Press = static_cast<const xcb_key_press_event_t *>(Message);
            if (Press->event != FGrabber.FRoot)
                return false;
            const TGrab Pressed{Press->detail, std::uint16_t(Press->state & ModifierBits)};
            if (std::find(FGrabber.FGrabs.begin(), FGrabber.FGrabs.end(), Pressed) == FGrabber.FGrabs.end())
                return false;
            // The owner's handler may open windows or talk to the server: run it from the
            // event loop, not inside Qt's event dispatch.
            QMetaObject::invokeMethod(
                this, [this] { FGrabber.DoHotkey(); }, Qt::QueuedConnection);
            return true;
        }
        case XCB_MAPPING_NOTIFY:
            FGrabber.OnMappingChanged(Message);
            // Qt refreshes its own keyboard map from the same event.
            return false;
        default:
            return false;
        }
    }

private:
    THotkeyGrabber &FGrabber;
};

THotkeyGrabber::THotkeyGrabber() : FConnection(QtConnection())
{
    const xcb_screen_t *Screen = DefaultScreen(FConnection);
    if (!Screen) {
        FConnection = nullptr;
        return;
    }
    FRoot = Screen->root;
    FKeySymbols = std::make_unique<TKeySymbols>(FConnection);
    FEventFilter = std::make_unique<TEventFilter>(*this);
}

THotkeyGrabber::~THotkeyGrabber()
{
    // The connection is Qt's and outlives this grabber: release what it holds, or the
    // combination would stay taken until the program ends.
    FEventFilter.reset();
    if (QtConnection() == FConnection)
        Release();
}

bool THotkeyGrabber::Registered() const
{
    return FRegistered;
}

void THotkeyGrabber::Release()
{
    FRegistered = false;
    if (FGrabs.empty())
        return;
    for (const TGrab &Grab : FGrabs) {
        xcb_ungrab_key(FConnection, Grab.Keycode, FRoot, Grab.Modifiers);
        if (auto Found = Registry().find(Grab); Found != Registry().end() && Found->second == this)
            Registry().erase(Found);
    }
    FGrabs.clear();
    xcb_flush(FConnection);
}

void THotkeyGrabber::ApplyHotkey()
{
    if (!FConnection)
        return;
    Release();
    if (Key() == 0)
        return;

    // The modifier bits of Alt, Num Lock and Scroll Lock are wherever the modifier
    // mapping puts them.
    std::uint16_t AltMask = XCB_MOD_MASK_1;
    std::uint16_t NumLockMask = 0;
    std::uint16_t ScrollLockMask = 0;
    if (const TReply<xcb_get_modifier_mapping_reply_t> Mapping =
            WaitReply(FConnection, xcb_get_modifier_mapping_reply, xcb_get_modifier_mapping(FConnection))) {
        const xcb_keycode_t *Keycodes = xcb_get_modifier_mapping_keycodes(Mapping.get());
        const int PerModifier = Mapping->keycodes_per_modifier;
        const auto MaskOf = [&](xcb_keysym_t Keysym) -> std::uint16_t {
            const std::set<xcb_keycode_t> Wanted = FKeySymbols->Keycodes(Keysym);
            for (int Modifier = 0; Modifier < 8; ++Modifier)
                for (int I = 0; I < PerModifier; ++I)
                    if (const xcb_keycode_t Code = Keycodes[Modifier * PerModifier + I];
                        Code != 0 && Wanted.contains(Code))
                        return std::uint16_t(1u << Modifier);
            return 0;
        };
        NumLockMask = MaskOf(KeysymNumLock);
        ScrollLockMask = MaskOf(KeysymScrollLock);
        if (const std::uint16_t Alt = MaskOf(KeysymAltLeft); Alt > XCB_MOD_MASK_CONTROL)
            AltMask = Alt;
    }

    std::uint16_t Base = 0;
    if (ShortCut::HasModifier(Modifiers(), ShortCut::TModifier::Shift))
        Base |= XCB_MOD_MASK_SHIFT;
    if (ShortCut::HasModifier(Modifiers(), ShortCut::TModifier::Ctrl))
        Base |= XCB_MOD_MASK_CONTROL;
    if (ShortCut::HasModifier(Modifiers(), ShortCut::TModifier::Alt))
        Base |= AltMask;

    // Every keycode of the key with every combination of the locks, so that the hotkey
    // works whatever lock is on.
    std::set<std::uint16_t> LockCombinations;
    for (const std::uint16_t Caps : {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK)})
        for (const std::uint16_t Num : {std::uint16_t(0), NumLockMask})
            for (const std::uint16_t Scroll : {std::uint16_t(0), ScrollLockMask})
                LockCombinations.insert(std::uint16_t(Caps | Num | Scroll));
    std::vector<TGrab> Wanted;
    // A key that the keyboard does not have grabs nothing; a new layout may bring it.
    for (const xcb_keycode_t Keycode :
         FKeySymbols->Keycodes(ShortCut::VirtualKeyToKeysym(static_cast<std::uint8_t>(Key()))))
        for (const std::uint16_t Locks : LockCombinations)
            Wanted.push_back({Keycode, std::uint16_t(Base | Locks)});
    if (Wanted.empty())
        return;

    for (const TGrab &Grab : Wanted)
        if (Registry().contains(Grab)) {
            ShowHotkeyTakenMessage();
            return;
        }

    // Without owner events: with them, a press that one of our own windows would receive
    // anyway is reported to that window as an ordinary key, not to the grab on the root.
    std::vector<xcb_void_cookie_t> Cookies;
    for (const TGrab &Grab : Wanted)
        Cookies.push_back(xcb_grab_key_checked(FConnection, 0, FRoot, Grab.Modifiers, Grab.Keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool Taken = false;
    int OtherError = 0;
    for (std::size_t I = 0; I < Wanted.size(); ++I) {
        const TError Error = CheckRequest(FConnection, Cookies[I]);
        if (!Error) {
            FGrabs.push_back(Wanted[I]);
            Registry()[Wanted[I]] = this;
        } else if (Error->error_code == BadAccess) {
            Taken = true;
        } else if (OtherError == 0) {
            OtherError = Error->error_code;
        }
    }
    if (!Taken && OtherError == 0) {
        FRegistered = true;
        return;
    }
    // Half a hotkey would work with some locks and not with others: hold none of it.
    Release();
    if (OtherError != 0)
        throw THueloftError("The X server refused the hotkey " + ShortCut::ShortCutToText(ShortCut()) +
                            " (X error " + std::to_string(OtherError) + ").");
    ShowHotkeyTakenMessage();
}

void THotkeyGrabber::OnMappingChanged(const void *Event)
{
    auto *Mapping =
        const_cast<xcb_mapping_notify_event_t *>(static_cast<const xcb_mapping_notify_event_t *>(Event));
    if (Mapping->request == XCB_MAPPING_POINTER)
        return;
    xcb_refresh_keyboard_mapping(FKeySymbols->Symbols, Mapping);
    // Keycodes move with a layout: grab the combination again once the event is handled.
    QMetaObject::invokeMethod(
        FEventFilter.get(),
        [this] {
            if (ShortCut() == 0)
                return;
            try {
                ApplyHotkey();
            } catch (const THueloftError &) {
                // The combination stays unregistered; the user sets it again through the
                // hotkey dialog.
            }
        },
        Qt::QueuedConnection);
}

} // namespace OSX11
