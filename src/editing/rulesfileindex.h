// The rules files of one directory ("*.txt", then "*.jpg", then "*.rtf", each sorted by
// name), answering "the first whose full path contains this text" without looking at
// every file: a matching pass asks it once for every table it takes information over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tc {

class RulesFileIndex {
public:
    // directory ends with "/"; rulesFiles: the names per pattern of kRulesPatterns.
    RulesFileIndex(std::string directory, const std::vector<std::string> (&rulesFiles)[3]);
    explicit RulesFileIndex(std::string directory);

    // A file written into the directory: taken in when its name fits a rules pattern.
    void add(const std::string& fileName);

    // The full path of the first file, in the order findRulesFile looks, whose full path
    // contains text (letters a to z without regard to case); empty when none does.
    std::string firstContaining(std::string_view text) const;

private:
    struct File {
        int pattern;  // index into kRulesPatterns
        std::string name;
        std::string folded;  // name with A to Z as a to z
        bool operator<(const File& other) const {
            return pattern != other.pattern ? pattern < other.pattern : name < other.name;
        }
    };
    static std::uint32_t gramAt(std::string_view folded, std::size_t at);
    void add(int pattern, const std::string& fileName);
    static bool before(const File* a, const File* b) { return !b || (a && *a < *b); }

    std::string directory_;
    std::string foldedDirectory_;
    std::set<File> files_;
    // Per run of three folded characters the files whose name holds it.
    std::unordered_map<std::uint32_t, std::vector<const File*>> byGram_;
};

}  // namespace tc
