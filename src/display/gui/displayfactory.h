// Which display class shows a display type: the one place that maps the configured
// number to a class.
#pragma once

#include <memory>

namespace tc {

struct AppState;
class DisplayHost;
class TMainDisplay;

std::unique_ptr<TMainDisplay> createDisplayObject(int displayType, AppState& state, DisplayHost& host);

}  // namespace tc
