/*
 * Translates keyboard keys between Qt key codes, X keysyms and 8-bit virtual keys, and packs a
 * virtual key with modifier flags into one 16-bit shortcut code. The virtual key is the hub: a Qt
 * key event or a keysym is first turned into one, and Qt keys, keysyms, keysym names and display
 * text are derived from it. Letters, digits and function keys are computed from their ranges, and
 * the other keys come from constant tables searched in order. Zero or an empty string means that
 * there is no counterpart. The hotkey check sits on top and combines these lookups to decide
 * whether a code can serve as a hotkey.
 */
#include "os/ShortCut.h"

#include <QKeySequence>
#include <QString>

namespace ShortCut {

namespace {

// One key in the three numberings. Keysyms are written as numbers so that this unit
// needs no X headers; the comments give their X names.
struct TKeyRow
{
    std::uint8_t VirtualKey;
    // The flag keeps number pad rows apart from main keys with the same character: Key_Minus alone
    // is OemMinus, with the flag it is Subtract.
    int QtKey; // may carry Qt::KeypadModifier
    // 0 where the key has none; KeysymToVirtualKey turns 0 away before searching, so such a row is
    // not found by keysym.
    std::uint32_t Keysym;
    // Must not be null, because VirtualKeyToKeysymName builds a std::string from it.
    const char *KeysymName; // empty where there is no keysym
};

// An int, so that combining it with a Qt::Key in the table gives the plain int that QtKey stores.
constexpr int Keypad = Qt::KeypadModifier;

// Keys other than letters, digits and function keys, which follow from their ranges.
constexpr TKeyRow KeyRows[] = {
    {VirtualKey::Backspace, Qt::Key_Backspace, 0xFF08, "BackSpace"},
    {VirtualKey::Tab, Qt::Key_Tab, 0xFF09, "Tab"},
    {VirtualKey::Clear, Qt::Key_Clear, 0xFF0B, "Clear"},
    {VirtualKey::Return, Qt::Key_Return, 0xFF0D, "Return"},
    {VirtualKey::Shift, Qt::Key_Shift, 0xFFE1, "Shift_L"},
    {VirtualKey::Control, Qt::Key_Control, 0xFFE3, "Control_L"},
    {VirtualKey::Alt, Qt::Key_Alt, 0xFFE9, "Alt_L"},
    {VirtualKey::Pause, Qt::Key_Pause, 0xFF13, "Pause"},
    {VirtualKey::CapsLock, Qt::Key_CapsLock, 0xFFE5, "Caps_Lock"},
    {VirtualKey::Escape, Qt::Key_Escape, 0xFF1B, "Escape"},
    {VirtualKey::Space, Qt::Key_Space, 0x0020, "space"},
    {VirtualKey::PageUp, Qt::Key_PageUp, 0xFF55, "Page_Up"},
    {VirtualKey::PageDown, Qt::Key_PageDown, 0xFF56, "Page_Down"},
    {VirtualKey::End, Qt::Key_End, 0xFF57, "End"},
    {VirtualKey::Home, Qt::Key_Home, 0xFF50, "Home"},
    {VirtualKey::Left, Qt::Key_Left, 0xFF51, "Left"},
    {VirtualKey::Up, Qt::Key_Up, 0xFF52, "Up"},
    {VirtualKey::Right, Qt::Key_Right, 0xFF53, "Right"},
    {VirtualKey::Down, Qt::Key_Down, 0xFF54, "Down"},
    {VirtualKey::Select, Qt::Key_Select, 0xFF60, "Select"},
    {VirtualKey::Print, Qt::Key_Printer, 0, ""}, // the old Print key has no keysym of its own
    {VirtualKey::Execute, Qt::Key_Execute, 0xFF62, "Execute"},
    {VirtualKey::PrintScreen, Qt::Key_Print, 0xFF61, "Print"}, // Print (Print Screen)
    {VirtualKey::Insert, Qt::Key_Insert, 0xFF63, "Insert"},
    {VirtualKey::Delete, Qt::Key_Delete, 0xFFFF, "Delete"},
    {VirtualKey::Help, Qt::Key_Help, 0xFF6A, "Help"},
    {VirtualKey::LeftWindows, Qt::Key_Super_L, 0xFFEB, "Super_L"},
    {VirtualKey::RightWindows, Qt::Key_Super_R, 0xFFEC, "Super_R"},
    {VirtualKey::Applications, Qt::Key_Menu, 0xFF67, "Menu"},
    {VirtualKey::Sleep, Qt::Key_Sleep, 0x1008FF2F, "XF86Sleep"},
    {VirtualKey::Numpad0, Keypad | Qt::Key_0, 0xFFB0, "KP_0"},
    {VirtualKey::Numpad1, Keypad | Qt::Key_1, 0xFFB1, "KP_1"},
    {VirtualKey::Numpad2, Keypad | Qt::Key_2, 0xFFB2, "KP_2"},
    {VirtualKey::Numpad3, Keypad | Qt::Key_3, 0xFFB3, "KP_3"},
    {VirtualKey::Numpad4, Keypad | Qt::Key_4, 0xFFB4, "KP_4"},
    {VirtualKey::Numpad5, Keypad | Qt::Key_5, 0xFFB5, "KP_5"},
    {VirtualKey::Numpad6, Keypad | Qt::Key_6, 0xFFB6, "KP_6"},
    {VirtualKey::Numpad7, Keypad | Qt::Key_7, 0xFFB7, "KP_7"},
    {VirtualKey::Numpad8, Keypad | Qt::Key_8, 0xFFB8, "KP_8"},
    {VirtualKey::Numpad9, Keypad | Qt::Key_9, 0xFFB9, "KP_9"},
    {VirtualKey::Multiply, Keypad | Qt::Key_Asterisk, 0xFFAA, "KP_Multiply"},
    {VirtualKey::Add, Keypad | Qt::Key_Plus, 0xFFAB, "KP_Add"},
    {VirtualKey::Separator, Keypad | Qt::Key_Comma, 0xFFAC, "KP_Separator"},
    {VirtualKey::Subtract, Keypad | Qt::Key_Minus, 0xFFAD, "KP_Subtract"},
    {VirtualKey::Decimal, Keypad | Qt::Key_Period, 0xFFAE, "KP_Decimal"},
    {VirtualKey::Divide, Keypad | Qt::Key_Slash, 0xFFAF, "KP_Divide"},
    {VirtualKey::NumLock, Qt::Key_NumLock, 0xFF7F, "Num_Lock"},
    {VirtualKey::ScrollLock, Qt::Key_ScrollLock, 0xFF14, "Scroll_Lock"},
    {VirtualKey::BrowserBack, Qt::Key_Back, 0x1008FF26, "XF86Back"},
    {VirtualKey::BrowserForward, Qt::Key_Forward, 0x1008FF27, "XF86Forward"},
    {VirtualKey::BrowserRefresh, Qt::Key_Refresh, 0x1008FF29, "XF86Refresh"},
    {VirtualKey::BrowserStop, Qt::Key_Stop, 0x1008FF28, "XF86Stop"},
    {VirtualKey::BrowserSearch, Qt::Key_Search, 0x1008FF1B, "XF86Search"},
    {VirtualKey::BrowserFavorites, Qt::Key_Favorites, 0x1008FF30, "XF86Favorites"},
    {VirtualKey::BrowserHome, Qt::Key_HomePage, 0x1008FF18, "XF86HomePage"},
    {VirtualKey::VolumeMute, Qt::Key_VolumeMute, 0x1008FF12, "XF86AudioMute"},
    {VirtualKey::VolumeDown, Qt::Key_VolumeDown, 0x1008FF11, "XF86AudioLowerVolume"},
    {VirtualKey::VolumeUp, Qt::Key_VolumeUp, 0x1008FF13, "XF86AudioRaiseVolume"},
    {VirtualKey::MediaNextTrack, Qt::Key_MediaNext, 0x1008FF17, "XF86AudioNext"},
    {VirtualKey::MediaPreviousTrack, Qt::Key_MediaPrevious, 0x1008FF16, "XF86AudioPrev"},
    {VirtualKey::MediaStop, Qt::Key_MediaStop, 0x1008FF15, "XF86AudioStop"},
    {VirtualKey::MediaPlayPause, Qt::Key_MediaTogglePlayPause, 0x1008FF14, "XF86AudioPlay"},
    {VirtualKey::LaunchMail, Qt::Key_LaunchMail, 0x1008FF19, "XF86Mail"},
    {VirtualKey::LaunchMediaSelect, Qt::Key_LaunchMedia, 0x1008FF32, "XF86AudioMedia"},
    {VirtualKey::LaunchApplication1, Qt::Key_Launch0, 0x1008FF33, "XF86MyComputer"},
    {VirtualKey::LaunchApplication2, Qt::Key_Launch1, 0x1008FF1D, "XF86Calculator"},
    // The punctuation keys of a US keyboard, by their unshifted character.
    {VirtualKey::Oem1, Qt::Key_Semicolon, 0x003B, "semicolon"},
    {VirtualKey::OemPlus, Qt::Key_Equal, 0x003D, "equal"},
    {VirtualKey::OemComma, Qt::Key_Comma, 0x002C, "comma"},
    {VirtualKey::OemMinus, Qt::Key_Minus, 0x002D, "minus"},
    {VirtualKey::OemPeriod, Qt::Key_Period, 0x002E, "period"},
    {VirtualKey::Oem2, Qt::Key_Slash, 0x002F, "slash"},
    {VirtualKey::Oem3, Qt::Key_QuoteLeft, 0x0060, "grave"},
    {VirtualKey::Oem4, Qt::Key_BracketLeft, 0x005B, "bracketleft"},
    {VirtualKey::Oem5, Qt::Key_Backslash, 0x005C, "backslash"},
    {VirtualKey::Oem6, Qt::Key_BracketRight, 0x005D, "bracketright"},
    {VirtualKey::Oem7, Qt::Key_Apostrophe, 0x0027, "apostrophe"},
};

// The function keysyms are consecutive, so the rest follow by offset: F12 is 0xFFBE + 11 = 0xFFC9.
constexpr std::uint32_t XK_F1 = 0xFFBE;

// Returns the first row that matches, or null. The pointer refers to the constant table, so
// callers may keep it and must not free it. A new row that repeats a value in a searched column
// would be hidden behind the earlier one.
template <typename TPredicate>
const TKeyRow *FindRow(TPredicate Matches)
{
    for (const TKeyRow &Row : KeyRows)
        if (Matches(Row))
            return &Row;
    return nullptr;
}

// What Qt reports for a key pressed with Shift on a US layout, and the unshifted key.
struct TShiftedKey
{
    int QtKey;
    std::uint8_t VirtualKey;
};

// Searched only after KeyRows has failed, so a key with a row of its own must not rely on an entry
// here. Digits are given by their character, which is also their virtual key.
constexpr TShiftedKey ShiftedKeys[] = {
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Colon, VirtualKey::Oem1},
    {Qt::Key_Plus, VirtualKey::OemPlus},
    {Qt::Key_Less, VirtualKey::OemComma},
    {Qt::Key_Underscore, VirtualKey::OemMinus},
    {Qt::Key_Greater, VirtualKey::OemPeriod},
    {Qt::Key_Question, VirtualKey::Oem2},
    {Qt::Key_AsciiTilde, VirtualKey::Oem3},
    {Qt::Key_BraceLeft, VirtualKey::Oem4},
    {Qt::Key_Bar, VirtualKey::Oem5},
    {Qt::Key_BraceRight, VirtualKey::Oem6},
    {Qt::Key_QuoteDbl, VirtualKey::Oem7},
};

// Keysyms that give a virtual key beside the one VirtualKeyToKeysym returns.
struct TKeysymAlias
{
    std::uint32_t Keysym;
    std::uint8_t VirtualKey;
};

// These work in one direction only. KP_Home (0xFF95) gives Home, but Home gives back 0xFF50, so a
// keysym does not always survive the round trip.
constexpr TKeysymAlias KeysymAliases[] = {
    {0xFE20, VirtualKey::Tab},          // ISO_Left_Tab, what Shift+Tab produces
    {0xFF8D, VirtualKey::Return},       // KP_Enter
    {0xFF95, VirtualKey::Home},         // KP_Home
    {0xFF96, VirtualKey::Left},         // KP_Left
    {0xFF97, VirtualKey::Up},           // KP_Up
    {0xFF98, VirtualKey::Right},        // KP_Right
    {0xFF99, VirtualKey::Down},         // KP_Down
    {0xFF9A, VirtualKey::PageUp},       // KP_Prior
    {0xFF9B, VirtualKey::PageDown},     // KP_Next
    {0xFF9C, VirtualKey::End},          // KP_End
    {0xFF9D, VirtualKey::Clear},        // KP_Begin
    {0xFF9E, VirtualKey::Insert},       // KP_Insert
    {0xFF9F, VirtualKey::Delete},       // KP_Delete
    {0xFFE2, VirtualKey::Shift},        // Shift_R
    {0xFFE4, VirtualKey::Control},      // Control_R
    {0xFFEA, VirtualKey::Alt},          // Alt_R
    {0xFFE7, VirtualKey::LeftWindows},  // Meta_L
    {0xFFE8, VirtualKey::RightWindows}, // Meta_R
};

// Upper case only, since a letter's virtual key is its upper case ASCII code. Callers that accept
// lower case must deal with it first. A negative int becomes a huge unsigned value and fails the
// test.
bool IsLetter(unsigned Key)
{
    return Key >= 'A' && Key <= 'Z';
}

bool IsDigit(unsigned Key)
{
    return Key >= '0' && Key <= '9';
}

} // namespace

