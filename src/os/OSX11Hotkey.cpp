// System-wide hotkeys as passive key grabs on the root window.
#include "os/OSX11.h"

#include "os/OSX11Xcb.h"
#include "os/ShortCut.h"

#include <QObject>
#include <QTimer>

#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace OSX11 {

namespace {

// X keysyms of the keys whose modifier bits are looked up in the modifier mapping.
constexpr xcb_keysym_t KeysymNumLock = 0xFF7F;
constexpr xcb_keysym_t KeysymScrollLock = 0xFF14;
constexpr xcb_keysym_t KeysymAltLeft = 0xFFE9;
constexpr xcb_keysym_t KeysymSuperLeft = 0xFFEB;
constexpr xcb_keysym_t KeysymSuperRight = 0xFFEC;
constexpr xcb_keysym_t KeysymKeypadEnter = 0xFF8D;

// The XKB events that tell of a new keymap (setxkbmap, a layout switch in the desktop's
// settings); Qt asks the server for them on its connection.
constexpr std::uint8_t XkbNewKeyboardNotify = 0;
constexpr std::uint8_t XkbMapNotify = 1;

// A layout change arrives as a burst of events: register once, when it has settled.
constexpr int RegrabDelayMilliseconds = 100;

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
    explicit TKeySymbols(xcb_connection_t *Connection)
        : Connection(Connection), Symbols(xcb_key_symbols_alloc(Connection))
    {}
    ~TKeySymbols()
    {
        if (Symbols)
            xcb_key_symbols_free(Symbols);
    }

