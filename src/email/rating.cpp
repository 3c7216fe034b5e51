#include "email/rating.h"

#include <cstdint>

#include "core/favourites.h"
#include "core/tabledb.h"
#include "core/text.h"

namespace tc {

namespace {

constexpr const char* kRatingProgramTag = "Tablecrate302";

}  // namespace

std::string ratingEmailSubject(const TableRecord& table) {
    return std::string(table.isFuturePinball() ? "Future" : "Visual") + " Pinball Table Rating";
}

std::string ratingEmailBody(const TableRecord& table, int rating, const std::string& sender) {
    // One line of fields whatever the texts hold: a line break or a "\" in a name would
    // split the body, as they would split a line of the ratings file.
    return displayText(std::string(kRatingProgramTag) + "\\" + ratingField(table.name) + "\\" +
                       ratingField(table.version) + "\\" + ratingField(table.tabletype) + "\\" +
                       std::to_string(rating) + "\\" + oneLineText(sender));
}

}  // namespace tc
