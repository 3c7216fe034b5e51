// Small file operations shared by the media import and the administrator tools.
#pragma once

#include <stdexcept>
#include <string>

namespace tc {

// Raised by moveFile when a read-only source cannot be moved ("Cannot move file %s").
class EFCantMove : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Copies source to destination; a destination that is a directory gets the source's file
// name. Throws FileError naming the source (cannot open) or the destination (cannot create).
void copyFile(const std::string& source, const std::string& destination);

// Renames source to destination; when that fails, a read-only source raises EFCantMove,
// any other source is copied over the destination and left in place.
void moveFile(const std::string& source, const std::string& destination);

// Size in bytes, -1 when there is no such file.
long long fileSizeOf(const std::string& path);

// Attribute bits as the file system reports them on Linux.
enum FileAttribute : unsigned {
    faReadOnly = 0x01,  // the owner may not write it
    faHidden = 0x02,    // the name begins with "."
    faDirectory = 0x10,
};

// True when every given bit is set; false when the attributes cannot be read.
bool hasAttributes(const std::string& path, unsigned attributes);

// Path helpers: the directory always ends with "/".
std::string withTrailingSlash(std::string directory);
std::string fileNameOf(const std::string& path);
bool fileExists(const std::string& path);
bool directoryExists(const std::string& path);

}  // namespace tc
