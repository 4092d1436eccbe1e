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
    int QtKey; // may carry Qt::KeypadModifier
    std::uint32_t Keysym;
};

constexpr int Keypad = Qt::KeypadModifier;

// Keys other than letters, digits and function keys, which follow from their ranges.
constexpr TKeyRow KeyRows[] = {
    {0x08, Qt::Key_Backspace, 0xFF08},                // BackSpace
    {0x09, Qt::Key_Tab, 0xFF09},                      // Tab
    {0x0C, Qt::Key_Clear, 0xFF0B},                    // Clear
    {0x0D, Qt::Key_Return, 0xFF0D},                   // Return
    {0x10, Qt::Key_Shift, 0xFFE1},                    // Shift_L
    {0x11, Qt::Key_Control, 0xFFE3},                  // Control_L
    {0x12, Qt::Key_Alt, 0xFFE9},                      // Alt_L
    {0x13, Qt::Key_Pause, 0xFF13},                    // Pause
    {0x14, Qt::Key_CapsLock, 0xFFE5},                 // Caps_Lock
    {0x1B, Qt::Key_Escape, 0xFF1B},                   // Escape
    {0x20, Qt::Key_Space, 0x0020},                    // space
    {0x21, Qt::Key_PageUp, 0xFF55},                   // Prior
    {0x22, Qt::Key_PageDown, 0xFF56},                 // Next
    {0x23, Qt::Key_End, 0xFF57},                      // End
    {0x24, Qt::Key_Home, 0xFF50},                     // Home
    {0x25, Qt::Key_Left, 0xFF51},                     // Left
    {0x26, Qt::Key_Up, 0xFF52},                       // Up
    {0x27, Qt::Key_Right, 0xFF53},                    // Right
    {0x28, Qt::Key_Down, 0xFF54},                     // Down
    {0x29, Qt::Key_Select, 0xFF60},                   // Select
    {0x2A, Qt::Key_Printer, 0},                       // the old Print key has no keysym of its own
    {0x2B, Qt::Key_Execute, 0xFF62},                  // Execute
    {0x2C, Qt::Key_Print, 0xFF61},                    // Print (Print Screen)
    {0x2D, Qt::Key_Insert, 0xFF63},                   // Insert
    {0x2E, Qt::Key_Delete, 0xFFFF},                   // Delete
    {0x2F, Qt::Key_Help, 0xFF6A},                     // Help
    {0x5B, Qt::Key_Super_L, 0xFFEB},                  // Super_L
    {0x5C, Qt::Key_Super_R, 0xFFEC},                  // Super_R
    {0x5D, Qt::Key_Menu, 0xFF67},                     // Menu
    {0x5F, Qt::Key_Sleep, 0x1008FF2F},                // XF86Sleep
    {0x60, Keypad | Qt::Key_0, 0xFFB0},               // KP_0
    {0x61, Keypad | Qt::Key_1, 0xFFB1},               // KP_1
    {0x62, Keypad | Qt::Key_2, 0xFFB2},               // KP_2
    {0x63, Keypad | Qt::Key_3, 0xFFB3},               // KP_3
    {0x64, Keypad | Qt::Key_4, 0xFFB4},               // KP_4
    {0x65, Keypad | Qt::Key_5, 0xFFB5},               // KP_5
    {0x66, Keypad | Qt::Key_6, 0xFFB6},               // KP_6
    {0x67, Keypad | Qt::Key_7, 0xFFB7},               // KP_7
    {0x68, Keypad | Qt::Key_8, 0xFFB8},               // KP_8
    {0x69, Keypad | Qt::Key_9, 0xFFB9},               // KP_9
    {0x6A, Keypad | Qt::Key_Asterisk, 0xFFAA},        // KP_Multiply
    {0x6B, Keypad | Qt::Key_Plus, 0xFFAB},            // KP_Add
    {0x6C, Keypad | Qt::Key_Comma, 0xFFAC},           // KP_Separator
    {0x6D, Keypad | Qt::Key_Minus, 0xFFAD},           // KP_Subtract
    {0x6E, Keypad | Qt::Key_Period, 0xFFAE},          // KP_Decimal
    {0x6F, Keypad | Qt::Key_Slash, 0xFFAF},           // KP_Divide
    {0x90, Qt::Key_NumLock, 0xFF7F},                  // Num_Lock
    {0x91, Qt::Key_ScrollLock, 0xFF14},               // Scroll_Lock
    {0xA6, Qt::Key_Back, 0x1008FF26},                 // XF86Back
    {0xA7, Qt::Key_Forward, 0x1008FF27},              // XF86Forward
    {0xA8, Qt::Key_Refresh, 0x1008FF29},              // XF86Refresh
    {0xA9, Qt::Key_Stop, 0x1008FF28},                 // XF86Stop
    {0xAA, Qt::Key_Search, 0x1008FF1B},               // XF86Search
    {0xAB, Qt::Key_Favorites, 0x1008FF30},            // XF86Favorites
    {0xAC, Qt::Key_HomePage, 0x1008FF18},             // XF86HomePage
    {0xAD, Qt::Key_VolumeMute, 0x1008FF12},           // XF86AudioMute
    {0xAE, Qt::Key_VolumeDown, 0x1008FF11},           // XF86AudioLowerVolume
    {0xAF, Qt::Key_VolumeUp, 0x1008FF13},             // XF86AudioRaiseVolume
    {0xB0, Qt::Key_MediaNext, 0x1008FF17},            // XF86AudioNext
    {0xB1, Qt::Key_MediaPrevious, 0x1008FF16},        // XF86AudioPrev
    {0xB2, Qt::Key_MediaStop, 0x1008FF15},            // XF86AudioStop
    {0xB3, Qt::Key_MediaTogglePlayPause, 0x1008FF14}, // XF86AudioPlay
    {0xB4, Qt::Key_LaunchMail, 0x1008FF19},           // XF86Mail
    {0xB5, Qt::Key_LaunchMedia, 0x1008FF32},          // XF86AudioMedia
    {0xB6, Qt::Key_Launch0, 0x1008FF33},              // XF86MyComputer
    {0xB7, Qt::Key_Launch1, 0x1008FF1D},              // XF86Calculator
    // The punctuation keys of a US keyboard, by their unshifted character.
    {0xBA, Qt::Key_Semicolon, 0x003B},    // semicolon
    {0xBB, Qt::Key_Equal, 0x003D},        // equal
    {0xBC, Qt::Key_Comma, 0x002C},        // comma
    {0xBD, Qt::Key_Minus, 0x002D},        // minus
    {0xBE, Qt::Key_Period, 0x002E},       // period
    {0xBF, Qt::Key_Slash, 0x002F},        // slash
    {0xC0, Qt::Key_QuoteLeft, 0x0060},    // grave
    {0xDB, Qt::Key_BracketLeft, 0x005B},  // bracketleft
    {0xDC, Qt::Key_Backslash, 0x005C},    // backslash
    {0xDD, Qt::Key_BracketRight, 0x005D}, // bracketright
    {0xDE, Qt::Key_Apostrophe, 0x0027},   // apostrophe
};

