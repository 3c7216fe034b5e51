/*
 * Drives the PinMAME library: loads it on first need, gives it a configuration with callbacks,
 * lists and audits its games, and starts and stops a run. The library answers through the free
 * callback functions, which reach the controller through configuredController. During a run they
 * store the latest picture and the last error under frameMutex_ and read the keys from atomics, so
 * they may come from another thread than the callers of displayFrame, emulationError and
 * setKeyDown.
 */
#include "vpinmame/pinmamecontroller.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "vpinmame/versiontext.h"

namespace tc {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kLogLevelError = 2;

// The library keeps one configuration per process and calls back without telling whose
// run it is: the controller that configured it last receives the calls.
std::atomic<PinMameController*> configuredController{nullptr};

// Nothing to prepare here, since the layout comes again with each picture in onDisplayUpdated.
void onDisplayAvailable(int, int, pinmame::DisplayLayout*, void*) {}

void onDisplayUpdated(int, void* data, pinmame::DisplayLayout* layout, void*) {
    if (!data || !layout) return;
    if (PinMameController* controller = configuredController.load())
        controller->displayUpdated(data, *layout);
}

void onLogMessage(int level, const char* format, va_list arguments, void*) {
    if (level != kLogLevelError || !format) return;
    char text[1024];
    // A message longer than 1023 characters is cut; the buffer is terminated either way.
    std::vsnprintf(text, sizeof text, format, arguments);
    if (PinMameController* controller = configuredController.load()) controller->errorLogged(text);
}

int isKeyPressed(int keyCode, void*) {
    PinMameController* controller = configuredController.load();
    return controller && controller->keyPressed(keyCode) ? 1 : 0;
}

// Appends a copy of the record to the vector passed as userData, so that nothing kept points into
// the library's memory. A null string becomes an empty one. Both the full listing and the audit of
// one game use it.
void receiveGame(pinmame::Game* game, void* userData) {
    if (!game || !userData) return;
    auto text = [](const char* value) { return value ? std::string(value) : std::string(); };
    static_cast<std::vector<PinMameGame>*>(userData)->push_back({text(game->name), text(game->description),
                                                                 text(game->year), text(game->manufacturer),
                                                                 text(game->clone_of), game->found != 0});
}

std::string statusText(int status, const std::string& romName) {
    switch (status) {
        case pinmame::kStatusConfigNotSet:
            return "libpinmame has not been configured.";
        case pinmame::kStatusGameNotFound:
            return "libpinmame does not know the game \"" + romName + "\".";
        case pinmame::kStatusGameAlreadyRunning:
            return "libpinmame is already running a game.";
        case pinmame::kStatusEmulatorNotRunning:
            return "libpinmame is not running.";
        default:
            return "libpinmame failed with status " + std::to_string(status) + ".";
    }
}

}  // namespace

