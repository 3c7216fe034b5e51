// Rating a table: the rating e-mail's subject and body (the collection takes the rating
// itself, Collection::setRating).
#pragma once

#include <string>

namespace tc {

struct TableRecord;

// "Visual Pinball Table Rating" or "Future Pinball Table Rating".
std::string ratingEmailSubject(const TableRecord& table);

// One line: "Tablecrate302" \ name \ version \ type \ rating \ sender, as UTF-8.
std::string ratingEmailBody(const TableRecord& table, int rating, const std::string& sender);

}  // namespace tc
