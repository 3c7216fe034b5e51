/*
 * Finds the picture files of a table by trying candidate paths in order of preference. Each lookup
 * takes the file name from the entry's pictures and returns the first path that is a regular file
 * at that moment, or an empty string. Nothing is cached, so a file added later is found by the
 * next call.
 */
#include "display/preview.h"

#include <sys/stat.h>

#include "core/text.h"

namespace tc {

std::string tableDirectoryOf(const TableRecord& entry) {
    std::size_t slash = entry.filepath.rfind('/');
    if (slash == std::string::npos) return std::string();
    return entry.filepath.substr(0, slash);
}

bool previewFileExists(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as one.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

std::string prefixOf(const TableRecord& entry) { return entry.isFuturePinball() ? "FP" : ""; }

const std::string& pictureName(const TableRecord& entry, int k) {
    // Static, because a reference to it is returned.
    static const std::string none;
    return k >= 0 && k < 4 ? entry.pictures[static_cast<std::size_t>(k)] : none;
}

std::string firstExisting(std::initializer_list<std::string> candidates) {
    for (const std::string& candidate : candidates)
        if (previewFileExists(candidate)) return candidate;
    return std::string();
}

}  // namespace

std::string findScreenshot(const std::string& programDir, const TableRecord& entry) {
    const std::string& name = pictureName(entry, 0);
    // programDir must end in "/", as nothing is put between it and the folder: "/p/" gives
    // "/p/FPScreenshots/" for a Future Pinball entry. An empty picture name leaves a path ending
    // in "/", which is no regular file.
    return firstExisting(
        {programDir + prefixOf(entry) + "Screenshots/" + name, tableDirectoryOf(entry) + "/" + name});
}

std::string findFlyer(const std::string& programDir, const std::string& flyersDir, const TableRecord& entry,
                      int k) {
    if (k < 1 || k > 3) return std::string();
    const std::string& name = pictureName(entry, k);
    std::string found = firstExisting(
        {tableDirectoryOf(entry) + "/" + name, programDir + prefixOf(entry) + "Flyers/" + name});
    if (found.empty() && !flyersDir.empty()) found = firstExisting({flyersDir + "/" + name});
    return found;
}

std::string findCyclePicture(const std::string& programDir, const std::string& flyersDir,
                             const TableRecord& entry, int k) {
    if (k < 0 || k > 3) return std::string();
    const std::string& name = pictureName(entry, k);
    // Differs from findScreenshot, which tries the program's folder before the table's.
    std::string beside = tableDirectoryOf(entry) + "/" + name;
    if (previewFileExists(beside)) return beside;
    if (k == 0) return firstExisting({programDir + prefixOf(entry) + "Screenshots/" + name});
    std::string found = firstExisting({programDir + prefixOf(entry) + "Flyers/" + name});
    if (found.empty() && !flyersDir.empty()) found = firstExisting({flyersDir + "/" + name});
    return found;
}

bool isPictureRulesFile(const std::string& path) {
    return asciiUpper(path).find(".JPG") != std::string::npos;
}

}  // namespace tc
