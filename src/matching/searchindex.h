// Fast identification of table files by the database entries' search names and CRC texts,
// and the texts that occur in a file name, without comparing every text with every name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/searchnamemap.h"
#include "core/tabledb.h"

namespace tc {

// The database entries by exact search name: the first entry in list order for each.
// Entries with an empty search name are left out (they identify no file).
class SearchNameTable {
public:
    void build(const TableList& database);
    // The same from the map the database load built (TableList::takeSearchNames).
    void adopt(SearchNameMap&& firstBySearchName) { first_ = std::move(firstBySearchName); }
    TableNode* find(std::string_view searchname) const;

private:
    SearchNameMap first_;
};

// A set of texts matched against names in one pass over the name, whatever the number of
// texts (Aho-Corasick automaton). The letters A to Z match a to z; all other bytes only
// themselves, as containsText compares.
class FoldedTextSet {
public:
    FoldedTextSet();
    void clear();
    // The text's number; a text that equals an earlier one when folded keeps the earlier
    // number; an empty text is none (-1). Texts are added before finish().
    int add(std::string_view text);
    void finish();
    std::size_t size() const { return lengths_.size(); }
    std::size_t length(std::size_t text) const { return lengths_[text]; }

    // Calls found(text number) for the longest text ending at each position of name.
    template <class Found>
    void forEachLongest(std::string_view name, Found&& found) const {
        int state = 0;
        for (unsigned char c : name) {
            state = next(state, c);
            auto s = static_cast<std::size_t>(state);
            int t = terminal_[s] >= 0 ? terminal_[s] : terminal_[static_cast<std::size_t>(output_[s])];
            if (t >= 0) found(t);
        }
    }

    // Calls found(text number) for every occurrence of every text in name.
    template <class Found>
    void forEachOccurrence(std::string_view name, Found&& found) const {
        int state = 0;
        for (unsigned char c : name) {
            state = next(state, c);
            for (int s = terminal_[static_cast<std::size_t>(state)] >= 0
                             ? state
                             : output_[static_cast<std::size_t>(state)];
                 s > 0; s = output_[static_cast<std::size_t>(s)])
                found(terminal_[static_cast<std::size_t>(s)]);
        }
    }

private:
    int child(int state, unsigned char c) const;
    int next(int state, unsigned char c) const;

    std::vector<std::size_t> lengths_;
    // Trie nodes: the byte leading to the node, first child and next sibling (-1: none),
    // the failure link, the text ending exactly here (-1: none), and the nearest node on
    // the failure chain where a text ends (0: none).
    std::vector<unsigned char> ch_;
    std::vector<int> firstChild_;
    std::vector<int> nextSibling_;
    std::vector<int> fail_;
    std::vector<int> terminal_;
    std::vector<int> output_;
    int rootNext_[256] = {};
};

// Which search name (an entry's searchname not beginning with "$") occurs in a file name,
// the letters a to z compared without regard to case: the longest, and of equally long
// ones the first entry in list order.
class SearchNameIndex {
public:
    void build(const TableList& database);
    TableNode* find(std::string_view fileName) const;

private:
    FoldedTextSet names_;
    std::vector<TableNode*> entries_;  // per text number: the first entry in list order
    std::vector<std::size_t> order_;   // its position in the list
};

}  // namespace tc
