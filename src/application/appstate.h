// The program-wide state: everything the start-up sequence builds and the windows share.
// It is made of parts, each handed alone to the windows that read only it: the program's
// paths and start options (ProgramStart), the configuration file's settings and the list of
// configurations (ConfigurationStore), this session's flags (SessionFlags) and the
// collection. The names below the parts are the parts' own fields, for the code that still
// reads them through the state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "application/collection.h"
#include "application/configurationstore.h"
#include "application/programstart.h"
#include "application/sessionflags.h"
#include "configuration/configuration.h"
#include "core/collectionsettings.h"
#include "core/language.h"
#include "core/tabledb.h"
#include "matching/matchsettings.h"

namespace tc {

struct AppState {
    AppState();
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    ProgramStart start;
    ConfigurationStore configurationStore;
    SessionFlags session;

    std::string& programDir = start.programDir;  // ends with "/"
    bool& adminMode = session.adminMode;
    std::string& language = start.language;
    std::string& helpFile = start.helpFile;
    std::string& programDirDescription = start.programDirDescription;
    std::string& configId = start.configId;
    int& displayType = configurationStore.displayType;

    // The current display's table-type lists (the display object itself belongs to the
    // main window); none before a display exists.
    TypeListSink* typeLists = nullptr;
    bool& editModeOn = session.editModeOn;

    Configuration& config = configurationStore.config;
    FontSpec& mainFont = configurationStore.mainFont;
    StoredPassword& storedPassword = configurationStore.storedPassword;

    std::unique_ptr<TConfigurations>& configurations = configurationStore.configurations;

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

    long long& vpDatFileSize = configurationStore.vpDatFileSize;
    long long& fpDatFileSize = configurationStore.fpDatFileSize;
    bool& firstRun = start.firstRun;
    std::unique_ptr<LanguageFile> languageFile;
    bool controllerConnected = false;
    std::string cellClipboard;

    std::string path(const std::string& fileName) const { return start.path(fileName); }
    // What the collection's loads and the matching pass read of this state, as it is now.
    CollectionSettings collectionSettings() const;
    MatchSettings matchSettings() const;
    std::string configFile() const { return start.configFile(); }
};

}  // namespace tc
