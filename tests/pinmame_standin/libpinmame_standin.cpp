// A stand-in for libpinmame, which cannot run here: the same C functions with the same
// signatures, serving a dozen games (or the games listed in "standin-games.txt" of the
// configured directory, one "name|clone of|description|year|manufacturer" a line). A
// game's ROMs are found when roms/<name>.zip exists in the configured directory. A run
// delivers one 128 x 32 dot-matrix picture (levels 0..3 going across) from its own thread
// and waits for PinmameStop, lighting every dot once the key "5" (the coin) is pressed;
// a game without its ROMs logs an error and ends by itself.
// Built without PinmameRun when STANDIN_WITHOUT_RUN is set.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vpinmame/libpinmame_api.h"

using namespace tc::pinmame;

// Serves the game list and runs one simulated game at a time on a thread of its own.
// PinmameSetConfig must come first, as the game queries and PinmameRun return kStatusConfigNotSet
// until it has. Games are read into a shared list and handed to the caller's callback one record
// at a time. A run reports through the callbacks of the stored configuration and polls for a key
// until PinmameStop raises the stop flag and joins the thread.
#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct StandInGame {
    std::string name, cloneOf, description, year, manufacturer;
    // Delivers a null manufacturer instead of an empty string; games read from the list file never
    // set it.
    bool noManufacturer = false;
};

const std::vector<StandInGame> kBuiltInGames = {
    {"afm_113b", "", "Attack from Mars (1.13b)", "1995", "Bally"},
    {"afm_113", "afm_113b", "Attack from Mars (1.13)", "1995", "Bally"},
    {"mm_109c", "", "Medieval Madness (1.09C)", "1997", "Williams"},
    {"tz_92", "", "Twilight Zone (9.2)", "1993", "Bally"},
    {"tz_l2", "tz_92", "twilight zone (L-2)", "1993", "Bally"},
    {"bk2k_l4", "", "Black Knight 2000 (L-4)", "1989", "Williams"},
    {"eatpm_l4", "", "Elvira and the Party Monsters (LA-4)", "1989", "Bally"},
    {"gw_l5", "", "The Getaway: High Speed II (L-5)", "199?", "Williams"},
    {"proto1", "", "Prototype One", "", "", true},
    {"ww_l5", "", "White Water (L-5)", "19XX", "Williams"},
    {"zzz_test", "", "Zebra Test Rom", "2001", "Stern"},
    {"abc_100", "", "Ace Ball Classic", "1979", "Gottlieb"},
};

std::mutex configMutex;
Config config{};
bool configured = false;
// PinmameGetGames reloads this on each call; PinmameGetGame and PinmameRun load it only while it
// is empty.
std::vector<StandInGame> games;

std::mutex runMutex;
std::condition_variable stopRequested;
// Stays true after a stop until the next PinmameRun clears it.
bool stopping = false;
std::atomic<int> runningFlag{0};

void requestStop() {
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the thread's
        // check of the flag and its going to sleep.
        std::lock_guard lock(runMutex);
        stopping = true;
    }
    stopRequested.notify_all();
}

// The emulation thread; one still there when the library goes is stopped and joined.
struct EmulationThread {
    std::thread thread;
    ~EmulationThread() {
        // Destroying a joinable std::thread would terminate the process, so a run still going is
        // ended first.
        if (!thread.joinable()) return;
        requestStop();
        thread.join();
    }
} emulation;

// Names are appended without a separator, so the configured path must end with a slash.
std::string basePath() { return std::string(config.vpmPath); }

