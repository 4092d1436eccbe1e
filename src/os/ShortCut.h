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
int VirtualKeyToQtKey(std::uint8_t VirtualKey);

/// The X keysym that the key produces without modifiers (lower-case for letters); 0 when
/// the virtual key has no keysym.
std::uint32_t VirtualKeyToKeysym(std::uint8_t VirtualKey);

/// The virtual-key number of an X keysym (either case for letters; the number pad in both
/// Num Lock states); 0 when there is none.
std::uint8_t KeysymToVirtualKey(std::uint32_t Keysym);

/// True for the virtual keys of Shift, Ctrl, Alt and the Windows (Meta) keys themselves.
bool IsModifierKey(std::uint8_t VirtualKey);

/// The text shown to the user: "Shift+", "Ctrl+", "Meta+", "Alt+" (each when held, in
/// that order) and the key's name. Letters and digits are named by their character,
/// other keys by Qt's portable key names. Empty when the key has no name (code 0 too).
std::string ShortCutToText(std::uint16_t Code);

} // namespace ShortCut
