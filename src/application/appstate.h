// The program-wide state: everything the start-up sequence builds and the windows share.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "application/collection.h"
#include "configuration/configuration.h"
#include "core/collectionsettings.h"
#include "core/language.h"
#include "core/tabledb.h"
#include "matching/matchsettings.h"

namespace tc {

class TConfigurations;

// The e-mail password as the configuration file held it: the stored value (a protected
// block, or a text an earlier version stored in the clear) and the password it stands for
// (empty when the block cannot be opened with this user's key).
struct StoredPassword {
    std::string stored;
    std::string password;
};

struct AppState {
    AppState();
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    std::string programDir;  // ends with "/"
    bool adminMode = false;
    std::string language = "English";
    std::string helpFile;
    // Which program directory is used and why, for the About box ("Program directory: ...").
    std::string programDirDescription;
    std::string configId = "1";
    int displayType = 2;

    // The current display's table-type lists (the display object itself belongs to the
    // main window); none before a display exists.
    TypeListSink* typeLists = nullptr;
    // An administrator edit mode is on (either database).
    bool editModeOn = false;

    Configuration config;
    FontSpec mainFont;
    StoredPassword storedPassword;

    std::unique_ptr<TConfigurations> configurations;

    // The databases, found lists and match caches; views and windows that keep entries
    // observe it. The names below are the collection's own lists, for the code that reads
    // them.
    Collection collection{*this};
    TableList& vpDatabase = collection.vpDatabase;
    TableList& fpDatabase = collection.fpDatabase;
    TableList& vpTables = collection.vpTables;
    TableList& fpTables = collection.fpTables;
    std::unique_ptr<TMatches>& vpMatches = collection.vpMatches;
    std::unique_ptr<TMatches>& fpMatches = collection.fpMatches;
    std::vector<std::string>& unreadableDataFiles = collection.unreadableDataFiles;

    long long vpDatFileSize = 0;
    long long fpDatFileSize = 0;
    bool firstRun = false;
    std::unique_ptr<LanguageFile> languageFile;
    bool controllerConnected = false;
    std::string cellClipboard;

    std::string path(const std::string& fileName) const { return programDir + fileName; }
    // What the collection's loads and the matching pass read of this state, as it is now.
    CollectionSettings collectionSettings() const;
    MatchSettings matchSettings() const;
    std::string configFile() const { return programDir + "Tablecrate" + configId + ".ini"; }
};

}  // namespace tc
