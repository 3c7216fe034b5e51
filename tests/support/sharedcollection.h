// A program directory shared by several processes at once: a large user database and
// table files whose information is new to it, so that every pass takes it over and
// rewrites the user database. The tables are copies of a real table file with table
// information (a name and a version) made distinct by bytes appended at the end.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/tempdir.h"

namespace tc::test {

class SharedCollection {
public:
    // A RAM-backed file system when there is one: the passes rewrite the user database
    // hundreds of times, and a disk's fsync would make the runs slow, not different.
    static std::filesystem::path fastBase() {
        std::error_code error;
        if (std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0)
            return "/dev/shm";
        return std::filesystem::temp_directory_path();
    }

    SharedCollection(int userLines, int newTables)
        : dir_(fastBase()), userLines_(userLines), newTables_(newTables) {}

    const std::string& programDir() const { return dir_.path(); }
    std::string path(const std::string& name) const { return dir_ / name; }

    // Everything afresh: user database, tables, configuration; no caches, rules or screenshots.
    void reset() {
        std::error_code error;
        for (const char* name : {"Rules", "Screenshots", "FPRules", "FPScreenshots", "tables"})
            std::filesystem::remove_all(dir_ / name, error);
        for (const char* name : {"Tablecrate.matches", "Tablecrate.FPmatches", "Tablecrate.userdat"})
            std::filesystem::remove(dir_ / name, error);
        for (const char* name : {"Rules", "Screenshots", "FPRules", "FPScreenshots", "tables"})
            std::filesystem::create_directory(dir_ / name);
        dir_.write("Tablecrate.dat", "");
        dir_.write("Tablecrate.FPdat", "");
        if (originalLines_.empty())
            for (int i = 0; i < userLines_; ++i) {
                char key[16];
                std::snprintf(key, sizeof key, "$%08X", 0x10000000u + static_cast<unsigned>(i));
                originalLines_.push_back("User Table " + std::to_string(i) + "\\1." + std::to_string(i) +
                                         "\\" + key + "\\Someone\\1999\\Maker\\EM\\?\\?\\n");
            }
        std::string userFile;
        userFile.reserve(originalLines_.size() * 64);
        for (const std::string& line : originalLines_) userFile.append(line).append("\r\n");
        dir_.write("Tablecrate.userdat", userFile);
        const std::string table =
            TempDir::readFile(std::string(TABLECRATE_TESTDATA) + "/real/strippedTable.vpx");
        for (int i = 0; i < newTables_; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "tables/t%04d.vpt", i);
            dir_.write(name, table + "copy " + std::to_string(i));
        }
        dir_.write("Tablecrate1.ini", "302\r\nVPPath: \r\nFPPath: \r\nTableDirs:\r\n" + dir_.path() +
                                          "tables/\r\n###\r\nDisplayType: 2\r\n");
    }

    // The user database's lines now.
    std::vector<std::string> userLines() const {
        std::vector<std::string> lines;
        const std::string content = dir_.read("Tablecrate.userdat");
        std::size_t start = 0;
        while (start < content.size()) {
            std::size_t end = content.find("\r\n", start);
            if (end == std::string::npos) end = content.size();
            lines.push_back(content.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    // What is wrong with the user database after passes that took over every table: the
    // original lines each once, one line per table; empty when nothing.
    std::string userDatabaseFault() const {
        std::vector<std::string> lines = userLines();
        std::multiset<std::string> seen(lines.begin(), lines.end());
        int missing = 0;
        for (const std::string& line : originalLines_)
            if (seen.count(line) != 1) ++missing;
        const std::size_t expected = originalLines_.size() + static_cast<std::size_t>(newTables_);
        if (missing == 0 && lines.size() == expected) return {};
        return std::to_string(lines.size()) + " lines instead of " + std::to_string(expected) + ", " +
               std::to_string(missing) + " original lines lost";
    }

    // Files a writer left behind beside the user database ("*.new*").
    std::vector<std::string> temporaryFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            if (entry.path().filename().string().find(".new") != std::string::npos)
                found.push_back(entry.path().filename().string());
        return found;
    }

private:
    TempDir dir_;
    int userLines_;
    int newTables_;
    std::vector<std::string> originalLines_;
};

}  // namespace tc::test
