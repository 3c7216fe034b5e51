// The walk of a table directory: which files are table files, in which order they are
// visited, and when subdirectories are entered.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tc {

// Whether a file name fits a search pattern: "*" any run of characters, "?" exactly one,
// everything else compared with the letters A to Z matched without regard to case.
bool fitsPattern(std::string_view name, std::string_view pattern);

// Rules files in the order they are assigned: text, then pictures, then rich text.
inline constexpr std::array<std::string_view, 3> kRulesPatterns = {"*.txt", "*.jpg", "*.rtf"};

// One read of a directory. Names are sorted by byte order; hidden files are included;
// symbolic links count as what they point to; other kinds of entries (pipes, devices,
// dangling links) are left out.
struct DirectoryListing {
    bool listed = false;                                 // the directory could be opened and read
    int error = 0;                                       // errno when it could not be opened
    std::vector<std::string> tableFiles;                 // regular table files (isTableFile)
    std::array<std::vector<std::string>, 3> rulesFiles;  // regular files fitting kRulesPatterns
    std::vector<std::string> subdirectories;             // without "." and ".."; filled only when asked
};

// Lists directory (ending with "/"); a directory that does not exist or cannot be read
// gives an empty listing.
DirectoryListing listDirectory(const std::string& directory, bool withSubdirectories);

// Regular files of directory fitting pattern, sorted.
std::vector<std::string> findFiles(const std::string& directory, std::string_view pattern);

// A configured table directory read once, with all its subdirectories unless the walk is
// not recursive. The pass counts its table files and then visits it without reading any
// directory again. Every directory is entered once per tree, so links that loop back to
// a directory already entered do not lead the walk around in circles.
class DirectoryTree {
public:
    struct Node {
        std::string path;  // ends with "/"
        DirectoryListing listing;
        std::vector<std::size_t> children;  // indexes of the subdirectories' nodes, in order
    };

    DirectoryTree(const std::string& root, bool recursive);

    const Node& node(std::size_t index) const { return nodes_[index]; }
    const Node& root() const { return nodes_.front(); }
    std::size_t tableFileCount() const { return tableFiles_; }
    std::size_t directoryCount() const { return nodes_.size(); }

private:
    std::vector<Node> nodes_;
    std::size_t tableFiles_ = 0;
};

// Table files of directory and, when recursive, of all its subdirectories.
int countTableFiles(const std::string& directory, bool recursive);

}  // namespace tc
