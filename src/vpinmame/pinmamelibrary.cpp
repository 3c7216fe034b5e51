/*
 * Builds an ordered list of places where libpinmame may be, and turns one of them into a loaded
 * library with its functions bound. libraryCandidates only looks at directories and loads nothing;
 * PinMameLibrary::open tries a single candidate, so going on to the next after a null result is up
 * to the caller. Files of one directory are ranked by the version read from their names. After
 * loading, the path is resolved through symbolic links, so that an unversioned link can lead to a
 * name with a version.
 */
#include "vpinmame/pinmamelibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "vpinmame/versiontext.h"

namespace tc {

namespace {

namespace fs = std::filesystem;

bool isLibraryFileName(const std::string& name) {
    return name.rfind("libpinmame", 0) == 0 &&
           (name.find(".so.") != std::string::npos || (name.size() > 3 && name.ends_with(".so")));
}

// The library files of a directory: "libpinmame.so" first, then by version, highest first.
std::vector<std::string> libraryFilesIn(const fs::path& directory) {
    std::vector<std::string> files;
    std::error_code error;
    // A missing or unreadable directory sets error and gives an empty list instead of an
    // exception. The type query below has its own error code, so one odd entry does not end the
    // loop.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (isLibraryFileName(name) && !it->is_directory(typeError)) files.push_back(it->path().string());
    }
    // Versions are eight digits of fixed width, so comparing them as text orders them as numbers:
    // "03060000" goes before "03050001". A name without a version gives an empty text and goes
    // after them, except "libpinmame.so" itself.
    auto rank = [](const std::string& path) {
        const std::string name = fs::path(path).filename().string();
        return std::make_pair(name == "libpinmame.so" ? 1 : 0, versionFromLibraryName(name));
    };
    std::sort(files.begin(), files.end(), [&](const std::string& a, const std::string& b) {
        const auto rankA = rank(a);
        const auto rankB = rank(b);
        if (rankA != rankB) return rankA > rankB;
        return a < b;
    });
    return files;
}

std::string expandHome(const std::string& path) {
    // substr(1) keeps the slash: "~/lib" with HOME "/home/x" gives "/home/x/lib". Without HOME the
    // path stays as it is.
    if (path.rfind("~/", 0) != 0) return path;
    const char* home = std::getenv("HOME");
    return home ? std::string(home) + path.substr(1) : path;
}

template <typename Function>
bool lookUp(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// The file a handle was loaded from, symbolic links followed.
std::string loadedFile(void* handle, const std::string& fallback) {
    std::string path = fallback;
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name) path = map->l_name;
    std::error_code error;
    fs::path resolved = fs::canonical(path, error);
    return error ? path : resolved.string();
}

}  // namespace

std::vector<LibraryCandidate> libraryCandidates(const PinMameLibrarySearch& search) {
    std::vector<LibraryCandidate> candidates;
    if (!search.configuredPath.empty()) {
        const std::string configured = expandHome(search.configuredPath);
        std::error_code error;
        if (fs::is_directory(configured, error)) {
            for (std::string& file : libraryFilesIn(configured))
                candidates.push_back({std::move(file), true, false});
        } else {
            // Added even when no such file exists, so that open fails on it and reports the
            // configured path.
            candidates.push_back({configured, true, false});
        }
    }
    if (!search.vpExecutable.empty()) {
        const fs::path directory = fs::path(expandHome(search.vpExecutable)).parent_path();
        if (!directory.empty())
            for (std::string& file : libraryFilesIn(directory))
                candidates.push_back({std::move(file), false, false});
    }
    if (!search.systemName.empty()) candidates.push_back({search.systemName, false, true});
    return candidates;
}

std::unique_ptr<PinMameLibrary> PinMameLibrary::open(const LibraryCandidate& candidate,
                                                     std::string& failure) {
    failure.clear();
    // A bare name is looked up on the system's library path; anything else is a file.
    std::string file = candidate.path;
    // dlopen searches the library path for a name without a slash; "./" makes it a file of the
    // current directory.
    if (!candidate.systemSearch && file.find('/') == std::string::npos) file = "./" + file;
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps
    // the library's symbols from libraries loaded afterwards.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (candidate.configured) {
            const char* reason = dlerror();
            failure = candidate.path + " cannot be loaded: " + (reason ? reason : "unknown reason");
        }
        return nullptr;
    }
    std::unique_ptr<PinMameLibrary> library(new PinMameLibrary);
    // Set before the lookups, because the message about a missing function names this path.
    library->path_ = loadedFile(handle, candidate.path);
    const char* missing = nullptr;
    if (!lookUp(handle, "PinmameSetConfig", library->setConfig))
        missing = "PinmameSetConfig";
    else if (!lookUp(handle, "PinmameGetGames", library->getGames))
        missing = "PinmameGetGames";
    else if (!lookUp(handle, "PinmameGetGame", library->getGame))
        missing = "PinmameGetGame";
    else if (!lookUp(handle, "PinmameRun", library->run))
        missing = "PinmameRun";
    else if (!lookUp(handle, "PinmameStop", library->stop))
        missing = "PinmameStop";
    else if (!lookUp(handle, "PinmameIsRunning", library->isRunning))
        missing = "PinmameIsRunning";
    if (missing) {
        failure = library->path_ + " is no usable libpinmame: it lacks the function " + missing;
        dlclose(handle);
        return nullptr;
    }
    // A failed lookup leaves the pointer null and is no error, so callers must test these three
    // before calling them.
    lookUp(handle, "PinmameSetDmdMode", library->setDmdMode);
    lookUp(handle, "PinmameSetHandleKeyboard", library->setHandleKeyboard);
    lookUp(handle, "PinmameSetHandleMechanics", library->setHandleMechanics);
    // The library stays loaded until the program ends: its emulation thread and global
    // state must not lose their code.
    return library;
}

}  // namespace tc