// Key fills the low byte and each modifier adds its own bit. A key above 255 would spill into the
// modifier bits, so it gives 0, the code HotkeyProblem treats as no hotkey at all.
std::uint16_t KeyToShortCut(std::uint16_t Key, TModifier Modifiers)
{
    if (Key > 255)
        return 0;
    std::uint16_t Code = Key;
    if (HasModifier(Modifiers, TModifier::Shift))
        Code |= ShiftBit;
    if (HasModifier(Modifiers, TModifier::Ctrl))
        Code |= CtrlBit;
    if (HasModifier(Modifiers, TModifier::Alt))
        Code |= AltBit;
    if (HasModifier(Modifiers, TModifier::Meta))
        Code |= MetaBit;
    return Code;
}

// The reverse of KeyToShortCut. Bits outside KeyMask and the four modifier flags are dropped
// without an error.
TKeyCombination ShortCutToKey(std::uint16_t Code)
{
    TKeyCombination Result;
    Result.Key = Code & KeyMask;
    if (Code & ShiftBit)
        Result.Modifiers = Result.Modifiers | TModifier::Shift;
    if (Code & AltBit)
        Result.Modifiers = Result.Modifiers | TModifier::Alt;
    if (Code & CtrlBit)
        Result.Modifiers = Result.Modifiers | TModifier::Ctrl;
    if (Code & MetaBit)
        Result.Modifiers = Result.Modifiers | TModifier::Meta;
    return Result;
}

