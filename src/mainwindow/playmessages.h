// Messages of playing that a language file may replace (section "Misc").
#pragma once

#include "core/message.h"

namespace tc::msg {

// The status line while a table (or a simulator alone) runs, and once it has ended.
inline constexpr Message RSplaying{"RSplaying", "Playing %s"};
inline constexpr Message RSrunning{"RSrunning", "%s is running"};
inline constexpr Message RSplayEnded{"RSplayEnded", "%s has ended"};
// A second start while one runs.
inline constexpr Message RSstillRunning{"RSstillRunning", "%s is still running. Start %s anyway?"};
// A simulator that ended soon after its start with an error status.
inline constexpr Message RSendedWithError{"RSendedWithError",
                                          "%s ended right after its start with an error (%s).\r\n\r\n%s"};
inline constexpr Message RSexitStatus{"RSexitStatus", "exit status %s"};
inline constexpr Message RSendedBySignal{"RSendedBySignal", "ended by signal %s"};
inline constexpr Message RSlastErrorLines{"RSlastErrorLines",
                                          "The last lines it wrote to its error output:\r\n\r\n%s\r\n\r\nAll "
                                          "of it is in \"%s\"."};
inline constexpr Message RSnoErrorLines{"RSnoErrorLines", "It wrote nothing to its error output."};

}  // namespace tc::msg
