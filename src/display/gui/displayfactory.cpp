#include "display/gui/displayfactory.h"

#include "display/gui/listdisplays.h"
#include "display/settings.h"

namespace tc {

std::unique_ptr<TMainDisplay> createDisplayObject(int displayType, AppState& state, TFormMain& form) {
    switch (normalDisplayType(displayType)) {
    case kSimpleList: return std::make_unique<TMainDisplaySimpleList>(state, form);
    case kListMultiWindow: return std::make_unique<TMainDisplayListMultiWindow>(state, form);
    case kCompactList: return std::make_unique<TMainDisplayCompactList>(state, form);
    // The grid types (1, 2, 3) and the tree types (5, 6, 7) show the compact list until
    // their own displays are there.
    default: return std::make_unique<TMainDisplayCompactList>(state, form);
    }
}

}  // namespace tc
