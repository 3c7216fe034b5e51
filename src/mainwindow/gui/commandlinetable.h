// A table file named on the command line (a double click in a file manager): selected in
// the display after the matching pass, or played at once with --play; also when it is named
// by a later start while this window runs.
#pragma once

#include <string>

namespace tc {

class Application;
class SingleWindowInstance;

// Selects the table whose file is tablePath; plays it instead when play is set. A file that
// is not among the tables found is still played; for selecting, the user is told.
void openCommandLineTable(Application& application, const std::string& tablePath, bool play);

// The window answers later starts on its program directory: it comes to the front, and a
// table file named by such a start is selected or played (once the start-up is done).
void answerOtherStarts(SingleWindowInstance& instance, Application& application);

}  // namespace tc