constexpr std::uint8_t VK_F1 = 0x70;
constexpr std::uint8_t VK_F24 = 0x87;
constexpr std::uint32_t XK_F1 = 0xFFBE;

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

constexpr TShiftedKey ShiftedKeys[] = {
    {Qt::Key_Exclam, '1'},     {Qt::Key_At, '2'},          {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},     {Qt::Key_Percent, '5'},     {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},  {Qt::Key_Asterisk, '8'},    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'}, {Qt::Key_Colon, 0xBA},      {Qt::Key_Plus, 0xBB},
    {Qt::Key_Less, 0xBC},      {Qt::Key_Underscore, 0xBD}, {Qt::Key_Greater, 0xBE},
    {Qt::Key_Question, 0xBF},  {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Bar, 0xDC},       {Qt::Key_BraceRight, 0xDD}, {Qt::Key_QuoteDbl, 0xDE},
};

// Keysyms that give a virtual key beside the one VirtualKeyToKeysym returns.
struct TKeysymAlias
{
    std::uint32_t Keysym;
    std::uint8_t VirtualKey;
};

constexpr TKeysymAlias KeysymAliases[] = {
    {0xFE20, 0x09}, // ISO_Left_Tab, what Shift+Tab produces
    {0xFF8D, 0x0D}, // KP_Enter
    {0xFF95, 0x24}, // KP_Home
    {0xFF96, 0x25}, // KP_Left
    {0xFF97, 0x26}, // KP_Up
    {0xFF98, 0x27}, // KP_Right
    {0xFF99, 0x28}, // KP_Down
    {0xFF9A, 0x21}, // KP_Prior
    {0xFF9B, 0x22}, // KP_Next
    {0xFF9C, 0x23}, // KP_End
    {0xFF9D, 0x0C}, // KP_Begin
    {0xFF9E, 0x2D}, // KP_Insert
    {0xFF9F, 0x2E}, // KP_Delete
    {0xFFE2, 0x10}, // Shift_R
    {0xFFE4, 0x11}, // Control_R
    {0xFFEA, 0x12}, // Alt_R
    {0xFFE7, 0x5B}, // Meta_L
    {0xFFE8, 0x5C}, // Meta_R
};

