/*
 * Lets a controller connect on first need, and gives audit results their display text.
 */
#include "vpinmame/controller.h"

namespace tc {

void TController::ensureConnected() {
    if (!connected() && !connect()) throw ControllerError("VPinMame (libpinmame) is not available.");
}

std::string romStateText(bool romsFound) { return romsFound ? "ROMs found" : "ROMs missing"; }

}  // namespace tc
