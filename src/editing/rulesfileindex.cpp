/*
 * Finds the first rules file whose full path holds a given text, using a sorted set of names and,
 * beside it, lists of names per run of three characters. Adding a file fills both. A lookup tries
 * the directory, then matches running from the directory into a name, then matches within a name,
 * and returns the least candidate by pattern and name. The lists point into the set, whose
 * elements stay in place as more are inserted.
 */
#include "editing/rulesfileindex.h"

#include "matching/walk.h"

namespace tc {

namespace {

char foldAz(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = foldAz(c);
    return out;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

RulesFileIndex::RulesFileIndex(std::string directory)
    : directory_(std::move(directory)), foldedDirectory_(folded(directory_)) {}

RulesFileIndex::RulesFileIndex(std::string directory, const std::vector<std::string> (&rulesFiles)[3])
    : RulesFileIndex(std::move(directory)) {
    for (int pattern = 0; pattern < 3; ++pattern)
        for (const std::string& name : rulesFiles[pattern]) add(pattern, name);
}

std::uint32_t RulesFileIndex::gramAt(std::string_view text, std::size_t at) {
    // The unsigned casts keep bytes from 0x80 up from spreading sign bits over the others; "abc"
    // gives 0x616263. The caller ensures that three characters are there.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[at])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[at + 1])) << 8 |
           static_cast<unsigned char>(text[at + 2]);
}

void RulesFileIndex::add(const std::string& fileName) {
    for (std::size_t pattern = 0; pattern < kRulesPatterns.size(); ++pattern)
        if (fitsPattern(fileName, kRulesPatterns[pattern])) {
            add(static_cast<int>(pattern), fileName);
            return;
        }
}

void RulesFileIndex::add(int pattern, const std::string& fileName) {
    auto [file, inserted] = files_.insert(File{pattern, fileName, folded(fileName)});
    if (!inserted) return;
    const std::string& name = file->folded;
    for (std::size_t at = 0; at + 3 <= name.size(); ++at) {
        std::vector<const File*>& holders = byGram_[gramAt(name, at)];
        // "banana" holds "ana" twice; one file's runs are entered in succession, so a look at the
        // last holder is enough to list it once.
        if (holders.empty() || holders.back() != &*file) holders.push_back(&*file);
    }
}

std::string RulesFileIndex::firstContaining(std::string_view text) const {
    if (text.empty() || files_.empty()) return {};
    std::string wanted = folded(text);
    // Every path begins with the directory, so the first file in order is the answer.
    if (foldedDirectory_.find(wanted) != std::string::npos) return directory_ + files_.begin()->name;

    const File* best = nullptr;
    // Begun in the directory, ended in the name.
    for (std::size_t split = 1; split < wanted.size(); ++split) {
        // With the directory "/t/Rules/" the text "es/ab" splits after "es/", and a name beginning
        // with "ab" fits.
        if (!endsWith(foldedDirectory_, std::string_view(wanted).substr(0, split))) continue;
        std::string_view rest = std::string_view(wanted).substr(split);
        for (const File& file : files_)
            if (std::string_view(file.folded).substr(0, rest.size()) == rest) {
                if (before(&file, best)) best = &file;
                break;
            }
    }
    // Within the name.
    if (wanted.size() < 3) {
        for (const File& file : files_)
            if (file.folded.find(wanted) != std::string::npos) {
                if (before(&file, best)) best = &file;
                break;
            }
    } else {
        const std::vector<const File*>* fewest = nullptr;
        for (std::size_t at = 0; at + 3 <= wanted.size(); ++at) {
            auto holders = byGram_.find(gramAt(wanted, at));
            if (holders == byGram_.end()) {
                // A run that no name holds rules out a match within names; a candidate found
                // across the directory's end stays in best.
                fewest = nullptr;
                break;
            }
            if (!fewest || holders->second.size() < fewest->size()) fewest = &holders->second;
        }
        // The lists are in order of insertion, so each holder is compared instead of stopping at
        // the first match.
        if (fewest)
            for (const File* file : *fewest)
                if (before(file, best) && file->folded.find(wanted) != std::string::npos) best = file;
    }
    return best ? directory_ + best->name : std::string();
}

}  // namespace tc
