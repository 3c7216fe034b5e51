/*
 * Translates a Qt key event into the emulator's key number. Keypad keys are tried first, then
 * letters, digits and function keys by arithmetic on their ranges, then the modifier keys, and
 * last a table. The keypad has to come first because Qt gives its digits the same key values as
 * the main row, with only the keypad modifier to tell them apart.
 */
#include "vpinmame/gui/pinmamekeys.h"

#include <QKeyEvent>

#include "vpinmame/libpinmame_api.h"

namespace tc {

namespace {

// X11 key symbols of the right-hand modifier keys.
constexpr unsigned kShiftRight = 0xffe2;
constexpr unsigned kControlRight = 0xffe4;
constexpr unsigned kAltRight = 0xffea;

struct KeyPair {
    int qtKey;
    int pinmameKey;
};

// Searched last, so a keypad key without an entry in kKeypadKeys, such as an arrow with Num Lock
// off, still finds its code here.
constexpr KeyPair kOtherKeys[] = {
    {Qt::Key_Escape, 58},     {Qt::Key_QuoteLeft, 59}, {Qt::Key_Minus, 60},       {Qt::Key_Equal, 61},
    {Qt::Key_Backspace, 62},  {Qt::Key_Tab, 63},       {Qt::Key_BracketLeft, 64}, {Qt::Key_BracketRight, 65},
    {Qt::Key_Return, 66},     {Qt::Key_Semicolon, 67}, {Qt::Key_Apostrophe, 68},  {Qt::Key_Backslash, 69},
    {Qt::Key_Comma, 71},      {Qt::Key_Period, 72},    {Qt::Key_Slash, 73},       {Qt::Key_Space, 74},
    {Qt::Key_Insert, 75},     {Qt::Key_Delete, 76},    {Qt::Key_Home, 77},        {Qt::Key_End, 78},
    {Qt::Key_PageUp, 79},     {Qt::Key_PageDown, 80},  {Qt::Key_Left, 81},        {Qt::Key_Right, 82},
    {Qt::Key_Up, 83},         {Qt::Key_Down, 84},      {Qt::Key_Print, 91},       {Qt::Key_Pause, 92},
    {Qt::Key_ScrollLock, 99}, {Qt::Key_NumLock, 100},  {Qt::Key_CapsLock, 101},   {Qt::Key_Menu, 104},
};

constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Slash, 85}, {Qt::Key_Asterisk, 86}, {Qt::Key_Minus, 87}, {Qt::Key_Plus, 88}, {Qt::Key_Enter, 90},
};

}  // namespace

int pinmameKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    if (keypad) {
        // Keypad 5 gives 36 + 5 = 41, while 5 in the main row gives 26 + 5 = 31 further down.
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return pinmame::kKeyKeypad0 + (key - Qt::Key_0);
        for (const KeyPair& pair : kKeypadKeys)
            if (pair.qtKey == key) return pair.pinmameKey;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return pinmame::kKeyA + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return pinmame::kKeyDigit0 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return pinmame::kKeyF1 + (key - Qt::Key_F1);
    // Qt has one key value for both Shift keys, and likewise for Control; the native symbol tells
    // the right-hand key, and any other symbol counts as the left one.
    const unsigned symbol = event.nativeVirtualKey();
    switch (key) {
        case Qt::Key_Shift:
            return symbol == kShiftRight ? 94 : 93;
        case Qt::Key_Control:
            return symbol == kControlRight ? 96 : 95;
        case Qt::Key_Alt:
            return symbol == kAltRight ? 98 : 97;
        case Qt::Key_AltGr:
            return 98;
        // The keypad's Enter is matched above as 90; one that comes without the keypad modifier
        // counts as Return.
        case Qt::Key_Enter:
            return 66;
        default:
            break;
    }
    for (const KeyPair& pair : kOtherKeys)
        if (pair.qtKey == key) return pair.pinmameKey;
    return -1;
}

}  // namespace tc
