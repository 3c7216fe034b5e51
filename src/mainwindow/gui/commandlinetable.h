// A table file named on the command line (a double click in a file manager): selected in
// the display after the matching pass, or played at once with --play.
#pragma once

#include <string>

namespace tc {

class Application;

// Selects the table whose file is tablePath; plays it instead when play is set. A file that
// is not among the tables found is still played; for selecting, the user is told.
void openCommandLineTable(Application& application, const std::string& tablePath, bool play);

}  // namespace tc
