// What this session of the program allows and is doing: the administrator mode of the
// command line and whether an administrator edit mode is on.
#pragma once

namespace tc {

struct SessionFlags {
    bool adminMode = false;
    // An administrator edit mode is on (either database).
    bool editModeOn = false;
};

}  // namespace tc