// Qt's keypad flag is not carried over: a shortcut code has no bit for it, and QtKeyToVirtualKey
// has to use it to choose the virtual key instead.
TModifier ModifiersFromQt(Qt::KeyboardModifiers Modifiers)
{
    TModifier Result = TModifier::None;
    if (Modifiers & Qt::ShiftModifier)
        Result = Result | TModifier::Shift;
    if (Modifiers & Qt::ControlModifier)
        Result = Result | TModifier::Ctrl;
    if (Modifiers & Qt::AltModifier)
        Result = Result | TModifier::Alt;
    if (Modifiers & Qt::MetaModifier)
        Result = Result | TModifier::Meta;
    return Result;
}

// The tests run from special to general, and their order matters: ranges, keys Qt reports under a
// second name, number pad rows, ordinary rows, then shifted characters. Returns 0 when none of
// them knows the key.
std::uint8_t QtKeyToVirtualKey(int QtKey, Qt::KeyboardModifiers Modifiers)
{
    const bool OnKeypad = Modifiers & Qt::KeypadModifier;
    if (QtKey >= 'a' && QtKey <= 'z')
        QtKey -= 'a' - 'A';
    // A number pad digit must not leave here, or it would be taken for the main row: Key_7 with
    // the keypad flag goes on to become Numpad7, without it the result is '7'.
    if (IsLetter(QtKey) || (IsDigit(QtKey) && !OnKeypad))
        return static_cast<std::uint8_t>(QtKey);
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24)
        return static_cast<std::uint8_t>(VirtualKey::F1 + (QtKey - Qt::Key_F1));
    // Qt tells Enter on the number pad from Return; both are the one virtual key.
    if (QtKey == Qt::Key_Enter)
        return VirtualKey::Return;
    // Qt reports Shift+Tab as Backtab. Shift is still in the event's modifiers, so the shortcut
    // comes out as Shift with Tab.
    if (QtKey == Qt::Key_Backtab)
        return VirtualKey::Tab;
    // The table has a row only for the play/pause toggle, so separate Play and Pause keys share
    // its virtual key.
    if (QtKey == Qt::Key_MediaPlay || QtKey == Qt::Key_MediaPause)
        return VirtualKey::MediaPlayPause;
    // The rows know only Super_L and Super_R. A plain Meta does not tell its side, so it counts as
    // the left one, and VirtualKeyToQtKey gives Key_Super_L back for it.
    if (QtKey == Qt::Key_Meta)
        return VirtualKey::LeftWindows;
    // Without this step the keypad's Asterisk, which has no plain row, would reach ShiftedKeys and
    // come out as '8' instead of Multiply.
    if (OnKeypad) {
        // The number pad's digits and operators; with Num Lock off its keys report Home,
        // arrows and so on, which the main keys' rows below give.
        if (const TKeyRow *Row = FindRow([&](const TKeyRow &R) { return R.QtKey == (QtKey | Keypad); }))
            return Row->VirtualKey;
    }
    if (const TKeyRow *Row = FindRow([&](const TKeyRow &R) { return R.QtKey == QtKey; }))
        return Row->VirtualKey;
    // The Shift modifier is not checked, so a layout that types one of these characters without
    // Shift still gets the US key: Key_Plus gives OemPlus either way.
    for (const TShiftedKey &Shifted : ShiftedKeys)
        if (Shifted.QtKey == QtKey)
            return Shifted.VirtualKey;
    return 0;
}

