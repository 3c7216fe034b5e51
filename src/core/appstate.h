// The program-wide state: everything the start-up sequence builds and the windows share.
#pragma once

#include <memory>
#include <string>

#include "configuration/configuration.h"
#include "core/language.h"
#include "core/tabledb.h"

namespace tc {

class TConfigurations;
class TMatches;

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

    std::unique_ptr<TConfigurations> configurations;
    std::unique_ptr<TMatches> vpMatches;
    std::unique_ptr<TMatches> fpMatches;

    TableList vpDatabase;
    TableList fpDatabase;
    TableList vpTables;
    TableList fpTables;

    long long vpDatFileSize = 0;
    long long fpDatFileSize = 0;
    bool firstRun = false;
    std::unique_ptr<LanguageFile> languageFile;
    bool controllerConnected = false;
    std::string cellClipboard;

    std::string path(const std::string& fileName) const { return programDir + fileName; }
    std::string configFile() const { return programDir + "Tablecrate" + configId + ".ini"; }
};

}  // namespace tc
