// Table nodes by exact search name, the first node added for each name. The map holds no
// copies of the names: it reads them from the nodes, which never move while their list
// lives. One block of slots (open addressing), so that filling and freeing it for a
// hundred thousand entries costs no allocation per entry.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/tabledb.h"

namespace tc {

class SearchNameMap {
public:
    void clear();
    // Room for count names without growing.
    void reserve(std::size_t count);
    // The node that keeps the name: node itself when no node with its search name was
    // added before, else that earlier node (the map stays as it was).
    TableNode* add(TableNode* node);
    TableNode* find(std::string_view searchname) const;
    std::size_t size() const { return count_; }

private:
    struct Slot {
        std::size_t hash = 0;
        TableNode* node = nullptr;  // null: free
    };
    void grow(std::size_t slotCount);

    std::vector<Slot> slots_;  // a power of two in size, at most half of them used
    std::size_t count_ = 0;
};

}  // namespace tc