// On a US layout Shift and 1 arrive as Key_Exclam with Shift; the key becomes '1', and the code is
// '1' with ShiftBit set.
std::uint16_t ShortCutFromKeyEvent(int QtKey, Qt::KeyboardModifiers Modifiers)
{
    const std::uint8_t VirtualKey = QtKeyToVirtualKey(QtKey, Modifiers);
    // KeyToShortCut accepts key 0, so without this test an unknown key pressed with Ctrl would
    // give a code holding only the Ctrl bit.
    if (VirtualKey == 0)
        return 0;
    return KeyToShortCut(VirtualKey, ModifiersFromQt(Modifiers));
}

// For number pad keys the result carries Qt::KeypadModifier, so it is not always a bare Qt::Key
// value; a caller comparing it with an event's key must allow for that.
int VirtualKeyToQtKey(std::uint8_t Key)
{
    if (IsLetter(Key) || IsDigit(Key))
        return Key;
    if (Key >= VirtualKey::F1 && Key <= VirtualKey::F24)
        return Qt::Key_F1 + (Key - VirtualKey::F1);
    if (const TKeyRow *Row = FindRow([&](const TKeyRow &R) { return R.VirtualKey == Key; }))
        return Row->QtKey;
    return 0;
}

std::uint32_t VirtualKeyToKeysym(std::uint8_t Key)
{
    // Letters give the lower case keysym, the one the key produces without Shift: 'A' (65) becomes
    // 'a' (97).
    if (IsLetter(Key))
        return Key + ('a' - 'A');
    if (IsDigit(Key))
        return Key;
    if (Key >= VirtualKey::F1 && Key <= VirtualKey::F24)
        return XK_F1 + (Key - VirtualKey::F1);
    if (const TKeyRow *Row = FindRow([&](const TKeyRow &R) { return R.VirtualKey == Key; }))
        return Row->Keysym;
    return 0;
}

