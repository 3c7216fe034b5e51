#include "display/gui/displayfactory.h"

#include "display/gui/griddisplays.h"
#include "display/gui/listdisplays.h"
#include "display/gui/treedisplays.h"
#include "display/settings.h"

namespace tc {

std::unique_ptr<TMainDisplay> createDisplayObject(int displayType, AppState& state, TFormMain& form) {
    switch (normalDisplayType(displayType)) {
    case kSimpleList: return std::make_unique<TMainDisplaySimpleList>(state, form);
    case kSimpleGrid: return std::make_unique<TMainDisplaySimpleGrid>(state, form);
    case kCompactGrid: return std::make_unique<TMainDisplayCompactGrid>(state, form);
    case kGridMultiWindow: return std::make_unique<TMainDisplayGridMultiWindow>(state, form);
    case kListMultiWindow: return std::make_unique<TMainDisplayListMultiWindow>(state, form);
    case kSimpleTree: return std::make_unique<TMainDisplaySimpleTree>(state, form);
    case kCompactTree: return std::make_unique<TMainDisplayCompactTree>(state, form);
    case kTreeMultiWindow: return std::make_unique<TMainDisplayTreeMultiWindow>(state, form);
    default: return std::make_unique<TMainDisplayCompactList>(state, form);
    }
}

}  // namespace tc
