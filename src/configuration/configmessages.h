// Messages of the configurations that a language file may replace (section "Misc").
#pragma once

#include "core/message.h"

namespace tc::msg {

inline constexpr Message RSdeleteConfiguration{
    "RSdeleteConfiguration", "Delete the configuration \"%s\" with its settings and display places?"};

}  // namespace tc::msg
