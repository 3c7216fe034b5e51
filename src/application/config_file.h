// The configuration file "Tablecrate" + configId + ".ini": key ": " value lines, read into
// the configuration in memory and written back in the current format.
#pragma once

#include <string>

namespace tc {

struct AppState;

// Reads state.configFile() into state.config, state.displayType and state.mainFont (the
// current format, or the older one) and clears a match cache whose database changed size
// since the file was written (a size the file does not hold cleanly clears nothing). The
// file is rewritten only when its content changes; one that was not read cleanly is kept
// as "TablecrateN.ini.bak" first, and the user is told. A stored password that cannot be
// opened is said once and kept as stored; a password in the clear that cannot be
// protected leaves the file as it is (said too). False when the file does not exist: then
// nothing changes. A file that is no configuration at all (UTF-16, binary data, a line of
// megabytes) is kept as ".bak" too, nothing is taken from it, and a sound file takes its
// place. The user is told before anything is written. A rewrite that fails is said and
// the settings read are used. problems (when given) is set when the file was kept as
// ".bak" or could not be rewritten. Throws FileError when something of that name exists
// but cannot be read (a directory among them).
bool loadConfig(AppState& state, bool* problems = nullptr);

// Writes state.configFile() in the current format (atomically), the password only
// protected: the stored block of state.storedPassword as it stands while the password is
// unchanged. Paths inside the program directory are written as "./" + the rest and read
// back inside the program directory the file lies in, so that a copied program directory
// works on its own files. Throws FileError.
void saveConfig(const AppState& state);

// The content saveConfig writes.
std::string configFileText(const AppState& state);

}  // namespace tc
