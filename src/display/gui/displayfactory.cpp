/*
 * Turns a display type number into the display object that shows the tables: the number first goes
 * through normalDisplayType(), then a switch constructs the matching class with the shared state
 * and the host and hands ownership to the caller.
 */
#include "display/gui/displayfactory.h"

#include "display/gui/griddisplays.h"
#include "display/gui/listdisplays.h"
#include "display/gui/treedisplays.h"
#include "display/settings.h"

namespace tc {

std::unique_ptr<TMainDisplay> createDisplayObject(int displayType, AppState& state, DisplayHost& host) {
    switch (normalDisplayType(displayType)) {
        case kSimpleList:
            return std::make_unique<TMainDisplaySimpleList>(state, host);
        case kSimpleGrid:
            return std::make_unique<TMainDisplaySimpleGrid>(state, host);
        case kCompactGrid:
            return std::make_unique<TMainDisplayCompactGrid>(state, host);
        case kGridMultiWindow:
            return std::make_unique<TMainDisplayGridMultiWindow>(state, host);
        case kListMultiWindow:
            return std::make_unique<TMainDisplayListMultiWindow>(state, host);
        case kSimpleTree:
            return std::make_unique<TMainDisplaySimpleTree>(state, host);
        case kCompactTree:
            return std::make_unique<TMainDisplayCompactTree>(state, host);
        case kTreeMultiWindow:
            return std::make_unique<TMainDisplayTreeMultiWindow>(state, host);
        // The compact list has no case of its own: it is reached here, so a number without a case
        // still yields a display and the result is not null.
        default:
            return std::make_unique<TMainDisplayCompactList>(state, host);
    }
}

}  // namespace tc
