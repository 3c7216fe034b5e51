// The "VPinMame" menu of the main window: the controller on libpinmame, the ROM browser
// and the information dialog, the two menu items, and the connection the start-up
// sequence makes.
#pragma once

namespace tc {

class Application;

// Creates the controller and the two windows, adds "Show VPinMame Information" (Ctrl+M)
// and "Show ROMs Information" (Ctrl+O) to the menu and lets the application connect.
void installVPinMame(Application& app);

}  // namespace tc
