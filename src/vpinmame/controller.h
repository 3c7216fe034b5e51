// The VPinMAME controller: the emulator's games collection with the state of each game's
// ROMs, the settings of the next run ("GameName", "SplashInfoLine", the start switches),
// the emulation and its display. The windows of the "VPinMame" menu use it; one backend
// drives libpinmame.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tc {

// A failing controller call; the windows show its text in an error box.
class ControllerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One game of the collection.
struct PinMameGame {
    std::string romName;
    std::string description;
    std::string year;
    std::string manufacturer;
    std::string cloneOf;  // ROM name of the parent game, empty for none
    bool romsAvailable = false;
};

// The latest picture of the running game's display: one brightness (0..255) per dot, or
// three bytes (red, green, blue) per dot for a video display.
struct DisplayFrame {
    int width = 0;
    int height = 0;
    bool rgb = false;
    std::vector<std::uint8_t> dots;
    std::uint64_t serial = 0;  // grows with every new picture; 0: none yet
};

class TController {
public:
    virtual ~TController() = default;

    // Connects to the emulator; false, quietly, when it is not available.
    virtual bool connect() = 0;
    virtual bool connected() const = 0;

    // The emulator's version as eight digits (major, minor, beta, revision, two each);
    // empty when unknown.
    virtual std::string version() = 0;
    // Where the emulator was found, and the directory it keeps roms/, nvram/, cfg/ in.
    virtual std::string libraryPath() const = 0;
    virtual std::string romPath() const = 0;
    // Takes a changed ROM path into use (for the next listing and run).
    virtual void applyRomPath() = 0;

    // Reads the games collection again; gameCount and game then answer from it.
    virtual void reloadGames() = 0;
    virtual int gameCount() = 0;
    // Game by its 0-based index in the collection. Throws ControllerError for an index
    // no longer valid.
    virtual PinMameGame game(int index) = 0;
    // Checks the ROMs of a game again; its state description afterwards.
    virtual std::string auditRoms(int index) = 0;

    // Settings of the next run.
    void setGameName(std::string romName) { gameName_ = std::move(romName); }
    const std::string& gameName() const { return gameName_; }
    void setSplashInfoLine(std::string text) { splashInfoLine_ = std::move(text); }
    const std::string& splashInfoLine() const { return splashInfoLine_; }
    // The start switches set before a run: the emulator reads the keyboard (through
    // setKeyDown) and moves the game's mechanics itself.
    virtual void setStartSwitches() = 0;
    // A key of the emulator's keyboard (its own key code) went down or up.
    virtual void setKeyDown(int keyCode, bool down) = 0;

    // Runs the game named by gameName in the emulator's own thread.
    virtual void run() = 0;
    virtual void stop() = 0;
    virtual bool running() = 0;
    virtual DisplayFrame displayFrame() const = 0;
    // The last error the emulator reported since the run began; empty for none.
    virtual std::string emulationError() const = 0;

protected:
    // Connects when not connected yet; throws ControllerError when that fails.
    void ensureConnected();

private:
    std::string gameName_;
    std::string splashInfoLine_;
};

// The state description of a game's ROMs after an audit.
std::string romStateText(bool romsFound);

}  // namespace tc
