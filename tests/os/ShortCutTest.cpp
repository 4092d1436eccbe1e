// Shortcut codes: their parts, their text, and the key numberings of Qt and X.
#include "os/ShortCut.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace ShortCut;

namespace {

struct TTextCase
{
    const char *Name;
    std::uint16_t Code;
    const char *Text;
};

// The top four bits hold the modifiers (0x8000 Alt, 0x4000 Ctrl, 0x2000 Shift, 0x1000 Meta) and
// the low byte the key. So 0x605A is 0x4000 + 0x2000 + 0x5A, Shift+Ctrl+Z. Without a key that has
// a name the text is empty even when modifiers are set, as 0xF000 shows.
const TTextCase TextCases[] = {
    {"DefaultCaptureKey", 0x8058, "Alt+X"},
    {"DefaultFreezeKey", 0x605A, "Shift+Ctrl+Z"},
    {"AllFourModifiersInOrder", 0xF041, "Shift+Ctrl+Meta+Alt+A"},
    {"MetaBeforeAlt", 0x9031, "Meta+Alt+1"},
    {"CtrlBeforeMeta", 0x5042, "Ctrl+Meta+B"},
    {"DigitByItsCharacter", 0x2035, "Shift+5"},
    {"PlainLetter", 0x0051, "Q"},
    {"FirstFunctionKey", 0x0070, "F1"},
    {"TwelfthFunctionKeyWithCtrl", 0x407B, "Ctrl+F12"},
    {"LastFunctionKey", 0x0087, "F24"},
    {"PageUpByQtName", 0x0021, "PgUp"},
    {"DeleteByQtName", 0x402E, "Ctrl+Del"},
    {"Space", 0x8020, "Alt+Space"},
    {"Escape", 0x001B, "Esc"},
    {"NumberPadDigit", 0x0060, "Num+0"},
    {"NumberPadOperator", 0x406B, "Ctrl+Num++"},
    {"PunctuationKey", 0x40BA, "Ctrl+;"},
    {"PrintScreen", 0x002C, "Print"},
    {"ReservedBitsIgnored", 0x0F58, "X"},
    {"NoCode", 0x0000, ""},
    {"ModifiersWithoutKey", 0xF000, ""},
    {"UnknownKey", 0x0007, ""},
    {"UnknownKeyWithModifiers", 0x80FF, ""},
    {"UnassignedKeyNumber", 0x00E8, ""},
};

TEST(ShortCutText, NamesModifiersInFixedOrderThenTheKey)
{
    for (const TTextCase &Row : TextCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(ShortCutToText(Row.Code), Row.Text);
    }
}

struct TCodeCase
{
    const char *Name;
    std::uint16_t Key;
    TModifier Modifiers;
    std::uint16_t Code;
};

// A key needs no name to be joined: 255 with Ctrl gives 0x40FF, although the same key byte has no
// text in TextCases.
const TCodeCase CodeCases[] = {
    {"AltX", 'X', TModifier::Alt, 0x8058},
    {"ShiftCtrlZ", 'Z', TModifier::Shift | TModifier::Ctrl, 0x605A},
    {"MetaOnly", 'M', TModifier::Meta, 0x104D},
    {"AllModifiers", 0x70, TModifier::Shift | TModifier::Ctrl | TModifier::Alt | TModifier::Meta, 0xF070},
    {"NoModifiers", 0x2E, TModifier::None, 0x002E},
    {"HighestKey", 255, TModifier::Ctrl, 0x40FF},
};

TEST(ShortCutCode, JoinsKeyAndModifiersAndSplitsThemBack)
{
    for (const TCodeCase &Row : CodeCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(KeyToShortCut(Row.Key, Row.Modifiers), Row.Code);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(ShortCutToKey(Row.Code), (TKeyCombination{Row.Key, Row.Modifiers}));
    }
}

TEST(ShortCutCode, KeyAbove255GivesNoCode)
{
    // 256 is 0x100 and would spill into the reserved bits above the key byte, so the result is 0,
    // meaning no shortcut, rather than Alt with a cut-off key.
    EXPECT_EQ(KeyToShortCut(256, TModifier::Alt), 0);
    EXPECT_EQ(KeyToShortCut(0xFFFF, TModifier::None), 0);
}

TEST(ShortCutCode, SplittingIgnoresTheReservedBits)
{
    // Dropping 0x0F00 from 0x8F58 leaves 0x8000 for Alt and 0x58 for X.
    EXPECT_EQ(ShortCutToKey(0x8F58), (TKeyCombination{'X', TModifier::Alt}));
    EXPECT_EQ(ShortCutToKey(0), (TKeyCombination{0, TModifier::None}));
}

struct TKeyEventCase
{
    const char *Name;
    int QtKey;
    Qt::KeyboardModifiers Modifiers;
    std::uint16_t Code;
};

// Qt reports the shifted character, so '!' has to be led back to the key '1': 0x2000 + 0x31. The
// keypad flag adds no bit to the code but picks the key, 0x67 instead of 0x37 for a 7. A key
// without a virtual key gives 0 even when Alt is held.
const TKeyEventCase KeyEventCases[] = {
    {"AltX", Qt::Key_X, Qt::AltModifier, 0x8058},
    {"ShiftCtrlZ", Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier, 0x605A},
    {"MetaIsTheWindowsKeyBit", Qt::Key_P, Qt::MetaModifier, 0x1050},
    {"ShiftedDigitIsItsDigit", Qt::Key_Exclam, Qt::ShiftModifier, 0x2031},
    {"ShiftedPunctuationIsItsKey", Qt::Key_Colon, Qt::ShiftModifier, 0x20BA},
    {"MainRowDigit", Qt::Key_7, Qt::ControlModifier, 0x4037},
    {"NumberPadDigit", Qt::Key_7, Qt::KeypadModifier, 0x0067},
    {"NumberPadWithoutNumLock", Qt::Key_Home, Qt::KeypadModifier, 0x0024},
    {"NumberPadOperator", Qt::Key_Asterisk, Qt::KeypadModifier, 0x006A},
    {"NumberPadEnterIsReturn", Qt::Key_Enter, Qt::KeypadModifier, 0x000D},
    {"ShiftTabIsTab", Qt::Key_Backtab, Qt::ShiftModifier, 0x2009},
    {"FunctionKey", Qt::Key_F13, Qt::NoModifier, 0x007C},
    {"PrintScreen", Qt::Key_Print, Qt::AltModifier, 0x802C},
    {"Pause", Qt::Key_Pause, Qt::NoModifier, 0x0013},
    {"ShiftKeyItself", Qt::Key_Shift, Qt::ShiftModifier, 0x2010},
    {"UnknownKey", Qt::Key_unknown, Qt::AltModifier, 0},
    {"LetterOutsideTheUSLayout", Qt::Key_Adiaeresis, Qt::NoModifier, 0},
    {"KeyWithoutVirtualKey", Qt::Key_Hyper_L, Qt::NoModifier, 0},
};

TEST(ShortCutFromQt, KeyEventsGiveTheirCodes)
{
    for (const TKeyEventCase &Row : KeyEventCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(ShortCutFromKeyEvent(Row.QtKey, Row.Modifiers), Row.Code);
    }
}

TEST(ShortCutFromQt, EveryVirtualKeyWithAQtKeyComesBackFromIt)
{
    // Counts the keys that were really compared; if the mapping returned 0 throughout, the loop
    // would skip everything and pass without this count.
    int Mapped = 0;
    for (int VirtualKey = 1; VirtualKey < 256; ++VirtualKey) {
        const int QtKey = VirtualKeyToQtKey(std::uint8_t(VirtualKey));
        if (QtKey == 0)
            continue;
        ++Mapped;
        SCOPED_TRACE(VirtualKey);
        // The Qt key carries modifier flags in the same integer. They are split off and passed
        // separately, because number pad keys can be told from the main row only by the keypad
        // flag.
        const auto Modifiers = Qt::KeyboardModifiers(QtKey & Qt::KeyboardModifierMask);
        EXPECT_EQ(QtKeyToVirtualKey(QtKey & ~Qt::KeyboardModifierMask, Modifiers), VirtualKey);
        EXPECT_FALSE(ShortCutToText(std::uint16_t(VirtualKey)).empty());
    }
    // Letters, digits and the 24 function keys at least.
    EXPECT_GT(Mapped, 26 + 10 + 24);
}

struct TKeysymCase
{
    const char *Name;
    std::uint8_t VirtualKey;
    std::uint32_t Keysym;
};

// Letters pair the upper-case virtual key with the lower-case keysym: 'X' is 0x58 and its keysym
// 0x78, the one the key gives without Shift.
const TKeysymCase KeysymCases[] = {
    {"LetterIsLowerCase", 'X', 0x0078},
    {"Digit", '0', 0x0030},
    {"F1", 0x70, 0xFFBE},
    {"F24", 0x87, 0xFFD5},
    {"Left", 0x25, 0xFF51},
    {"PageDown", 0x22, 0xFF56},
    {"Delete", 0x2E, 0xFFFF},
    {"Space", 0x20, 0x0020},
    {"NumberPadZero", 0x60, 0xFFB0},
    {"NumberPadDivide", 0x6F, 0xFFAF},
    {"Grave", 0xC0, 0x0060},
    {"Apostrophe", 0xDE, 0x0027},
    {"PrintScreen", 0x2C, 0xFF61},
    {"Pause", 0x13, 0xFF13},
    {"VolumeMute", 0xAD, 0x1008FF12},
};

TEST(ShortCutKeysyms, VirtualKeysMapToTheirUnshiftedKeysyms)
{
    for (const TKeysymCase &Row : KeysymCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(VirtualKeyToKeysym(Row.VirtualKey), Row.Keysym);
        EXPECT_EQ(KeysymToVirtualKey(Row.Keysym), Row.VirtualKey);
    }
}

TEST(ShortCutKeysyms, EveryKeysymComesBackToItsVirtualKey)
{
    for (int VirtualKey = 1; VirtualKey < 256; ++VirtualKey) {
        const std::uint32_t Keysym = VirtualKeyToKeysym(std::uint8_t(VirtualKey));
        if (Keysym == 0)
            continue;
        SCOPED_TRACE(VirtualKey);
        // This also shows that no two virtual keys share a keysym: the way back could return only
        // one of them, and the other would fail here.
        EXPECT_EQ(KeysymToVirtualKey(Keysym), VirtualKey);
    }
}

TEST(ShortCutKeysyms, OtherKeysymsOfTheSameKeyAreRecognised)
{
    // These are checked in one direction only, since a virtual key yields a single keysym: 'A'
    // gives the lower-case one, yet 0x0041 must still lead back to 'A'. Left and right modifier
    // keys fall together on one virtual key.
    const TKeysymCase Aliases[] = {
        {"UpperCaseLetter", 'A', 0x0041}, {"ShiftTab", 0x09, 0xFE20},   {"NumberPadEnter", 0x0D, 0xFF8D},
        {"NumberPadHome", 0x24, 0xFF95},  {"RightShift", 0x10, 0xFFE2}, {"RightControl", 0x11, 0xFFE4},
    };
    for (const TKeysymCase &Row : Aliases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(KeysymToVirtualKey(Row.Keysym), Row.VirtualKey);
    }
}

TEST(ShortCutKeysyms, KeysWithoutKeysymGiveNothing)
{
    // Zero stands for "none" in both directions, so callers can test the result without a separate
    // flag.
    EXPECT_EQ(VirtualKeyToKeysym(0), 0u);
    EXPECT_EQ(VirtualKeyToKeysym(0x07), 0u);
    EXPECT_EQ(VirtualKeyToKeysym(0xE8), 0u);
    EXPECT_EQ(KeysymToVirtualKey(0), 0);
    EXPECT_EQ(KeysymToVirtualKey(0x00E4), 0); // adiaeresis
}

TEST(ShortCutModifiers, OnlyTheFourKeysOfACodeAreModifiers)
{
    // These are the Shift, Ctrl, Alt and left Windows keys, the ones with a bit of their own in a
    // code. Caps Lock has none and therefore counts as an ordinary key.
    EXPECT_TRUE(IsModifierKey(0x10));
    EXPECT_TRUE(IsModifierKey(0x11));
    EXPECT_TRUE(IsModifierKey(0x12));
    EXPECT_TRUE(IsModifierKey(0x5B));
    EXPECT_FALSE(IsModifierKey('X'));
    EXPECT_FALSE(IsModifierKey(0x14)); // Caps Lock
}

} // namespace