bool IsLetter(unsigned Key)
{
    return Key >= 'A' && Key <= 'Z';
}

bool IsDigit(unsigned Key)
{
    return Key >= '0' && Key <= '9';
}

} // namespace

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

std::uint8_t QtKeyToVirtualKey(int QtKey, Qt::KeyboardModifiers Modifiers)
{
    const bool OnKeypad = Modifiers & Qt::KeypadModifier;
    if (QtKey >= 'a' && QtKey <= 'z')
        QtKey -= 'a' - 'A';
    if (IsLetter(QtKey) || (IsDigit(QtKey) && !OnKeypad))
        return static_cast<std::uint8_t>(QtKey);
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24)
        return static_cast<std::uint8_t>(VK_F1 + (QtKey - Qt::Key_F1));
    // Qt tells Enter on the number pad from Return; both are the one virtual key.
    if (QtKey == Qt::Key_Enter)
        return 0x0D;
    if (QtKey == Qt::Key_Backtab)
        return 0x09;
    if (QtKey == Qt::Key_MediaPlay || QtKey == Qt::Key_MediaPause)
        return 0xB3;
    if (QtKey == Qt::Key_Meta)
        return 0x5B;
    if (OnKeypad) {
        // The number pad's digits and operators; with Num Lock off its keys report Home,
        // arrows and so on, which the main keys' rows below give.
        if (const TKeyRow *Row = FindRow([&](const TKeyRow &R) { return R.QtKey == (QtKey | Keypad); }))
            return Row->VirtualKey;
    }
    if (const TKeyRow *Row = FindRow([&](const TKeyRow &R) { return R.QtKey == QtKey; }))
        return Row->VirtualKey;
    for (const TShiftedKey &Shifted : ShiftedKeys)
        if (Shifted.QtKey == QtKey)
            return Shifted.VirtualKey;
    return 0;
}

std::uint16_t ShortCutFromKeyEvent(int QtKey, Qt::KeyboardModifiers Modifiers)
{
    const std::uint8_t VirtualKey = QtKeyToVirtualKey(QtKey, Modifiers);
    if (VirtualKey == 0)
        return 0;
    return KeyToShortCut(VirtualKey, ModifiersFromQt(Modifiers));
}

int VirtualKeyToQtKey(std::uint8_t VirtualKey)
{
    if (IsLetter(VirtualKey) || IsDigit(VirtualKey))
        return VirtualKey;
    if (VirtualKey >= VK_F1 && VirtualKey <= VK_F24)
        return Qt::Key_F1 + (VirtualKey - VK_F1);
    if (const TKeyRow *Row = FindRow([&](const TKeyRow &R) { return R.VirtualKey == VirtualKey; }))
        return Row->QtKey;
    return 0;
}

std::uint32_t VirtualKeyToKeysym(std::uint8_t VirtualKey)
{
    if (IsLetter(VirtualKey))
        return VirtualKey + ('a' - 'A');
    if (IsDigit(VirtualKey))
        return VirtualKey;
    if (VirtualKey >= VK_F1 && VirtualKey <= VK_F24)
        return XK_F1 + (VirtualKey - VK_F1);
    if (const TKeyRow *Row = FindRow([&](const TKeyRow &R) { return R.VirtualKey == VirtualKey; }))
        return Row->Keysym;
    return 0;
}

std::uint8_t KeysymToVirtualKey(std::uint32_t Keysym)
{
    if (Keysym == 0)
        return 0;
    if (Keysym >= 'a' && Keysym <= 'z')
        return static_cast<std::uint8_t>(Keysym - ('a' - 'A'));
    if (IsLetter(Keysym) || IsDigit(Keysym))
        return static_cast<std::uint8_t>(Keysym);
    if (Keysym >= XK_F1 && Keysym < XK_F1 + (VK_F24 - VK_F1 + 1))
        return static_cast<std::uint8_t>(VK_F1 + (Keysym - XK_F1));
    for (const TKeysymAlias &Alias : KeysymAliases)
        if (Alias.Keysym == Keysym)
            return Alias.VirtualKey;
    if (const TKeyRow *Row = FindRow([&](const TKeyRow &R) { return R.Keysym == Keysym; }))
        return Row->VirtualKey;
    return 0;
}

bool IsModifierKey(std::uint8_t VirtualKey)
{
    switch (VirtualKey) {
    case 0x10: // Shift
    case 0x11: // Ctrl
    case 0x12: // Alt
    case 0x5B: // left Windows key
    case 0x5C: // right Windows key
    case 0xA0: // left and right Shift, Ctrl, Alt
    case 0xA1:
    case 0xA2:
    case 0xA3:
    case 0xA4:
    case 0xA5:
        return true;
    default:
        return false;
    }
}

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
