// The controller on libpinmame: the library is looked for and loaded when connecting
// (never linked), the games come from its list, an audit asks it again for one game, and
// a run happens in the library's own thread with the display delivered by its callbacks.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "configuration/configuration.h"
#include "vpinmame/controller.h"
#include "vpinmame/pinmamelibrary.h"

namespace tc {

class PinMameController : public TController {
public:
    // Reads the library path, the Visual Pinball executable and the ROM path from config
    // whenever it needs them.
    explicit PinMameController(const Configuration& config);
    ~PinMameController() override;

    // The name looked up on the system's library path.
    std::string systemLibraryName = "libpinmame.so";

    bool connect() override;
    bool connected() const override { return library_ != nullptr; }
    std::string version() override;
    std::string libraryPath() const override;
    std::string romPath() const override;
    void applyRomPath() override;

    void reloadGames() override;
    int gameCount() override;
    PinMameGame game(int index) override;
    std::string auditRoms(int index) override;

    void setStartSwitches() override;
    void setKeyDown(int keyCode, bool down) override;
    void run() override;
    void stop() override;
    bool running() override;
    DisplayFrame displayFrame() const override;
    std::string emulationError() const override;

    // Called from the library's thread.
    void displayUpdated(const void* data, const pinmame::DisplayLayout& layout);
    void errorLogged(const std::string& text);
    bool keyPressed(int keyCode);

private:
    void configureLibrary();
    void log(const std::string& line);
    const PinMameGame& gameAt(int index);

    const Configuration& config_;
    std::unique_ptr<PinMameLibrary> library_;
    pinmame::Config libraryConfig_{};
    std::vector<PinMameGame> games_;
    bool gamesRead_ = false;
    std::set<std::string> logged_;

    // Per key: bit 0 down now, bit 1 went down since the library last asked (a short press
    // is seen once even between two of its looks).
    std::array<std::atomic<int>, pinmame::kKeyCodeCount> keys_{};

    mutable std::mutex frameMutex_;
    DisplayFrame frame_;
    std::string emulationError_;
};

// The ROM path as the library takes it: "~/" replaced by the home directory, ending
// with "/".
std::string libraryRomPath(const std::string& romPath);

}  // namespace tc