// Only a leading "~/" is expanded, and only with HOME set: with /home/user, "~/pinmame" becomes
// "/home/user/pinmame/". An empty path stays empty and gets no slash, which would make it the root
// directory.
std::string libraryRomPath(const std::string& romPath) {
    std::string path = romPath;
    if (path.rfind("~/", 0) == 0)
        if (const char* home = std::getenv("HOME")) path = std::string(home) + path.substr(1);
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

PinMameController::PinMameController(const Configuration& config) : config_(config) {}

PinMameController::~PinMameController() {
    // Stopped before the pointer is cleared, because callbacks can come while a game runs.
    if (library_ && library_->isRunning()) library_->stop();
    PinMameController* self = this;
    // Clears the pointer only if it still names this controller; one that configured the library
    // later goes on receiving its calls. A failed exchange writes into self, hence the local copy.
    configuredController.compare_exchange_strong(self, nullptr);
}

void PinMameController::log(const std::string& line) {
    // Each reason once per run: the connection is tried again whenever the settings change.
    if (logged_.insert(line).second) std::cerr << "Tablecrate: " << line << std::endl;
}

// Keeps the first candidate that opens and configures it at once. A candidate that fails is logged
// and the search goes on; false means that none could be opened.
bool PinMameController::connect() {
    if (library_) return true;
    PinMameLibrarySearch search{config_.pinmameLibrary, config_.vpPath, systemLibraryName};
    for (const LibraryCandidate& candidate : libraryCandidates(search)) {
        std::string failure;
        std::unique_ptr<PinMameLibrary> library = PinMameLibrary::open(candidate, failure);
        if (!failure.empty()) log(failure);
        if (library) {
            library_ = std::move(library);
            configureLibrary();
            return true;
        }
    }
    return false;
}

void PinMameController::configureLibrary() {
    // Zeroed first, so that callbacks not set below are null and the path buffer is filled with
    // zeros.
    libraryConfig_ = {};
    libraryConfig_.audioFormat = pinmame::kAudioFormatInt16;
    libraryConfig_.sampleRate = kSampleRate;
    const std::string romPath = libraryRomPath(config_.pinmamePath);
    // Copies at most 511 characters; the last byte stays zero, so even a cut path is terminated.
    std::strncpy(libraryConfig_.vpmPath, romPath.c_str(), pinmame::kMaxPath - 1);
    libraryConfig_.onDisplayAvailable = onDisplayAvailable;
    libraryConfig_.onDisplayUpdated = onDisplayUpdated;
    libraryConfig_.onLogMessage = onLogMessage;
    libraryConfig_.isKeyPressed = isKeyPressed;
    // No audio callbacks: the emulation runs without sound.
    configuredController.store(this);
    // The controller is stored before this call, so a callback made during it already finds its
    // receiver.
    library_->setConfig(&libraryConfig_);
    if (library_->setDmdMode) library_->setDmdMode(pinmame::kDmdModeRaw);
}

std::string PinMameController::version() {
    ensureConnected();
    return versionFromLibraryName(library_->path());
}

std::string PinMameController::libraryPath() const { return library_ ? library_->path() : std::string(); }

std::string PinMameController::romPath() const { return config_.pinmamePath; }

// A running game keeps its configuration; run() and reloadGames() configure again later. The list
// counts as unread in either case, since the ROMs found depend on the path, and the next
// gameCount() reads it anew.
void PinMameController::applyRomPath() {
    if (library_ && !library_->isRunning()) configureLibrary();
    gamesRead_ = false;
}

void PinMameController::reloadGames() {
    ensureConnected();
    if (!library_->isRunning()) configureLibrary();
    // Filled aside and moved into place only on success, so a failed reading leaves the former
    // list intact.
    std::vector<PinMameGame> games;
    const int status = library_->getGames(receiveGame, &games);
    if (status != pinmame::kStatusOk) throw ControllerError(statusText(status, ""));
    games_ = std::move(games);
    gamesRead_ = true;
}

int PinMameController::gameCount() {
    ensureConnected();
    if (!gamesRead_) reloadGames();
    return static_cast<int>(games_.size());
}

const PinMameGame& PinMameController::gameAt(int index) {
    // gameCount() reads the list if needed, so it has to come before the access. With 3 games the
    // indices 0 to 2 pass, while -1 and 3 throw. The reference returned holds only until the list
    // is read again.
    if (gameCount() <= index || index < 0)
        throw ControllerError("The game number " + std::to_string(index) +
                              " is not in VPinMame's list of games.");
    return games_[static_cast<std::size_t>(index)];
}

PinMameGame PinMameController::game(int index) { return gameAt(index); }

std::string PinMameController::auditRoms(int index) {
    const std::string romName = gameAt(index).romName;
    std::vector<PinMameGame> found;
    const int status = library_->getGame(romName.c_str(), receiveGame, &found);
    // An unknown game is a result of the audit and comes back as text; other failures throw.
    if (status == pinmame::kStatusGameNotFound || (status == pinmame::kStatusOk && found.empty()))
        return "Unknown to this libpinmame";
    if (status != pinmame::kStatusOk) throw ControllerError(statusText(status, romName));
    // gameAt() above has checked the index. Storing the fresh result lets later calls of game()
    // report it too.
    games_[static_cast<std::size_t>(index)].romsAvailable = found.front().romsAvailable;
    return romStateText(found.front().romsAvailable);
}

void PinMameController::setStartSwitches() {
    // The library has no title, frame or window switches: it draws nothing itself.
    ensureConnected();
    if (library_->setHandleKeyboard) library_->setHandleKeyboard(1);
    if (library_->setHandleMechanics) library_->setHandleMechanics(0xFF);
}

// Bit 0 means held now, bit 1 pressed since the library last asked. A press stores 3 and a release
// leaves 2, so a tap that ends before the library asks is not lost.
void PinMameController::setKeyDown(int keyCode, bool down) {
    if (keyCode < 0 || keyCode >= pinmame::kKeyCodeCount) return;
    if (down)
        keys_[static_cast<std::size_t>(keyCode)].store(3);
    else
        keys_[static_cast<std::size_t>(keyCode)].fetch_and(~1);
}

bool PinMameController::keyPressed(int keyCode) {
    if (keyCode < 0 || keyCode >= pinmame::kKeyCodeCount) return false;
    // Reads the old state and drops bit 1 in one atomic step. A key tapped and released holds 2:
    // this call answers true and leaves 0, the next answers false. A held key goes from 3 to 1 and
    // stays true.
    return (keys_[static_cast<std::size_t>(keyCode)].fetch_and(1) & 3) != 0;
}

void PinMameController::run() {
    ensureConnected();
    // Tested before the stop below, so a start without a game name leaves a running game alone.
    if (gameName().empty()) throw ControllerError("No game selected.");
    if (library_->isRunning()) library_->stop();
    {
        std::lock_guard lock(frameMutex_);
        frame_ = DisplayFrame{};
        emulationError_.clear();
    }
    // Together with the cleared frame and error, this keeps anything of the former run, such as a
    // key still marked as held, out of the new one.
    for (std::atomic<int>& key : keys_) key.store(0);
    // Configured for each run, which also takes up a ROM path changed while the former game was
    // running.
    configureLibrary();
    const int status = library_->run(gameName().c_str());
    if (status != pinmame::kStatusOk) throw ControllerError(statusText(status, gameName()));
}

void PinMameController::stop() {
    if (library_ && library_->isRunning()) library_->stop();
}

bool PinMameController::running() { return library_ && library_->isRunning() != 0; }

// Returns a copy made under the lock, so the caller can draw it while the next picture arrives.
DisplayFrame PinMameController::displayFrame() const {
    std::lock_guard lock(frameMutex_);
    return frame_;
}

std::string PinMameController::emulationError() const {
    std::lock_guard lock(frameMutex_);
    return emulationError_;
}

void PinMameController::errorLogged(const std::string& text) {
    std::cerr << "Tablecrate: libpinmame: " << text << std::endl;
    std::lock_guard lock(frameMutex_);
    emulationError_ = text;
}

void PinMameController::displayUpdated(const void* data, const pinmame::DisplayLayout& layout) {
    const int kind = layout.type & pinmame::kDisplayTypeMask;
    if (layout.width <= 0 || layout.height <= 0) return;
    const auto dotCount = static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::lock_guard lock(frameMutex_);
    if (kind == pinmame::kDisplayTypeVideo) {
        frame_.rgb = true;
        // Video pictures have three bytes per dot, so 320 by 240 dots take 230400 bytes.
        frame_.dots.assign(bytes, bytes + dotCount * 3);
    } else if (kind == pinmame::kDisplayTypeDmd) {
        // Raw levels of 2 or 4 bits per dot, stretched to 0..255; anything above the level
        // range is taken as a brightness already.
        const int maxLevel = layout.depth > 0 && layout.depth < 8 ? (1 << layout.depth) - 1 : 255;
        frame_.rgb = false;
        frame_.dots.resize(dotCount);
        for (std::size_t i = 0; i < dotCount; ++i) {
            const int level = bytes[i];
            // Depth 2 gives a maxLevel of 3, so the levels 1, 2 and 3 become 85, 170 and 255;
            // depth 4 gives 15, so level 5 becomes 85 and a value of 20 stays 20.
            frame_.dots[i] = static_cast<std::uint8_t>(level <= maxLevel ? level * 255 / maxLevel : level);
        }
    } else {
        return;  // segment displays arrive as a dot-matrix picture too
    }
    frame_.width = layout.width;
    frame_.height = layout.height;
    // Goes up only when a picture was stored, so a reader can tell a new frame from one it already
    // has.
    ++frame_.serial;
}

}  // namespace tc