std::vector<StandInGame> readGames() {
    std::ifstream list(basePath() + "standin-games.txt");
    if (!list) return kBuiltInGames;
    std::vector<StandInGame> read;
    std::string line;
    while (std::getline(list, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Splits at each bar and keeps empty fields: "a||b" gives "a", "" and, from the line after
        // the loop, "b".
        for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
            fields.push_back(line.substr(start, bar - start));
        fields.push_back(line.substr(start));
        // A short line is padded with empty fields and extra ones are dropped, so the five indexes
        // below always exist.
        fields.resize(5);
        read.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return read;
}

bool romsFound(const std::string& name) {
    std::error_code error;
    return std::filesystem::exists(basePath() + "roms/" + name + ".zip", error);
}

void deliver(const StandInGame& game, GameCallback callback, void* userData) {
    // The record borrows its strings from game and lives only for this call; a callback must copy
    // what it wants to keep.
    Game record{};
    record.name = game.name.c_str();
    record.clone_of = game.cloneOf.empty() ? nullptr : game.cloneOf.c_str();
    record.description = game.description.c_str();
    record.year = game.year.c_str();
    record.manufacturer = game.noManufacturer ? nullptr : game.manufacturer.c_str();
    record.found = romsFound(game.name) ? 1 : 0;
    if (callback) callback(&record, userData);
}

void logError(const char* format, ...) {
    if (!config.onLogMessage) return;
    va_list arguments;
    va_start(arguments, format);
    // The callback has to format the arguments before it returns, since va_end follows.
    config.onLogMessage(2, format, arguments, nullptr);
    va_end(arguments);
}

// Takes the name by value because the caller's string may be gone once PinmameRun has returned.
[[maybe_unused]] void emulate(std::string name) {
    if (!romsFound(name)) {
        logError("%s: %s", name.c_str(), "ROM set not found");
        if (config.onStateUpdated) config.onStateUpdated(0, nullptr);
        runningFlag.store(0);
        return;
    }
    DisplayLayout layout{kDisplayTypeDmd, 0, 0, 0, 128, 32, 2};
    if (config.onStateUpdated) config.onStateUpdated(1, nullptr);
    if (config.onDisplayAvailable) config.onDisplayAvailable(0, 1, &layout, nullptr);
    std::vector<std::uint8_t> dots(128 * 32);
    // Gives four vertical bands of 32 columns: x = 31 gives 124 / 128 = 0, x = 32 gives 1 and x =
    // 127 gives 508 / 128 = 3.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) dots[y * 128 + x] = static_cast<std::uint8_t>(x * 4 / 128);
    if (config.onDisplayUpdated) config.onDisplayUpdated(0, dots.data(), &layout, nullptr);
    constexpr int kCoinKey = 31;  // the digit 5
    std::unique_lock lock(runMutex);
    bool coinSeen = false;
    // The wait releases runMutex, so requestStop can get in. Each 5 ms timeout without a stop runs
    // the body, whose callbacks are called with the mutex held and so must not call PinmameStop.
    while (!stopRequested.wait_for(lock, std::chrono::milliseconds(5), [] { return stopping; })) {
        if (coinSeen || !config.isKeyPressed || !config.isKeyPressed(kCoinKey, nullptr)) continue;
        coinSeen = true;
        std::fill(dots.begin(), dots.end(), std::uint8_t{3});
        if (config.onDisplayUpdated) config.onDisplayUpdated(0, dots.data(), &layout, nullptr);
    }
    lock.unlock();
    // The final state is reported before the flag drops, so PinmameIsRunning still returns 1
    // inside this callback.
    if (config.onStateUpdated) config.onStateUpdated(0, nullptr);
    runningFlag.store(0);
}

}  // namespace

STANDIN_EXPORT void PinmameSetConfig(const Config* const newConfig) {
    std::lock_guard lock(configMutex);
    config = *newConfig;
    configured = true;
}

STANDIN_EXPORT int PinmameGetGames(GameCallback callback, void* const userData) {
    if (!configured) return kStatusConfigNotSet;
    games = readGames();
    for (const StandInGame& game : games) deliver(game, callback, userData);
    return kStatusOk;
}

STANDIN_EXPORT int PinmameGetGame(const char* const name, GameCallback callback, void* const userData) {
    if (!configured) return kStatusConfigNotSet;
    if (games.empty()) games = readGames();
    // The first match wins, ignoring case: "TZ_92" finds "tz_92". The callback is called only on a
    // match, before the function returns.
    for (const StandInGame& game : games)
        if (strcasecmp(game.name.c_str(), name) == 0) {
            deliver(game, callback, userData);
            return kStatusOk;
        }
    return kStatusGameNotFound;
}

STANDIN_EXPORT void PinmameSetDmdMode(const int) {}

STANDIN_EXPORT int PinmameIsRunning() { return runningFlag.load(); }

STANDIN_EXPORT void PinmameStop() {
    if (!emulation.thread.joinable()) return;
    requestStop();
    // Once the join returns, the run makes no more callbacks.
    emulation.thread.join();
    runningFlag.store(0);
}

#ifndef STANDIN_WITHOUT_RUN
STANDIN_EXPORT int PinmameRun(const char* const name) {
    if (!configured) return kStatusConfigNotSet;
    if (runningFlag.load()) return kStatusGameAlreadyRunning;
    if (games.empty()) games = readGames();
    bool known = false;
    for (const StandInGame& game : games) known = known || strcasecmp(game.name.c_str(), name) == 0;
    if (!known) return kStatusGameNotFound;
    // A run that ended by itself leaves its thread joinable, and assigning over a joinable
    // std::thread would terminate the process.
    if (emulation.thread.joinable()) emulation.thread.join();
    // Left true from an earlier stop, this would end the new run at its first wait.
    stopping = false;
    // Set before the thread starts: a game without ROMs may clear it at once, and setting it
    // afterwards would leave it at 1.
    runningFlag.store(1);
    emulation.thread = std::thread(emulate, std::string(name));
    return kStatusOk;
}
#endif
