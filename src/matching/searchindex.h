// Fast identification of table files by the database entries' search names and CRC texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/tabledb.h"

namespace tc {

// The database entries by exact search name: the first entry in list order for each.
// Entries with an empty search name are left out (they identify no file).
class SearchNameTable {
public:
    void build(const TableList& database);
    listelem* find(std::string_view searchname) const;

private:
    // The views point into the entries' own texts, which stay put while the list does.
    std::unordered_map<std::string_view, listelem*> first_;
};

// Which search name (an entry's searchname not beginning with "$") occurs in a file name,
// the letters a to z compared without regard to case: the longest, and of equally long
// ones the first entry in list order. One pass over the file name, whatever the number
// of entries (Aho-Corasick automaton over the folded search names).
class SearchNameIndex {
public:
    void build(const TableList& database);
    listelem* find(std::string_view fileName) const;
    std::size_t stateCount() const { return ch_.size(); }

private:
    int child(int state, unsigned char c) const;
    int addChild(int state, unsigned char c);

    struct Pattern {
        std::size_t length;
        std::size_t order;  // position in the database list
        listelem* entry;
    };
    std::vector<Pattern> patterns_;
    // Trie nodes: the byte leading to the node, first child and next sibling (-1: none),
    // the failure link, the pattern ending exactly here and the longest pattern that ends
    // here or at a suffix of the node's text (-1: none).
    std::vector<unsigned char> ch_;
    std::vector<int> firstChild_;
    std::vector<int> nextSibling_;
    std::vector<int> fail_;
    std::vector<int> terminal_;
    std::vector<int> best_;
    int rootNext_[256] = {};
};

}  // namespace tc
