// The emulator's key code of a key typed in the emulation window (PinMAME's keyboard
// takes coins on 5 and starts a game on 1); left and right modifier keys are told apart.
#pragma once

class QKeyEvent;

namespace tc {

// -1 for a key the emulator has no code for.
int pinmameKeyCode(const QKeyEvent& event);

}  // namespace tc
