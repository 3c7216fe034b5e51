// The favourites and ratings files, written when the collection says that an entry's
// favourite mark or rating changed. Both files are rewritten atomically under the program
// directory's lock (core/favourites.h).
#pragma once

#include <string>
#include <vector>

#include "application/collection.h"

namespace tc {

class UserChoicesStore : public CollectionObserver {
public:
    // programDir: the program directory as the application state holds it (set after the
    // collection is made, read at each write).
    UserChoicesStore(Collection& collection, const std::string& programDir);

    void collectionAboutToChange() override {}
    // A new rating is saved for the first entry's table (name and type, in its family's
    // ratings file); a new favourite mark adds the first entry's name to its family's
    // favourites file or removes it. Throws FileError when a file cannot be written.
    void entriesChanged(const std::vector<TableNode*>& entries, EntryFields fields) override;

private:
    const std::string& programDir_;
};

}  // namespace tc
