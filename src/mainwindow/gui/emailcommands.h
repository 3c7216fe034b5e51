// The main window's e-mail and rating commands: "Rate Table..." in the popup menu and the
// "Extra" menu, "Configure email..." of the configuration dialog and "Send Email" of the
// table information dialog.
#pragma once

namespace tc {

struct AppState;
class TFormConfig;
class TFormConfigEmail;
class TFormMain;
class TFormTableInfo;
class TFormTableRating;
class TFormSendEmail;

struct EmailWindows {
    TFormConfigEmail& configEmail;
    TFormSendEmail& sendEmail;
    TFormTableRating& tableRating;
};

void installEmailCommands(AppState& state, TFormMain& main, TFormConfig& config, TFormTableInfo& info,
                          const EmailWindows& windows);

// "Rate Table...": the rating dialog for the display's selected table; a confirmed rating
// goes into the entry, the display and the family's ratings file.
void rateSelectedTable(AppState& state, TFormMain& main, TFormTableRating& dialog);

}  // namespace tc
