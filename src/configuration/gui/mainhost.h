// What the configuration dialogs ask of the main window: rebuilding the collection after a
// configuration change, saving the display's settings, the "Switch Configuration" item,
// quitting and the progress window. The main window implements it.
#pragma once

#include "matching/progress.h"

namespace tc {

class MainHost {
public:
    virtual ~MainHost() = default;
    // Configuration OK: clear the selection, free the display and the lists, create the
    // display, apply the font, load its settings, load the databases, match the tables,
    // fill the display, update the start menus, and the Basic Tips on a first run.
    virtual void applyConfiguration() = 0;
    // Before the menu opens the configuration dialog.
    virtual void saveDisplaySettings() = 0;
    virtual void setSwitchConfigurationEnabled(bool enabled) = 0;
    // "Cancel" of the configuration error quits the program.
    virtual void quitProgram() = 0;
    virtual tc::ProgressSink& progress() = 0;
};

}  // namespace tc
