// The main window's commands on a table's information: "Edit Table Information..." (button
// and popup), "Get Table Information..." and "Take Over Screenshot From Clipboard", and the
// automatic extraction of the matching pass with screenshots converted by Qt.
#pragma once

namespace tc {

class TFormEdit;
class TFormMain;
class TFormTableInfo;

// Connects the commands of the main window to the two dialogs (adding the two popup items
// after "Show Table Type Lists") and installs the extraction for every pass.
void installTableInformationCommands(TFormMain& main, TFormEdit& edit, TFormTableInfo& info);

}  // namespace tc
