// The emulator's key code of a key typed in the emulation window (pinball games take
// coins on 5, start on 1, flippers on the two shift keys).
#pragma once

class QKeyEvent;

namespace tc {

// -1 for a key the emulator has no code for.
int pinmameKeyCode(const QKeyEvent& event);

}  // namespace tc