// Follows the same steps as VirtualKeyToKeysym, so the name and the number describe the same key;
// change both together. The name is empty for a key without a keysym.
std::string VirtualKeyToKeysymName(std::uint8_t Key)
{
    if (IsLetter(Key))
        return std::string(1, char(Key + ('a' - 'A')));
    if (IsDigit(Key))
        return std::string(1, char(Key));
    // The offset starts at zero and the names at one: F5 is 4 places after F1, giving "F5".
    if (Key >= VirtualKey::F1 && Key <= VirtualKey::F24)
        return "F" + std::to_string(Key - VirtualKey::F1 + 1);
    if (const TKeyRow *Row = FindRow([&](const TKeyRow &R) { return R.VirtualKey == Key; }))
        return Row->KeysymName;
    return {};
}

std::uint8_t KeysymToVirtualKey(std::uint32_t Keysym)
{
    // The old Print key's row stores 0 for its missing keysym, so without this test 0 would come
    // back as that key.
    if (Keysym == 0)
        return 0;
    // X has separate keysyms for lower and upper case letters; both lead to the same virtual key,
    // so the state of Shift or Caps Lock does not matter.
    if (Keysym >= 'a' && Keysym <= 'z')
        return static_cast<std::uint8_t>(Keysym - ('a' - 'A'));
    if (IsLetter(Keysym) || IsDigit(Keysym))
        return static_cast<std::uint8_t>(Keysym);
    // The upper bound is exclusive: 24 keys from 0xFFBE end at 0xFFD5, which is F24.
    if (Keysym >= XK_F1 && Keysym < XK_F1 + (VirtualKey::F24 - VirtualKey::F1 + 1))
        return static_cast<std::uint8_t>(VirtualKey::F1 + (Keysym - XK_F1));
    for (const TKeysymAlias &Alias : KeysymAliases)
        if (Alias.Keysym == Keysym)
            return Alias.VirtualKey;
    if (const TKeyRow *Row = FindRow([&](const TKeyRow &R) { return R.Keysym == Keysym; }))
        return Row->VirtualKey;
    return 0;
}

