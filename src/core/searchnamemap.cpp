/*
 * Open addressing with linear probing: a name's hash, masked to the number of slots, gives the
 * first slot to try, and a collision moves on to the next one, wrapping at the end. add() and
 * find() must take the same walk, which ends at a free slot; add() grows the block so that at
 * least half the slots stay free.
 */
#include "core/searchnamemap.h"

#include <functional>

namespace tc {

namespace {

std::size_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

}  // namespace

void SearchNameMap::clear() {
    slots_.clear();
    count_ = 0;
}

void SearchNameMap::reserve(std::size_t count) {
    // Doubling from 16 keeps the size a power of two, which the masks need: count 20 gives 64, as
    // 32 is less than 40.
    std::size_t slotCount = 16;
    while (slotCount < 2 * count) slotCount *= 2;
    if (slotCount > slots_.size()) grow(slotCount);
}

void SearchNameMap::grow(std::size_t slotCount) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(slotCount, Slot{});
    const std::size_t mask = slotCount - 1;
    for (const Slot& slot : old) {
        // The names in the old block already differ, so the stored hash is enough to place them
        // again.
        if (!slot.node) continue;
        std::size_t at = slot.hash & mask;
        while (slots_[at].node) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

TableNode* SearchNameMap::add(TableNode* node) {
    // With 16 slots the ninth name makes this 18 > 16 and doubles the block. The mask must be
    // taken after this.
    if (2 * (count_ + 1) > slots_.size()) grow(slots_.empty() ? 16 : 2 * slots_.size());
    const std::string_view name = node->info.searchname;
    const std::size_t hash = hashOf(name);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    for (; slots_[at].node; at = (at + 1) & mask)
        if (slots_[at].hash == hash && slots_[at].node->info.searchname == name) return slots_[at].node;
    slots_[at] = Slot{hash, node};
    ++count_;
    return node;
}

TableNode* SearchNameMap::find(std::string_view searchname) const {
    if (slots_.empty()) return nullptr;
    const std::size_t hash = hashOf(searchname);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask; slots_[at].node; at = (at + 1) & mask)
        if (slots_[at].hash == hash && slots_[at].node->info.searchname == searchname) return slots_[at].node;
    return nullptr;
}

}  // namespace tc
