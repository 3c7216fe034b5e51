// Finding and loading libpinmame: the places searched in order, and the loaded library
// with the functions this program calls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vpinmame/libpinmame_api.h"

namespace tc {

// Where to look for the library.
struct PinMameLibrarySearch {
    std::string configuredPath;  // "PinMAMELibrary:": the library file or its directory; may be empty
    std::string vpExecutable;    // the configured Visual Pinball executable; may be empty
    std::string systemName = "libpinmame.so";  // looked up on the system's library path
};

struct LibraryCandidate {
    std::string path;         // a file path, or for the system search a bare file name
    bool configured = false;  // named by the configuration: failures to load it are logged
    bool systemSearch = false;
};

// The candidates in search order: the configured file (or the library files of the
// configured directory), the library files beside the Visual Pinball executable (an
// unversioned name first, then the highest version), then the system's library path.
std::vector<LibraryCandidate> libraryCandidates(const PinMameLibrarySearch& search);

class PinMameLibrary {
public:
    // Loads a candidate. None when it cannot be loaded or lacks a function; then failure
    // says why (empty when a candidate that is merely absent was not found).
    static std::unique_ptr<PinMameLibrary> open(const LibraryCandidate& candidate, std::string& failure);

    // The loaded file, symbolic links followed (its name carries the version).
    const std::string& path() const { return path_; }

    pinmame::SetConfigFunction setConfig = nullptr;
    pinmame::GetGamesFunction getGames = nullptr;
    pinmame::GetGameFunction getGame = nullptr;
    pinmame::RunFunction run = nullptr;
    pinmame::StopFunction stop = nullptr;
    pinmame::IsRunningFunction isRunning = nullptr;
    // Present in most versions; null when the library lacks it.
    pinmame::SetDmdModeFunction setDmdMode = nullptr;
    pinmame::SetHandleFunction setHandleKeyboard = nullptr;
    pinmame::SetHandleFunction setHandleMechanics = nullptr;

private:
    PinMameLibrary() = default;
    std::string path_;
};

}  // namespace tc