// Accepts the general modifier keys as well as their left and right forms. Caps Lock and the other
// lock keys do not count as modifiers here.
bool IsModifierKey(std::uint8_t Key)
{
    switch (Key) {
    case VirtualKey::Shift:
    case VirtualKey::Control:
    case VirtualKey::Alt:
    case VirtualKey::LeftWindows:
    case VirtualKey::RightWindows:
    case VirtualKey::LeftShift:
    case VirtualKey::RightShift:
    case VirtualKey::LeftControl:
    case VirtualKey::RightControl:
    case VirtualKey::LeftAlt:
    case VirtualKey::RightAlt:
        return true;
    default:
        return false;
    }
}

// Tells which keys HotkeyProblem lets through without Ctrl, Alt or Meta.
bool IsNonTypingKey(std::uint8_t Key)
{
    if (Key >= VirtualKey::F1 && Key <= VirtualKey::F24)
        return true;
    // Relies on the browser, volume, media and launch keys being numbered without other keys
    // between them; a constant added inside this range would be accepted too.
    if (Key >= VirtualKey::BrowserBack && Key <= VirtualKey::LaunchApplication2)
        return true;
    switch (Key) {
    case VirtualKey::PrintScreen:
    case VirtualKey::Pause:
    case VirtualKey::ScrollLock:
    case VirtualKey::Sleep:
        return true;
    default:
        return false;
    }
}

// Reports the first problem found. Ctrl+A and F5 alone give None, while A alone and Shift+A give
// TypingKey.
THotkeyProblem HotkeyProblem(std::uint16_t Code)
{
    if (Code == 0)
        return THotkeyProblem::None;
    const std::uint8_t Key = Code & KeyMask;
    // Comes before the keysym test because the left and right modifier keys have no table row and
    // would otherwise be reported as UnknownKey.
    if (IsModifierKey(Key))
        return THotkeyProblem::ModifierAlone;
    // The key needs both a keysym and a text. The old Print key fails here because its keysym is
    // 0, whatever name Qt has for it.
    if (VirtualKeyToKeysym(Key) == 0 || ShortCutToText(Code).empty())
        return THotkeyProblem::UnknownKey;
    // Shift does not count, because a key pressed with Shift still types a character.
    if ((Code & (CtrlBit | AltBit | MetaBit)) == 0 && !IsNonTypingKey(Key))
        return THotkeyProblem::TypingKey;
    return THotkeyProblem::None;
}

// Only the key goes through QKeySequence; the modifiers are put in front by hand, so their order
// is fixed here as Shift, Ctrl, Meta, Alt. 'A' with CtrlBit and AltBit gives "Ctrl+Alt+A".
std::string ShortCutToText(std::uint16_t Code)
{
    const std::uint8_t Key = Code & KeyMask;
    std::string Name;
    if (IsLetter(Key) || IsDigit(Key)) {
        Name.assign(1, static_cast<char>(Key));
    } else if (const int QtKey = VirtualKeyToQtKey(Key); QtKey != 0) {
        // Portable names are Qt's own English names, the same with or without an
        // application object; the native form differs only by Qt translations, which this
        // program does not load.
        Name = QKeySequence(QtKey).toString(QKeySequence::PortableText).toStdString();
    }
    // A code whose key has no name gives an empty text rather than a dangling "Ctrl+", and
    // HotkeyProblem depends on that to recognise an unknown key.
    if (Name.empty())
        return {};
    std::string Text;
    if (Code & ShiftBit)
        Text += "Shift+";
    if (Code & CtrlBit)
        Text += "Ctrl+";
    if (Code & MetaBit)
        Text += "Meta+";
    if (Code & AltBit)
        Text += "Alt+";
    return Text + Name;
}

} // namespace ShortCut
