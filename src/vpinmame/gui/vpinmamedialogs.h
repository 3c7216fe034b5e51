// The emulator's options, about and paths dialogs. libpinmame has no dialogs of its own:
// options and about show what the library reports, the paths dialog chooses the directory
// the library keeps roms/, nvram/ and cfg/ in.
#pragma once

#include <functional>
#include <string>

namespace tc {

struct AppState;
class TController;

// Runs a command of the VPinMame windows; a failure is shown in an error box.
void reportControllerFailures(const std::function<void()>& command);

// The options of the game named by the controller's "GameName" (none: the defaults).
void showPinMameOptions(TController& controller, const std::string& gameDescription);
void showPinMameAbout(TController& controller);
// Asks for the ROM path; a chosen one is taken into use and saved in the configuration
// file at once. False when cancelled.
bool choosePinMamePath(AppState& state, TController& controller);

}  // namespace tc
