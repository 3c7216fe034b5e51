#include "matching/searchindex.h"

#include <algorithm>

namespace tc {

namespace {
inline unsigned char fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }
}  // namespace

void SearchNameTable::build(const TableList& database) {
    first_.clear();
    first_.reserve(database.size());
    for (listelem* node = database.first(); node; node = node->next)
        if (!node->info.searchname.empty())
            first_.try_emplace(std::string_view(node->info.searchname), node);
}

listelem* SearchNameTable::find(std::string_view searchname) const {
    if (searchname.empty())
        return nullptr;
    auto found = first_.find(searchname);
    return found == first_.end() ? nullptr : found->second;
}

int SearchNameIndex::child(int state, unsigned char c) const {
    if (state == 0)
        return rootNext_[c] ? rootNext_[c] : -1;
    for (int k = firstChild_[static_cast<std::size_t>(state)]; k >= 0; k = nextSibling_[static_cast<std::size_t>(k)])
        if (ch_[static_cast<std::size_t>(k)] == c)
            return k;
    return -1;
}

int SearchNameIndex::addChild(int state, unsigned char c) {
    int existing = child(state, c);
    if (existing >= 0)
        return existing;
    int node = static_cast<int>(ch_.size());
    ch_.push_back(c);
    firstChild_.push_back(-1);
    nextSibling_.push_back(firstChild_[static_cast<std::size_t>(state)]);
    firstChild_[static_cast<std::size_t>(state)] = node;
    fail_.push_back(0);
    terminal_.push_back(-1);
    best_.push_back(-1);
    if (state == 0)
        rootNext_[c] = node;
    return node;
}

void SearchNameIndex::build(const TableList& database) {
    patterns_.clear();
    ch_.assign(1, 0);
    firstChild_.assign(1, -1);
    nextSibling_.assign(1, -1);
    fail_.assign(1, 0);
    terminal_.assign(1, -1);
    best_.assign(1, -1);
    std::fill(std::begin(rootNext_), std::end(rootNext_), 0);

    std::size_t order = 0;
    for (listelem* node = database.first(); node; node = node->next, ++order) {
        const std::string& name = node->info.searchname;
        if (name.empty() || name[0] == '$')
            continue;
        int state = 0;
        for (unsigned char c : name)
            state = addChild(state, fold(c));
        // Entries whose search names fold to the same text: the first in list order wins.
        if (terminal_[static_cast<std::size_t>(state)] < 0) {
            terminal_[static_cast<std::size_t>(state)] = static_cast<int>(patterns_.size());
            patterns_.push_back(Pattern{name.size(), order, node});
        }
    }

    // Failure links breadth first, so a node's link is known before its children's.
    std::vector<int> queue;
    queue.reserve(ch_.size());
    for (int k = firstChild_[0]; k >= 0; k = nextSibling_[static_cast<std::size_t>(k)]) {
        fail_[static_cast<std::size_t>(k)] = 0;
        queue.push_back(k);
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        int u = queue[head];
        auto uu = static_cast<std::size_t>(u);
        best_[uu] = terminal_[uu] >= 0 ? terminal_[uu] : best_[static_cast<std::size_t>(fail_[uu])];
        for (int v = firstChild_[uu]; v >= 0; v = nextSibling_[static_cast<std::size_t>(v)]) {
            unsigned char c = ch_[static_cast<std::size_t>(v)];
            int f = fail_[uu];
            int next = child(f, c);
            while (next < 0 && f != 0) {
                f = fail_[static_cast<std::size_t>(f)];
                next = child(f, c);
            }
            fail_[static_cast<std::size_t>(v)] = next >= 0 ? next : 0;
            queue.push_back(v);
        }
    }
}

listelem* SearchNameIndex::find(std::string_view fileName) const {
    if (patterns_.empty())
        return nullptr;
    int state = 0;
    const Pattern* winner = nullptr;
    for (unsigned char raw : fileName) {
        unsigned char c = fold(raw);
        int next = child(state, c);
        while (next < 0 && state != 0) {
            state = fail_[static_cast<std::size_t>(state)];
            next = child(state, c);
        }
        state = next >= 0 ? next : 0;
        int b = best_[static_cast<std::size_t>(state)];
        if (b >= 0) {
            // The longest search name ending here; one of the same length ending here
            // would be the same text.
            const Pattern& p = patterns_[static_cast<std::size_t>(b)];
            if (!winner || p.length > winner->length || (p.length == winner->length && p.order < winner->order))
                winner = &p;
        }
    }
    return winner ? winner->entry : nullptr;
}

}  // namespace tc
