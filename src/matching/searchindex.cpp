/*
 * Finds database entries by search name, either whole through a map or as a text inside a file
 * name through an automaton over folded letters. Texts go in with add, finish then works out the
 * failure links, and only after that does a scan give full results. SearchNameIndex keeps entries_
 * and order_ in step with the text numbers, so a number reported by the scan leads straight to its
 * entry.
 */
#include "matching/searchindex.h"

#include <algorithm>

namespace tc {

namespace {
inline unsigned char fold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}
}  // namespace

void SearchNameTable::build(const TableList& database) {
    first_.clear();
    first_.reserve(database.size());
    for (TableNode* node = database.first(); node; node = node->next)
        if (!node->info.searchname.empty()) first_.add(node);
}

TableNode* SearchNameTable::find(std::string_view searchname) const {
    return searchname.empty() ? nullptr : first_.find(searchname);
}

FoldedTextSet::FoldedTextSet() { clear(); }

void FoldedTextSet::clear() {
    lengths_.clear();
    // Node 0 is the root in all node arrays. Since no text ends at the root, 0 can stand for
    // "none" in output_ and rootNext_.
    ch_.assign(1, 0);
    firstChild_.assign(1, -1);
    nextSibling_.assign(1, -1);
    fail_.assign(1, 0);
    terminal_.assign(1, -1);
    output_.assign(1, 0);
    std::fill(std::begin(rootNext_), std::end(rootNext_), 0);
}

int FoldedTextSet::child(int state, unsigned char c) const {
    if (state == 0) return rootNext_[c] ? rootNext_[c] : -1;
    for (int k = firstChild_[static_cast<std::size_t>(state)]; k >= 0;
         k = nextSibling_[static_cast<std::size_t>(k)])
        if (ch_[static_cast<std::size_t>(k)] == c) return k;
    return -1;
}

int FoldedTextSet::next(int state, unsigned char raw) const {
    unsigned char c = fold(raw);
    int to = child(state, c);
    // Falls back to ever shorter endings of what was read until one goes on with c. The root ends
    // the loop, so a byte that begins no text leads back to 0.
    while (to < 0 && state != 0) {
        state = fail_[static_cast<std::size_t>(state)];
        to = child(state, c);
    }
    return to >= 0 ? to : 0;
}

int FoldedTextSet::add(std::string_view text) {
    if (text.empty()) return -1;
    int state = 0;
    for (unsigned char raw : text) {
        unsigned char c = fold(raw);
        int to = child(state, c);
        if (to < 0) {
            to = static_cast<int>(ch_.size());
            ch_.push_back(c);
            firstChild_.push_back(-1);
            // The new node goes to the head of the sibling list, so the old first child must be
            // read before the next line replaces it.
            nextSibling_.push_back(firstChild_[static_cast<std::size_t>(state)]);
            firstChild_[static_cast<std::size_t>(state)] = to;
            fail_.push_back(0);
            terminal_.push_back(-1);
            output_.push_back(0);
            if (state == 0) rootNext_[c] = to;
        }
        state = to;
    }
    int& terminal = terminal_[static_cast<std::size_t>(state)];
    if (terminal < 0) {
        terminal = static_cast<int>(lengths_.size());
        lengths_.push_back(text.size());
    }
    return terminal;
}

void FoldedTextSet::finish() {
    // Failure links breadth first, so a node's link is known before its children's.
    std::vector<int> queue;
    queue.reserve(ch_.size());
    // Nodes right below the root keep the link 0 from add. Put through the loop below with the
    // root as parent, they would find themselves as their own link, and the fallback in next would
    // not end.
    for (int k = firstChild_[0]; k >= 0; k = nextSibling_[static_cast<std::size_t>(k)]) queue.push_back(k);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        auto u = static_cast<std::size_t>(queue[head]);
        int f = fail_[u];
        // With "table" and "able" added, the link of the last node of "table" is the last node of
        // "able", where a text ends, so output_ points there.
        output_[u] = terminal_[static_cast<std::size_t>(f)] >= 0 ? f : output_[static_cast<std::size_t>(f)];
        for (int v = firstChild_[u]; v >= 0; v = nextSibling_[static_cast<std::size_t>(v)]) {
            unsigned char c = ch_[static_cast<std::size_t>(v)];
            int g = f;
            int to = child(g, c);
            while (to < 0 && g != 0) {
                g = fail_[static_cast<std::size_t>(g)];
                to = child(g, c);
            }
            fail_[static_cast<std::size_t>(v)] = to >= 0 ? to : 0;
            queue.push_back(v);
        }
    }
}

void SearchNameIndex::build(const TableList& database) {
    names_.clear();
    entries_.clear();
    order_.clear();
    std::size_t order = 0;
    for (TableNode* node = database.first(); node; node = node->next, ++order) {
        const std::string& name = node->info.searchname;
        if (name.empty() || name[0] == '$') continue;
        // Not -1, as empty names are passed over above. A number equal to entries_.size() is a new
        // text.
        auto text = static_cast<std::size_t>(names_.add(name));
        // Entries whose search names fold to the same text: the first in list order wins.
        if (text == entries_.size()) {
            entries_.push_back(node);
            order_.push_back(order);
        }
    }
    names_.finish();
}

TableNode* SearchNameIndex::find(std::string_view fileName) const {
    int winner = -1;
    names_.forEachLongest(fileName, [&](int text) {
        // The longest search name ending here; one of the same length ending here would
        // be the same text.
        auto t = static_cast<std::size_t>(text);
        // Equally long names can end at different places of the file name; the list position
        // settles them, not the place.
        if (winner < 0 || names_.length(t) > names_.length(static_cast<std::size_t>(winner)) ||
            (names_.length(t) == names_.length(static_cast<std::size_t>(winner)) &&
             order_[t] < order_[static_cast<std::size_t>(winner)]))
            winner = text;
    });
    return winner < 0 ? nullptr : entries_[static_cast<std::size_t>(winner)];
}

}  // namespace tc
