/*
 * Reads table directories from disk into sorted listings and joins the listings of a whole tree
 * into an indexed list of nodes. readDirectory does the reading for both listDirectory and
 * DirectoryTree, while findFiles scans on its own for a single pattern. DirectoryTree calls
 * readDirectory for each directory it reaches and uses the device and inode handed back to refuse
 * one entered before. A directory that cannot be opened gives an empty result, not an exception.
 */
#include "matching/walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

#include "core/tablefile.h"

namespace tc {

namespace {

// Only the ASCII capitals change, whatever the locale: 'Q' (81) becomes 'q' (113), and the bytes
// of UTF-8 letters pass through as they are.
inline unsigned char fold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

enum class EntryKind { Other, File, Directory };

EntryKind kindOf(int dirFd, const dirent* entry) {
    switch (entry->d_type) {
        case DT_REG:
            return EntryKind::File;
        case DT_DIR:
            return EntryKind::Directory;
        case DT_LNK:
        case DT_UNKNOWN: {
            struct stat st;
            // Flags of 0 follow a link to its target, so a dangling link fails here and counts as
            // Other. DT_UNKNOWN comes from file systems that do not report a type with the entry.
            if (::fstatat(dirFd, entry->d_name, &st, 0) != 0) return EntryKind::Other;
            if (S_ISREG(st.st_mode)) return EntryKind::File;
            if (S_ISDIR(st.st_mode)) return EntryKind::Directory;
            return EntryKind::Other;
        }
        default:
            return EntryKind::Other;
    }
}

using DirectoryId = std::pair<dev_t, ino_t>;

// Reads the directory; id receives the directory's identity when it could be opened.
DirectoryListing readDirectory(const std::string& directory, bool withSubdirectories, DirectoryId* id) {
    DirectoryListing listing;
    DIR* dir = ::opendir(directory.empty() ? "" : directory.c_str());
    if (!dir) {
        listing.error = errno;
        return listing;
    }
    int fd = ::dirfd(dir);
    if (id) {
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            listing.error = errno;
            ::closedir(dir);
            return listing;
        }
        *id = {st.st_dev, st.st_ino};
    }
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        // Following ".." would lead the tree walk up and out of its root.
        if (name == "." || name == "..") continue;
        int wanted = -1;  // -1 nothing, 0 table file, 1..3 rules file
        if (isTableFile(name)) {
            wanted = 0;
        } else {
            // The first fitting pattern decides: "a.jpg" fits index 1, so wanted is 2 and the name
            // goes to rulesFiles[1].
            for (std::size_t i = 0; i < kRulesPatterns.size(); ++i)
                if (fitsPattern(name, kRulesPatterns[i])) {
                    wanted = static_cast<int>(i) + 1;
                    break;
                }
        }
        if (wanted < 0 && !withSubdirectories) continue;
        // Links and entries of unknown type must go on to kindOf, since they may turn out to be
        // directories.
        if (wanted < 0 && entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
            continue;
        EntryKind kind = kindOf(fd, entry);
        // The kind outranks the name: a directory called "x.txt" is a subdirectory, not a rules
        // file.
        if (kind == EntryKind::Directory) {
            if (withSubdirectories) listing.subdirectories.emplace_back(name);
        } else if (kind == EntryKind::File) {
            if (wanted == 0)
                listing.tableFiles.emplace_back(name);
            else if (wanted > 0)
                listing.rulesFiles[static_cast<std::size_t>(wanted - 1)].emplace_back(name);
        }
    }
    ::closedir(dir);
    listing.listed = true;
    // readdir gives names in no particular order; sorting makes the order of a walk repeatable.
    std::sort(listing.tableFiles.begin(), listing.tableFiles.end());
    for (auto& files : listing.rulesFiles) std::sort(files.begin(), files.end());
    std::sort(listing.subdirectories.begin(), listing.subdirectories.end());
    return listing;
}

}  // namespace

bool fitsPattern(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || fold(static_cast<unsigned char>(pattern[p])) ==
                                             fold(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last "*" takes one more character and matching resumes behind it.
            // With "a.b.txt" and "*.txt" the first dot fits, "b" against "t" fails, and the star
            // grows until it covers "a.b".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

DirectoryListing listDirectory(const std::string& directory, bool withSubdirectories) {
    return readDirectory(directory, withSubdirectories, nullptr);
}

std::vector<std::string> findFiles(const std::string& directory, std::string_view pattern) {
    std::vector<std::string> files;
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return files;
    int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !fitsPattern(name, pattern)) continue;
        // The name is tested first, so only fitting entries can cost a stat call.
        if (kindOf(fd, entry) == EntryKind::File) files.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end());
    return files;
}

DirectoryTree::DirectoryTree(const std::string& root, bool recursive) {
    std::set<DirectoryId> entered;
    // Depth first, in the order the pass visits the directories; the stack holds the
    // node and the next child to enter.
    auto enter = [&](const std::string& path) -> std::size_t {
        // Stays zero when the directory cannot be opened, so such an id must not go into entered:
        // a second unreadable directory would pass for a repeat of the first.
        DirectoryId id{};
        DirectoryListing listing = readDirectory(path, recursive, &id);
        if (listing.listed && !entered.insert(id).second) return static_cast<std::size_t>(-1);
        tableFiles_ += listing.tableFiles.size();
        nodes_.push_back(Node{path, std::move(listing), {}});
        return nodes_.size() - 1;
    };
    // The root gets node 0 even when it cannot be read, because entered is still empty; root() and
    // the first stack frame rely on that.
    enter(root);
    if (!recursive) return;
    struct Frame {
        std::size_t node;
        std::size_t next;
    };
    std::vector<Frame> stack{{0, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        const auto& subdirectories = nodes_[top.node].listing.subdirectories;
        if (top.next >= subdirectories.size()) {
            stack.pop_back();
            continue;
        }
        // The path and the parent's index are taken before enter, which may reallocate nodes_ and
        // leave subdirectories dangling. Nodes are numbered parent first: a root holding a/ (with
        // x/ in it) and b/ gives root 0, a 1, x 2, b 3.
        std::string path = nodes_[top.node].path + subdirectories[top.next++] + "/";
        std::size_t parent = top.node;
        std::size_t child = enter(path);
        if (child != static_cast<std::size_t>(-1)) {
            nodes_[parent].children.push_back(child);
            stack.push_back({child, 0});
        }
    }
}

int countTableFiles(const std::string& directory, bool recursive) {
    return static_cast<int>(DirectoryTree(directory, recursive).tableFileCount());
}

}  // namespace tc