    // Drops the cached keyboard mapping; the next lookup reads the new one.
    void Reload()
    {
        if (Symbols)
            xcb_key_symbols_free(Symbols);
        Symbols = xcb_key_symbols_alloc(Connection);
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

    xcb_connection_t *Connection;
    xcb_key_symbols_t *Symbols;
};

// Picks the grabbed key presses and the keyboard mapping changes out of Qt's X events.
class THotkeyGrabber::TEventFilter final : public QObject, public TXcbEventFilter
{
public:
    TEventFilter(THotkeyGrabber &Grabber, int XkbFirstEvent)
        : FGrabber(Grabber), FXkbFirstEvent(XkbFirstEvent)
    {
        FRegrab.setSingleShot(true);
        FRegrab.setInterval(RegrabDelayMilliseconds);
        // The owner's handler may open windows: run from the event loop, not inside Qt's
        // event dispatch.
        QObject::connect(&FRegrab, &QTimer::timeout, this, [this] { FGrabber.Regrab(); });
    }

protected:
    bool XcbEvent(xcb_generic_event_t *Event) override
    {
        const int Type = Event->response_type & 0x7F;
        if (FXkbFirstEvent != 0 && Type == FXkbFirstEvent) {
            // The XKB event's own type is its second byte.
            const std::uint8_t XkbType = Event->pad0;
            if (XkbType == XkbNewKeyboardNotify || XkbType == XkbMapNotify) {
                FGrabber.FKeySymbols->Reload();
                FRegrab.start();
            }
            // Qt follows the new keymap from the same events.
            return false;
        }
        switch (Type) {
        case XCB_KEY_PRESS: {
            const auto *Press = reinterpret_cast<const xcb_key_press_event_t *>(Event);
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
        case XCB_MAPPING_NOTIFY: {
            auto *Mapping = reinterpret_cast<xcb_mapping_notify_event_t *>(Event);
            if (Mapping->request == XCB_MAPPING_POINTER)
                return false;
            xcb_refresh_keyboard_mapping(FGrabber.FKeySymbols->Symbols, Mapping);
            FRegrab.start();
            // Qt refreshes its own keyboard map from the same event.
            return false;
        }
        default:
            return false;
        }
    }

private:
    THotkeyGrabber &FGrabber;
    int FXkbFirstEvent;
    QTimer FRegrab;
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
    constexpr std::string_view Xkb = "XKEYBOARD";
    int XkbFirstEvent = 0;
    if (const TReply<xcb_query_extension_reply_t> Extension = WaitReply(
            FConnection, xcb_query_extension_reply, xcb_query_extension(FConnection, Xkb.size(), Xkb.data()));
        Extension && Extension->present)
        XkbFirstEvent = Extension->first_event;
    FEventFilter = std::make_unique<TEventFilter>(*this, XkbFirstEvent);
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

std::vector<THotkeyGrabber::TGrab> THotkeyGrabber::WantedGrabs(OS::THotkeyResult &Refusal) const
{
    // The modifier bits of Alt, Super (Meta), Num Lock and Scroll Lock are wherever the
    // modifier mapping puts them.
    std::uint16_t AltMask = XCB_MOD_MASK_1;
    std::uint16_t MetaMask = 0;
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
        for (const xcb_keysym_t Super : {KeysymSuperLeft, KeysymSuperRight})
            if (const std::uint16_t Mask = MaskOf(Super); Mask > XCB_MOD_MASK_CONTROL && Mask != AltMask)
                MetaMask = Mask;
    }

    std::uint16_t Base = 0;
    if (ShortCut::HasModifier(Modifiers(), ShortCut::TModifier::Shift))
        Base |= XCB_MOD_MASK_SHIFT;
    if (ShortCut::HasModifier(Modifiers(), ShortCut::TModifier::Ctrl))
        Base |= XCB_MOD_MASK_CONTROL;
    if (ShortCut::HasModifier(Modifiers(), ShortCut::TModifier::Alt))
        Base |= AltMask;
    if (ShortCut::HasModifier(Modifiers(), ShortCut::TModifier::Meta)) {
        // Grabbing the key without Super would take it from every program.
        if (MetaMask == 0) {
            Refusal = {OS::THotkeyStatus::Failed, "The keyboard has no Super (Meta) modifier, so " +
                                                      ShortCut::ShortCutToText(ShortCut()) +
                                                      " cannot be grabbed."};
            return {};
        }
        Base |= MetaMask;
    }

    // Every keycode of the key with every combination of the locks, so that the hotkey
    // works whatever lock is on.
    std::set<std::uint16_t> LockCombinations;
    for (const std::uint16_t Caps : {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK)})
        for (const std::uint16_t Num : {std::uint16_t(0), NumLockMask})
            for (const std::uint16_t Scroll : {std::uint16_t(0), ScrollLockMask})
                LockCombinations.insert(std::uint16_t(Caps | Num | Scroll));
    // A key that the keyboard does not have grabs nothing; a new layout may bring it.
    // Return stands for both Enter keys, as the dialog records either as Return.
    std::set<xcb_keycode_t> Keycodes =
        FKeySymbols->Keycodes(ShortCut::VirtualKeyToKeysym(static_cast<std::uint8_t>(Key())));
    if (Key() == ShortCut::VirtualKey::Return)
        Keycodes.merge(FKeySymbols->Keycodes(KeysymKeypadEnter));
    std::vector<TGrab> Wanted;
    for (const xcb_keycode_t Keycode : Keycodes)
        for (const std::uint16_t Locks : LockCombinations)
            Wanted.push_back({Keycode, std::uint16_t(Base | Locks)});
    return Wanted;
}

OS::THotkeyResult THotkeyGrabber::ApplyHotkey()
{
    if (!FConnection)
        return {};
    Release();
    if (!WantsRegistration())
        return {};
    OS::THotkeyResult Refusal;
    const std::vector<TGrab> Wanted = WantedGrabs(Refusal);
    if (Wanted.empty())
        return Refusal;

    for (const TGrab &Grab : Wanted)
        if (Registry().contains(Grab))
            return {OS::THotkeyStatus::TakenByThisProgram, {}};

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
        return {};
    }
    // Half a hotkey would work with some locks and not with others: hold none of it.
    Release();
    if (OtherError != 0)
        return {OS::THotkeyStatus::Failed, "The X server refused the hotkey " +
                                               ShortCut::ShortCutToText(ShortCut()) + " (X error " +
                                               std::to_string(OtherError) + ")."};
    return {OS::THotkeyStatus::TakenByOtherProgram, {}};
}

void THotkeyGrabber::Regrab()
{
    // Letting go and grabbing again would lose a press that comes in between; a new keymap
    // that leaves the combination's keycodes where they were (a switch of input device, a
    // layout with the key in the same place) changes nothing.
    if (FRegistered && WantsRegistration()) {
        OS::THotkeyResult Refusal;
        std::vector<TGrab> Wanted = WantedGrabs(Refusal);
        std::vector<TGrab> Held = FGrabs;
        std::sort(Wanted.begin(), Wanted.end());
        std::sort(Held.begin(), Held.end());
        if (Wanted == Held)
            return;
    }
    Reregister();
}

} // namespace OSX11
