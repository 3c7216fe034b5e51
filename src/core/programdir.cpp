/*
 * Settles where the program keeps its data and where the files shipped with it are found. The
 * executable's directory and the environment feed the choice, whose result carries the path, the
 * reason and any error text together, and one function turns that into a line to show. Nothing is
 * remembered between calls, so each one looks at the file system afresh. A failure to create the
 * directory is reported as text in the result.
 */
#include "core/programdir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/fileops.h"

namespace tc {

namespace {

// Follows symbolic links, so a link to a directory counts; a path that cannot be examined counts
// as no directory.
bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A data file of ours: a configuration ("Tablecrate*.ini"), a database ("Tablecrate.dat",
// "Tablecrate.FPdat", the user's ".userdat" files) or the marker "portable".
bool holdsData(const std::string& directory) {
    DIR* dir = ::opendir(directory.c_str());
    // A directory that cannot be listed counts as holding no data, so the choice moves on to the
    // user's data directory.
    if (!dir) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "portable" || name == "Tablecrate.dat" || name == "Tablecrate.FPdat" ||
            name == "Tablecrate.userdat" || name == "Tablecrate.FPuserdat" ||
            (name.rfind("Tablecrate", 0) == 0 && name.size() > 14 &&
             name.compare(name.size() - 4, 4, ".ini") == 0)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

ProgramDirChoice chooseProgramDir(const std::string& commandLineDir, const std::string& executableDir,
                                  const std::string& xdgDataHome, const std::string& home) {
    ProgramDirChoice choice;
    if (!commandLineDir.empty()) {
        // Taken as given: it is neither checked nor created here.
        choice.directory = withTrailingSlash(commandLineDir);
        choice.reason = ProgramDirChoice::Reason::CommandLine;
    } else if (!executableDir.empty() && ::access(executableDir.c_str(), W_OK) == 0 &&
               holdsData(executableDir)) {
        choice.directory = withTrailingSlash(executableDir);
        choice.reason = ProgramDirChoice::Reason::Portable;
        return choice;
    } else {
        // An XDG variable that is not an absolute path is to be ignored.
        const std::string base = !xdgDataHome.empty() && xdgDataHome[0] == '/' ? xdgDataHome
                                 : !home.empty() ? withTrailingSlash(home) + ".local/share"
                                                 : std::string();
        if (base.empty()) {
            // The executable's directory serves here although it did not pass the test above; only
            // the error tells this case from a real portable one.
            choice.directory = withTrailingSlash(executableDir);
            choice.reason = ProgramDirChoice::Reason::Portable;
            choice.error = "neither XDG_DATA_HOME nor HOME is set";
            return choice;
        }
        choice.directory = withTrailingSlash(base) + "tablecrate/";
        choice.reason = ProgramDirChoice::Reason::UserData;
    }
    if (choice.reason == ProgramDirChoice::Reason::UserData && !isDirectory(choice.directory)) {
        std::error_code ec;
        // The path stays in the result even when this fails. An existing directory never gets
        // here, so its permissions are left alone.
        std::filesystem::create_directories(choice.directory, ec);
        if (ec)
            choice.error = "cannot create " + choice.directory + ": " + ec.message();
        else
            std::filesystem::permissions(choice.directory, std::filesystem::perms::owner_all, ec);
    }
    return choice;
}

ProgramDirChoice chooseProgramDir(const std::string& commandLineDir, const std::string& executableDir) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A std::string must not be built from a null pointer, so an unset variable becomes an empty
    // one.
    return chooseProgramDir(commandLineDir, executableDir, xdg ? xdg : "", home ? home : "");
}

std::string sharedDataDir(const std::string& executableDir) {
    // The slash makes the first parent_path() strip only itself: "/usr/bin/" gives "/usr/bin",
    // then "/usr", hence "/usr/share/tablecrate".
    const std::filesystem::path exe(withTrailingSlash(executableDir));
    const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "tablecrate";
    if (exe.parent_path().filename() == "bin" && isDirectory(installed.string()))
        return withTrailingSlash(installed.string());
    return withTrailingSlash(executableDir);
}

std::string executableDirectory() {
    std::error_code ec;
    // The kernel's link names the real executable, even when the program was started through a
    // symbolic link.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return withTrailingSlash(std::filesystem::current_path(ec).string());
    return withTrailingSlash(exe.parent_path().string());
}

std::string describeProgramDir(const ProgramDirChoice& choice) {
    const char* why = choice.reason == ProgramDirChoice::Reason::CommandLine ? "given with --program-dir"
                      : choice.reason == ProgramDirChoice::Reason::Portable  ? "portable: beside the program"
                                                                             : "the user's data directory";
    std::string line = "Program directory: " + choice.directory + " (" + why + ")";
    // The directory is still named before the error.
    if (!choice.error.empty()) line += "; " + choice.error;
    return line;
}

}  // namespace tc
