// Favourites and ratings files of both families, kept in step with the user's actions.
#pragma once

#include <string>

#include "core/tablefile.h"

namespace tc {

struct CollectionSettings;
struct TableLists;

std::string favouritesFile(const std::string& programDir, Family family);
std::string ratingsFile(const std::string& programDir, Family family);

// A name as its line of a favourites file holds it: on one line (a line break, which a
// table file's name may hold, becomes a blank) and kept to kMaxFieldCharacters. The
// entries read back compare in this form.
std::string favouriteLine(const std::string& name);
// A name or type as a field of a ratings line: favouriteLine, and "\" (the separator)
// becomes "/".
std::string ratingField(const std::string& text);

// addFavourite starts the name on a line of its own also after a last line without its end.
void addFavourite(const std::string& programDir, const std::string& name, Family family);
void removeFavourite(const std::string& programDir, const std::string& name, Family family);
void saveRating(const std::string& programDir, const std::string& name, const std::string& tabletype,
                int rating, Family family);

// Marks favourites and ratings on the found lists (and, in the administrator mode, the
// ratings on the database lists); adds the type "Favourite" when a favourites file exists.
// A favourites or ratings file that cannot be read is left out and noted in
// lists.unreadableDataFiles.
void applyFavouritesAndRatings(TableLists& lists, const CollectionSettings& settings);

}  // namespace tc
