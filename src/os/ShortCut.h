#pragma once

#include <Qt>

#include <cstdint>
#include <string>

// A shortcut code is one key combination in 16 bits: the low byte is the key as a
// Windows virtual-key number, the high nibble holds the modifiers. The numbering is kept
// so that settings files read the same on every desktop; this unit maps it to Qt's key
// events and to X keysyms.
namespace ShortCut {

inline constexpr std::uint16_t MetaBit = 0x1000;
inline constexpr std::uint16_t ShiftBit = 0x2000;
inline constexpr std::uint16_t CtrlBit = 0x4000;
inline constexpr std::uint16_t AltBit = 0x8000;
inline constexpr std::uint16_t KeyMask = 0x00FF;

/// Windows virtual-key numbers, the key byte of a shortcut code. Letters and digits are
/// their upper-case character codes and need no names.
namespace VirtualKey {
inline constexpr std::uint8_t Backspace = 0x08;
inline constexpr std::uint8_t Tab = 0x09;
inline constexpr std::uint8_t Clear = 0x0C;
inline constexpr std::uint8_t Return = 0x0D;
inline constexpr std::uint8_t Shift = 0x10;
inline constexpr std::uint8_t Control = 0x11;
inline constexpr std::uint8_t Alt = 0x12;
inline constexpr std::uint8_t Pause = 0x13;
inline constexpr std::uint8_t CapsLock = 0x14;
inline constexpr std::uint8_t Escape = 0x1B;
inline constexpr std::uint8_t Space = 0x20;
inline constexpr std::uint8_t PageUp = 0x21;
inline constexpr std::uint8_t PageDown = 0x22;
inline constexpr std::uint8_t End = 0x23;
inline constexpr std::uint8_t Home = 0x24;
inline constexpr std::uint8_t Left = 0x25;
inline constexpr std::uint8_t Up = 0x26;
inline constexpr std::uint8_t Right = 0x27;
inline constexpr std::uint8_t Down = 0x28;
inline constexpr std::uint8_t Select = 0x29;
inline constexpr std::uint8_t Print = 0x2A;
inline constexpr std::uint8_t Execute = 0x2B;
inline constexpr std::uint8_t PrintScreen = 0x2C;
inline constexpr std::uint8_t Insert = 0x2D;
inline constexpr std::uint8_t Delete = 0x2E;
inline constexpr std::uint8_t Help = 0x2F;
inline constexpr std::uint8_t LeftWindows = 0x5B;
inline constexpr std::uint8_t RightWindows = 0x5C;
inline constexpr std::uint8_t Applications = 0x5D;
inline constexpr std::uint8_t Sleep = 0x5F;
inline constexpr std::uint8_t Numpad0 = 0x60;
inline constexpr std::uint8_t Numpad1 = 0x61;
inline constexpr std::uint8_t Numpad2 = 0x62;
inline constexpr std::uint8_t Numpad3 = 0x63;
inline constexpr std::uint8_t Numpad4 = 0x64;
inline constexpr std::uint8_t Numpad5 = 0x65;
inline constexpr std::uint8_t Numpad6 = 0x66;
inline constexpr std::uint8_t Numpad7 = 0x67;
inline constexpr std::uint8_t Numpad8 = 0x68;
inline constexpr std::uint8_t Numpad9 = 0x69;
inline constexpr std::uint8_t Multiply = 0x6A;
inline constexpr std::uint8_t Add = 0x6B;
inline constexpr std::uint8_t Separator = 0x6C;
inline constexpr std::uint8_t Subtract = 0x6D;
inline constexpr std::uint8_t Decimal = 0x6E;
inline constexpr std::uint8_t Divide = 0x6F;
inline constexpr std::uint8_t F1 = 0x70;
inline constexpr std::uint8_t F24 = 0x87;
inline constexpr std::uint8_t NumLock = 0x90;
inline constexpr std::uint8_t ScrollLock = 0x91;
inline constexpr std::uint8_t LeftShift = 0xA0;
inline constexpr std::uint8_t RightShift = 0xA1;
inline constexpr std::uint8_t LeftControl = 0xA2;
inline constexpr std::uint8_t RightControl = 0xA3;
inline constexpr std::uint8_t LeftAlt = 0xA4;
inline constexpr std::uint8_t RightAlt = 0xA5;
inline constexpr std::uint8_t BrowserBack = 0xA6;
inline constexpr std::uint8_t BrowserForward = 0xA7;
inline constexpr std::uint8_t BrowserRefresh = 0xA8;
inline constexpr std::uint8_t BrowserStop = 0xA9;
inline constexpr std::uint8_t BrowserSearch = 0xAA;
inline constexpr std::uint8_t BrowserFavorites = 0xAB;
inline constexpr std::uint8_t BrowserHome = 0xAC;
inline constexpr std::uint8_t VolumeMute = 0xAD;
inline constexpr std::uint8_t VolumeDown = 0xAE;
inline constexpr std::uint8_t VolumeUp = 0xAF;
inline constexpr std::uint8_t MediaNextTrack = 0xB0;
inline constexpr std::uint8_t MediaPreviousTrack = 0xB1;
inline constexpr std::uint8_t MediaStop = 0xB2;
inline constexpr std::uint8_t MediaPlayPause = 0xB3;
inline constexpr std::uint8_t LaunchMail = 0xB4;
inline constexpr std::uint8_t LaunchMediaSelect = 0xB5;
inline constexpr std::uint8_t LaunchApplication1 = 0xB6;
inline constexpr std::uint8_t LaunchApplication2 = 0xB7;
inline constexpr std::uint8_t Oem1 = 0xBA;      // ; and : on a US keyboard
inline constexpr std::uint8_t OemPlus = 0xBB;   // = and +
inline constexpr std::uint8_t OemComma = 0xBC;  // , and <
inline constexpr std::uint8_t OemMinus = 0xBD;  // - and _
inline constexpr std::uint8_t OemPeriod = 0xBE; // . and >
inline constexpr std::uint8_t Oem2 = 0xBF;      // / and ?
inline constexpr std::uint8_t Oem3 = 0xC0;      // ` and ~
inline constexpr std::uint8_t Oem4 = 0xDB;      // [ and {
inline constexpr std::uint8_t Oem5 = 0xDC;      // \\ and |
inline constexpr std::uint8_t Oem6 = 0xDD;      // ] and }
inline constexpr std::uint8_t Oem7 = 0xDE;      // ' and "
} // namespace VirtualKey

/// The modifiers a shortcut code can hold; other keyboard states are not part of it.
enum class TModifier : unsigned
{
    None = 0,
    Shift = 1,
    Alt = 2,
    Ctrl = 4,
    Meta = 8,
};

constexpr TModifier operator|(TModifier A, TModifier B)
{
    return static_cast<TModifier>(static_cast<unsigned>(A) | static_cast<unsigned>(B));
}
constexpr TModifier operator&(TModifier A, TModifier B)
{
    return static_cast<TModifier>(static_cast<unsigned>(A) & static_cast<unsigned>(B));
}
constexpr bool HasModifier(TModifier Set, TModifier Member)
{
    return (Set & Member) != TModifier::None;
}

/// A key (virtual-key number) and the modifiers held with it.
struct TKeyCombination
{
    std::uint16_t Key = 0;
    TModifier Modifiers = TModifier::None;
    constexpr bool operator==(const TKeyCombination &) const = default;
};

/// The code of Key with Modifiers; 0 when Key is above 255 (no virtual key).
std::uint16_t KeyToShortCut(std::uint16_t Key, TModifier Modifiers);

/// The key (bits 0 to 7) and the modifiers of Code. Bits 8 to 11 are ignored.
TKeyCombination ShortCutToKey(std::uint16_t Code);

/// Shift, Ctrl, Alt and Meta of Qt's modifiers; the keypad and other flags are dropped.
TModifier ModifiersFromQt(Qt::KeyboardModifiers Modifiers);

/// The virtual-key number of a Qt key as a key event reports it (KeypadModifier tells
/// the number pad from the main keys). Shifted punctuation and shifted digits give their
/// unshifted key as on a US layout, so Shift+1 reads "Shift+1". 0 when there is none.
std::uint8_t QtKeyToVirtualKey(int QtKey, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);

/// The shortcut code of a key press (QKeyEvent::key() and modifiers()); 0 when the key
/// has no virtual-key number.
std::uint16_t ShortCutFromKeyEvent(int QtKey, Qt::KeyboardModifiers Modifiers);

/// The Qt key of a virtual-key number, as a combination that may carry KeypadModifier
/// (number pad keys); 0 when Qt has no such key.
int VirtualKeyToQtKey(std::uint8_t Key);

/// The X keysym that the key produces without modifiers (lower-case for letters); 0 when
/// the virtual key has no keysym.
std::uint32_t VirtualKeyToKeysym(std::uint8_t Key);

/// The name of that keysym as key bindings write it ("x", "F9", "Return", "XF86AudioPlay");
/// empty when there is none.
std::string VirtualKeyToKeysymName(std::uint8_t Key);

/// The virtual-key number of an X keysym (either case for letters; the number pad in both
/// Num Lock states); 0 when there is none.
std::uint8_t KeysymToVirtualKey(std::uint32_t Keysym);

/// True for the virtual keys of Shift, Ctrl, Alt and the Windows (Meta) keys themselves.
bool IsModifierKey(std::uint8_t Key);

/// True for keys nobody types with: F1 to F24, Print Screen, Pause, Scroll Lock, Sleep and
/// the browser, volume, media and launch keys. Only these may be hotkeys on their own.
bool IsNonTypingKey(std::uint8_t Key);

/// Why a code cannot be a system-wide hotkey.
enum class THotkeyProblem
{
    None,
    /// The key has no name on this desktop, so it could be neither shown nor grabbed.
    UnknownKey,
    /// Shift, Ctrl, Alt or Meta alone.
    ModifierAlone,
    /// A key other programs need for typing, without Ctrl, Alt or Meta: grabbing it would
    /// take it from every program (Shift alone does not make a letter safe).
    TypingKey,
};

/// Checks Code as a hotkey. Code 0 (no hotkey) has no problem.
THotkeyProblem HotkeyProblem(std::uint16_t Code);

/// The text shown to the user: "Shift+", "Ctrl+", "Meta+", "Alt+" (each when held, in
/// that order) and the key's name. Letters and digits are named by their character,
/// other keys by Qt's portable key names. Empty when the key has no name (code 0 too).
std::string ShortCutToText(std::uint16_t Code);

} // namespace ShortCut
