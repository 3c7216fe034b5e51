/*
 * Shows the emulator's options and about texts in message boxes and lets the user choose its
 * directory. Both texts end in the same library lines, for which the controller is asked for its
 * version; that can throw, which is why the information dialog runs these functions inside
 * reportControllerFailures.
 */
#include "vpinmame/gui/vpinmamedialogs.h"

#include "application/appstate.h"
#include "application/config_file.h"
#include "core/text.h"
#include "platform/prompts.h"
#include "vpinmame/controller.h"
#include "vpinmame/pinmamecontroller.h"
#include "vpinmame/versiontext.h"

namespace tc {

namespace {

std::string libraryLines(TController& controller) {
    return versionLabelText(controller.version()) + "\n" +
           "Library: " + displayText(controller.libraryPath()) + "\n" +
           "ROM path: " + displayText(controller.romPath()) + " (roms, nvram, cfg)";
}

}  // namespace

// Catches std::exception and its descendants. The command is left at the throw, so its remaining
// steps do not run.
void reportControllerFailures(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& failure) {
        prompts().error(failure.what());
    }
}

void showPinMameOptions(TController& controller, const std::string& gameDescription) {
    std::string text;
    // The controller's game name decides, not the description: with an empty name the description
    // is ignored.
    if (controller.gameName().empty())
        text = "Default options\n";
    else
        text = "Game: " + displayText(gameDescription) + " (" + displayText(controller.gameName()) + ")\n";
    text += libraryLines(controller) + "\n" +
            "Sound: off\n"
            "Display: the emulation window of Tablecrate";
    prompts().message(PromptKind::Information, "VPinMame Options", text, PromptButtons::Ok);
}

void showPinMameAbout(TController& controller) {
    const std::string text =
        "libpinmame: the PinMAME pinball emulator as a library (BSD-3-Clause).\n" + libraryLines(controller);
    prompts().message(PromptKind::Information, "About VPinMame", text, PromptButtons::Ok);
}

bool choosePinMamePath(AppState& state, TController& controller) {
    const std::optional<std::string> chosen = prompts().chooseFolder(
        "Select the PinMAME Directory (roms, nvram, cfg)", libraryRomPath(state.config.pinmamePath));
    // A cancelled or empty choice leaves the configuration as it was; the test also guarantees the
    // character that back() reads below.
    if (!chosen || chosen->empty()) return false;
    state.config.pinmamePath = *chosen;
    if (state.config.pinmamePath.back() != '/') state.config.pinmamePath += '/';
    // Takes no path itself, so the new one has to be in the configuration before this call.
    controller.applyRomPath();
    saveConfig(state);
    return true;
}

}  // namespace tc
