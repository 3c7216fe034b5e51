/*
 * Turns the collection's change notices into file writes, rating before favourite mark, each only
 * when its bit is set in fields. Ratings are stored by name and table type, favourites by name
 * alone, both within a family.
 */
#include "application/userchoicesstore.h"

#include "core/favourites.h"

namespace tc {

UserChoicesStore::UserChoicesStore(Collection& collection, const std::string& programDir)
    : CollectionObserver(collection), programDir_(programDir) {}

void UserChoicesStore::entriesChanged(const std::vector<TableNode*>& entries, EntryFields fields) {
    // front() on an empty vector is undefined.
    if (entries.empty()) return;
    const TableRecord& changed = entries.front()->info;
    if (fields & EntryRating)
        saveRating(programDir_, changed.name, changed.tabletype, changed.rating, changed.family);
    if (fields & EntryFavourite) {
        if (changed.favourite != 0)
            addFavourite(programDir_, changed.name, changed.family);
        else
            removeFavourite(programDir_, changed.name, changed.family);
    }
}

}  // namespace tc
