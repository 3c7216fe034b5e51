#include "application/appstate.h"

#include "configuration/configurations.h"
#include "matching/matches.h"

namespace tc {

AppState::AppState() = default;
AppState::~AppState() = default;

}  // namespace tc
